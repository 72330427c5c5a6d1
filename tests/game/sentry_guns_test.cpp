// Station sentry guns stepped on their own: where a gun sits as its station turns, which ships it picks as targets,
// turning and leading a shot with its weapon, the reload, keeping or dropping a target, holding fire during a
// conversation and at a pirate station, and the guns stepped and drawn with their station.
#include <gtest/gtest.h>

#include <functional>

#include "game/base/geometry.h"
#include "game/ships/player_ship.h"
#include "game/base/resources.h"
#include "game/ships/pirate.h"
#include "game/ships/police.h"
#include "game/ships/sentry_guns.h"
#include "game/stations/conversations.h"
#include "game/ships/station.h"
#include "game/universe/star_system.h"
#include "platform/maths.h"
#include "tests/game/combat_fixture.h"

namespace game {
namespace {

constexpr int kSearchSteps = 5;

// Gives each test a station at the origin with heading 180, a player parked far off and one weapon
// the guns can use. At that heading a gun mounted at distance 100 and angle 0 sits at (100, 0),
// the point from which the tests count their distances. Nothing moves unless a test steps or draws
// it, so ships stay exactly where they are put.
class SentryGun : public testing::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        for (auto& picture : sentryImages) picture = platform::createImage(12, 12, 1, 0);
        cannon_ = testWeapon(0);
        // A gun looks for its weapon under this name when it is generated, so the cannon must be
        // in weaponList before mount() is called. The ticker of 20 sets the reload that the firing
        // test checks.
        cannon_->name = "Plasma Cannon";
        cannon_->ticker = 20;
        weaponList.add(cannon_);
        home_ = system::New();
        station_ = station::Create<station>("data/images/stations/station_a.png", "Korva", 0, 0, home_);
        station_->angle = 180;
        player_ = makePlayer();
        player_->sys = home_;
        player_->docked = 0;
        player_->x = 50000;  // out of the way unless a test brings it in
        // A ship with shield and hull both at 0 counts as dead to a gun, so the player needs some
        // of each to be a possible target.
        player_->shield = player_->hull = 100;
    }
    // The conversation flag, the weapon list and the pictures are globals that outlive the test. A
    // conversation left running would make the guns of the next test hold their fire at the
    // player.
    void TearDown() override {
        conversationActive = 0;
        weaponList.clear();
        for (auto& picture : sentryImages) picture = nullptr;
        CombatTest::TearDown();
    }

    // A gun mounted on the station at distance d and angle a, in sentryList and the station's guns.
    std::shared_ptr<normalSentry> mount(float d = 100, float a = 0) {
        // Picture 0 is the base and picture 2 the barrel, which the drawing tests look for among
        // the recorded calls. The gun goes into both lists because tests reach it through the
        // station's drawing as well as through the functions that act on all guns.
        auto gun = std::make_shared<normalSentry>();
        gun->generate(0, 2, station_, d, a);
        sentryList.add(gun);
        station_->sentries.add(gun);
        return gun;
    }
    // Updates the gun directly, without the station's drawing or the world update, so the number
    // of steps is exact and bullets and ships stand still meanwhile.
    static void step(normalSentry& gun, int steps) {
        for (int i = 0; i < steps; ++i) gun.update();
    }
    // Tells a gun's bullets from others by their owner. Bullets stay in the list while only the
    // gun is stepped, so the count adds up over a test until bulletList is cleared.
    static std::vector<std::shared_ptr<bullet>> shotsOf(const normalSentry& gun) {
        std::vector<std::shared_ptr<bullet>> found;
        for (const auto& b : bulletList)
            if (b->owner.is(&gun)) found.push_back(b);
        return found;
    }

    std::shared_ptr<weapon> cannon_;
    std::shared_ptr<system> home_;
    std::shared_ptr<station> station_;
    std::shared_ptr<playerControlled> player_;
};

TEST_F(SentryGun, SitsOnTheStationAtItsAngleAndDistanceAndTurnsWithIt) {
    // Drawing alone must bring the gun to its place, since the station moves after the mounting
    // and no step is made. With angle 0 the gun lies in the direction heading minus 180: heading
    // 180 gives 0 degrees, 100 to the right at (1100, 2000), and heading 90 gives -90, 100 up at
    // (1000, 1900), as y grows downward.
    const auto gun = mount(100, 0);
    station_->x = 1000;
    station_->y = 2000;
    struct Case {
        float heading;
        double x, y;
    };
    for (const Case& c : {Case{180, 1100, 2000}, Case{90, 1000, 1900}}) {
        station_->angle = c.heading;
        platform::recordingBackend()->clearCalls();
        // A heading unlike any of the station's, so a rotation of 33 in the recorded call can only
        // be the barrel's.
        gun->gunAngle = 33;
        gun->Draw();
        EXPECT_NEAR(gun->x, c.x, 1e-3) << c.heading;
        EXPECT_NEAR(gun->y, c.y, 1e-3) << c.heading;
        // The base unturned, then the barrel at the barrel's heading, both at the gun's screen point.
        const auto& calls = platform::recordingBackend()->calls();
        ASSERT_EQ(calls.size(), 2u);
        const ScreenPoint at = toScreen(c.x, c.y);
        EXPECT_EQ(calls[0].image, sentryImages[0]);
        EXPECT_EQ(calls[0].state.rotation, 0);
        EXPECT_EQ(calls[1].image, sentryImages[2]);
        EXPECT_EQ(calls[1].state.rotation, 33);
        for (const auto& call : calls) {
            EXPECT_NEAR(call.x, at.x, 1e-3);
            EXPECT_NEAR(call.y, at.y, 1e-3);
        }
    }
    // Drawing has to put rotation and scale back, or whatever is drawn next would be turned or
    // scaled too.
    EXPECT_EQ(platform::currentDrawState().rotation, 0);
    EXPECT_EQ(platform::currentDrawState().scaleX, 1);
}

TEST_F(SentryGun, PicksOnlyHostileShipsWithinItsRange) {
    // The gun sits at (100, 0); a ship `distance` units right of it.
    struct Case {
        const char* what;
        // The ship is made when its case runs, not when the table is built, so ships of later
        // cases are not yet in the world to be picked instead.
        std::function<std::shared_ptr<smallShip>(double atX)> make;
        double distance;
        bool picked;
    };
    // Writes the record as soon as it is called, so the cases call it inside their own lambdas.
    // Called while the table is built, the last call would set the record for all the player's
    // cases.
    const auto wanted = [&](int crimes) {
        you->crim_record.assign(static_cast<std::size_t>(crimes), "smuggling");
        return [this](double atX) {
            player_->x = atX;
            return std::static_pointer_cast<smallShip>(player_);
        };
    };
    // The range is 1880 from the gun and excludes its end: a wanted player at 1879 is picked, one
    // at 1880 is not. One crime is not enough to make the player a target, two are.
    const std::vector<Case> cases = {
        {"a pirate", [&](double atX) { return shipAt<pirate>(atX, 0, "PR-1"); }, 1000, true},
        {"a pirate at the range", [&](double atX) { return shipAt<pirate>(atX, 0, "PR-1"); }, 1880, false},
        {"a docked pirate",
         [&](double atX) {
             auto p = shipAt<pirate>(atX, 0, "PR-1");
             p->docked = 1;
             return p;
         },
         500, false},
        {"a pirate in split drive",
         [&](double atX) {
             auto p = shipAt<pirate>(atX, 0, "PR-1");
             p->warp = 1;
             return p;
         },
         500, false},
        {"a police ship", [&](double atX) { return shipAt<police>(atX, 0, "GP-1"); }, 500, false},
        {"a carrier", [&](double atX) { return shipAt(atX, 0, "TR-1"); }, 500, false},
        {"the player with one crime", [&](double atX) { return wanted(1)(atX); }, 500, false},
        {"the player with two crimes", [&](double atX) { return wanted(2)(atX); }, 1879, true},
        {"the player with two crimes at the range", [&](double atX) { return wanted(2)(atX); }, 1880, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh gun for each case, so no target or mode is carried over from the one before.
        sentryList.clear();
        station_->sentries.clear();
        const auto gun = mount(100, 0);
        const auto ship = c.make(100 + c.distance);
        step(*gun, 1);
        EXPECT_EQ(gun->mode, c.picked ? "destroy" : "search");
        EXPECT_EQ(gun->target.get(), c.picked ? ship.get() : nullptr);
        // The ship leaves the world, or the next gun could pick it. The player is shared by the
        // cases and is only moved out of range again.
        if (ship != player_) ship->clearYourself(), currentShips.remove(ship);
        player_->x = 50000;
    }
}

TEST_F(SentryGun, AShipThatAttackedTheGunIsHostileWhateverItsKind) {
    const auto gun = mount(100, 0);
    // A carrier 500 units away, which the gun ignores in the table above; only beenAttackedBy
    // changes between the two steps.
    const auto carrier = shipAt(600, 0, "TR-1");
    step(*gun, 1);
    EXPECT_EQ(gun->mode, "search");
    gun->beenAttackedBy = carrier;
    step(*gun, 1);
    EXPECT_EQ(gun->target.get(), carrier.get());
}

TEST_F(SentryGun, TurnsTowardItsTargetAndFiresALeadingShotWithTheCannon) {
    const auto gun = mount(100, 0);  // at (100, 0)
    const auto raider = shipAt<pirate>(100, 600, "PR-1");  // straight below the gun
    raider->vx = 1;
    // On target the barrel stands at the shot's direction plus 90. The aim point (150, 600) lies
    // at about 85 degrees, so the barrel has to go from 90 to about 175, some 40 steps of 2
    // degrees. The limit of 200 steps only ends the loop if no shot comes.
    gun->gunAngle = 90;
    gun->weaponticker = 0;
    step(*gun, 1);
    ASSERT_EQ(gun->mode, "destroy");

    // The barrel turns 2 degrees a step and fires once it points within 3 degrees of the aim point.
    float before = gun->gunAngle;
    int steps = 0;
    while (shotsOf(*gun).empty() && steps < 200) {
        step(*gun, 1);
        // The difference is wrapped so that a turn across the point where angles start over does
        // not count as nearly a full circle.
        EXPECT_LE(std::fabs(wrapAngle(gun->gunAngle - before)), 2.0f);
        before = gun->gunAngle;
        ++steps;
    }
    const auto shots = shotsOf(*gun);
    ASSERT_EQ(shots.size(), 1u);
    const auto& shot = shots[0];
    EXPECT_EQ(shot->weapon, cannon_);
    EXPECT_FLOAT_EQ(shot->x, gun->x);
    EXPECT_FLOAT_EQ(shot->y, gun->y);
    // The shot leads the target by its flight time: 600 units at speed 12 is 50 steps, 50 units to the right.
    const float lead = getAngle(gun->x, gun->y, raider->x + 50, raider->y) + 90;
    // Adding 90 turns the result of getAngle into the shot's own kind of angle, which is the
    // direction of its velocity. The 3 degrees allow for a barrel that fires before it points
    // exactly at the aim point.
    EXPECT_LE(std::fabs(wrapAngle(shot->Angle - lead)), 3.0f);
    EXPECT_NEAR(std::hypot(shot->vx, shot->vy), cannon_->projectileSpeed, 1e-3);
    EXPECT_NEAR(platform::atan2Deg(shot->vy, shot->vx), wrapAngle(shot->Angle), 1e-2);
    EXPECT_FALSE(particlesOf(ParticleKind::weaponMuzzleFlash).empty());

    // Reload: the cannon's ticker plus 10 to 40 steps (the raider holds still, so the barrel stays on it).
    raider->vx = 0;
    EXPECT_GE(gun->weaponticker, cannon_->ticker + 10);
    EXPECT_LE(gun->weaponticker, cannon_->ticker + 40);
    // With a ticker of 20 this is between 30 and 60. It is copied because the gun's own counter
    // changes as it steps: one step short of it there must be no second shot, and two steps later
    // there must be one.
    const int32_t reload = gun->weaponticker;
    step(*gun, reload - 1);
    EXPECT_EQ(shotsOf(*gun).size(), 1u);
    step(*gun, 2);
    EXPECT_EQ(shotsOf(*gun).size(), 2u);
}

TEST_F(SentryGun, KeepsItsTargetToThreeTimesItsRangeAndDropsItWhenGoneDockedOrDead) {
    struct Case {
        const char* what;
        std::function<void(smallShip&)> change;
        bool kept;
    };
    // Keeping a target is looser than picking one: the limit is 3 x 1880 = 5640 with the end
    // included, and a ship in split drive is kept though it would not be picked.
    const std::vector<Case> cases = {
        {"at 5640", [](smallShip& s) { s.x = 100 + 5640; }, true},
        {"in split drive", [](smallShip& s) { s.warp = 1; }, true},
        {"at 5641", [](smallShip& s) { s.x = 100 + 5641; }, false},
        {"docked", [](smallShip& s) { s.docked = 1; }, false},
        {"dead", [](smallShip& s) { s.shield = s.hull = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bulletList.clear();
        const auto gun = mount(100, 0);
        const auto raider = shipAt<pirate>(600, 0, "PR-1");
        step(*gun, 1);
        ASSERT_EQ(gun->target.get(), raider.get());
        c.change(*raider);
        // The aim is taken after the change, which may have moved the raider. With the barrel on
        // target and the weapon loaded, a single step is enough to tell a kept target, which is
        // shot at, from a dropped one.
        gun->gunAngle = getAngle(gun->x, gun->y, raider->x, raider->y) - 180;  // on target and loaded
        gun->weaponticker = 0;
        step(*gun, 1);
        EXPECT_EQ(gun->mode, c.kept ? "destroy" : "search");
        EXPECT_EQ(gun->target.get(), c.kept ? raider.get() : nullptr);
        EXPECT_EQ(shotsOf(*gun).size(), c.kept ? 1u : 0u) << "a kept target is fired upon";
        raider->clearYourself();
        currentShips.remove(raider);
        sentryList.clear();
        station_->sentries.clear();
    }
    // A destroyed target leaves the world: the gun searches again.
    const auto gun = mount(100, 0);
    auto raider = shipAt<pirate>(600, 0, "PR-1");
    step(*gun, 1);
    raider->clearYourself();
    currentShips.remove(raider);
    // The test lets go of its own pointer as well, so that it does not keep the ship alive while
    // the gun steps.
    raider.reset();
    step(*gun, 1);
    EXPECT_EQ(gun->mode, "search");
}

TEST_F(SentryGun, HoldsFireAtThePlayerWhileAConversationRunsAndAtAPirateStationNeverActs) {
    you->crim_record = {"piracy", "murder"};
    const auto gun = mount(100, 0);
    player_->x = 600;
    step(*gun, 1);
    ASSERT_EQ(gun->target.get(), player_.get());
    gun->weaponticker = 0;
    conversationActive = 1;
    const float held = gun->gunAngle;
    // The gun is loaded and has its target, so only the conversation stops it, and it stops the
    // turning as well as the firing.
    step(*gun, 100);
    EXPECT_EQ(gun->gunAngle, held);
    EXPECT_TRUE(shotsOf(*gun).empty());
    conversationActive = 0;
    // At 2 degrees a step, 100 steps cover 200 degrees, more than the half turn that is the most a
    // barrel needs.
    step(*gun, 100);
    EXPECT_NE(gun->gunAngle, held);
    EXPECT_FALSE(shotsOf(*gun).empty());

    bulletList.clear();
    station_->pirateStation = 1;
    const auto pirateGun = mount(100, 0);
    // The target is given by hand, so the stillness that follows is not just a search that found
    // nothing.
    pirateGun->killHim(shipAt<pirate>(600, 0, "PR-1"));
    pirateGun->weaponticker = 0;
    pirateGun->gunAngle = 45;
    step(*pirateGun, 200);
    EXPECT_EQ(pirateGun->gunAngle, 45);
    EXPECT_TRUE(shotsOf(*pirateGun).empty());
}

TEST_F(SentryGun, WithoutAPlasmaCannonAGunNeverFires) {
    // The list must be emptied before the gun is mounted, as the weapon is looked up then. The gun
    // still picks a target; it only has nothing to fire.
    weaponList.clear();
    const auto gun = mount(100, 0);
    EXPECT_EQ(gun->gunWeapon, nullptr);
    const auto raider = shipAt<pirate>(100, 300, "PR-1");
    gun->weaponticker = 0;
    step(*gun, 300);
    EXPECT_EQ(gun->target.get(), raider.get());
    EXPECT_TRUE(bulletList.empty());
}

TEST_F(SentryGun, WipingTheRecordCallsOffOnlyTheGunsOnThePlayer) {
    const auto onPlayer = mount(100, 0), onRaider = mount(100, 90);
    const auto raider = shipAt<pirate>(600, 0, "PR-1");
    onPlayer->killHim(player_);
    // The attacker has to be forgotten along with the target, or the next search would find the
    // player hostile again even with a clean record.
    onPlayer->beenAttackedBy = player_;
    onRaider->killHim(raider);
    stopSentriesTargetingPlayer();
    EXPECT_EQ(onPlayer->mode, "search");
    EXPECT_EQ(onPlayer->target.get(), nullptr);
    EXPECT_EQ(onPlayer->beenAttackedBy.get(), nullptr);
    EXPECT_EQ(onRaider->mode, "destroy");
    EXPECT_EQ(onRaider->target.get(), raider.get());
}

TEST_F(SentryGun, AnActiveStationStepsAndDrawsItsGunsAndTheWorldUpdateStepsEveryGun) {
    const auto gun = mount(100, 0);
    station_->x = 500;
    const auto raider = shipAt<pirate>(600, 300, "PR-1");
    platform::recordingBackend()->clearCalls();
    station_->Draw(0, 0);
    EXPECT_EQ(gun->target.get(), raider.get()) << "the station's drawing stepped its gun";
    EXPECT_NEAR(gun->x, 600, 1e-3);
    int barrels = 0;
    for (const auto& call : platform::recordingBackend()->calls()) barrels += call.image == sentryImages[2] ? 1 : 0;
    EXPECT_EQ(barrels, 1);

    // Puts the gun back to searching with no target, so the raider found next can only come from
    // updateAllSentries and not from the drawing before.
    gun->killHim(nullptr);
    gun->mode = "search";
    updateAllSentries();
    EXPECT_EQ(gun->target.get(), raider.get());
}

}  // namespace
}  // namespace game

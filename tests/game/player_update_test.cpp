// The player's ship step of the frame driven update by update with scripted keys: thrust and steering, the
// player character's post, autofly, the safe zone, the local star, the docking queue, the spark boost, the speed
// sample and the current star system.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/frontend/warning_lamps.h"
#include "game/frontend/pages.h"
#include "game/base/input_sampling.h"
#include "game/base/player_readout.h"
#include "game/base/resources.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/pirate.h"
#include "game/ships/police.h"
#include "game/ships/ship_orders.h"
#include "game/ships/upgrades.h"
#include "game/stations/conversations.h"
#include "game/stations/goods.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/nebulae.h"
#include "game/universe/star_system.h"
#include "game/ships/tractor_beam.h"
#include "platform/input.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// The player's ship with its hits and shots recorded, which the combat code will act on.
class RecordingPlayer : public playerControlled {
public:
    using playerControlled::playerControlled;
    // The hit is noted but never taken off the shield or hull, so a test can run on through
    // repeated damage and count the calls and their amounts.
    int32_t damage(const Shooter& /*attacker*/, float amount, int32_t, int32_t) override {
        hits.push_back(amount);
        return 0;
    }
    int32_t shootBaby() override {
        ++shots;
        return 0;
    }
    std::vector<float> hits;
    int32_t shots = 0;
};

class PlayerUpdateTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        // The lamps must be set up before the first update, as the tests read their onFor: 0 is
        // off, -1 is lit.
        setupWarningLights();  // every lamp off
        initGoods();
        input_ = std::make_shared<platform::ScriptedInputSource>();
        platform::setInputSource(input_);
        // The two systems lie 10,000,000 apart on the x axis, so the ship's x alone decides which
        // of them is nearer.
        home_ = addSystem("Andinti", 0);
        away_ = addSystem("Chej", 10000000);
        ship_ = smallShip::New<RecordingPlayer>();
        yourShip = ship_;
        ship_->name = "HL-E3QW";
        ship_->makeThisOfShipKind(getShipKindByName("Lochu Detra"));
        ship_->x = 100000;  // far from the local star
        ship_->sys = home_;
        ship_->docked = 0;
        ship_->active = 1;
        ship_->beenGenerated = 1;
        ship_->angle = 0;
        ship_->enginePower = 0.02f;
        ship_->turnSpeed = 1.5f;
        // The 4000 ms build-up expected of the split drive holds only for an undamaged drive.
        ship_->repair();  // every department whole
        // The controls depend on this person's job, and the name is what the ship's captain is
        // compared with. As captain, the player may both steer and thrust.
        you = std::make_shared<man>();
        you->name = "JOHN TAMBER";
        you->job = "captain";
    }
    void TearDown() override {
        // The input source is global, so the script is detached before the next test.
        platform::setInputSource(nullptr);
        speechQueue.clear();
        you.reset();
        ShipTest::TearDown();
    }

    static std::shared_ptr<system> addSystem(const std::string& name, float x) {
        auto s = system::New();
        s->name = name;
        s->x = x;
        return s;
    }

    // One frame's input, sampled as the frame loop does, then the player's step. With `coast` the ship step of the
    // base class skips this call (it runs on every second call), so the velocity changes only by the controls.
    void frame(std::vector<int> held = {}, std::vector<int> hits = {}, bool coast = true) {
        // The order matters: the scripted frame is queued, sampled from the source, turned into
        // the game's frame input, and only then read by the ship's step. Held keys and fresh hits
        // are kept apart because thrust follows the first, and toggles such as W the second.
        platform::ScriptedFrame f;
        f.held = std::move(held);
        f.hits = std::move(hits);
        input_->addFrame(f);
        platform::sampleInput();
        updateFrameInput();
        // Clearing this before every call keeps the base step on its skipped turn. Tests that need
        // the ship to move, or the once-a-second step to run, pass false for `coast`.
        if (coast) ship_->dirty = 0;
        ship_->update();
    }
    double speed() const { return std::hypot(ship_->vx, ship_->vy); }

    std::shared_ptr<platform::ScriptedInputSource> input_;
    std::shared_ptr<system> home_, away_;
    std::shared_ptr<RecordingPlayer> ship_;
};

using platform::key::kDown;
using platform::key::kLeft;
using platform::key::kRight;
using platform::key::kSpace;
using platform::key::kUp;

TEST_F(PlayerUpdateTest, UpThrustsAQuarterOfTheThrustAlongTheHeadingEachUpdateAndDownAFifthBackward) {
    // With 0.02 of engine power the thrust is 0.04: Up adds 0.01 a step and Down takes off 0.008,
    // so Up, Up, Down ends at 0.012.
    const float thrust = 2 * 0.02f;
    frame({kUp});
    EXPECT_FLOAT_EQ(static_cast<float>(ship_->vx), thrust / 4);
    EXPECT_NEAR(ship_->vy, 0, 1e-9);
    frame({kUp});
    EXPECT_FLOAT_EQ(static_cast<float>(ship_->vx), 2 * thrust / 4);
    frame({kDown});
    EXPECT_FLOAT_EQ(static_cast<float>(ship_->vx), 2 * thrust / 4 - thrust / 5);

    ship_->vx = 0;
    // A heading of 90 points along positive y, so the gain of 0.04 / 2 = 0.02 is looked for in vy.
    ship_->angle = 90;
    playerInNebula = 1;
    frame({kUp});
    EXPECT_FLOAT_EQ(static_cast<float>(ship_->vy), thrust / 2) << "twice the thrust inside a nebula";

    ship_->vx = ship_->vy = 0;
    playerInNebula = 0;
    // Towing divides the thrust by five for the step: 0.04 / 5 / 4 = 0.002. The engine power is
    // lowered only for that time; if it were not put back, each towing frame would weaken the
    // engines further.
    ship_->tractor = std::make_shared<tractorBeam>();
    ship_->tractor->source = ship_;
    const auto rock = std::make_shared<TAsteroid>();
    ship_->tractor->target = rock;
    frame({kUp});
    EXPECT_FLOAT_EQ(static_cast<float>(speed()), thrust / 5 / 4) << "towing an asteroid leaves a fifth";
    EXPECT_FLOAT_EQ(ship_->enginePower, 0.02f) << "the engines are whole again after the step";
    ship_->tractor.reset();

    ship_->vx = ship_->vy = 0;
    ship_->docked = 1;
    frame({kUp});
    EXPECT_EQ(speed(), 0) << "no thrust while docked";
}

TEST_F(PlayerUpdateTest, TheArrowsTurnByTwiceTheTurnSpeedOnlyForAPilotNavigatorOrCaptain) {
    // 1.5 x 1 + 1.5 makes 3 degrees a step, so one step left and two right go from 0 to -3, 0 and
    // 3.
    frame({kLeft});
    EXPECT_FLOAT_EQ(ship_->angle, -3.0f) << "turn = turnSpeed x 1 + turnSpeed";
    frame({kRight});
    frame({kRight});
    EXPECT_FLOAT_EQ(ship_->angle, 3.0f);

    for (const char* job : {"pilot", "navigator"}) {
        you->job = job;
        frame({kRight});
        EXPECT_NE(ship_->angle, 3.0f) << job;
        ship_->angle = 3;
    }
    you->job = "engineer";
    // All three keys are held in one frame, which shows that the job bars steering and thrust but
    // not the gun.
    frame({kLeft, kUp, kSpace});
    EXPECT_FLOAT_EQ(ship_->angle, 3.0f) << "an engineer does not steer";
    EXPECT_EQ(speed(), 0) << "nor thrust";
    EXPECT_EQ(ship_->shots, 1) << "but fires";
}

TEST_F(PlayerUpdateTest, AutoflyEngagedByADoubleTapThrustsOnItsOwnAfterHalfASecondUntilUpIsHeld) {
    ship_->upgrades.push_back("AUTOFLY");
    // The clock is moved on first so that the opening tap cannot pair with a remembered earlier
    // time and engage autofly too soon.
    clock_.advance(1000);  // no earlier tap of Up counts
    frame({}, {kUp});
    clock_.advance(200);
    frame({}, {kUp});
    // The field holds the moment of engagement, not just a flag; the half second of waiting is
    // counted from it, and 0 means disengaged.
    ASSERT_EQ(ship_->auto_engaged, clock_.now()) << "a double tap within 300 ms engages autofly";
    EXPECT_EQ(autoflyLamp->onFor, -1);
    // The speed after the taps is the baseline. At 400 ms from engagement it must be unchanged, at
    // 600 ms it must grow. As the frames coast, nothing but thrust can alter it.
    const double tapped = speed();
    clock_.advance(400);
    frame();
    EXPECT_DOUBLE_EQ(speed(), tapped) << "within the first 500 ms only Up itself thrusts";
    clock_.advance(200);
    frame();
    frame();
    EXPECT_GT(speed(), tapped) << "then autofly thrusts by itself";
    // Here Up is held rather than tapped. The step still thrusts by the key, so the speed is taken
    // again afterwards to show that nothing goes on pushing once the key is let go.
    frame({kUp});
    EXPECT_EQ(ship_->auto_engaged, 0) << "Up held disengages it";
    EXPECT_EQ(autoflyLamp->onFor, 0);
    const double released = speed();
    frame();
    EXPECT_DOUBLE_EQ(speed(), released);
}

TEST_F(PlayerUpdateTest, StrayingFromTheSafeZoneWarnsOnceAndDamagesTheHullFromFrame1052) {
    // The ship has no velocity, so it stays out here for the whole count without being put back.
    ship_->x = 10843185;
    frame();
    ASSERT_EQ(speechQueue.size(), 1u);
    EXPECT_EQ(speechQueue[0]->txt,
              "YOU ARE STRAYING FROM THE SAFE ZONE. THE SURROUNDING SPACE WILL BEGIN TO DAMAGE THE HULL.");
    EXPECT_EQ(speechQueue[0]->frames, 1);
    // The call above was frame 1 and this loop makes 1050 more, up to frame 1051. The next call is
    // therefore frame 1052, the first to do damage.
    for (int f = 2; f <= 1051; ++f) frame();
    EXPECT_TRUE(ship_->hits.empty());
    EXPECT_EQ(speechQueue.size(), 1u) << "warned once";
    frame();
    ASSERT_EQ(ship_->hits.size(), 1u) << "frame 1052";
    EXPECT_FLOAT_EQ(ship_->hits[0], 0.7f);
    frame();
    EXPECT_EQ(ship_->hits.size(), 2u) << "and every frame after";

    ship_->x = 100000;
    // One frame inside the zone is enough to clear the counter, so time spent outside does not add
    // up over separate trips.
    frame();
    EXPECT_EQ(ship_->warnedYou, 0) << "back inside the count starts afresh";
}

TEST_F(PlayerUpdateTest, TheCabinWarmsNearTheLocalStarAndTheAutopilotLetsGo) {
    // The cabin gets the outside temperature plus 30 less a degree for each 600 units from the
    // star. At the star that is 30 + 21.43 = 51.43; at 18000 the extra is 30 - 30 = 0.
    ship_->realTemperature = 21.43f;
    ship_->x = 0;  // at the star
    ship_->autopilot = 1;
    // A course is set along with the autopilot, so the ship is under way to somewhere when the
    // star makes the autopilot let go.
    taskThing::Create(ship_, "goto", 5000, 0, "a course");
    frame();
    EXPECT_FLOAT_EQ(ship_->cabinTemperature, 30 + 21.43f);
    EXPECT_EQ(starProximityLamp->onFor, -1);
    EXPECT_EQ(cabinTemperatureLamp->onFor, -1);
    EXPECT_EQ(ship_->autopilot, 0);
    ASSERT_FALSE(informationList.empty());
    EXPECT_EQ(informationList.last()->txt, "AUTOPILOT HAS DISENGAGED DUE TO PROXIMITY TO LOCAL STAR.");

    // Set again so that the second reading starts from the same outside temperature, whatever the
    // first frame did to it.
    ship_->realTemperature = 21.43f;
    ship_->x = 18000;  // 30 - 18000 / 600 leaves the outside temperature
    frame();
    EXPECT_FLOAT_EQ(ship_->cabinTemperature, 21.43f);
    EXPECT_EQ(starProximityLamp->onFor, 0);
    EXPECT_EQ(cabinTemperatureLamp->onFor, 0);
}

TEST_F(PlayerUpdateTest, TheReadoutKeepsTheLocalSunAsLastMeasuredNearItAndTheDocking) {
    refreshPlayerReadout();
    EXPECT_FALSE(playerReadout.sunKnown) << "a system without a sun";
    home_->sun1 = std::make_shared<sun>();
    ship_->x = 0;
    // With the star at the origin and y growing downward, this gives a distance of 4000 and an
    // angle of 90.
    ship_->y = 4000;  // near the star, straight below it
    frame();
    refreshPlayerReadout();
    EXPECT_TRUE(playerReadout.sunKnown);
    EXPECT_EQ(playerReadout.sunDistance, 4000);
    EXPECT_FLOAT_EQ(playerReadout.sunAngle, 90);
    EXPECT_FALSE(playerReadout.docked);

    // The readout shows what the ship's step last stored. Were it worked out afresh, the distance
    // would now read 30000.
    ship_->y = 30000;  // beyond the star's reach: nothing is measured
    ship_->docked = 1;
    frame();
    refreshPlayerReadout();
    EXPECT_EQ(playerReadout.sunDistance, 4000) << "the last distance measured near the star";
    EXPECT_TRUE(playerReadout.docked);

    // The refresh must cope with there being no player's ship, and then drops the earlier sun and
    // docking state instead of leaving it on show.
    yourShip = nullptr;
    refreshPlayerReadout();
    EXPECT_FALSE(playerReadout.sunKnown);
    EXPECT_FALSE(playerReadout.docked);
}

TEST_F(PlayerUpdateTest, AShipInTheDockingQueueEasesToItsBayUntilUpOrDownBreaksOut) {
    auto st = station::Create("station.png", "Wma Station 1", 0, 0, home_);
    st->angle = 0;
    st->DOCKING_QUEUE_ANGLE = 90;
    // The names are in small letters while the ship's is in capitals, so the match ignores case.
    // Second place puts the bay 200 + 80 x 2 = 360 from the station, along the queue angle of 90:
    // at (0, 360).
    st->dockingListOfShips = {"ot-her", "hl-e3qw"};  // second in the queue: the bay 200 + 80 x 2 out
    ship_->nearestStation = st;
    // The ship starts 10 to the side of its bay, so the easing shows in x alone. One frame closes
    // a twentieth of the gap, from 10 to 9.5. The queue moves the ship by position and clears its
    // own velocity.
    ship_->x = 10;
    ship_->y = 360;
    ship_->vx = 3;
    frame();
    EXPECT_EQ(ship_->lockedInToQueue, 1);
    EXPECT_DOUBLE_EQ(ship_->x, 10 - 10.0 / 20);
    EXPECT_DOUBLE_EQ(ship_->vx, 0);
    // The heading sought is 0 - 90 = -90, and a step turns 1.5 x 1.5 = 2.25 degrees that way.
    EXPECT_FLOAT_EQ(ship_->angle, -1.5f * 1.5f) << "turning toward the station's heading - 90";
    frame();
    EXPECT_EQ(ship_->lockedInToQueue, 1) << "held also once the bay is reached";
    // The lock is released and the thrust given in the same update. The heading has turned only a
    // few degrees from 0, so the push shows as positive vx.
    frame({kUp});
    EXPECT_EQ(ship_->lockedInToQueue, 0);
    EXPECT_GT(ship_->vx, 0) << "breaking out thrusts";
}

TEST_F(PlayerUpdateTest, TheSplitKeyBuildsUpCancelsAndDropsOutAndTheDriveBurnsFuel) {
    // At 16 ms per unit of split speed, 250 gives the build-up of 4000 ms.
    ship_->warpSpeed = 250;
    ship_->fuel = 1;
    frame({}, {'W'});
    EXPECT_EQ(ship_->warpBuildUpStart, clock_.now());
    EXPECT_EQ(ship_->warpBuildUpTime, 4000);
    frame({}, {'W'});
    EXPECT_EQ(ship_->warpBuildUpStart, 0) << "a second W cancels the build-up";
    EXPECT_EQ(ship_->warpBuildUpTime, 0);

    // The drive is switched on directly, skipping the build-up, to measure what one update burns.
    ship_->warp = 1;
    frame();
    EXPECT_FLOAT_EQ(ship_->fuel, 1 - 0.000521f);
    frame({}, {'W'});
    EXPECT_EQ(ship_->warp, 0) << "W drops out of the drive";

    ship_->warp = 1;
    // A tank just below zero stands for the step that used the last fuel. The drive stops and the
    // fuel is set to exactly 0, so no negative amount stays behind.
    ship_->fuel = -0.0001f;
    frame();
    EXPECT_EQ(ship_->warp, 0) << "an empty tank drops the ship out";
    EXPECT_EQ(ship_->fuel, 0);
    EXPECT_EQ(informationList.last()->txt, "THE SPLIT ENGINES HAVE DISENGAGED DUE TO INSUFFICIENT FUEL");

    // The scramble is stored as the time it began, with 0 for none. The ship's step clears it, and
    // the lamp with it, once its time has passed.
    ship_->warp_Scramble = clock_.now();
    frame({}, {'W'});
    EXPECT_EQ(ship_->warpBuildUpStart, 0) << "a scrambled drive does not start";
    EXPECT_EQ(splitScrambledLamp->onFor, -1);
    clock_.advance(6001);
    frame();
    EXPECT_EQ(ship_->warp_Scramble, 0);
    EXPECT_EQ(splitScrambledLamp->onFor, 0);

    ship_->warpSpeed = 0;
    // The tank is filled again so that the refusal is about the missing drive and not about fuel.
    ship_->fuel = 1;
    frame({}, {'W'});
    EXPECT_EQ(informationList.last()->txt, "YOUR SHIP DOESN'T HAVE SPLIT CAPABILITY. YOU'LL NEED TO BUY A NEW SHIP!");
    EXPECT_EQ(ship_->warpBuildUpStart, 0);
}

TEST_F(PlayerUpdateTest, TheSparkBoostWorksOnce) {
    auto sparkBoost = std::make_shared<upgrade>();
    sparkBoost->name = "SPARK BOOST";
    upgradeList.add(sparkBoost);
    ship_->upgrades.push_back("SPARK BOOST");
    // The shield is filled to 100 from any level, while the hull gains between 15 and 23: from 50
    // it must end within 65 to 73.
    ship_->shield = 10;
    ship_->hull = 50;
    frame({}, {'X'});
    EXPECT_EQ(ship_->shield, 100);
    EXPECT_GE(ship_->hull, 65);
    EXPECT_LE(ship_->hull, 73);
    EXPECT_EQ(ship_->hasUpgrade("spark boost"), 0) << "used up";
    // The shield is lowered again so that a second boost would show. With the upgrade gone from
    // the ship, X must leave it at 10.
    ship_->shield = 10;
    frame({}, {'X'});
    EXPECT_EQ(ship_->shield, 10);
    upgradeList.clear();
}

TEST_F(PlayerUpdateTest, TheSpeedIsMeasuredOnceASecondAndTheCaptainCarriesThePlayersMoney) {
    // The time and the x of the last sample are set together, as the speed is the distance covered
    // between two samples. The base step runs in these frames, so the ship really moves.
    ship_->lastSecondAgo = clock_.now();
    ship_->lastSecondX = 100000;
    ship_->vx = 30;
    frame({}, {}, false);
    EXPECT_EQ(ship_->vel, 0) << "not a second yet";
    // One millisecond past the second brings the next sample. The position is kept truncated to a
    // whole number.
    clock_.advance(1001);
    frame({}, {}, false);
    EXPECT_FLOAT_EQ(ship_->vel, static_cast<float>(ship_->x - 100000));
    EXPECT_EQ(ship_->lastSecondX, static_cast<int32_t>(ship_->x));

    ship_->money = 1234;
    frame();
    EXPECT_NE(you->money, 1234) << "someone else captains the ship";
    // The captain is matched by name without regard to case, and only then is the ship's money
    // copied to the player's character.
    ship_->crew_captain = "john tamber";
    frame();
    EXPECT_EQ(you->money, 1234);
}

// A repair order given in flight marks its department and no more: with an engineer aboard and the engines
// ordered repaired, seconds of flight leave them as they were; repairs are bought at a station.
TEST_F(PlayerUpdateTest, InFlightTheCrewRepairsNothing) {
    ship_->crew_engineer = "Cas Vey";
    ship_->crewBonus[3] = 4;
    // This guards the test against passing for the wrong reason: with no gain from the engineer,
    // unchanged engines would prove nothing.
    ASSERT_GT(ship_->getMultiplier("engines"), 0) << "the engineer would add to the engines";
    ship_->setDamage("engines", 50);
    ship_->repair_engines = 1;
    ship_->lastSecondAgo = clock_.now();
    for (int second = 0; second < 2; ++second) {
        // Each pass goes beyond a full second, so the once-a-second step is due both times.
        clock_.advance(1001);
        frame({}, {}, false);
    }
    EXPECT_EQ(ship_->lastSecondAgo, clock_.now()) << "the once-a-second step ran";
    EXPECT_EQ(ship_->getDamage("engines"), 50);
    EXPECT_EQ(ship_->repair_engines, 1) << "the order stands";
}

TEST_F(PlayerUpdateTest, ReachingAnotherSystemOrChoosingOneOnTheMapEntersIt) {
    frame();
    EXPECT_TRUE(ship_->record.footsteps.empty()) << "still the system it was in";
    // This is 10,000 from Chej and 9,990,000 from Andinti, so the step changes the ship's system
    // and adds the new name to its footsteps.
    ship_->x = 9990000;
    frame();
    EXPECT_EQ(ship_->sys.lock(), away_);
    EXPECT_EQ(ship_->record.footsteps, (std::vector<std::string>{"Chej"})) << "the nearer system was entered";

    // A system chosen on the map is asked for by name, in any case. The step empties the request
    // whether or not a system has that name, so a wrong one is not tried again every frame.
    ship_->changeSystemTo = "andinti";
    frame();
    EXPECT_EQ(ship_->sys.lock(), home_);
    EXPECT_EQ(ship_->record.footsteps.back(), "Andinti");
    EXPECT_TRUE(ship_->changeSystemTo.empty());
    ship_->changeSystemTo = "nowhere";
    frame();
    EXPECT_TRUE(ship_->changeSystemTo.empty()) << "a name of no system is dropped";
}

TEST_F(PlayerUpdateTest, TheTargetingKeysPickTheNearestShipOfTheirKinds) {
    const auto inWorld = [](auto ship, int32_t distance) {
        specialShips2.remove(ship);
        currentShips.add(ship);
        // Targeting goes by this stored distance. Both stations are created at the same point, so
        // nothing else tells the near one from the far one.
        ship->distanceToPlayer = distance;
        return ship;
    };
    // The farther station is added first, so taking the first match in the list would give the
    // wrong answer.
    inWorld(station::Create("station.png", "Far Station", 0, 0, home_), 900);
    const auto nearStation = inWorld(station::Create("station.png", "Near Station", 0, 0, home_), 300);
    inWorld(smallShip::New<cargoCarrier>(), 700);
    // The police ship is the nearest of all and the raider is farther than the trader, so each key
    // must filter by kind before it compares distances.
    const auto police1 = inWorld(smallShip::New<police>(), 200);
    const auto raider = inWorld(smallShip::New<pirate>(), 800);
    secondaryHud->visible = 0;

    frame({}, {'D'});
    EXPECT_EQ(ship_->target, nearStation);
    EXPECT_EQ(secondaryHud->visible, 1);
    frame({}, {'O'});
    EXPECT_EQ(ship_->target, police1) << "traders and police alike";
    frame({}, {'E'});
    EXPECT_EQ(ship_->target, raider);
    // With the galaxy map open O must leave the target alone; otherwise it would go back to the
    // police ship.
    activeScreen = 3;
    frame({}, {'O'});
    EXPECT_EQ(ship_->target, raider) << "O is the galaxy map's own key";
    activeScreen = 0;
}

TEST_F(PlayerUpdateTest, GoodsEjectedFromTheCargoPageLeaveTheHoldOnceTheHatchHasOpened) {
    // The page is laid out from this image, so it must exist before the page is drawn for the
    // click to land on the button at y = 125 + 67 + 8 = 200.
    mediumPanelImage = std::make_shared<platform::Image>(294, 350, 1, 0);  // the page's top is 125
    activeScreen = kCargoPage;
    ship_->cargo[3] = 7;
    platform::ScriptedFrame click;
    click.mouseX = 240, click.mouseY = 125 + 67 + 8;  // the first row's EJECT
    input_->addFrame(click);
    platform::sampleInput();
    // Drawing the page is what handles the click. The flag is raised by hand for that one draw and
    // lowered again so that later frames see no click.
    mouseHit1 = 1;
    drawActiveScreen();
    mouseHit1 = 0;
    activeScreen = 0;
    mediumPanelImage = nullptr;
    // The click only notes the time. The cargo is removed later by the ship's own step, even
    // though the page has been closed by then.
    ASSERT_EQ(ship_->readyToEjectCargo, clock_.now());

    clock_.advance(3250);
    frame();
    EXPECT_EQ(ship_->cargo[3], 7) << "the hatch takes more than 3250 ms";
    // One more millisecond makes 3251, past the limit: the whole amount of 7 goes at once and the
    // timer returns to 0.
    clock_.advance(1);
    frame();
    EXPECT_EQ(ship_->cargo[3], 0);
    EXPECT_EQ(ship_->readyToEjectCargo, 0);
}

}  // namespace
}  // namespace game

// Police: their threats on patrol and when choosing a target, their plans and cargo, launches from stations,
// the police sent after the player and called off again.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/ui_kit/timed_texts.h"
#include "game/ships/cleaners.h"
#include "game/ships/pirate.h"
#include "game/ships/police.h"
#include "game/ships/ship_load_queue.h"
#include "game/stations/goods.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/universe/star_system.h"
#include "platform/random.h"
#include "tests/game/random_rewind.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// These tests drive police officers in a small fixed world: one system, one station, and ships
// placed by hand. Odds are checked by repeating a random choice many times and bounding the tally,
// while sharp limits are checked on both sides. Officers sent out by a station are not yet flying;
// they are read back from the load queue, which the tests empty before each new launch they count.
// The player's criminal record, the player's ship and the queue are globals shared with the game
// code, so the fixture builds a new record for each test.
class Police : public testing::ShipTest {
protected:
    // The goods table is filled before a test asks for a good's index or loads a hold, and the
    // system exists before the station that is created in it.
    void SetUp() override {
        ShipTest::SetUp();
        initGoods();
        you = std::make_shared<man>();
        here_ = system::New();
        here_->name = "Testa";
        korva_ = station::Create("station.png", "Korva", 5000, -2000, here_);
    }
    void TearDown() override {
        you.reset();
        ShipTest::TearDown();
    }
    // Makes an officer unless another class is named. The ship is out of dock and in the station's
    // system; its name matters because task descriptions such as "attack - PI-1" are built from
    // it.
    template <class T = police>
    std::shared_ptr<T> shipAt(const std::string& name, double x, double y) {
        auto s = smallShip::New<T>();
        s->name = name;
        s->x = x, s->y = y;
        s->docked = 0;
        s->sys = here_;
        return s;
    }
    // The player's ship out in space near Korva.
    std::shared_ptr<playerControlled> player() {
        auto p = makePlayer();
        p->docked = 0;
        p->sys = here_;
        p->x = 6000;
        // Police sent after the player launch from this station; with it empty none are sent.
        p->nearestStation = korva_;
        return p;
    }
    // The police ships waiting in the load queue.
    static std::vector<std::shared_ptr<police>> queuedPolice() {
        std::vector<std::shared_ptr<police>> found;
        for (const auto& entry : shipLoadQueue)
            if (auto officer = std::dynamic_pointer_cast<police>(entry->s)) found.push_back(officer);
        return found;
    }

    std::shared_ptr<system> here_;
    std::shared_ptr<station> korva_;
};

// The second argument of isThreat picks the question: 1 asks on patrol, 0 when choosing a target.
// Patrol is the stricter one: the player counts from 3 crimes instead of 2, and a pirate 30000
// away is ignored although it would do as a target.
TEST_F(Police, ThreatsOnPatrolAndWhenChoosingATarget) {
    const auto officer = shipAt("GP-1", 0, 0);
    const auto raider = shipAt<pirate>("PI-1", 30000, 0);
    const auto scout = shipAt<cleanerScout>("UNKNOWN 1", 900000, 0);
    const auto p = player();
    const struct {
        const char* what;
        std::shared_ptr<smallShip> ship;
        std::size_t crimes;
        int32_t patrol, choosing;
    } cases[] = {
        {"pirate at 30000", raider, 0, 0, 1},
        {"cleaner far away", scout, 0, 0, 1},
        {"player with 1 crime", p, 1, 0, 0},
        {"player with 2 crimes", p, 2, 0, 1},
        {"player with 3 crimes", p, 3, 1, 1},
        {"station", korva_, 9, 0, 0},
        {"another officer", shipAt("GP-2", 10, 0), 9, 0, 0},
    };
    for (const auto& c : cases) {
        // Only the number of entries matters here, so they are copies of one word. The 9 given to
        // the station and the other officer shows that a long record makes neither of them a
        // threat.
        you->crim_record.assign(c.crimes, "CRIME");
        EXPECT_EQ(officer->isThreat(c.ship, 1), c.patrol) << c.what;
        EXPECT_EQ(officer->isThreat(c.ship, 0), c.choosing) << c.what;
    }
    // The same pirate, moved from 30000 to 20000, now counts on patrol, so the patrol range ends
    // somewhere between the two.
    raider->x = 20000;
    EXPECT_EQ(officer->isThreat(raider, 1), 1);
}

TEST_F(Police, OnPatrolAnOfficerScansOneStepIn800AndAttacksWhatItFinds) {
    const auto officer = shipAt("GP-1", 0, 0);
    shipAt<pirate>("PI-1", 1000, 0);
    int attacks = 0;
    for (int i = 0; i < 16000; ++i) {
        // Each step starts again from a plain wait; an attack left from an earlier step would
        // otherwise be counted again.
        officer->clearAllTasks();
        taskThing::Create(officer, "wait", 0, 0, "wait - 1");
        officer->updateSpecial();
        if (officer->getCurrentTask()->description == "attack - PI-1") ++attacks;
    }
    // At one scan in 800 steps, 16000 steps give about 20 attacks, and the bounds leave room for
    // chance on both sides.
    EXPECT_GT(attacks, 8);
    EXPECT_LT(attacks, 40);

    officer->combatTarget = shipAt<pirate>("PI-2", 0, 0);
    // An unchanged generator state proves that no random number was drawn, which one step without
    // an attack could not show.
    const int32_t state = platform::randomState();
    officer->updateSpecial();
    EXPECT_EQ(platform::randomState(), state) << "a fighting officer does not scan";
}

TEST_F(Police, ABadlyDamagedOfficerRepairsOneTimeInThreeElseItPatrols) {
    const auto officer = shipAt("GP-1", 0, 0);
    // Repairs are considered below a hull of 40: 39 is the highest value that still allows them,
    // and 40 is tried at the end.
    officer->hull = 39;
    std::map<std::string, int> first;
    for (int i = 0; i < 600; ++i) {
        officer->decideWhatToDo(1, {}, "");
        ++first[officer->tasks.empty() ? "" : officer->getCurrentTask()->description];
    }
    // One time in three at once, and again whenever a plan that cannot be carried out decides anew.
    EXPECT_GT(first["goto - Korva"], 170);
    EXPECT_LT(first["goto - Korva"], 400);
    officer->clearAllTasks();
    // Decides again until the repair plan is drawn, so that its later steps can be read: the wait
    // is the fourth task and the undocking the last.
    while (officer->tasks.empty() || officer->getCurrentTask()->description != "goto - Korva")
        officer->decideWhatToDo(1, {}, "");
    EXPECT_EQ(descriptions(*officer).back(), "undock - Korva");
    const int32_t wait = officer->tasks[3]->m1;
    EXPECT_GE(wait, 45000);
    EXPECT_LE(wait, 198000);

    officer->hull = 40;
    // At odds of one in three, 300 decisions would bring about 100 repair plans, so finding none
    // shows that the limit holds.
    for (int i = 0; i < 300; ++i) {
        officer->decideWhatToDo(1, {}, "");
        EXPECT_TRUE(officer->tasks.empty() || officer->getCurrentTask()->description != "goto - Korva");
    }
}

TEST_F(Police, ElevenHoldsInTwelveCarryFuel) {
    int fuelled = 0;
    const auto fuel = static_cast<std::size_t>(getGoodIndex("hydrogen fuel"));
    for (int i = 0; i < 1200; ++i) {
        auto officer = shipAt("GP-" + std::to_string(i), 0, 0);
        officer->cargoSize = 100;
        officer->assignInitialCargo();
        // A hold without the officer's fuel may still have the 3 to 5 tonnes any ship's hold may start with.
        if (officer->cargo[fuel] > 5) {
            ++fuelled;
            EXPECT_GE(officer->cargo[fuel], 40);
            EXPECT_LT(officer->cargo[fuel], 80);
        }
        // Takes the officer out of the world before the next is made, so the 1200 ships do not
        // pile up.
        officer->clearYourself();
    }
    // Eleven twelfths of 1200 is 1100; the spread by chance is just under 10, so 35 allows more
    // than three times that.
    EXPECT_NEAR(fuelled, 1100, 35);
}

TEST_F(Police, AStationLaunchesOneToThreeOfficersThatWaitAndUndock) {
    std::set<std::size_t> counts;
    for (int i = 0; i < 60; ++i) {
        shipLoadQueue.clear();
        launchPoliceFromStation(korva_);
        const auto launched = queuedPolice();
        counts.insert(launched.size());
        for (const auto& officer : launched) {
            EXPECT_EQ(officer->docked, 1);
            EXPECT_EQ(officer->x, 5000);
            EXPECT_EQ(officer->y, -2000);
            EXPECT_EQ(platform::lower(officer->shipLoaderName), "police viper");
            ASSERT_EQ(officer->tasks.size(), 2u);
            EXPECT_EQ(officer->tasks[0]->mode, "wait");
            EXPECT_GE(officer->tasks[0]->m1, 1000);
            EXPECT_LE(officer->tasks[0]->m1, 25000);
            EXPECT_EQ(officer->tasks[1]->description, "undock - Korva");
            EXPECT_EQ(officer->tasks[1]->obj.as<station>(), korva_);
        }
    }
    // Comparing whole sets fails both when a size from 1 to 3 never turns up and when another one,
    // such as 0 or 4, does.
    EXPECT_EQ(counts, (std::set<std::size_t>{1, 2, 3}));
}

TEST_F(Police, SentAfterThePlayerOfficersUndockAndAttackAndTheStationTurnsThePlayerAway) {
    auto p = player();
    for (int i = 0; i < 40; ++i) {
        shipLoadQueue.clear();
        sendPoliceAfterPlayer(-1);
        ASSERT_EQ(queuedPolice().size(), 1u) << "-1 sends exactly one ship";
    }
    // The wait is drawn once the ship is made, just before the load queue draws its delay.
    const int32_t drawn = platform::randomState();
    // Steps the generator back over two draws, the queue's delay and the wait before it, so the
    // next Rand repeats the wait's own draw. The state is put back afterwards.
    platform::setRandomState(testing::randomStateBefore(drawn, 2));
    EXPECT_EQ(platform::Rand(500, 2000), queuedPolice().front()->tasks[0]->m1);
    platform::setRandomState(drawn);
    std::set<std::size_t> counts;
    for (int i = 0; i < 40; ++i) {
        shipLoadQueue.clear();
        sendPoliceAfterPlayer(1);
        counts.insert(queuedPolice().size());
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{1, 2}));
    const auto officer = queuedPolice().front();
    EXPECT_EQ(descriptions(*officer)[1], "undock - Korva");
    EXPECT_EQ(descriptions(*officer)[2], "attack - HL-E3QW");
    EXPECT_GE(officer->tasks[0]->m1, 500);
    EXPECT_LE(officer->tasks[0]->m1, 2000);

    // The player is given a place in the docking list and leave to dock, so that the call has both
    // to take away.
    korva_->docking.add(p);
    p->ok_to_dock = 1;
    sendPoliceAfterPlayer(-1);
    EXPECT_FALSE(korva_->docking.contains(p));
    EXPECT_EQ(p->ok_to_dock, 0);
    ASSERT_EQ(informationList.size(), 1u);
    EXPECT_EQ(informationList.first()->txt,
              "PLEASE BACK AWAY FROM THE STATION. YOU HAVE VIOLATED COUNCIL REGULATIONS.");

    // The officer of the call before is still queued and would hide that this one sends nobody.
    shipLoadQueue.clear();
    p->nearestStation.reset();
    sendPoliceAfterPlayer(-1);
    EXPECT_TRUE(queuedPolice().empty()) << "no station to send them from";
}

TEST_F(Police, TheCountOfPoliceInThePlayersSystemFollowsTheList) {
    player();
    const auto first = shipAt("GP-1", 0, 0);
    shipAt("GP-2", 0, 0);
    shipAt<pirate>("PI-1", 0, 0);
    // The system is changed after the ship was made, so the count has to go by where a ship is
    // now.
    shipAt("GP-3", 0, 0)->sys = system::New();  // another system's
    EXPECT_EQ(countPoliceInPlayerSystem(), 2);
    shipAt("GP-4", 0, 0);
    EXPECT_EQ(countPoliceInPlayerSystem(), 3);
    first->clearYourself();
    EXPECT_EQ(countPoliceInPlayerSystem(), 2);
    shipAt("GP-5", 0, 0)->sys = system::New();
    EXPECT_EQ(countPoliceInPlayerSystem(), 2);
}

TEST_F(Police, CallingThePoliceOffClearsTheOrdersOfThoseAfterThePlayer) {
    const auto p = player();
    const auto hunter = shipAt("GP-1", 0, 0);
    // This officer is attacking too, but a pirate, so his task must outlast the call.
    const auto other = shipAt("GP-2", 0, 0);
    const auto raider = shipAt<pirate>("PI-1", 0, 0);
    taskThing::Create(hunter, "attack", 0, 0, "attack - HL-E3QW");
    hunter->target = p;
    taskThing::Create(other, "attack", 0, 0, "attack - PI-1");
    other->target = raider;
    callOffPoliceFromPlayer();
    EXPECT_TRUE(hunter->tasks.empty());
    EXPECT_EQ(other->tasks.size(), 1u);
}

}  // namespace
}  // namespace game

// Ship orders stepped through the ship's real update on a fake clock: the queue and its removal of completed
// orders, modes that block the queue, goto, wait, repair, attack, mining and roaming, putting plans aside and
// recalling them, the standard station visit and the weighted plan pick.
#include <gtest/gtest.h>

#include <map>

#include "game/base/geometry.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/combat_pilot.h"
#include "game/ships/ship_orders.h"
#include "game/ships/station.h"
#include "game/ships/system_stations.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/star_system.h"
#include "platform/draw_backend.h"
#include "platform/recording_backend.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// A carrier that counts the steps of its per-step hook and plans nothing of its own.
class CountingShip : public cargoCarrier {
public:
    using cargoCarrier::cargoCarrier;
    // The running count shows whether a step got as far as this hook: a step that ends early, as
    // when it removes a completed order, leaves the number unchanged.
    int32_t updateSpecial() override { return ++specials; }
    // Adding no orders keeps the queue exactly as the test filled it, so the sizes and
    // descriptions checked below are exact.
    int32_t decideWhatToDo(int32_t, const std::vector<std::string>&, const std::string&) override { return 0; }
    int32_t specials = 0;
};

class ShipOrders : public testing::ShipTest {
protected:
    // The flags are set by hand rather than through createAt, so the ship starts in flight with no
    // drawn kind, captain or cargo. The name matters where stations list ships by it.
    static std::shared_ptr<CountingShip> ship(const std::string& name = "TR-1") {
        auto s = smallShip::New<CountingShip>();
        s->name = name;
        s->active = 1;
        s->beenGenerated = 1;
        s->docked = 0;
        s->enginePower = 0.02f;
        s->turnSpeed = 1;
        return s;
    }
};

TEST_F(ShipOrders, ACompletedOrderLeavesOnTheNextStepAndUnknownModesBlockTheQueue) {
    auto s = ship();
    EXPECT_EQ(s->getCurrentTask(), nullptr);
    s->completeCurrentTask();  // nothing to complete

    taskThing::Create(s, "Goto", 150, 0, "goto - near");  // modes are compared lower-cased
    taskThing::Create(s, "repair", 0, 0, "repair");
    // Low values make the repair visible. The first step completes the goto, the second removes
    // it, and only the third reaches the repair and lifts both to 100.
    s->shield = s->hull = 20;
    fullStep(*s);
    EXPECT_EQ(s->tasks.size(), 2u) << "a goto closer than 200 completes on its first step";
    EXPECT_EQ(s->getCurrentTask()->complete, 1);
    EXPECT_EQ(s->specials, 1);
    fullStep(*s);
    EXPECT_EQ(descriptions(*s), std::vector<std::string>{"repair"});
    EXPECT_EQ(s->specials, 1) << "removing a completed order ends the step";
    fullStep(*s);
    EXPECT_EQ(s->shield, 100);
    EXPECT_EQ(s->hull, 100);

    for (const char* blocking : {"follow", "patrol"}) {
        auto other = ship(std::string("TR-") + blocking);
        taskThing::Create(other, blocking, 0, 0, blocking);
        taskThing::Create(other, "repair", 0, 0, "repair");
        // Three steps were enough above to get past a goto and run the repair, so an unchanged
        // queue after fifty shows that the first order is holding it.
        for (int i = 0; i < 50; ++i) fullStep(*other);
        EXPECT_EQ(other->tasks.size(), 2u) << blocking;
        EXPECT_EQ(other->getCurrentTask()->mode, blocking);
    }
}

TEST_F(ShipOrders, AWaitEndsOnceItsTimeHasPassed) {
    auto s = ship();
    auto wait = taskThing::Create(s, "wait", 0, 0, "wait - 5");
    // m1 is the length of the wait in milliseconds. The first step stores the clock's time in m,
    // and the wait is measured from there, not from the order's creation.
    wait->m1 = 5000;
    fullStep(*s);
    EXPECT_EQ(wait->m, clock_.now());
    clock_.advance(5000);
    fullStep(*s);
    // The comparison is strict: at exactly 5000 ms after the stamp the wait still runs, and at
    // 5001 it is over.
    EXPECT_EQ(wait->complete, 0);
    clock_.advance(1);
    fullStep(*s);
    EXPECT_EQ(wait->complete, 1);
}

TEST_F(ShipOrders, AnAttackEndsWhenItsTargetIsGoneOrDockedAndAttachesAPilotInRange) {
    auto s = ship();
    // No obj is set, so the order has no target and completes on its first step.
    auto none = taskThing::Create(s, "attack", 0, 0, "attack - nobody");
    fullStep(*s);
    EXPECT_EQ(none->complete, 1);
    EXPECT_EQ(s->specials, 0) << "an attack without a target ends the step before the hook";
    // This step only takes the completed attack off the queue, so that the order created next
    // becomes the current one.
    fullStep(*s);

    auto enemy = ship("PI-1");
    enemy->x = 1000;
    taskThing::Create(s, "attack", 1000, 0, "attack - PI-1")->obj = enemy;
    fullStep(*s);
    ASSERT_TRUE(s->AI);
    EXPECT_EQ(s->AI->shipKind, "cargo");
    EXPECT_EQ(s->combatTarget, enemy);
    EXPECT_EQ(s->target, enemy);

    // Docking ends the attack although the target still exists. The same step that marks the order
    // complete also lets go of the pilot and the combat target.
    enemy->docked = 1;
    fullStep(*s);
    EXPECT_EQ(s->getCurrentTask()->complete, 1);
    EXPECT_FALSE(s->AI) << "the pilot is dropped";
    EXPECT_FALSE(s->combatTarget);
}

TEST_F(ShipOrders, PlansPutAsideComeBackByARecallOrder) {
    auto s = ship();
    s->recallPlans();  // nothing remembered: nothing happens
    EXPECT_FALSE(s->memory);

    taskThing::Create(s, "wait", 0, 0, "wait - 1")->m1 = 1000;
    taskThing::Create(s, "goto", 0, 9000, "goto - far");
    // The queue moves into memory and is left empty, so the recall order created next is at its
    // head and runs on the very next step.
    s->rememberPlans();
    EXPECT_TRUE(s->tasks.empty());
    taskThing::Create(s, "recall", 0, 0, "recall previous plans");
    fullStep(*s);
    // The remembered orders replace the whole queue, the recall order included, and the memory is
    // used up by it.
    EXPECT_EQ(descriptions(*s), (std::vector<std::string>{"wait - 1", "goto - far"}));
    EXPECT_FALSE(s->memory);

    // Remembering an empty queue still remembers: the recall then empties the queue.
    s->clearAllTasks();
    s->rememberPlans();
    taskThing::Create(s, "goto", 0, 9000, "goto - far");
    s->recallPlans();
    EXPECT_TRUE(s->tasks.empty());
}

TEST_F(ShipOrders, MiningYieldsATonnePerPeriodOfTheAsteroidKindAndDrawsTheBeam) {
    const struct {
        int32_t kind;
        // Milliseconds of clock time for one tonne. Kind 7 stands for a kind without a period of
        // its own and gets the same 19000 as kind 18.
        int32_t period;
    } cases[] = {{18, 19000}, {19, 12000}, {20, 6000}, {7, 19000}};
    auto belt = std::make_shared<asteroidPosition>();
    belt->beenGenerated = 1;
    for (const auto& c : cases) {
        auto s = ship();
        auto mine = taskThing::Create(s, "mine", 40, 0, "mine ore");
        mine->obj = belt;
        mine->k = c.kind;
        // l picks the cargo slot that receives the ore, here cargo[5], while k above decides only
        // the speed.
        mine->l = 5;
        // Time for three tonnes but not a fourth. For kind 20 this is 18500 ms; the loop below
        // uses 3 x 6001 = 18003, and the last 500 bring it to 18503, just past the end.
        mine->m1 = 3 * c.period + 500;
        platform::recordingBackend()->clearCalls();
        fullStep(*s);
        int lines = 0;
        for (const auto& call : platform::recordingBackend()->calls())
            if (call.kind == platform::DrawKind::Line) ++lines;
        EXPECT_EQ(lines, 2) << "a wide faint beam and a thin bright one";
        for (int tonne = 1; tonne <= 3; ++tonne) {
            // Each period is counted from the step that gave the previous tonne, not from the
            // start of mining. Otherwise the extra millisecond of the first round would bring the
            // second tonne one check too early.
            clock_.advance(c.period);
            fullStep(*s);
            EXPECT_EQ(s->cargo[5], tonne - 1) << c.kind;
            clock_.advance(1);
            fullStep(*s);
            EXPECT_EQ(s->cargo[5], tonne) << c.kind;
        }
        clock_.advance(500);
        fullStep(*s);
        EXPECT_EQ(mine->complete, 1);
        EXPECT_EQ(s->cargo[5], 3);
    }
}

TEST_F(ShipOrders, ARoamFliesLegsAroundTheBeltWithPausesUntilItsTimeIsUp) {
    auto belt = std::make_shared<asteroidPosition>();
    belt->x = 50000;
    auto s = ship();
    s->warpSpeed = 0;
    auto roam = taskThing::Create(s, "asteroid roam", 50000, 0, "asteroid roam");
    roam->obj = belt;
    roam->m1 = 600000;
    bool idled = false, flewAnotherLeg = false;
    // 20000 steps of 33 ms make 660000 ms, a minute more than the roam's 600000, so the loop can
    // see the order complete but cannot run forever.
    for (int i = 0; i < 20000 && roam->complete == 0; ++i) {
        clock_.advance(33);
        fullStep(*s);
        if (roam->k == 1) idled = true;
        // k is 1 during a pause and 0 on a leg. The first leg aims at the belt's own x of 50000,
        // so another x means that a new leg has been chosen.
        if (roam->k == 0 && roam->x != 50000) {
            flewAnotherLeg = true;
            EXPECT_LE(getDistance(roam->x, roam->y, belt->x, belt->y), 1201);
            EXPECT_GE(roam->gotoDistance, 180);
            EXPECT_LE(roam->gotoDistance, 550);
        }
    }
    EXPECT_TRUE(idled);
    EXPECT_TRUE(flewAnotherLeg);
    EXPECT_EQ(roam->complete, 1);
}

TEST_F(ShipOrders, AStationVisitGoesDocksRepairsWaitsUndocksAndLeavesTheSystem) {
    testing::generateGalaxy();
    const auto home = universe->getSystemByName("andinti");
    auto s = ship();
    s->sys = home;
    ASSERT_EQ(s->decideToGotoStationAndOut(), 0);
    ASSERT_EQ(s->tasks.size(), 6u);
    const auto at = s->tasks[0]->obj.as<station>();
    ASSERT_TRUE(at);
    EXPECT_EQ(at->sys.lock(), home);
    const std::vector<std::string> modes = {"goto", "dock", "repair", "wait", "undock", "goto"};
    for (std::size_t i = 0; i < modes.size(); ++i) EXPECT_EQ(s->tasks[i]->mode, modes[i]);
    EXPECT_EQ(s->tasks[1]->description, "dock - " + at->name);
    EXPECT_EQ(s->tasks[4]->obj.as<station>(), at);
    // Orders hold whole-number coordinates, so the station's position is cut to an integer before
    // comparing.
    EXPECT_EQ(s->tasks[1]->x, static_cast<int32_t>(at->x));
    const auto& wait = *s->tasks[3];
    EXPECT_GE(wait.m1, 45000);
    EXPECT_LE(wait.m1, 198000);
    // The text gives whole seconds by integer division: 45000 ms reads "wait - 45".
    EXPECT_EQ(wait.description, "wait - " + std::to_string(wait.m1 / 1000));
    const auto next = s->tasks[5]->obj.as<system>();
    ASSERT_TRUE(next);
    EXPECT_NE(next, home);
    EXPECT_FALSE(compileStationsHere(*next, 1).empty());
    EXPECT_EQ(s->tasks[5]->description, "goto system - " + next->name);

    auto lost = ship("TR-2");
    lost->sys = system::New();  // no stations
    EXPECT_EQ(lost->decideToGotoStationAndOut(), -1);
    EXPECT_TRUE(lost->tasks.empty());

    // With stations in no other system, the visit ends with the undocking: no system leg.
    for (const auto& st : shipsOfClass<station>(specialShips2))
        if (st->sys.lock() != home) st->available = 0;
    auto alone = ship("TR-3");
    alone->sys = home;
    ASSERT_EQ(alone->decideToGotoStationAndOut(), 0);
    ASSERT_EQ(alone->tasks.size(), 5u);
    EXPECT_EQ(alone->tasks[4]->mode, "undock");
}

TEST_F(ShipOrders, TheWeightedPickLeavesOutExcludedNamesWhateverTheirCaseAndBlanks) {
    auto s = ship();
    // With its weight of 3 against 1, "b" would win most picks if it were not excluded, so fifty
    // picks of "a" leave little room for luck.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(s->getRandomFromAvailable({"a=1", "b=3"}, {" B "}), "a");
    EXPECT_EQ(s->getRandomFromAvailable({}, {}), "");
    EXPECT_EQ(s->getRandomFromAvailable({"a=1"}, {"A"}), "");
    // Entries with a weight of zero or less cannot be picked, and with nothing left the result is
    // an empty string.
    EXPECT_EQ(s->getRandomFromAvailable({"a=0", "b=-2"}, {}), "");
    std::map<std::string, int> picks;
    // The weights add up to 10, so about 2000, 1200 and 800 picks are expected, far enough apart
    // for the order to hold despite chance.
    for (int i = 0; i < 4000; ++i) ++picks[s->getRandomFromAvailable({"station=5", "planet hop=3", "mining=2"}, {})];
    EXPECT_EQ(picks.size(), 3u);
    EXPECT_GT(picks["station"], picks["planet hop"]);
    EXPECT_GT(picks["planet hop"], picks["mining"]);
}

TEST_F(ShipOrders, ClearingTheQueueTakesTheShipOffEveryStationsLists) {
    const auto here = system::New();
    auto a = station::Create("station.png", "Korva", 0, 0, here);
    auto b = station::Create("station.png", "Ilde", 9000, 0, here);
    a->dockingListOfShips = {"TR-1", "TR-2"};
    b->undockListofShips = {"TR-2", "TR-1"};
    auto s = ship("TR-1");
    // This order names no station, so the lists cannot be found through it: clearing has to look
    // through the stations and match the ship by name.
    taskThing::Create(s, "follow", 0, 0, "follow");
    s->clearAllTasks();
    EXPECT_TRUE(s->tasks.empty());
    EXPECT_EQ(a->dockingListOfShips, std::vector<std::string>{"TR-2"});
    EXPECT_EQ(b->undockListofShips, std::vector<std::string>{"TR-2"});
}

}  // namespace
}  // namespace game

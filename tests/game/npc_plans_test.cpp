// The NPC plan pieces and the cargo carriers' and cleaners' plans: planet hops, asteroid roams, repair visits,
// waits, cleaner hunting, the distress answer and the threat scan; the carriers' weighted plans with their
// mining sequence and extra cargo; the cleaners' hunt; the ore an asteroid yields.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/base/geometry.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/cleaners.h"
#include "game/ships/npc_plans.h"
#include "game/ships/pirate.h"
#include "game/ships/police.h"
#include "game/ships/ship_orders.h"
#include "game/ships/weapons.h"
#include "game/stations/goods.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/star_system.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// Calls the planning functions of NPC ships directly and inspects the task lists they leave,
// without flying the ships. Small systems with planets on a line and a single belt make the
// expected targets easy to tell apart; one test uses the generated galaxy to see how often each
// plan is chosen. Ships, belts and weapons go into global lists that the planners search, so loops
// remove their ships after each round and the fixture empties the weapon list. Random choices are
// checked by ranges for single values and by counts over many rounds.
class NpcPlans : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        // Cargo, mining and ore checks look goods up by name, so the goods table has to be filled
        // before a test starts.
        initGoods();
    }
    void TearDown() override {
        weaponList.clear();
        ShipTest::TearDown();
    }

    // A weapon definition of that name (a missile when `homing`).
    static void defineWeapon(const std::string& name, int32_t homing = 0) {
        auto w = std::make_shared<weapon>();
        w->name = name;
        w->homing = homing;
        weaponList.add(w);
    }

    // A system of `planets` planets ("P1", "P2", ...) 100000 units apart along x, with the sun first.
    static std::shared_ptr<system> systemWith(int planets) {
        auto s = system::New();
        s->name = "Testa";
        // The sun takes index 0 of the planets list, so a planner that picked from the whole list
        // could send a ship to it. P1 then stands at x 100000, P2 at 200000 and so on.
        s->planets.add(std::make_shared<sun>());
        for (int i = 1; i <= planets; ++i) {
            auto p = std::make_shared<planet>();
            p->name = "P" + std::to_string(i);
            p->x = 100000.0 * i;
            s->planets.add(p);
        }
        return s;
    }
    // A belt attached to `s` at (x, y).
    static std::shared_ptr<asteroidPosition> beltIn(const std::shared_ptr<system>& s, float x, float y) {
        auto belt = std::make_shared<asteroidPosition>();
        belt->x = x, belt->y = y;
        // This link is what ties the belt to the system; the list it is added to is shared by all
        // systems.
        belt->closestSystem = s;
        asteroidBelts.add(belt);
        return belt;
    }
    // Makes an undocked ship, a cargo carrier unless another type is asked for. Without a system
    // it has no planets or belts to plan with, which is enough where only orders or threats
    // matter.
    template <class T = cargoCarrier>
    static std::shared_ptr<T> npc(const std::string& name, const std::shared_ptr<system>& in = nullptr) {
        auto s = smallShip::New<T>();
        s->name = name;
        s->docked = 0;
        s->sys = in;
        return s;
    }
};

TEST_F(NpcPlans, APlanetHopVisitsEachPlanetAtMostOnceAndWaitsAtEach) {
    const auto here = systemWith(5);
    std::set<std::size_t> lengths;
    for (int plan = 0; plan < 200; ++plan) {
        auto s = npc("TR-" + std::to_string(plan), here);
        planPlanetHop(*s, 12000, 23000);
        // Each stop is a goto followed by a wait, so the task count is even and half of it is the
        // number of planets visited. The loop below walks the list in such pairs.
        ASSERT_EQ(s->tasks.size() % 2, 0u);
        lengths.insert(s->tasks.size() / 2);
        std::set<const void*> visited;
        for (std::size_t i = 0; i < s->tasks.size(); i += 2) {
            const auto& leg = *s->tasks[i];
            const auto p = leg.obj.as<planet>();
            ASSERT_TRUE(p) << "only planets, never the sun";
            // insert() reports false in second when the planet is already in the set, which
            // catches a repeated visit within one plan.
            EXPECT_TRUE(visited.insert(p.get()).second) << "planet " << p->name << " visited twice";
            EXPECT_EQ(leg.mode, "goto");
            EXPECT_EQ(leg.description, "goto planet - " + p->name);
            // The leg aims at a point beside the planet rather than at its centre, and its own
            // stopping distance is checked separately from that offset.
            const float d = getDistance(leg.x, leg.y, p->x, p->y);
            EXPECT_GE(d, 398);
            EXPECT_LE(d, 802);
            EXPECT_GE(leg.gotoDistance, 200);
            EXPECT_LE(leg.gotoDistance, 500);
            const auto& wait = *s->tasks[i + 1];
            EXPECT_EQ(wait.mode, "wait");
            EXPECT_GE(wait.m1, 12000);
            EXPECT_LE(wait.m1, 23000);
        }
        // Takes the ship out of the world, so that 200 rounds do not leave 200 ships behind.
        s->clearYourself();
    }
    // Comparing the whole set shows both that each length from 1 to 4 turned up and that neither 0
    // nor 5 ever did.
    EXPECT_EQ(lengths, (std::set<std::size_t>{1, 2, 3, 4})) << "one to all but one of the five planets";

    // One planet: no hop or one, with even chance; no planet: nothing.
    std::map<std::size_t, int> single;
    const auto lonely = systemWith(1);
    for (int plan = 0; plan < 400; ++plan) {
        auto s = npc("TS-" + std::to_string(plan), lonely);
        // Equal limits fix the wait at 1000, leaving the number of hops as the thing under test.
        planPlanetHop(*s, 1000, 1000);
        ++single[s->tasks.size()];
        s->clearYourself();
    }
    // The size is read before the lookups below, because indexing a map adds a missing key. The
    // keys are task counts: 0 for no hop and 2 for one hop, its goto and its wait.
    EXPECT_EQ(single.size(), 2u);
    EXPECT_GT(single[0], 150);
    EXPECT_GT(single[2], 150);
    // This system holds a sun and no planet, so an empty plan also shows that the sun is not
    // counted as a destination.
    auto bare = npc("TB-1", systemWith(0));
    planPlanetHop(*bare, 1000, 1000);
    EXPECT_TRUE(bare->tasks.empty());
}

TEST_F(NpcPlans, WaitsAreDescribedInWholeSecondsAndARepairVisitGoesDocksRepairsWaitsUndocks) {
    auto s = npc("TR-1");
    // The seconds are cut off, not rounded: 45999 ms reads as 45. The order itself keeps the full
    // 45999 in m1.
    EXPECT_EQ(orderWait(*s, 45999)->description, "wait - 45");
    EXPECT_EQ(s->tasks.first()->m1, 45999);

    s->clearAllTasks();
    const auto here = systemWith(1);
    const auto at = station::Create("station.png", "Korva", 1200, -300, here);
    orderRepairVisit(*s, at, 60500);
    EXPECT_EQ(descriptions(*s), (std::vector<std::string>{"goto - Korva", "dock - Korva", "repair", "wait - 60",
                                                           "undock - Korva"}));
    const std::vector<std::string> modes = {"goto", "dock", "repair", "wait", "undock"};
    for (std::size_t i = 0; i < modes.size(); ++i) EXPECT_EQ(s->tasks[i]->mode, modes[i]);
    // Orders 0, 1 and 4 are the goto, the dock and the undock. These carry the station and its
    // position, so the ship can find it from each of them.
    for (const std::size_t i : {0u, 1u, 4u}) {
        EXPECT_EQ(s->tasks[i]->obj.as<station>(), at);
        EXPECT_EQ(s->tasks[i]->x, 1200);
        EXPECT_EQ(s->tasks[i]->y, -300);
    }
    EXPECT_EQ(s->tasks[3]->m1, 60500);
}

TEST_F(NpcPlans, AnAsteroidRoamHappensOneTimeInFourAtABeltOfTheSystem) {
    const auto here = systemWith(2);
    auto s = npc("PI-1", here);
    // Without a belt in the ship's system the function returns false on each try, so a single call
    // is enough here.
    EXPECT_FALSE(planAsteroidRoam(*s)) << "no belt";
    const auto belt = beltIn(here, 5000, 7000);
    beltIn(systemWith(0), 0, 0);  // another system's belt is never chosen
    int roams = 0;
    for (int i = 0; i < 800; ++i) {
        s->clearAllTasks();
        // A false result must also mean that no order was added. Callers can then go on to another
        // plan with a clean list.
        if (!planAsteroidRoam(*s)) {
            EXPECT_TRUE(s->tasks.empty());
            continue;
        }
        ++roams;
        ASSERT_EQ(descriptions(*s), (std::vector<std::string>{"goto asteroid belt", "asteroid roam"}));
        const auto& leg = *s->tasks[0];
        EXPECT_EQ(leg.obj.as<asteroidPosition>(), belt);
        // The approach point is scattered around the belt's centre, while the roam that follows is
        // centred on the belt exactly.
        EXPECT_LE(getDistance(leg.x, leg.y, belt->x, belt->y), 81);
        EXPECT_GE(leg.gotoDistance, 80);
        EXPECT_LE(leg.gotoDistance, 300);
        const auto& roam = *s->tasks[1];
        EXPECT_EQ(roam.x, 5000);
        EXPECT_EQ(roam.y, 7000);
        EXPECT_GE(roam.m1, 23000);
        EXPECT_LE(roam.m1, 35000);
    }
    // 800 tries at one in four give 200 on average with a standard deviation of about 12, so the
    // limits of 150 and 250 lie some four deviations away.
    EXPECT_GT(roams, 150);
    EXPECT_LT(roams, 250);
}

TEST_F(NpcPlans, CleanersAreHuntedFirstAndCountedWithTheirCapitals) {
    auto s = npc<police>("GP-1");
    // An order to lose: it must survive while there is no cleaner and be replaced once there is
    // one.
    taskThing::Create(s, "wait", 0, 0, "wait - 1");
    EXPECT_EQ(countCleaners(), 0);
    EXPECT_FALSE(huntCleanersFirst(*s));
    EXPECT_EQ(s->tasks.size(), 1u) << "no cleaner: the orders stay";

    const auto scout = npc<cleanerScout>("UNKNOWN 1");
    const auto capital = npc<cleanerCapital>("UNKNOWN 2");
    EXPECT_EQ(countCleaners(), 2);
    std::set<const smallShip*> hunted;
    // Each call replaces the orders, so the list holds one attack after 60 rounds instead of 60.
    // The rounds also give both cleaners time to be picked, as the target is chosen anew each
    // time.
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(huntCleanersFirst(*s));
        ASSERT_EQ(s->tasks.size(), 1u);
        EXPECT_EQ(s->tasks.first()->mode, "attack");
        hunted.insert(s->tasks.first()->obj.as<smallShip>().get());
    }
    EXPECT_EQ(hunted, (std::set<const smallShip*>{scout.get(), capital.get()}));

    // Every kind's plan starts with the hunt.
    auto trader = npc("TR-1", systemWith(3));
    // The trader has three planets it could visit, but the cleaners are still in the world and the
    // hunt comes before the ordinary plans. Either cleaner may be the target, so just the start of
    // the name is compared.
    trader->decideWhatToDo(1, {}, "");
    ASSERT_EQ(trader->tasks.size(), 1u);
    EXPECT_EQ(trader->tasks.first()->description.rfind("attack - UNKNOWN ", 0), 0u);
}

TEST_F(NpcPlans, TheDistressAnswerAttacksTheAccusedAndThenTakesTheOldOrdersUp) {
    auto s = npc<police>("GP-1");
    auto raider = npc<pirate>("PI-1");
    taskThing::Create(s, "wait", 0, 0, "wait - 9");

    EXPECT_FALSE(answerDistress(*s, "attack", {s})) << "a call that accuses the receiver is ignored";
    // The answer also needs the call to be about an attack and to name a real ship: another
    // reason, an empty list or a null entry leaves the old orders untouched.
    EXPECT_FALSE(answerDistress(*s, "stranded", {raider}));
    EXPECT_FALSE(answerDistress(*s, "attack", {}));
    EXPECT_FALSE(answerDistress(*s, "attack", {nullptr}));
    EXPECT_EQ(descriptions(*s), std::vector<std::string>{"wait - 9"});

    // The receiver being named as well does not spoil the call, as the raider stands first in the
    // list.
    EXPECT_TRUE(answerDistress(*s, "attack", {raider, s}));
    EXPECT_EQ(descriptions(*s), (std::vector<std::string>{"attack - PI-1", "recall"}));
    EXPECT_EQ(s->tasks.first()->obj.as<pirate>(), raider);
    // The old wait order has moved into the ship's memory, from where the "recall" order is to
    // bring it back. The pointer is checked before the list behind it is read.
    ASSERT_TRUE(s->memory);
    ASSERT_EQ(s->memory->size(), 1u);
    EXPECT_EQ(s->memory->first()->description, "wait - 9");
}

TEST_F(NpcPlans, TheThreatScanSkipsTheScannersOwnClassAndStations) {
    const auto here = systemWith(1);
    auto trader = npc("TR-1", here);
    const auto raider = npc<pirate>("PI-1");
    raider->x = 30000;  // a pirate threatens a trader within 24000 on patrol and 48000 when choosing a target
    // The station is put at x 10, far nearer than the pirate, so a scan that failed to skip it
    // would return it or hide the pirate.
    station::Create("station.png", "Korva", 0, 0, here)->x = 10;
    currentShips.add(specialShips2.first());  // stations in the world are skipped too
    // At 30000 the pirate lies beyond the patrol range of 24000 but inside the 48000 used for
    // choosing a target, so the argument 1 finds nothing and 0 finds it.
    EXPECT_EQ(trader->checkThreats(1), nullptr);
    EXPECT_EQ(trader->checkThreats(0), raider);
    raider->x = 100;
    EXPECT_EQ(trader->checkThreats(1), raider);
    // The template argument names the class to skip. The pirate is just 100 away and still goes
    // unreported.
    EXPECT_EQ(scanForThreats<pirate>(*trader, 0), nullptr) << "skipping pirates leaves no threat";

    // The player is a threat to traders by the length of the criminal record.
    auto player = makePlayer();
    you = std::make_shared<man>();
    // The pirate has to go, or it would remain a possible answer alongside the player.
    raider->clearYourself();
    you->crim_record = {"A", "B", "C", "D"};
    EXPECT_EQ(trader->checkThreats(0), player);
    EXPECT_EQ(trader->checkThreats(1), nullptr) << "four crimes: only when choosing a target";
    // Two more entries make six crimes, enough for the player to count as a threat on patrol too.
    // Just the number of entries changes here; the texts are arbitrary.
    you->crim_record.push_back("E");
    you->crim_record.push_back("F");
    EXPECT_EQ(trader->checkThreats(1), player);
    // you is a global, so it is emptied again rather than left for the next test.
    you.reset();
}

TEST_F(NpcPlans, CarriersPlanVisitsHopsAndMiningByWeight) {
    testing::generateGalaxy();
    const auto home = universe->getSystemByName("andinti");
    // Mining needs a belt in the home system. Without one the mining count below would be zero for
    // the wrong reason.
    ASSERT_FALSE(home->compileAsteroidsHere().empty());
    std::map<std::string, int> plans;
    for (int i = 0; i < 600; ++i) {
        auto s = npc("TR-" + std::to_string(i), home);
        // A hold of 400 is above the limit of 250, so mining stays open to these carriers.
        s->cargoSize = 400;
        s->decideWhatToDo(1, {}, "");
        ASSERT_FALSE(s->tasks.empty());
        const std::string& first = s->tasks.first()->description;
        // Sorts each plan by its first order: "goto - Korva" would count as a station visit and
        // "goto planet - P1" as a hop. Other texts are kept as their own key, so an unexpected
        // plan would show up as a fourth entry.
        ++plans[first.rfind("goto - ", 0) == 0 ? "station" : first.rfind("goto planet", 0) == 0 ? "hop" : first];
        s->clearYourself();
    }
    EXPECT_EQ(plans.size(), 3u);
    EXPECT_GT(plans["station"], plans["hop"]);
    EXPECT_GT(plans["hop"], plans["goto asteroid belt"]);
    // More than 60 in 600 means that the rarest plan is still chosen over one time in ten.
    EXPECT_GT(plans["goto asteroid belt"], 60);

    // A hold of 250 or less never mines: the plan decides again without mining.
    for (int i = 0; i < 100; ++i) {
        auto small = npc("TS-" + std::to_string(i), home);
        // 250 is the limit itself, which shows that a hold has to be larger than that to mine.
        small->cargoSize = 250;
        small->decideWhatToDo(1, {"station", "planet hop"}, "");
        ASSERT_FALSE(small->tasks.empty());
        EXPECT_NE(small->tasks.first()->description, "goto asteroid belt");
        small->clearYourself();
    }
    // Without a station the visit decides again without it: here a planet hop is all that is left.
    auto stranded = npc("TN-1", systemWith(3));
    stranded->decideWhatToDo(1, {"planet hop", "asteroid mining"}, "");
    ASSERT_FALSE(stranded->tasks.empty());
    EXPECT_EQ(stranded->tasks.first()->description.rfind("goto planet - ", 0), 0u);
}

TEST_F(NpcPlans, TheMiningSequenceGoesCreatesMinesAndRemovesItsAsteroid) {
    const auto here = systemWith(1);
    const auto belt = beltIn(here, -4000, 2500);
    auto s = npc("TR-1", here);
    s->planMining(belt);
    ASSERT_EQ(descriptions(*s).size(), 4u);
    const auto& go = *s->tasks[0];
    const auto& create = *s->tasks[1];
    const auto& mine = *s->tasks[2];
    const auto& remove = *s->tasks[3];
    EXPECT_EQ(go.mode, "goto");
    EXPECT_EQ(go.description, "goto asteroid belt");
    EXPECT_EQ(go.gotoDistance, 13);
    EXPECT_LE(getDistance(go.x, go.y, belt->x, belt->y), 81);
    EXPECT_EQ(create.mode, "create special asteroid");
    EXPECT_EQ(create.description, "create asteroid");
    const float fromG = getDistance(create.x, create.y, go.x, go.y);
    // The asteroid is placed a little away from the point the ship flies to, 11 to 46 units from
    // it.
    EXPECT_GE(fromG, 11);
    EXPECT_LE(fromG, 46);
    EXPECT_EQ(mine.mode, "mine");
    EXPECT_EQ(mine.description, "mine " + goodName[static_cast<std::size_t>(create.m1)]);
    // The chosen good travels along all three asteroid orders. Creating and removing keep its
    // index in m1, while mining needs m1 for another number and holds the index in l.
    EXPECT_EQ(mine.l, create.m1);
    EXPECT_GE(mine.m1, 73000);
    EXPECT_LE(mine.m1, 125000);
    EXPECT_GE(mine.k, 18);
    EXPECT_LE(mine.k, 20);
    EXPECT_EQ(remove.mode, "remove special asteroid");
    EXPECT_EQ(remove.description, "remove asteroid");
    EXPECT_EQ(remove.m1, create.m1);
    for (const auto& task : s->tasks) EXPECT_EQ(task->obj.as<asteroidPosition>(), belt);
    // Create, mine and remove must share one exact position, since all three concern the same
    // asteroid. Drawing a new random point for each would break the sequence.
    for (const auto* at : {&create, &mine, &remove}) {
        EXPECT_EQ(at->x, create.x);
        EXPECT_EQ(at->y, create.y);
    }
}

TEST_F(NpcPlans, OnlyHoldsAbove500GetExtraCargoOfACommonGood) {
    const std::set<int32_t> common = {getGoodIndex("oxygen"), getGoodIndex("nitrogen"), getGoodIndex("water"),
                                      getGoodIndex("aluminium"), getGoodIndex("ore"), getGoodIndex("argom")};
    // Every ship's hold may start with 3 to 5 tonnes of hydrogen fuel; the carriers' own cargo comes on top.
    const int32_t hydrogen = getGoodIndex("hydrogen fuel");
    // Returns what the carrier added itself. Hydrogen fuel is checked against its allowed 0 or 3
    // to 5 tonnes and then reported as 0, so that the common starting fuel is not taken for extra
    // cargo.
    const auto ownCargo = [&](const smallShip& ship, int32_t good) {
        const int32_t tonnes = ship.cargo[static_cast<std::size_t>(good)];
        if (good != hydrogen) return tonnes;
        EXPECT_TRUE(tonnes == 0 || (tonnes >= 3 && tonnes <= 5)) << tonnes;
        return 0;
    };
    auto small = npc("TR-1");
    // Exactly 500 does not qualify: the hold has to be larger.
    small->cargoSize = 500;
    small->assignInitialCargo();
    for (int32_t g = 0; g < kGoodCount; ++g) EXPECT_EQ(ownCargo(*small, g), 0);

    std::set<int32_t> loaded;
    for (int i = 0; i < 200; ++i) {
        auto big = npc("TB-" + std::to_string(i));
        big->cargoSize = 600;
        big->assignInitialCargo();
        int32_t goods = 0;
        for (int32_t g = 0; g < kGoodCount; ++g) {
            const int32_t tonnes = ownCargo(*big, g);
            if (tonnes == 0) continue;
            ++goods;
            loaded.insert(g);
            EXPECT_GE(tonnes, 10);
            // At least 15 tonnes of the hold stay free, so a hold of 600 carries at most 585.
            EXPECT_LE(tonnes, 600 - 15);
        }
        EXPECT_EQ(goods, 1);
        big->clearYourself();
    }
    // Equality covers both directions: each of the six common goods was loaded at some point in
    // the 200 rounds, and no other good was.
    EXPECT_EQ(loaded, common);
}

TEST_F(NpcPlans, CleanersHuntThePlayerAndPlanNothingWithoutOne) {
    auto scout = npc<cleanerScout>("UNKNOWN 7");
    scout->decideWhatToDo(1, {}, "");
    EXPECT_TRUE(scout->tasks.empty()) << "no player: nothing to hunt, and no endless deciding";
    const auto player = makePlayer();
    EXPECT_EQ(scout->checkThreats(1), player);
    scout->decideWhatToDo(1, {}, "");
    EXPECT_EQ(descriptions(*scout), std::vector<std::string>{"attack - HL-E3QW"});

    // Unless fighting, a scout turns on the player by a chance of 1 in 6200 per step; a capital never does.
    auto capital = npc<cleanerCapital>("UNKNOWN 8");
    int turned = 0;
    for (int i = 0; i < 62000; ++i) {
        // An attack order would stay in place and end the chance roll, so both ships are put back
        // to a plain wait before each step.
        scout->clearAllTasks();
        capital->clearAllTasks();
        taskThing::Create(scout, "wait", 0, 0, "wait - 1");
        taskThing::Create(capital, "wait", 0, 0, "wait - 1");
        scout->updateSpecial();
        capital->updateSpecial();
        if (scout->tasks.first()->mode == "attack") ++turned;
        ASSERT_EQ(capital->tasks.first()->mode, "wait");
    }
    // 62000 steps at 1 in 6200 give 10 turns on average. The count is small and scatters widely,
    // so anything from 3 to 24 passes.
    EXPECT_GT(turned, 2);
    EXPECT_LT(turned, 25);
}

TEST_F(NpcPlans, CleanersAreMadeOnTheirOwnKinds) {
    // reSetup() picks weapons by name from the global list, so these have to be defined before the
    // ships are armed. The homing one is there to fill the missile racks.
    for (const char* name : {"plasma cannon", "alecto 5 gattling gun", "ion cannon ii"}) defineWeapon(name);
    defineWeapon("seeker", 1);
    auto scout = npc<cleanerScout>("");
    scout->setup();
    EXPECT_EQ(scout->shipLoaderName, "cleaner scout");
    EXPECT_EQ(scout->name.rfind("UNKNOWN ", 0), 0u);
    EXPECT_GE(scout->skill_level, 3);
    EXPECT_EQ(scout->faction, 5);
    EXPECT_EQ(scout->shield, 800);
    EXPECT_EQ(scout->hull, 300);
    EXPECT_EQ(scout->turretPoint, 0);
    // A scout has no turret, and setup() alone leaves it without a turret weapon. The guns are
    // checked after reSetup(), which is the step that arms the ship.
    EXPECT_FALSE(scout->turretWeapon);
    scout->reSetup(1);
    ASSERT_TRUE(scout->currentWeapon);
    EXPECT_EQ(scout->currentWeapon->name, "plasma cannon");
    EXPECT_EQ(static_cast<int32_t>(scout->missilesOnBoard.size()), scout->maxMissiles);

    auto capital = npc<cleanerCapital>("");
    capital->setup();
    EXPECT_EQ(capital->shipLoaderName, "cleaner capital");
    EXPECT_EQ(capital->skill_level, 5);
    EXPECT_EQ(capital->shield, 700);
    EXPECT_EQ(capital->hull, 1000);
    capital->reSetup(1);
    ASSERT_TRUE(capital->turretWeapon);
    EXPECT_EQ(capital->turretWeapon->name, "ion cannon ii");
    EXPECT_EQ(capital->currentWeapon->name, "alecto 5 gattling gun");
    // Checked a second time because re-arming must not change the capital's fixed skill level of
    // 5.
    EXPECT_EQ(capital->skill_level, 5);
}

TEST_F(NpcPlans, ARareOreRollNeverGivesOreAndACommonOneMostlyDoes) {
    std::map<int32_t, int> common, rare;
    for (int i = 0; i < 6000; ++i) {
        ++common[getRandomOreName(0)];
        ++rare[getRandomOreName(1)];
    }
    const int32_t ore = getGoodIndex("Ore");
    // count() is used instead of indexing, which would insert the ore key and make the size on the
    // next line one too large.
    EXPECT_EQ(rare.count(ore), 0u);
    EXPECT_EQ(rare.size(), 9u) << "every ore of the table";
    EXPECT_NEAR(common[ore] / 6000.0, 0.8, 0.03);
    // Ten kinds for a common roll: the nine of the rare roll plus ore itself.
    EXPECT_EQ(common.size(), 10u);
    // 11 in 30 is about 0.367, or some 2200 of the 6000 rolls. Crystal's 4 in 30 comes to about
    // 800, the shares of its two rows added together.
    EXPECT_NEAR(rare[getGoodIndex("Aluminium")] / 6000.0, 11.0 / 30, 0.03);
    EXPECT_NEAR(rare[getGoodIndex("Crystal")] / 6000.0, 4.0 / 30, 0.02) << "two rows give crystal";
}

}  // namespace
}  // namespace game

// Pirates: the raid chance and who draws it, their threats, plans and cargo, their pleas, the bounty paid for
// them and their placing at a belt.
#include <gtest/gtest.h>

#include <set>

#include "game/ui_kit/timed_texts.h"
#include "game/base/text_helpers.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/cleaners.h"
#include "game/ships/pirate.h"
#include "game/ships/police.h"
#include "game/stations/goods.h"
#include "game/ships/person.h"
#include "game/stations/story_director.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/ships/derelict.h"
#include "game/universe/star_system.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// The pirates' behaviour depends on the goods tables, the player and the story variables, so each
// test starts with these set up and the story at zero.
class Pirates : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        // getGoodIndex, getCargoWorth and the pirate's cargo all work with the goods, so these
        // must be ready before a test makes a ship.
        initGoods();
        you = std::make_shared<man>();
        storyVars.fill(0);
    }
    void TearDown() override {
        you.reset();
        storyVars.fill(0);
        ShipTest::TearDown();
    }
    template <class T = pirate>
    static std::shared_ptr<T> shipAt(const std::string& name, double x, double y) {
        // The ship is placed by hand in open space and gets no orders. Its closeStation stays as
        // it was created, and the tests that need another distance set it themselves.
        auto s = smallShip::New<T>();
        s->name = name;
        s->x = x, s->y = y;
        s->docked = 0;
        return s;
    }
};

TEST_F(Pirates, AVeteranWithRichCargoNearAPirateIsRaidedOneTimeIn4130) {
    auto player = makePlayer();
    player->x = 50000;
    const auto raider = shipAt("PI-1", 0, 0);
    // The conditions multiply: 59000 is halved for a veteran to 29500, times 0.7 for rich cargo
    // gives 20650, and times 0.2 for a player close by gives 4130.
    EXPECT_EQ(raider->raidOneIn(), 59000);
    you->kills = 27;
    EXPECT_EQ(raider->raidOneIn(), 59000) << "27 kills are not yet a veteran's";
    you->kills = 28;
    EXPECT_EQ(raider->raidOneIn(), 29500);
    player->cargo[static_cast<std::size_t>(getGoodIndex("gold"))] = 100;
    ASSERT_EQ(player->getCargoWorth(), "high");
    EXPECT_EQ(raider->raidOneIn(), 20650);
    // The raider stands at 0, so this brings the player from 50000 away to 11999, which counts as
    // near.
    player->x = 11999;
    EXPECT_EQ(raider->raidOneIn(), 4130);

    // The raid itself waits for the plot: at stage 4 never, from stage 5 on about one step in 4130.
    const auto raids = [&](int32_t stage) {
        storyVars[kStoryStage] = stage;
        int count = 0;
        for (int i = 0; i < 41300; ++i) {
            // Each step starts with a fresh waiting order. A raid replaces it with an attack, and
            // an attacking pirate no longer draws the chance, so without this the count would stop
            // at one.
            raider->clearAllTasks();
            taskThing::Create(raider, "wait", 0, 0, "wait - 1");
            raider->updateSpecial();
            if (raider->getCurrentTask()->mode == "attack") ++count;
        }
        return count;
    };
    EXPECT_EQ(raids(4), 0);
    const int count = raids(5);
    // 41300 steps at one in 4130 give about 10 raids. The wide limits, 3 to 24, allow for chance.
    EXPECT_GT(count, 2);
    EXPECT_LT(count, 25);
    EXPECT_EQ(raider->getCurrentTask()->description, "wait - 1");
    raider->clearAllTasks();
    storyVars[kStoryStage] = 5;
    // This repeats single steps until a raid happens, so that its order can be looked at. The
    // empty check comes first because the tasks have just been cleared and there is no current one
    // to ask.
    while (raider->tasks.empty() || raider->getCurrentTask()->mode != "attack") {
        raider->clearAllTasks();
        taskThing::Create(raider, "wait", 0, 0, "wait - 1");
        raider->updateSpecial();
    }
    EXPECT_EQ(raider->getCurrentTask()->description, "attack - HL-E3QW");
    EXPECT_EQ(raider->tasks.size(), 1u) << "the old orders are cleared";
}

TEST_F(Pirates, APirateAttackingOrWithoutOrdersNeverDrawsTheRaidChance) {
    makePlayer();
    // Stage 9 is past the point where raids begin, so only the pirate's orders can hold the raid
    // back here.
    storyVars[kStoryStage] = 9;
    const auto raider = shipAt("PI-1", 0, 0);
    // An unchanged generator state proves that no random number was drawn, which is stronger than
    // seeing no raid.
    const int32_t state = platform::randomState();
    raider->updateSpecial();
    // The capital A is deliberate: the order has to be recognised as an attack whatever its case.
    taskThing::Create(raider, "Attack", 0, 0, "attack - someone");
    raider->updateSpecial();
    EXPECT_EQ(platform::randomState(), state);
}

TEST_F(Pirates, ThreatsArePoliceAndTradersAwayFromStationsCleanersAndForBountyHuntersThePlayer) {
    // The positions stand beyond the targeting limits: the police ship at 60000 is past 48000 and
    // the trader at 120000 is past 96000. With 1 as the second argument these limits don't apply,
    // with 0 they do.
    const auto raider = shipAt("PI-1", 0, 0);
    const auto cop = shipAt<police>("GP-1", 60000, 0);
    const auto trader = shipAt<cargoCarrier>("TR-1", 120000, 0);
    const auto scout = shipAt<cleanerScout>("UNKNOWN 1", 900000, 0);
    EXPECT_EQ(raider->isThreat(cop, 1), 0) << "near its station (closeStation 0)";
    // At 501 both ships count as away from their station, which makes them possible threats.
    cop->closeStation = trader->closeStation = 501;
    EXPECT_EQ(raider->isThreat(cop, 1), 1);
    EXPECT_EQ(raider->isThreat(cop, 0), 0) << "choosing a target reaches only 48000";
    EXPECT_EQ(raider->isThreat(trader, 1), 1);
    EXPECT_EQ(raider->isThreat(trader, 0), 0) << "and 96000 for traders";
    EXPECT_EQ(raider->isThreat(scout, 0), 1) << "cleaners at any distance";
    // A warp value of 1 rules the cleaner out, although its distance alone would not.
    scout->warp = 1;
    EXPECT_EQ(raider->isThreat(scout, 0), 0) << "never a splitting ship";
    EXPECT_EQ(raider->isThreat(shipAt("PI-2", 10, 0), 1), 0);

    auto player = makePlayer();
    player->x = 1000;
    player->docked = 0;
    int picked = 0;
    // The player is close by and undocked, so nothing but the missing bounty flag keeps the count
    // at zero.
    for (int i = 0; i < 12300; ++i) picked += raider->isThreat(player, 1);
    EXPECT_EQ(picked, 0) << "only bounty pirates hunt the player";
    raider->partOfBounty = 1;
    // Being picked is a matter of chance for a bounty pirate, so the count is held between 3 and
    // 24. It carries on from the loop above, which left it at zero.
    for (int i = 0; i < 12300; ++i) picked += raider->isThreat(player, 1);
    EXPECT_GT(picked, 2);
    EXPECT_LT(picked, 25);
    // A docked player is not picked, even by the bounty pirate that just did so.
    player->docked = 1;
    for (int i = 0; i < 12300; ++i) EXPECT_EQ(raider->isThreat(player, 1), 0);
}

TEST_F(Pirates, PlansAttackAThreatOrDecideAgainAndADerelictVisitIsOnlyForced) {
    const auto here = system::New();
    here->name = "Testa";
    auto p = std::make_shared<planet>();
    p->name = "P1";
    here->planets.add(p);
    const auto raider = shipAt("PI-1", 0, 0);
    raider->sys = here;
    const auto trader = shipAt<cargoCarrier>("TR-1", 1000, 0);
    // The large distance from a station makes this trader a threat, which gives the plan to attack
    // something to find.
    trader->closeStation = 9999;
    std::set<std::string> first;
    for (int i = 0; i < 300; ++i) {
        // The plan is drawn at random, so 300 decisions are collected. Comparing the whole set
        // catches a plan that should not appear as well as one that is missing.
        raider->decideWhatToDo(1, {"planet hop"}, "");
        if (!raider->tasks.empty()) first.insert(raider->getCurrentTask()->description);
    }
    EXPECT_EQ(first, (std::set<std::string>{"attack - TR-1", "goto planet - P1"}))
        << "no belt: a roam decides again without roaming";

    // The third argument forces a plan. Without a wreck in the system it cannot be carried out,
    // and the result may be no orders or some other plan.
    raider->decideWhatToDo(1, {}, "derelict");
    EXPECT_TRUE(raider->tasks.empty() || raider->getCurrentTask()->mode != "derelict")
        << "no wreck here: the pirate decides again";
    const auto wreck = derelict::Create("wreck.png", "unknown object 4", 3000, -200, here);
    // With a wreck in place the visit becomes four orders in sequence: fly there, the derelict
    // stage, a wait, then undocking.
    raider->decideWhatToDo(1, {}, "derelict");
    EXPECT_EQ(descriptions(*raider)[0], "goto derelict - unknown object 4");
    // The count is asserted before the orders are read by index, since a shorter list would be
    // read past its end.
    ASSERT_EQ(raider->tasks.size(), 4u);
    EXPECT_EQ(raider->tasks[1]->mode, "derelict");
    EXPECT_EQ(raider->tasks[2]->mode, "wait");
    EXPECT_EQ(raider->tasks[3]->description, "undock - unknown object 4");
    // The undock order carries the wreck's own x position.
    EXPECT_EQ(raider->tasks[3]->x, 3000);
}

TEST_F(Pirates, ABeatenPiratePleadsInCapitals) {
    const auto raider = shipAt("PI-1", 0, 0);
    std::set<std::string> pleas;
    for (int i = 0; i < 200; ++i) pleas.insert(raider->createRandomPlea());
    // Comparing sets fails for an unknown plea and also for one that never came up in the 200
    // draws.
    EXPECT_EQ(pleas, (std::set<std::string>{"PLEASE! NO MORE!", "HELP, MY SHIP IS FALLING APART!", "STOP, STOP!",
                                            "ALRIGHT, I GIVE IN.", "PLEASE!", "PLEASE, I'M PLEADING WITH YOU."}));
}

TEST_F(Pirates, TheBountyIsPaidToThePlayerWithOneOfTheSevenThanks) {
    auto player = makePlayer();
    const auto raider = shipAt("px-7", 0, 0);
    // The amount is written with a thousands comma in the message but without one in the money
    // history, where the ship's name also appears in capitals.
    raider->bounty = 12345;
    const std::set<std::string> thanks = {
        "WELL DONE CAPTAIN. THE GALACTIC COUNCIL THANKS YOU. HERE'S $12,345 FOR YOUR BOUNTY.",
        "A JOB WELL DONE. $12,345 HAS BEEN CREDITED TO YOUR ACCOUNT.",
        "EXCELLENT WORK. $12,345 HAS BEEN CREDITED TO YOUR ACCOUNT.",
        "YOU SAVED US SOME TIME AND RID THE SYSTEMS OF SOME SCUM. $12,345 HAS BEEN CREDITED TO YOU.",
        "NICE WORK, SOLDIER. HERE'S $12,345.",
        "AFTER TAX THAT REWARD COMES TO $12,345.",
        "COULDN'T HAVE DONE BETTER MYSELF. PLEASE ACCEPT THIS $12,345.",
    };
    std::set<std::string> said;
    for (int i = 0; i < 150; ++i) {
        raider->offerBounty(player);
        // There is one message after each round, so the important one replaces the last and does
        // not pile up. It also lets first() read the newest.
        ASSERT_EQ(informationList.size(), 1u) << "posted as important";
        said.insert(informationList.first()->txt);
    }
    EXPECT_EQ(said, thanks);
    EXPECT_EQ(player->money, 150 * 12345);
    EXPECT_EQ(player->record.moneyHistory.front(), "BOUNTY FOR PX-7,12345");

    clearInformation();
    // Three payments are refused for different reasons: the killer is not the player, there is no
    // killer, and the pirate is a kept character. The pirate joins specialShips2 only before the
    // third, so the first two are refused without it.
    const int32_t before = player->money;
    raider->offerBounty(shipAt<police>("GP-1", 0, 0));
    raider->offerBounty(nullptr);
    addToSpecialShips2(raider);
    raider->offerBounty(player);
    EXPECT_EQ(player->money, before) << "other killers and kept characters pay nothing";
    EXPECT_TRUE(informationList.empty());
}

TEST_F(Pirates, CargoIsFuelUnlessGoldOrDiamonds) {
    std::set<std::string> carried;
    for (int i = 0; i < 200; ++i) {
        auto raider = shipAt("PI-" + std::to_string(i), 0, 0);
        // The hold is set before loading and is larger than the biggest load, so it doesn't limit
        // the amounts.
        raider->cargoSize = 1000;
        raider->assignInitialCargo();
        for (int32_t good = 0; good < kGoodCount; ++good) {
            const int32_t tonnes = raider->cargo[static_cast<std::size_t>(good)];
            const std::string name = platform::lower(goodName[static_cast<std::size_t>(good)]);
            // Any ship's hold may start with 3 to 5 tonnes of hydrogen fuel before the pirate's own cargo.
            if (tonnes == 0 || (name == "hydrogen fuel" && tonnes >= 3 && tonnes <= 5)) continue;
            carried.insert(name);
            // The upper limits are exclusive: gold runs from 100 to 499 tonnes, diamonds from 100
            // to 199 and fuel from 300 to 799. The 3 to 5 tonnes skipped above therefore cannot
            // hide a pirate's own load.
            const auto [low, high] = name == "gold" ? std::pair{100, 500} : name == "diamond" ? std::pair{100, 200}
                                                                                           : std::pair{300, 800};
            EXPECT_GE(tonnes, low) << name;
            EXPECT_LT(tonnes, high) << name;
        }
        // Each pirate is removed after its check, so 200 of them don't gather in the shared ship
        // lists.
        raider->clearYourself();
    }
    EXPECT_EQ(carried, (std::set<std::string>{"hydrogen fuel", "gold", "diamond"}));
}

TEST_F(Pirates, APirateIsPlacedNearARandomBeltOfThePlayersSystem) {
    const auto here = system::New();
    auto player = makePlayer();
    player->sys = here;
    auto belt = std::make_shared<asteroidPosition>();
    belt->x = 40000, belt->y = -5000;
    belt->closestSystem = here;
    asteroidBelts.add(belt);
    auto elsewhere = std::make_shared<asteroidPosition>();
    // This belt belongs to no system and lies far away, so choosing it even once would break the
    // distance checks below.
    elsewhere->x = -999999;
    asteroidBelts.add(elsewhere);
    const auto raider = shipAt("PI-1", 0, 0);
    for (int i = 0; i < 50; ++i) {
        placePirateAtAsteroidBelt(raider);
        // The pirate may be up to 800 from the belt on each axis, so x lies between 39200 and
        // 40800 and y between -5800 and -4200.
        EXPECT_LE(std::abs(raider->x - 40000), 800);
        EXPECT_LE(std::abs(raider->y + 5000), 800);
        EXPECT_EQ(raider->docked, 0);
    }
}

}  // namespace
}  // namespace game

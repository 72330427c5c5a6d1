// The NPC kinds under fire: how police, pirates, carriers and cleaners answer hits and distress calls, the crimes
// and news that killing police and carriers brings (the bodies checked word for word), the bounty paid for
// pirates, clearing the cleaners, and the story director sending the police that were called.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "game/ui_kit/timed_texts.h"
#include "game/base/galactic_time.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/cleaners.h"
#include "game/ships/pirate.h"
#include "game/ships/police.h"
#include "game/ships/ship_load_queue.h"
#include "game/universe/news.h"
#include "game/ships/station.h"
#include "game/stations/story_director.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "tests/game/combat_fixture.h"
#include "tests/game/trace_capture.h"

namespace game {
namespace {

// Stands NPC ships and one undocked player up in the same star system, strikes or alerts the ships
// by direct calls, and reads the outcome from their task lists, the criminal record, the news and
// the recorded police call. Several of those results live in globals, so the fixture clears the
// news and the call time around each test, and loops reset what an earlier round left behind.
// Reactions that depend on chance are repeated hundreds of times and their count is compared with
// the expected mean, within a tolerance wide enough for normal scatter. Orders are checked by
// their description texts and their position in the list.
class NpcCombat : public testing::CombatTest {
protected:
    // The base set-up has to run first, because the lines below write through objects such as you
    // and galacticTime. The ship type, age, system name and date reappear word for word in the
    // expected news stories, so changing one here means changing those texts too.
    void SetUp() override {
        CombatTest::SetUp();
        here_ = system::New();
        here_->name = "Testa";
        player_ = makePlayer();
        player_->docked = 0;
        player_->sys = here_;
        // Ships made by npc() stand at the origin unless told otherwise, so the player starts 400
        // units from them.
        player_->x = 400;
        player_->shipLoaderName = "Tarsa Hauler";
        you->age = 34;
        // The kill count is the baseline for later checks: one pirate destroyed gives 21, one
        // officer 18.
        you->kills = 20;
        currentNews.clear();
        policeCalledAt = 0;
        galacticTime->setDate(6, 5, 2960);
    }
    void TearDown() override {
        currentNews.clear();
        policeCalledAt = 0;
        CombatTest::TearDown();
    }

    template <class T>
    std::shared_ptr<T> npc(const std::string& name, double atX = 0, double atY = 0) {
        auto ship = shipAt<T>(atX, atY, name);
        ship->sys = here_;
        return ship;
    }
    // A blow that destroys the ship at once.
    static void kill(smallShip& ship, const Shooter& by) {
        // With the shield gone the blow falls on the hull. Going through damage() rather than
        // removing the ship outright is what lets crimes, bounties, kill counts and news follow
        // from the death.
        ship.shield = 0;
        ship.damage(by, 100000, static_cast<int32_t>(ship.x), static_cast<int32_t>(ship.y));
    }
    // The current article's body when it matches the template, where {KIDS}, {YEARS}, {N1} and {N2} stand for
    // numbers and {SPOUSE} for "wife" or "husband"; the numbers are checked against their ranges.
    static ::testing::AssertionResult bodyMatches(const std::string& body, const std::string& text) {
        // Matches one character that has a meaning in a regex. Without escaping, "[BR]" in a story
        // would be read as a character class matching a single B or R.
        static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
        struct Marker {
            const char* marker;
            const char* regex;
            // A high of 0 marks a placeholder that is a word, for which no range is checked.
            int low, high;  // the range of a number
        };
        const Marker markers[] = {{"{KIDS}", "([0-9]+)", 1, 4}, {"{YEARS}", "([0-9]+)", 2, 26}, {"{N1}", "([0-9]+)", 2, 4},
                       {"{N2}", "([0-9]+)", 2, 4},   {"{SPOUSE}", "(wife|husband)", 0, 0}};
        // The text between the markers is matched literally, each marker by its regex, in order of appearance.
        std::string pattern;
        std::vector<const Marker*> order;
        for (std::size_t at = 0; at < text.size();) {
            // Looks for the nearest marker at or after the current position. nextAt starts at
            // npos, which is larger than a real position, so the first hit replaces it and later
            // ones do so only when they lie further left.
            const Marker* next = nullptr;
            std::size_t nextAt = std::string::npos;
            for (const auto& m : markers) {
                const std::size_t found = text.find(m.marker, at);
                if (found < nextAt) nextAt = found, next = &m;
            }
            // Puts a backslash before each special character of the literal text. When no marker
            // remains, nextAt is still npos and substr takes everything to the end, after which
            // the loop stops.
            pattern += std::regex_replace(text.substr(at, nextAt - at), special, R"(\$&)");
            if (!next) break;
            pattern += next->regex;
            // Keeps the markers in the order they occur in the text, which is also the order of
            // the capture groups; the same marker may appear more than once.
            order.push_back(next);
            at = nextAt + std::string(next->marker).size();
        }
        std::smatch found;
        // regex_match needs the whole body to fit, so extra text before or after the template
        // fails as well. The failure message prints the real body for comparison.
        if (!std::regex_match(body, found, std::regex(pattern))) return ::testing::AssertionFailure() << body;
        for (std::size_t i = 0; i < order.size(); ++i) {
            // The spouse marker captures a word, on which stoi would throw.
            if (order[i]->high == 0) continue;
            // Group 0 is the whole match, so marker i is found in group i + 1. This holds because
            // each marker's regex has exactly one group and the escaped brackets of the text add
            // none.
            const int value = std::stoi(found[i + 1].str());
            if (value < order[i]->low || value > order[i]->high)
                return ::testing::AssertionFailure() << order[i]->marker << " out of range: " << value;
        }
        return ::testing::AssertionSuccess();
    }

    std::shared_ptr<system> here_;
    std::shared_ptr<playerControlled> player_;
};

TEST_F(NpcCombat, FiveOfficerKillsClimbTheLadderWithThreeStories) {
    // The endings shared by the fourth and fifth stories. The third story has its own wording and
    // a fixed "wife" where the obituary accepts either spouse.
    const std::string vigilant =
        "Anyone in the area of the Testa system should be vigilant and stay clear of this man. Do not worry, "
        "citizens, the police are handling this and will have him detained soon.  [BR] ";
    const std::string obituary =
        "OFFICER ADA BRAND leaves behind {KIDS} kids and a {SPOUSE} of {YEARS} years. His ship was destroyed "
        "protecting the law and his memory lives in us all.";
    // The rows are in ladder order, and each kill is expected to replace the crime of the row
    // before. An empty body means that the kill brings no news.
    const struct {
        const char* crime;
        const char* headline;
        std::string body;
    } rungs[] = {
        {"MURDERING AN OFFICER - $8000", "", ""},
        {"MULTIPLE M.D.K. - $20000", "", ""},
        {"WANTED FELON - $40000", "Tamber wanted over murder of officer",
         "A criminal by the name John Tamber is wanted today after killing a police officer. The man, suspected of "
         "killing in cold blood is 34 and was last seen travelling in a ship under the registration code HL-E3QW. "
         "He was last seen in the Testa system. If you see this murderous wretch, please stay away, he is "
         "considered quite dangerous.  [BR] OFFICER ADA BRAND leaves behind {KIDS} kids and a wife of {YEARS} "
         "years. His ship was destroyed protecting the law and his memory lives in us all."},
        {"SERIAL POLICE KILLER - $100000", "Serial killer wanted for murders",
         "Not content with killing one man, Tamber is now wanted for multiple murders. He was last seen travelling "
         "in his Tarsa Hauler, HL-E3QW and is considered very dangerous." + vigilant + obituary},
        {"WANTED DEAD/ALIVE - $1000000", "Dangerous murderer wanted dead/alive",
         "Still on the run is John Tamber, a wanted criminal and practising pirate. His ship, known to the police "
         "as 'Tarsa Hauler', was last seen in the Testa system and is considered very dangerous.  [BR] [BR] You "
         "should not attempt to talk or fight him as he has already killed more than 3 police officers in the "
         "course of their duty. He does not care for life. One onlooker said this of him 'I think he's the devil "
         "incarnate'.  [BR] [BR] we're with you on that. He's a one man killing circus.  [BR] [BR] He was last seen "
         "travelling in his Tarsa Hauler, HL-E3QW. " + vigilant + obituary},
    };
    // An unrelated entry stands first in the record, to show that climbing the ladder leaves other
    // crimes and their order alone.
    you->crim_record = {"LITTERING - $50"};
    // A fixed seed makes the random numbers, and so the details of the stories, the same on each
    // run.
    platform::seedRandom(2961);
    int32_t kills = you->kills;
    for (const auto& rung : rungs) {
        currentNews.clear();
        // The name takes the first four letters of the crime, such as GP-MURD. The third and fifth
        // rows both give GP-WANT, but the earlier officer has left currentShips by then.
        auto officer = npc<police>("GP-" + std::string(rung.crime).substr(0, 4));
        officer->crew_captain = "OFFICER ADA BRAND";
        kill(*officer, player_);
        EXPECT_FALSE(currentShips.contains(officer));
        EXPECT_EQ(you->kills, kills - 2) << "killing an officer costs two kills, once";
        // Carries the new count into the next round: 20 falls to 18, 16, 14, 12 and 10 over the
        // five rows.
        kills = you->kills;
        // The record stays at three entries. The attack is listed once however many officers are
        // hit, and the last entry is the current rung rather than a growing list.
        EXPECT_EQ(you->crim_record, (platform::TextList{"LITTERING - $50", "ATTACKING AN OFFICER - $1500", rung.crime}))
            << "the killing blow is an attack too";
        if (rung.body.empty()) {
            EXPECT_TRUE(currentNews.empty()) << rung.crime;
            continue;
        }
        // An assertion rather than an expectation, because the next line takes the front of the
        // list and must not do so when it is empty.
        ASSERT_EQ(currentNews.size(), 1u) << rung.crime;
        const auto& story = *currentNews.front();
        EXPECT_EQ(story.subject, rung.headline);
        EXPECT_EQ(story.date, "6 MAY 2960");
        EXPECT_TRUE(bodyMatches(story.data, rung.body));
    }
    currentNews.clear();
    // A sixth kill has no higher rung to reach: the last crime stays, no story appears, and the
    // kill count still drops by two, to 8.
    kill(*npc<police>("GP-6"), player_);
    EXPECT_EQ(you->crim_record.back(), "WANTED DEAD/ALIVE - $1000000") << "the top of the ladder";
    EXPECT_EQ(you->crim_record.size(), 3u);
    EXPECT_TRUE(currentNews.empty());
    EXPECT_EQ(you->kills, kills - 2);

    // An officer destroyed by anyone else adds nothing.
    kill(*npc<police>("GP-7"), npc<pirate>("PI-1"));
    EXPECT_EQ(you->crim_record.size(), 3u);
}

TEST_F(NpcCombat, AnOfficerFightingSwitchesOnlyToAnotherPirateOneHitInTwelve) {
    const auto officer = npc<police>("GP-1");
    const auto first = npc<pirate>("PI-1", 100), second = npc<pirate>("PI-2", 200);
    const auto trader = npc<cargoCarrier>("TR-1", 300);
    officer->specialDamage(first);
    ASSERT_EQ(officer->getCurrentTask()->description, "attack - PI-1");
    // Set by hand so that the officer counts as already fighting PI-1 in the loop below.
    officer->combatTarget = first;

    int switched = 0;
    for (int i = 0; i < 2400; ++i) {
        // Neither the trader, which is no pirate, nor the pirate already being fought may change
        // the order. Only the hit from PI-2 gets a chance to.
        officer->specialDamage(trader);
        officer->specialDamage(first);
        ASSERT_EQ(officer->getCurrentTask()->description, "attack - PI-1");
        officer->specialDamage(second);
        if (officer->getCurrentTask()->description == "attack - PI-2") {
            ++switched;
            // Puts the order against PI-1 back after a switch, so that each round starts from the
            // same state and the rounds can be counted independently.
            officer->clearAllTasks();
            taskThing::Create(officer, "attack", 0, 0, "attack - PI-1");
        }
    }
    // 2400 hits at one in twelve give 200 on average. The standard deviation is about 13.5, so 45
    // leaves room for more than three of them.
    EXPECT_NEAR(switched, 200, 45);
}

TEST_F(NpcCombat, HittingAnOfficerIsACrimeAndMayBringTheForceDown) {
    std::vector<std::shared_ptr<police>> force;
    for (int i = 0; i < 8; ++i) force.push_back(npc<police>("GP-" + std::to_string(i)));
    int broughtDown = 0;
    for (int i = 0; i < 400; ++i) {
        for (const auto& officer : force) {
            // Returns the whole force to idle. An officer left fighting from the last round would
            // count as having joined again.
            officer->clearAllTasks();
            officer->combatTarget.reset();
        }
        force[0]->specialDamage(player_);
        EXPECT_EQ(force[0]->getCurrentTask()->description, "attack - HL-E3QW");
        int joined = 0;
        for (std::size_t k = 1; k < force.size(); ++k)
            joined += !force[k]->tasks.empty() && force[k]->getCurrentTask()->description == "attack - HL-E3QW";
        // One roll decides for the whole force, so the seven others move together. Separate rolls
        // would give counts in between.
        EXPECT_TRUE(joined == 0 || joined == 7) << "an officer not yet fighting brings all or none";
        broughtDown += joined == 7;
    }
    // 400 hits at one in eight give 50.
    EXPECT_NEAR(broughtDown, 50, 20);
    // After 400 attacks the crime still stands in the record a single time.
    EXPECT_EQ(std::count(you->crim_record.begin(), you->crim_record.end(), "ATTACKING AN OFFICER - $1500"), 1);

    // Station guns and blasts are ignored; a bullet hit is not recorded as an attack.
    const auto officer = npc<police>("GP-9");
    officer->specialDamage(nullptr);
    EXPECT_TRUE(officer->tasks.empty());
    // The shot is the player's and is placed right on the officer. It takes 5 of the 50 shield and
    // is used up, its Life going to -1, yet beingAttackedBy stays empty.
    const auto shot = bulletAt(testWeapon(0, 1, 5), 0, 0, player_);
    officer->shield = 50;
    officer->checkBulletHit(*shot, 0, 0);
    EXPECT_EQ(shot->Life, -1);
    EXPECT_EQ(officer->shield, 45);
    EXPECT_FALSE(officer->beingAttackedBy);
}

TEST_F(NpcCombat, PoliceAnswerDistressCallsWithTwoTraceLines) {
    const auto officer = npc<police>("GP-1");
    const auto trader = npc<cargoCarrier>("TR-1");
    const auto raider = npc<pirate>("PI-1");
    // The capture has to exist before the call, since it holds the lines traced from here on.
    TraceCapture trace;
    officer->receiveDistress(trader, "attack", {raider});
    EXPECT_TRUE(trace.has("police vessel GP-1 has received a distress call from TR-1 - attack"));
    EXPECT_TRUE(trace.has("police vessel GP-1 is responding to TR-1's distress call"));
    EXPECT_EQ(descriptions(*officer), (std::vector<std::string>{"attack - PI-1", "recall"}));

    // Lines of the first call must go, or the "is responding" line would still be there and the
    // check for its absence would fail.
    trace.lines.clear();
    // The call now accuses the officer itself. It is still logged as received but gets no answer.
    officer->receiveDistress(trader, "attack", {officer});
    EXPECT_TRUE(trace.has("police vessel GP-1 has received a distress call from TR-1 - attack"));
    EXPECT_TRUE(trace.startingWith("police vessel GP-1 is responding").empty());
}

TEST_F(NpcCombat, PiratesAnswerStrongFarAttackersAndCallOthersOntoThePlayer) {
    const auto raider = npc<pirate>("PI-1");
    const auto mate = npc<pirate>("PI-2", 100);
    raider->specialDamage(mate);
    EXPECT_TRUE(raider->tasks.empty()) << "pirates ignore each other";

    const auto cop = npc<police>("GP-1", 700);
    cop->hull = 50;
    // The raider is given a target of its own, so the hits below reach a pirate that is already
    // engaged.
    raider->combatTarget = mate;
    for (int i = 0; i < 400; ++i) raider->specialDamage(cop);
    EXPECT_TRUE(raider->tasks.empty()) << "(0.5 + 0.5) / 2 is not above 0.5";
    // Two more points of hull lift one term to 0.52 and the mean to 0.51, just past the limit.
    // From here on chance decides: 400 hits at one in four give about 100 answers.
    cop->hull = 52;
    int answered = 0;
    for (int i = 0; i < 400; ++i) {
        raider->clearAllTasks();
        raider->specialDamage(cop);
        answered += !raider->tasks.empty();
    }
    EXPECT_NEAR(answered, 100, 30) << "one time in four";
    while (raider->tasks.empty()) raider->specialDamage(cop);
    EXPECT_EQ(descriptions(*raider), (std::vector<std::string>{"attack - GP-1", "recall"}));

    // A pirate answering the player calls other pirates in: battle pirates 1 in 25, others 1 in 150.
    std::vector<std::shared_ptr<pirate>> gang;
    for (int i = 0; i < 60; ++i) gang.push_back(npc<pirate>("PG-" + std::to_string(i)));
    for (int i = 0; i < 30; ++i) gang[static_cast<std::size_t>(i)]->partOfASpaceBattle = 1;
    // Without a current target the raider turns on the player at each hit, which the expected
    // counts below rely on.
    raider->combatTarget.reset();
    int battle = 0, others = 0;
    for (int round = 0; round < 100; ++round) {
        // Members that joined in the last round are sent back to idle, so each joining is counted
        // once.
        for (const auto& member : gang) member->clearAllTasks();
        raider->specialDamage(player_);
        for (int i = 0; i < 60; ++i) {
            const auto& member = *gang[static_cast<std::size_t>(i)];
            if (!member.tasks.empty() && member.getCurrentTask()->description == "attack - HL-E3QW")
                ++(i < 30 ? battle : others);
        }
    }
    // 30 battle pirates over 100 rounds make 3000 chances: at one in 25 that is 120, and at one in
    // 150 the other 30 give 20.
    EXPECT_NEAR(battle, 120, 40);
    EXPECT_NEAR(others, 20, 14);
}

TEST_F(NpcCombat, ADestroyedPiratePaysItsBountyToThePlayerOnly) {
    auto raider = npc<pirate>("PI-1");
    raider->bounty = 4000;
    const int32_t money = player_->money;
    kill(*raider, player_);
    EXPECT_EQ(player_->money, money + 4000);
    EXPECT_EQ(you->kills, 21) << "a pirate counts one kill up";
    EXPECT_EQ(player_->record.moneyHistory.front(), "BOUNTY FOR PI-1,4000");

    auto other = npc<pirate>("PI-2");
    other->bounty = 9000;
    // The police make this kill, so the 9000 is paid to nobody the test can see and the player's
    // money stays where the first bounty left it.
    kill(*other, npc<police>("GP-1"));
    EXPECT_EQ(player_->money, money + 4000);
}

TEST_F(NpcCombat, ShootingATraderCallsThePoliceAndKillingTradersClimbsToTheNews) {
    const auto trader = npc<cargoCarrier>("TR-1");
    trader->crew_captain = "MARA OKONKWO";
    int consequences = 0;
    for (int i = 0; i < 800; ++i) {
        // A non-zero call time serves as the sign that a shot had consequences, so it is zeroed
        // before each shot.
        policeCalledAt = 0;
        trader->clearAllTasks();
        trader->specialDamage(player_);
        consequences += policeCalledAt != 0;
        if (policeCalledAt != 0) {
            EXPECT_EQ(descriptions(*trader)[0], "attack - HL-E3QW");
            // The list is compared whole: about a hundred counted shots still leave one entry.
            EXPECT_EQ(you->crim_record, platform::TextList{"ATTACKING PRIVATE VESSELS - $700"});
        } else {
            EXPECT_TRUE(trader->tasks.empty()) << "nothing at all happens";
        }
    }
    EXPECT_NEAR(consequences, 100, 30) << "a first shot counts one time in eight";
    // Set by hand, as the attack orders given above do not stand in for a combat target here. From
    // now on the one-in-eight roll no longer applies, which 50 hits in a row without a miss
    // confirm.
    trader->combatTarget = player_;
    for (int i = 0; i < 50; ++i) {
        policeCalledAt = 0;
        trader->specialDamage(player_);
        ASSERT_NE(policeCalledAt, 0) << "once the carrier fights the player every hit counts";
    }

    // With two police about, each joins the fight one time in seven instead of being called.
    const auto a = npc<police>("GP-1"), b = npc<police>("GP-2");
    int joined = 0;
    for (int i = 0; i < 700; ++i) {
        policeCalledAt = 0;
        a->clearAllTasks();
        b->clearAllTasks();
        trader->specialDamage(player_);
        EXPECT_EQ(policeCalledAt, 0);
        joined += !a->tasks.empty();
        joined += !b->tasks.empty();
    }
    // Two officers over 700 rounds make 1400 chances, and one in seven of those is 200.
    EXPECT_NEAR(joined, 200, 45);

    // Destroying carriers: three crimes in turn, the third with the story; the fourth only costs a kill.
    a->clearYourself();
    b->clearYourself();
    you->crim_record.clear();
    const char* crimes[] = {"DESTROYING PRIVATE VESSEL - $2500", "DESTROYING PRIVATE VESSELS - $5000",
                            "MULTIPLE M.D.K - $20000"};
    for (int i = 0; i < 4; ++i) {
        currentNews.clear();
        auto victim = npc<cargoCarrier>("TV-" + std::to_string(i));
        victim->crew_captain = "JONAS PELL VARGA";
        const int32_t kills = you->kills;
        kill(*victim, player_);
        EXPECT_EQ(you->kills, kills - 1);
        std::erase(you->crim_record, "ATTACKING PRIVATE VESSELS - $700");  // the killing blow's, by chance
        // Unlike the officers' ladder these crimes add up: the record holds 1, 2, 3 and again 3
        // entries.
        EXPECT_EQ(you->crim_record.size(), static_cast<std::size_t>(std::min(i + 1, 3)));
        // The table has three crimes, so the fourth round must not index it.
        if (i < 3) {
            EXPECT_EQ(you->crim_record.back(), crimes[i]);
        }
        // Only the third victim, TV-2, makes the news, which is why its name stands in the
        // expected story. The captain's full name is used first and his first name alone in the
        // quotation.
        if (i != 2) {
            EXPECT_TRUE(currentNews.empty());
            continue;
        }
        ASSERT_EQ(currentNews.size(), 1u);
        EXPECT_EQ(currentNews.front()->subject, "Pirate wanted over murder of captain");
        EXPECT_TRUE(bodyMatches(
            currentNews.front()->data,
            "A criminal by the name John Tamber is wanted today after killing {N1} people in a brutal attack. The "
            "ship, TV-2 was shot down in an unprovoked attack just minutes ago as the captain, JONAS PELL VARGA flew "
            "home to see him {N2} kids. [BR] A spokesman for the crew's company said this: 'this is awful. JONAS was "
            "just on his way home to an well deserved break and to celebrate his birthday. This is awful.'  [BR] The "
            "man, suspected of killing in cold blood is 34 and was last seen travelling in a ship under the "
            "registration code HL-E3QW. He was last seen in the Testa system.  [BR] "));
    }
}

TEST_F(NpcCombat, AnAttackedTraderFightsBackPlansARepairAndMayCallForHelp) {
    const auto korva = station::Create("station.png", "Korva", 0, 0, here_);
    station::Create("station.png", "Ilde", 0, 0, system::New());  // somewhere to split to
    const auto trader = npc<cargoCarrier>("TR-1");
    trader->nearestStation = korva;
    const auto raider = npc<pirate>("PI-1", 200);
    trader->specialDamage(raider);
    const auto orders = descriptions(*trader);
    // Seven orders: the attack, the five steps of a repair visit (goto, dock, repair, wait,
    // undock) and a flight to another system. That puts the wait at index 4 and the system flight
    // at index 6.
    ASSERT_EQ(orders.size(), 7u);
    EXPECT_EQ(orders[0], "attack - PI-1");
    EXPECT_EQ(orders[1], "goto - " + trader->nearestStation.lock()->name);
    EXPECT_EQ(orders[4].rfind("wait - ", 0), 0u);
    EXPECT_EQ(orders[6].rfind("goto system - ", 0), 0u);

    trader->clearAllTasks();
    trader->specialDamage(npc<police>("GP-1"));
    EXPECT_TRUE(trader->tasks.empty()) << "the police are not fought";

    // Losing its shield, one hit in four sends a distress call, then not again for 720 to 1000 steps.
    trader->shield = 10;
    int calls = 0;
    for (int i = 0; i < 400; ++i) {
        // Clears the countdown left by an earlier call, which would otherwise keep the trader
        // silent and spoil the count of 100 in 400.
        trader->sentDistress = 0;
        trader->specialDamage(raider);
        if (trader->sentDistress > 0) {
            ++calls;
            EXPECT_GE(trader->sentDistress, 720);
            EXPECT_LE(trader->sentDistress, 1000);
        }
    }
    EXPECT_NEAR(calls, 100, 30);
}

TEST_F(NpcCombat, CleanersFightBackAtAnyShipButACleanerAndAreClearedInThreeBlows) {
    const auto scout = npc<cleanerScout>("UNKNOWN 1");
    const auto capital = npc<cleanerCapital>("UNKNOWN 2");
    // Cleaners spare each other across classes: a scout does not answer a capital.
    scout->specialDamage(capital);
    EXPECT_TRUE(scout->tasks.empty());
    scout->specialDamage(nullptr);
    EXPECT_TRUE(scout->tasks.empty());
    scout->specialDamage(player_);
    EXPECT_EQ(descriptions(*scout), (std::vector<std::string>{"attack - HL-E3QW", "recall"}));

    const auto tough = npc<cleanerScout>("UNKNOWN 3");
    // 5000 less three blows of 1000 leaves 2000, which shows the number and the strength of the
    // blows. The capital has 1700 of shield and hull together, so the same three destroy it.
    tough->shield = 5000;
    capital->shield = 700;
    capital->hull = 1000;
    destroyAllCleaners();
    EXPECT_EQ(tough->shield, 2000) << "three blows of 1000";
    EXPECT_FALSE(currentShips.contains(capital)) << "700 of shield, then 1000 of hull";
    EXPECT_FALSE(currentShips.contains(scout));
}

TEST_F(NpcCombat, TheDirectorSendsCalledPoliceAfter4000MsToTheUndockedPlayer) {
    const auto korva = station::Create("station.png", "Korva", 0, 0, here_);
    player_->nearestStation = korva;
    recordPoliceCall();
    // Time moves only when the test advances this clock. Exactly 4000 ms is still too early, as
    // the wait must be exceeded.
    clock_.advance(4000);
    overlord->update();
    EXPECT_TRUE(shipLoadQueue.empty()) << "not before 4000 ms have passed";
    clock_.advance(1);
    // The call is now old enough, but docking holds it back without dropping it: the update after
    // undocking still sends the police.
    player_->docked = 1;
    overlord->update();
    EXPECT_TRUE(shipLoadQueue.empty()) << "not while the player is docked";
    player_->docked = 0;
    overlord->update();
    ASSERT_EQ(shipLoadQueue.size(), 1u);
    // Sending the police uses the call up. With the time back at 0 the next update adds no second
    // ship to the queue.
    EXPECT_EQ(policeCalledAt, 0);
    overlord->update();
    EXPECT_EQ(shipLoadQueue.size(), 1u);
}

}  // namespace
}  // namespace game

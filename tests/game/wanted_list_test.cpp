// The wanted-pirate board: a new board, bounties and danger levels, the sort, lookups and removals, the drift,
// the player's own entry, the pirates it brings into an entered system, the bounty paid when a listed pirate
// dies, and the table the station computer shows.
#include "game/ships/system_stations.h"
#include "game/ships/wanted_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/base/text_helpers.h"
#include "game/ships/pirate.h"
#include "game/ships/police.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/universe/star_system.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// Exercises the board of wanted pirates as plain text lines: a test sets or generates the entries,
// calls one operation, then reads the fields back or looks at the ships, money or drawing that
// result. An entry is split at its commas into name, bounty, kills or danger, ship id and the
// system last seen, counted from 0. The fixture generates a galaxy, puts the player's ship in a
// known system and gives the player seven kills, which the board's own entry for the player must
// later show.
class WantedList : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        testing::generateGalaxy();
        auto player = makePlayer("HL-E3QW");
        player->sys = universe->getSystemByName("andinti");
        you = std::make_shared<man>();
        you->kills = 7;
    }
    void TearDown() override {
        you.reset();
        ShipTest::TearDown();
    }

    // Reads the bounties in board order without sorting them, so callers can test the order
    // itself.
    static std::vector<int32_t> bounties() {
        std::vector<int32_t> found;
        for (const auto& entry : wantedList.wanted) found.push_back(wantedNumber(entry, 1));
        return found;
    }
    // A lawless system with an asteroid belt.
    static std::shared_ptr<system> lawlessSystemWithBelt() {
        // Takes the first system that is at or below technology 0.61, intact and has a belt. The
        // result is null if the galaxy has none, so callers assert it before use.
        for (const auto& s : universe->systems)
            if (s->technology <= 0.61f && s->destroyed == 0 && s->getRandomRoidBelt()) return s;
        return nullptr;
    }
};

TEST_F(WantedList, ANewBoardHoldsSevenToTenPiratesHighestBountyFirst) {
    // Fifteen seeds give fifteen different boards, each of which must keep the limits on size,
    // bounty and place.
    for (int32_t seed = 1; seed <= 15; ++seed) {
        platform::seedRandom(seed);
        wantedList.preparePirateWantedList();
        const auto& board = wantedList.wanted;
        ASSERT_GE(board.size(), 7u);
        ASSERT_LE(board.size(), 10u);
        const auto b = bounties();
        EXPECT_TRUE(std::is_sorted(b.begin(), b.end(), std::greater<>()));
        for (const auto& entry : board) {
            // Field 4 filled and field 5 blank together show that an entry ends with its system
            // and has no further text after it.
            EXPECT_EQ(getStringField(entry, ",", 5), "") << entry;
            EXPECT_NE(getStringField(entry, ",", 4), "") << entry;
            EXPECT_GE(wantedNumber(entry, 1), 2300);
            EXPECT_LE(wantedNumber(entry, 1), 345444);
            // Splitting leaves the blank that follows a comma, so the name is trimmed before the
            // galaxy is searched for it.
            const auto seen = universe->getSystemByName(platform::trim(getStringField(entry, ",", 4)));
            ASSERT_TRUE(seen) << entry;
            EXPECT_LT(seen->technology, 0.6f);
        }
    }
}

TEST_F(WantedList, DangerFollowsTheBountyAndASmallDrawIsReplaced) {
    // The values are random, so the ranges are tried over many draws. The function hands back both
    // results through its reference arguments.
    for (int i = 0; i < 3000; ++i) {
        int32_t bounty = 0, danger = 0;
        wantedList.getRandomDangerLevel(bounty, danger);
        ASSERT_GE(bounty, 2300);
        ASSERT_LE(bounty, 345444);
        ASSERT_LE(danger, 50);
        // The two checks tie danger to bounty at both ends of the scale: a bounty of 5600 or less
        // goes with danger 2 at most, one above 200000 with 28 or more.
        if (bounty <= 5600) {
            EXPECT_LE(danger, 2) << bounty;  // from the replaced bounty
        }
        if (bounty > 200000) {
            EXPECT_GE(danger, 28) << bounty;
        }
    }
}

TEST_F(WantedList, SortingKeepsTiesAndOneEntryAndPutsThePlayerFirst) {
    struct Case {
        platform::TextList board, sorted;
    };
    // The first board is a lone entry. In the second, A and C tie at 5 and must keep their order
    // behind B's 9. In the third the player's bounty carries a dollar sign, yet must still count
    // as 250000000 and rank above 300000.
    const std::vector<Case> cases = {
        {{"A, 5, 1, R1, x"}, {"A, 5, 1, R1, x"}},
        {{"A, 5, 1, R1, x", "B, 9, 1, R2, x", "C, 5, 1, R3, x"},
         {"B, 9, 1, R2, x", "A, 5, 1, R1, x", "C, 5, 1, R3, x"}},
        {{"A, 300000, 1, R1, x", "JOHN TAMBER, $250000000, 3, HL, y"},
         {"JOHN TAMBER, $250000000, 3, HL, y", "A, 300000, 1, R1, x"}},
    };
    for (const auto& c : cases) {
        wantedList.wanted = c.board;
        wantedList.sortByBounty();
        EXPECT_EQ(wantedList.wanted, c.sorted);
    }
}

TEST_F(WantedList, LookupsIgnoreCaseAndRemovalTakesTheFirstOfANameOnly) {
    // Two entries share a name but for its case, which shows that a removal stops after the first
    // match.
    wantedList.wanted = {"IVO MARSH, 900, 1, R1, x", "ivo marsh, 800, 2, R2, y", "john tamber, 250000000, 0, HL, z"};
    EXPECT_EQ(wantedList.isOnTheWantedList("Ivo Marsh"), 1);
    // Part of a name is no match; the whole name field has to agree.
    EXPECT_EQ(wantedList.isOnTheWantedList("ivo"), 0);
    // Case and the blanks around the name are ignored, so this takes the entry in capitals and
    // leaves the one in small letters.
    wantedList.removePossiblePirate(" ivo MARSH ");
    EXPECT_EQ(wantedList.wanted,
              (platform::TextList{"ivo marsh, 800, 2, R2, y", "john tamber, 250000000, 0, HL, z"}));
    // Neither call may change the board: the player's own entry is kept, and an unknown name is
    // passed over.
    wantedList.removePossiblePirate("john tamber");
    wantedList.removePossiblePirate("nobody");
    EXPECT_EQ(wantedList.wanted.size(), 2u);
}

TEST_F(WantedList, DriftingTouchesEveryEntryAndBringsThePlayerUpToDate) {
    wantedList.generate();
    // The player's entry is added last, with stale kills, ship and place, so the drift has to
    // refresh it and the sort has to move it to the front.
    wantedList.wanted.push_back("JOHN TAMBER, $250000000, 0, OLD-SHIP, nowhere");
    const auto before = wantedList.wanted;
    // The first argument asks for the drift and the second for a replacement. With the second at 0
    // the number of entries must stay the same.
    wantedList.jiggle(1, 0);
    ASSERT_EQ(wantedList.wanted.size(), before.size());
    // The refreshed entry takes the fixture's seven kills, the current ship's name and its system,
    // and its bounty is written without the dollar sign.
    EXPECT_EQ(wantedList.wanted.front(), "JOHN TAMBER, 250000000, 7, HL-E3QW, " + yourShip->sys.lock()->name);
    EXPECT_EQ(formatMoney(wantedNumber(wantedList.wanted.front(), 1)), "$250,000,000");
    int32_t changed = 0;
    // Counts the old lines that no longer stand on the board word for word. The player's rewritten
    // entry is among them, and a board of nine needs four such lines.
    for (const auto& entry : before) changed += platform::contains(wantedList.wanted, entry) ? 0 : 1;
    EXPECT_GE(changed, static_cast<int32_t>(before.size()) / 2) << "most draws change a value";
    const auto b = bounties();
    EXPECT_TRUE(std::is_sorted(b.begin(), b.end(), std::greater<>()));
}

TEST_F(WantedList, ReplacingOneSwapsAPirateButNeverThePlayer) {
    int32_t replaced = 0;
    for (int32_t seed = 1; seed <= 20; ++seed) {
        platform::seedRandom(seed);
        wantedList.wanted = {"john tamber, 250000000, 7, HL-E3QW, andinti", "A, 3000, 1, R1, x"};
        wantedList.jiggle(0, 1);
        ASSERT_EQ(wantedList.wanted.size(), 2u);
        EXPECT_EQ(wantedList.isOnTheWantedList("john tamber"), 1);
        // The pick is random, so the seeds on which A has gone are counted. The bounds ask for 4
        // to 19 out of 20, because a pick that falls on the player must leave the board as it was.
        replaced += wantedList.isOnTheWantedList("A") == 0 ? 1 : 0;
    }
    EXPECT_GT(replaced, 3);
    EXPECT_LT(replaced, 20) << "the pick sometimes falls on the player's entry";
}

TEST_F(WantedList, PiratesLastSeenInAnEnteredSystemTurnUpThere) {
    const auto lawless = lawlessSystemWithBelt();
    ASSERT_TRUE(lawless);
    // Two pirates were last seen here, the player's entry names the same place, and the fourth is
    // elsewhere. Two ships must therefore appear, and none for the player.
    wantedList.wanted = {"IVO MARSH, 40000, 3, KX-11, " + lawless->name, "RUE DANE, 30000, 2, KX-22, " + lawless->name,
                         "john tamber, 250000000, 7, HL-E3QW, " + lawless->name, "ELSE, 20000, 1, KX-33, elsewhere"};
    wantedList.loadSystemAndThinkAboutIt(*lawless);
    const auto pirates = shipsOfClass<pirate>(currentShips);
    ASSERT_EQ(pirates.size(), 2u);
    EXPECT_EQ(pirates[0]->crew_captain, "IVO MARSH");
    EXPECT_EQ(pirates[0]->bounty, 40000);
    EXPECT_EQ(pirates[0]->name, " KX-11") << "the ship id as split, with the blank after its comma";
    EXPECT_FLOAT_EQ(pirates[0]->securityAdd, 0.09f);
    EXPECT_EQ(pirates[0]->sys.lock(), lawless);
    EXPECT_EQ(pirates[1]->crew_captain, "RUE DANE");

    // Each pass breaks one condition: 0.62 is just too advanced but intact, while 0.5 is lawless
    // but marked destroyed.
    for (const float tech : {0.62f, 0.5f}) {
        // The pirates of the earlier call are still in the ship list and would spoil the check for
        // none, so the list is reset to the player's ship.
        currentShips.clear();
        currentShips.add(yourShip);
        const float kept = lawless->technology;
        lawless->technology = tech;
        lawless->destroyed = tech < 0.6f ? 1 : 0;
        wantedList.loadSystemAndThinkAboutIt(*lawless);
        EXPECT_TRUE(shipsOfClass<pirate>(currentShips).empty()) << tech;
        // The system belongs to the shared galaxy, so its values are put back before the next pass
        // changes them again.
        lawless->technology = kept;
        lawless->destroyed = 0;
    }
}

TEST_F(WantedList, PoliceSentAfterAPirateStartInItsSystemNearAStation) {
    std::shared_ptr<system> lawless;
    // The loop has no break, so the last suitable system is used. The player's own is left out, so
    // an officer placed in the player's system by mistake cannot pass.
    for (const auto& s : universe->systems)
        if (s->technology <= 0.61f && s->destroyed == 0 && s->getRandomRoidBelt() && s != yourShip->sys.lock() &&
            !compileStationsHere(*s, 1).empty())
            lawless = s;
    ASSERT_TRUE(lawless) << "the galaxy has a lawless system with a belt and a station, not the player's";
    const auto stations = compileStationsHere(*lawless, 1);
    bool sent = false;
    // Seeds are tried until officers appear, with 300 as the limit. At one chance in ten, a run
    // that long without any is next to impossible.
    for (int32_t seed = 1; seed <= 300 && !sent; ++seed) {  // police come one time in ten
        currentShips.clear();
        currentShips.add(yourShip);
        platform::seedRandom(seed);
        // Ships, seed and board are set again on each pass, so one attempt does not depend on what
        // the last one left.
        wantedList.wanted = {"IVO MARSH, 40000, 3, KX-11, " + lawless->name};
        wantedList.loadSystemAndThinkAboutIt(*lawless);
        const auto officers = shipsOfClass<police>(currentShips);
        sent = !officers.empty();
        for (const auto& officer : officers) {
            EXPECT_EQ(officer->sys.lock(), lawless);
            // Which station an officer starts near is not fixed, so a distance between 129 and
            // 1201 from any one of them is enough.
            const bool nearAStation = std::any_of(stations.begin(), stations.end(), [&](const auto& at) {
                const double d = std::hypot(officer->x - at->x, officer->y - at->y);
                return d >= 129 && d <= 1201;
            });
            EXPECT_TRUE(nearAStation) << officer->x << "," << officer->y;
        }
    }
    EXPECT_TRUE(sent);
}

TEST_F(WantedList, AListedPirateKilledByThePlayerPaysAndLeavesTheBoard) {
    // The second entry differs from the first in case only and must survive, since one death
    // clears one entry.
    wantedList.wanted = {"IVO MARSH, 40000, 3, KX-11, x", "ivo marsh, 800, 2, R2, y"};
    auto raider = smallShip::New<pirate>();
    raider->crew_captain = "Ivo Marsh";
    raider->bounty = 40000;
    raider->name = "KX-11";
    const int32_t money = yourShip->money;
    // The player's ship is passed as the killer, which is what earns the bounty. The captain's
    // name matches its entry although the case differs.
    raider->die(yourShip);
    EXPECT_EQ(yourShip->money, money + 40000);
    EXPECT_EQ(wantedList.wanted, platform::TextList{"ivo marsh, 800, 2, R2, y"});
}

TEST_F(WantedList, TheBoardIsDrawnAsATableShadingFromRedToGreen) {
    platform::setFont(testing::monospacedFont());
    wantedList.wanted = {"IVO MARSH, 40000, 3, KX-11, wolf", "RUE DANE, 3000, 2, KX-22, andinti"};
    platform::recordingBackend()->clearCalls();
    // The table starts at 100, 50, and its first pirate row lies 20 below that. Later rows follow
    // 18 apart, at 70 and then 88.
    wantedList.drawWantedList(*smallShip::New<station>(), 100, 50);
    EXPECT_EQ(testing::recordedTexts(),
              (std::vector<std::string>{"NAME", "BOUNTY", "KILLS", "SHIP ID", "LAST SEEN ...", "IVO MARSH", "$40,000",
                                        "3", " KX-11", " WOLF", "RUE DANE", "$3,000", "2", " KX-22", " ANDINTI"}));
    const auto boxes = testing::recordedCallsOf(platform::DrawKind::Rect);
    // Three rows of five cells: boxes 0 to 4 are the heading, 5 to 9 the first pirate and 10 to 14
    // the second.
    ASSERT_EQ(boxes.size(), 15u);
    EXPECT_EQ(boxes[0].state.red, 120);
    EXPECT_EQ(boxes[5].state.red, 255);
    EXPECT_EQ(boxes[5].state.green, 0);
    EXPECT_EQ(boxes[5].y, 70);
    // The shade goes by place on the board. The second of two entries lies halfway, and half of
    // 255 cut to a whole number is 127 for both red and green.
    EXPECT_EQ(boxes[10].state.red, 127);
    EXPECT_EQ(boxes[10].state.green, 127);
    EXPECT_EQ(boxes[10].y, 88);
    platform::setFont(nullptr);
}

}  // namespace
}  // namespace game

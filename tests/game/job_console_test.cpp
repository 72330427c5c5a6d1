// The job console stepped frame by frame with scripted input and a fake clock, the player docked at a station:
// leaving it, the summary and the empty board, mission cards and accepting them (the fifth refused), taken offers,
// haggling over a prize, and alien offers without a translator.
#include "game/frontend/job_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/pages.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ui_kit/widgets.h"
#include "game/base/graphics_mode.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "game/stations/missions.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/frontend/station_computer.h"
#include "game/universe/star_system.h"
#include "platform/input.h"
#include "platform/recording_backend.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/scripted_input.h"
#include "tests/game/terminal_fixture.h"

namespace game {
namespace {

namespace key = platform::key;

// The buttons of the first card (board cards are 548 wide at x 118, the first at y 110, 110 high).
constexpr int kAcceptX = 118 + 546 - 69 + 32, kHaggleX = 118 + 546 - 137 + 32, kButtonY = 110 + 110 - 20 + 8;

// Steps a JobConsole one frame at a time against scripted input, a fake clock and a recording
// backend, then checks the drawn text, the global state and the offers. SetUp docks a player at a
// station, offer() fills the global missionBoard, and frame() feeds one input frame and steps the
// console. Accepting moves control from a click to playerMissions, which holds the same shared
// mission objects as the board. The haggling odds are tested by calling haggleOverPrize directly,
// with no console.
class JobConsoleTest : public testing::TerminalTest {
protected:
    void SetUp() override {
        TerminalTest::SetUp();
        smallFont = testing::monospacedFont(4);  // narrow enough that no caption is cut
        platform::setFont(smallFont);
        home_ = system::New();
        home_->name = "Andinti";
        station_ = station::Create("data/images/stations/station_a.png", "Korva", 0, 0, home_);
        player_ = makePlayer();
        player_->sys = home_;
        player_->nearestStation = station_;
        player_->docked = 1;
        player_->money = 5000;
        you = std::make_shared<man>();
        you->name = "Ada Quell";
        you->kills = 7;
        // Clicks and key hits are global, so one left from an earlier test could press a button in
        // the first frame.
        mouseHit1 = 0;
        clearKeyHits();
    }
    // The board, the active missions, the person and the open page are globals that outlive the
    // fixture; left set, they would change what the next test draws.
    void TearDown() override {
        missionBoard.clear();
        playerMissions.clear();
        you = nullptr;
        activeScreen = kNoPage;
        TerminalTest::TearDown();
    }

    // Returns what step() returns: true once the console is to be left. The recorded calls are
    // cleared just before the step, so drew() and drawnCount() see the latest frame only.
    bool frame(JobConsole& console, platform::ScriptedFrame input = {}) {
        input_->addFrame(std::move(input));
        clock_.advance(20);
        platform::recordingBackend()->clearCalls();
        return console.step();
    }
    static platform::ScriptedFrame keyFrame(int code) {
        platform::ScriptedFrame f;
        f.hits = {code};
        return f;
    }
    // Matches the whole string and its case, and counts every draw call, so a text drawn over its
    // own shadow counts twice.
    static int drawnCount(const std::string& text) {
        int n = 0;
        for (const auto& call : testing::recordedCallsOf(platform::DrawKind::Text)) n += call.text == text ? 1 : 0;
        return n;
    }
    static bool drew(const std::string& text) { return drawnCount(text) > 0; }
    // The returned pointer is the object on the board, so a test can watch its prize change. With
    // a rating of 1 and an extra of 1.5, a won haggle turns 1000 into 1500.
    static std::shared_ptr<LUAMission> offer(const std::string& title, int32_t prize) {
        auto m = std::make_shared<LUAMission>();
        m->small = title;
        m->big = "Take the crates to the yard.";
        m->destination = "Korva [3, 4]";
        m->prize = prize;
        m->haggleRating = 1;
        m->haggleExtra = 1.5f;
        m->successHaggle = "DEAL.";
        m->failedHaggle = "NO DEAL.";
        missionBoard.add(m);
        return m;
    }

    std::shared_ptr<system> home_;
    std::shared_ptr<station> station_;
    std::shared_ptr<playerControlled> player_;
};

TEST_F(JobConsoleTest, EnterEscapeAndLogoutLeaveIt) {
    struct Case {
        const char* what;
        platform::ScriptedFrame input;
    };
    // The logout click lands at x 658 + 32 = 690, y 48 + 464 + 8 = 520.
    const Case cases[] = {
        {"enter", keyFrame(key::kEnter)},
        {"escape", keyFrame(key::kEscape)},
        {"logout", clickAt(658 + 32, 48 + 464 + 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobConsole console;
        EXPECT_EQ(jobConsoleOpen, 1);
        // From the second case on this also shows that a new console resets the flag, because
        // finish() left it at 1 in the case before.
        EXPECT_EQ(computerExit, 0);
        // A frame without input must keep the console open, so the exit that follows is due to the
        // case's input alone.
        EXPECT_FALSE(frame(console));
        EXPECT_TRUE(frame(console, c.input));
        console.finish();
        EXPECT_EQ(jobConsoleOpen, 0);
        EXPECT_EQ(computerExit, 1);
    }
}

// The board always exists, so an empty one draws its list with no cards and no message.
TEST_F(JobConsoleTest, AnEmptyBoardDrawsNoCardsAndTheSummaryOpensPages) {
    player_->crew_passengers = {"A PASSENGER"};
    JobConsole console;
    frame(console);
    EXPECT_FALSE(drew("THERE DON'T SEEM TO BE ANY MISSIONS AVAILABLE"));
    EXPECT_FALSE(drew("ACCEPT"));
    EXPECT_TRUE(drew("KILLS: 7"));
    EXPECT_TRUE(drew("MISSIONS: 0"));
    EXPECT_TRUE(drew("CABINS: 1 / " + platform::intToText(player_->passenger_quarters)));

    // A click on CARGO opens the hold and a second closes it; KILLS opens the personal page.
    frame(console, clickAt(300, 98));
    EXPECT_EQ(activeScreen, kCargoPage);
    frame(console, clickAt(300, 98));
    EXPECT_EQ(activeScreen, kNoPage);
    frame(console, clickAt(130, 98));
    EXPECT_EQ(activeScreen, kShipInfoPage);
    // The ship page is still open here, so this also checks that another summary button switches
    // pages directly, without closing the first.
    frame(console, clickAt(510, 98));
    EXPECT_EQ(activeScreen, kPersonalPage);
}

TEST_F(JobConsoleTest, CardsShowTheOffersAndAcceptTakesOne) {
    const auto first = offer("Deliver ore", 1500);
    offer("Escort a trader", 900);
    JobConsole console;
    frame(console);
    // Titles and destinations are stored in mixed case but drawn in capitals, so the expected
    // strings are upper case.
    EXPECT_TRUE(drew("DELIVER ORE"));
    EXPECT_TRUE(drew("ESCORT A TRADER"));
    EXPECT_TRUE(drew("DESTINATION: KORVA [3, 4]"));
    EXPECT_EQ(drawnCount("ACCEPT"), 2);
    EXPECT_FALSE(drew("HAGGLE")) << "only with the haggling skills";

    frame(console, clickAt(kAcceptX, kButtonY));
    ASSERT_EQ(playerMissions.size(), 1u);
    EXPECT_EQ(playerMissions.first(), first);
    EXPECT_EQ(player_->record.missionsAccepted, 1);
    EXPECT_EQ(missionBoard.size(), 2u) << "a taken offer stays on the board";

    // The taken card keeps its place, so the same spot is clicked again. The one ACCEPT still
    // drawn belongs to the second card.
    frame(console, clickAt(kAcceptX, kButtonY));
    EXPECT_EQ(playerMissions.size(), 1u) << "no ACCEPT on a taken offer";
    EXPECT_EQ(drawnCount("ACCEPT"), 1);
    EXPECT_TRUE(drew("MISSIONS: 1"));

    // Four active missions refuse a fifth.
    for (int i = 0; i < 3; ++i) playerMissions.add(std::make_shared<LUAMission>());
    // Cards are 114 apart (110 high plus a gap of 4), so the second card's button is at y 208 +
    // 114 = 322. One accepted mission plus the three added makes four, and the offer is refused.
    frame(console, clickAt(kAcceptX, kButtonY + 114));
    EXPECT_EQ(playerMissions.size(), 4u);
    EXPECT_EQ(testing::lastInformation(), "YOU CANNOT TAKE THIS MISSION AS YOU ALREADY HAVE 4 ACTIVE.");
}

// A card's title stands in the small font, underlined by a white line at y + 12 as wide as the title plus 1, its
// black shadow one pixel right and down.
TEST_F(JobConsoleTest, TheTitleIsUnderlinedAtItsCardsLayoutInTheSmallFont) {
    testing::useGameFonts();
    offer("Deliver ore", 1500);
    JobConsole console;
    frame(console);
    const auto titles = testing::recordedCallsOf(platform::DrawKind::Text);
    // The title is drawn last over its shadow.
    const auto title = std::find_if(titles.rbegin(), titles.rend(), [](const auto& c) { return c.text == "DELIVER ORE"; });
    ASSERT_NE(title, titles.rend());
    EXPECT_EQ(title->font, smallFont);
    const auto width = static_cast<float>(smallFont->textWidth("DELIVER ORE") + 1);
    int lines = 0;
    for (const auto& rect : testing::recordedCallsOf(platform::DrawKind::Rect)) {
        // Height 1 and the exact title width pick the underline and its shadow out of all the
        // rectangles in the frame.
        if (rect.height != 1 || rect.width != width) continue;
        const bool white = rect.state.red == 255;
        EXPECT_EQ(rect.y, 110 + (white ? 12 : 13));
        EXPECT_EQ(rect.x, title->x + (white ? 0 : 1));
        ++lines;
    }
    // Without this count the loop would pass even if no underline were drawn.
    EXPECT_EQ(lines, 2);
}

TEST_F(JobConsoleTest, HagglingOnceWithTheSkill) {
    player_->upgrades.push_back("HAGGLING SKILLS");
    // Both counts must be above zero, or the haggle is lost whatever the rating.
    player_->record.missionsAccepted = player_->record.missionsCompleted = 1;
    const auto m = offer("Deliver ore", 1000);
    JobConsole console;
    frame(console);
    EXPECT_TRUE(drew("HAGGLE"));
    frame(console, clickAt(kHaggleX, kButtonY));
    EXPECT_EQ(m->prize, 1500) << "a rating of 1 always wins";
    EXPECT_EQ(testing::lastInformation(), "DEAL.");
    // A fresh frame is drawn so that the check sees the card as it stands after the haggle.
    frame(console);
    EXPECT_FALSE(drew("HAGGLE")) << "once per offer";
}

TEST_F(JobConsoleTest, AnInexperiencedPlayerNeverWinsAHaggle) {
    // A zero in either count is enough to lose, so each is tried with the other at 1.
    for (auto [accepted, completed] : {std::pair{0, 1}, std::pair{1, 0}}) {
        player_->record.missionsAccepted = accepted;
        player_->record.missionsCompleted = completed;
        LUAMission m;
        m.prize = 1000;
        // A rating of 1 would win for an experienced player, so the loss can only come from the
        // record.
        m.haggleRating = 1;
        m.haggleExtra = 2;
        m.failedHaggle = "NO DEAL.";
        haggleOverPrize(m);
        EXPECT_EQ(m.prize, 1000);
        // A failed attempt also uses up the offer's single haggle.
        EXPECT_EQ(m.haggled, 1);
        EXPECT_EQ(testing::lastInformation(), "NO DEAL.");
    }
}

// A prize a script made huge, raised by a won haggle, stops at the largest sum money holds (either way).
TEST_F(JobConsoleTest, AHaggleRaisesAHugePrizeToTheLargestSumAndNoFurther) {
    player_->record.missionsAccepted = player_->record.missionsCompleted = 3;
    // 2,000,000,000 times 1.4 is 2,800,000,000, beyond the int32_t limit of 2,147,483,647, so the
    // prize stops at the limit; the negative prize stops at the lower one.
    for (const auto& [prize, raised] : {std::pair{2'000'000'000, INT32_MAX}, std::pair{-2'000'000'000, INT32_MIN}}) {
        LUAMission m;
        m.prize = prize;
        m.haggleRating = 1;  // always won
        m.haggleExtra = 1.4f;
        haggleOverPrize(m);
        EXPECT_EQ(m.prize, raised) << prize;
    }
}

TEST_F(JobConsoleTest, AHaggleOfRatingSevenWinsOneInSevenAndLosesPartOfThePrizeSixInFortyNine) {
    player_->record.missionsAccepted = player_->record.missionsCompleted = 3;
    // A fixed seed makes the counts the same on every run.
    platform::seedRandom(5);
    int raised = 0, lowered = 0;
    // A multiple of 49, so the expected counts are whole: 4900 / 7 = 700 raised and 4900 * 6 / 49
    // = 600 lowered. The other 3600 or so keep their prize.
    constexpr int kTrials = 4900;
    for (int i = 0; i < kTrials; ++i) {
        LUAMission m;
        m.prize = 1000;
        m.haggleRating = 7;
        m.haggleExtra = 1.2f;
        haggleOverPrize(m);
        if (m.prize == 1200) {
            ++raised;
        } else if (m.prize != 1000) {
            ++lowered;
            // A lowered prize loses between a tenth and three tenths of its 1000.
            EXPECT_TRUE(m.prize >= 700 && m.prize <= 900) << m.prize;
        }
    }
    EXPECT_NEAR(raised, kTrials / 7, 100);
    EXPECT_NEAR(lowered, kTrials * 6 / 49, 100);
}

TEST_F(JobConsoleTest, AnAlienOfferIsUnreadableWithoutATranslator) {
    offer("Deliver ore", 1000)->alien = 1;
    JobConsole console;
    frame(console);
    EXPECT_FALSE(drew("DELIVER ORE"));
    EXPECT_FALSE(drew("Take the crates to the yard."));
    // The upgrade is added while the console is open, and the next frame already shows the title,
    // so the translator is looked up during the step and not only when the console is created.
    player_->upgrades.push_back("TRANSLATOR");
    frame(console);
    EXPECT_TRUE(drew("DELIVER ORE"));
}

}  // namespace
}  // namespace game

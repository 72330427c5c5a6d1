// The developer console: its colours and word splitting, the command table, line editing with history and
// paste, the game's commands with their errors, and its drawing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/frontend/developer_console.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/galactic_time.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "game/ships/person.h"
#include "game/stations/story_director.h"
#include "tests/game/frontend_fixture.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

namespace key = platform::key;
using Lines = std::vector<std::string>;

// Checks the console from its small helpers up to whole typed lines. Key tests feed scripted
// frames through the fixture: each one moves the clock, samples the input and lets CheckInput act
// on it, so the console must first be opened with F10. Command tests skip the keyboard and call
// CmdProcessor.Execute directly, which works while the console is hidden. Answers land at the
// front of OutList, so expected output reads newest first. Story variables, the ticker's list and
// the player are globals, which the fixture resets around each test.
TEST(ConsoleColour, FromIntReadsRedGreenBlueAndAsIntPutsBlueHighest) {
    const TRGB green = TRGB::FromInt(0x62FF62);
    EXPECT_EQ(green.Red, 98);
    EXPECT_EQ(green.Green, 255);
    EXPECT_EQ(green.Blue, 98);
    // Red and blue differ here, which shows the byte order; 0x62FF62 reads the same both ways.
    // 0xFF8000 has red 255, green 128 and blue 0, and AsInt gives 255 + 32768 = 33023, so the two
    // functions do not undo each other.
    const TRGB orange = TRGB::FromInt(0xFF8000);
    EXPECT_EQ(orange.AsInt(), 255 + 128 * 256);
}

TEST(ConsoleSplitText, TrimsTheEndsAndKeepsEmptyPiecesBetweenSeparators) {
    struct Case {
        const char* text;
        const char* separator;
        std::optional<Lines> pieces;
    };
    // Only the outer blanks are trimmed: the two spaces inside the first text leave an empty piece
    // between the words, which counts as a piece of its own. An empty text still gives one empty
    // piece. A separator must be exactly one character long; the empty one and the double space
    // give no result at all.
    const Case cases[] = {
        {"  setKills  12  ", " ", Lines{"setKills", "", "12"}},
        {"Help", " ", Lines{"Help"}},
        {"", " ", Lines{""}},
        {"a,b,,c", ",", Lines{"a", "b", "", "c"}},
        {"a b", "", std::nullopt},
        {"a b", "  ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(splitText(c.text, c.separator), c.pieces) << '"' << c.text << '"';
}

class DeveloperConsoleTest : public testing::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        testing::resetShipWorld();
        setupDeveloperConsole();
        // The tests keep their own share of the console, so it outlives the reset of the global in
        // TearDown.
        console_ = developerConsole;
        // Set to 0 both here and in TearDown, so neither an earlier test's values nor this test's
        // changes leak through.
        storyVars.fill(0);
        informationList.clear();
    }
    void TearDown() override {
        developerConsole = nullptr;
        storyVars.fill(0);
        upgradeDebugMenuOn = 0;
        you.reset();
        testing::resetShipWorld();
        FrontEndTest::TearDown();
    }

    // One frame of the console's input, 150 ms after the last (beyond the editing keys' repeat delay).
    void frame(platform::ScriptedFrame input = {}) {
        // With a shorter step, an editing key held in two frames close together could fall within
        // the repeat delay and be ignored.
        clock_.advance(150);
        // The order matters: the scripted input is handed over first, updateFrameInput then takes
        // it in, and only after that does CheckInput read it.
        sample(std::move(input));
        updateFrameInput();
        console_->CheckInput();
    }
    void press(int code) {
        platform::ScriptedFrame input;
        // A hit is a single key press; Enter, Escape, Backspace and F10 reach the console this
        // way, while the arrows, Home, End and Delete are read as held keys.
        input.hits = {code};
        frame(input);
    }
    // An editing key held for one frame, as the key reader sees it.
    void hold(int code) {
        platform::ScriptedFrame input;
        input.held = {code};
        frame(input);
        // A frame without keys releases the key, so two calls in a row count as two separate
        // presses.
        frame();
    }
    // Types the text one character a frame, as the console reads one typed character a frame.
    void type(const std::string& text) {
        for (char c : text) {
            platform::ScriptedFrame input;
            input.typed = std::string(1, c);
            frame(input);
        }
    }
    void enter(const std::string& line) {
        // The console must be open, as a hidden one drops the characters and Enter finds nothing
        // to run.
        type(line);
        press(key::kEnter);
    }
    // The newest output line.
    std::string reply() const { return console_->OutList.empty() ? "" : console_->OutList.front(); }

    std::shared_ptr<TOpenConsole> console_;
};

TEST_F(DeveloperConsoleTest, StartsHiddenAtTheTopLeftWithItsHintAndTheCommandsInTableOrder) {
    EXPECT_FALSE(developerConsoleOpen());
    EXPECT_EQ(console_->_Width, 800);
    EXPECT_EQ(console_->_Height, 500);
    EXPECT_EQ(console_->_FontCol.AsInt(), TRGB::FromInt(0x62FF62).AsInt());
    // The hint is ordinary output and takes up a line, which is why tests that compare the whole
    // list clear it first.
    EXPECT_EQ(console_->OutList, Lines{"Press F10 Alt to show/hide console"});
    const auto& commands = console_->CmdProcessor.CommandList;
    ASSERT_EQ(commands.size(), 16u);
    EXPECT_EQ(commands.front()->Command, "addCrew");
    EXPECT_EQ(commands.back()->Command, "setKills");
}

TEST_F(DeveloperConsoleTest, CommandsAreFoundIgnoringCaseAndAWordIsRegisteredOnce) {
    TCommandProcessor& table = console_->CmdProcessor;
    ASSERT_TRUE(table.GetCommand("help"));
    EXPECT_EQ(table.GetCommand("help")->Command, "Help");
    EXPECT_EQ(table.GetCommand("nothing"), nullptr);
    const size_t count = table.CommandList.size();
    // The word differs from Help only in case, so it counts as taken: the table keeps its size and
    // the first entry its help text.
    table.RegisterCommand(TCommand::create("HELP", [](TOpenConsole&, const Lines&) { return 0; }, "another"));
    EXPECT_EQ(table.CommandList.size(), count);
    EXPECT_EQ(table.GetCommand("HELP")->HelpText, "Provides help on the specified command (USAGE: Help <command>)");
    // A command without a word could never be typed, so none is created and the caller gets null.
    EXPECT_EQ(TCommand::create("", nullptr, "no word"), nullptr);
}

TEST_F(DeveloperConsoleTest, F10ShowsAndHidesTheConsole) {
    type("x");
    EXPECT_EQ(console_->InputBuffer, "") << "a hidden console takes no input";
    // 121 is the key code of F10; the other tests open the console with it too.
    press(121);
    EXPECT_TRUE(developerConsoleOpen());
    press(121);
    EXPECT_FALSE(developerConsoleOpen());
}

TEST_F(DeveloperConsoleTest, TheInputLineIsEditedAtTheCaret) {
    press(121);
    type("setKils");
    // Two steps left move the caret from 7 to 5, between the i and the l of setKils. The typed l
    // goes in there and the caret moves on to 6.
    hold(key::kLeft);
    hold(key::kLeft);
    type("l");
    EXPECT_EQ(console_->InputBuffer, "setKills");
    EXPECT_EQ(console_->CursorPos, 6);
    // Home puts the caret at 0, where Delete takes the s in front of it and leaves etKills. End
    // moves to 7, the X makes it 8, and Backspace removes the X again.
    hold(key::kHome);
    hold(key::kDelete);
    hold(key::kEnd);
    type("X");
    press(key::kBackspace);
    hold(key::kRight);  // at the end already
    EXPECT_EQ(console_->InputBuffer, "etKills");
    EXPECT_EQ(console_->CursorPos, 7);
    press(key::kEscape);
    EXPECT_EQ(console_->InputBuffer, "");
    EXPECT_EQ(console_->CursorPos, 0);

    // Left Control with V replaces the line with the clipboard's text; an empty clipboard changes nothing.
    type("old");
    input_->setClipboard("Help Cls");
    platform::ScriptedFrame paste;
    paste.held = {key::kLeftControl};
    // The V arrives as a key press, with no typed character, so nothing but the paste can change
    // the line.
    paste.hits = {'V'};
    frame(paste);
    EXPECT_EQ(console_->InputBuffer, "Help Cls");
    // The caret lands behind the pasted text, at its length of 8, ready for more typing.
    EXPECT_EQ(console_->CursorPos, 8);
    input_->setClipboard("");
    // The same chord again, now with nothing to paste; the line must not be wiped.
    frame(paste);
    EXPECT_EQ(console_->InputBuffer, "Help Cls");
}

TEST_F(DeveloperConsoleTest, EnteredLinesRunAndGoIntoTheHistoryWhichUpAndDownBrowse) {
    press(121);
    press(key::kEnter);
    EXPECT_TRUE(console_->History.empty()) << "an empty line is not kept";
    enter("first");
    enter("second");
    EXPECT_EQ(reply(), "Command not found: second");
    // The newest line comes first, and a line is kept even though its command does not exist.
    EXPECT_EQ(console_->History, (Lines{"second", "first"}));
    EXPECT_EQ(console_->InputBuffer, "");

    hold(key::kUp);
    EXPECT_EQ(console_->InputBuffer, "second");
    hold(key::kUp);
    EXPECT_EQ(console_->InputBuffer, "first");
    // The caret goes to the end of the recalled line, so typing carries on behind it.
    EXPECT_EQ(console_->CursorPos, 5);
    hold(key::kUp);
    EXPECT_EQ(console_->InputBuffer, "first") << "the oldest entry stays";
    // HistoryPos is the index into History: 0 is the newest entry, 1 the oldest of the two. A
    // third Up has to stop at 1, since 2 would be past the end.
    EXPECT_EQ(console_->HistoryPos, 1);
    hold(key::kDown);
    EXPECT_EQ(console_->InputBuffer, "second");
    hold(key::kDown);
    EXPECT_EQ(console_->InputBuffer, "") << "down from the newest entry clears the line";
    // -1 means that no entry is being browsed, so the next Up starts again from the newest.
    EXPECT_EQ(console_->HistoryPos, -1);
}

TEST_F(DeveloperConsoleTest, HelpListCommandsAndClsAnswerOnTheConsole) {
    TCommandProcessor& table = console_->CmdProcessor;
    table.Execute("Help giveFuel");
    EXPECT_EQ(reply(), "fills player fuel up. USAGE: giveFuel");
    table.Execute("help nothing");
    EXPECT_EQ(reply(), "Command not found: nothing");
    // A command with an empty help text exists but has nothing to say, and Help answers
    // differently for it than for an unknown word.
    table.RegisterCommand(TCommand::create("silent", [](TOpenConsole&, const Lines&) { return 0; }, ""));
    table.Execute("Help silent");
    EXPECT_EQ(reply(), "No help found for silent");

    console_->OutList.clear();
    table.Execute("Help");
    EXPECT_EQ(console_->OutList, (Lines{"Provides help on the specified command (USAGE: Help <command>)",
                                        "Type ListCommands for a full list of all commands"}));
    console_->OutList.clear();
    // A surplus parameter is not fatal: Help prints its own usage and the warning, then still
    // answers for the first word, Cls. Quit is ignored.
    table.Execute("Help Cls Quit");
    EXPECT_EQ(console_->OutList, (Lines{"Clears the output buffer.", "Maximum of one parameter allowed",
                                        "Provides help on the specified command (USAGE: Help <command>)"}));

    console_->OutList.clear();
    table.Execute("LISTCOMMANDS");
    // Compared with the table's present size, not with 16, because this test has registered silent
    // as well.
    ASSERT_EQ(console_->OutList.size(), table.CommandList.size());
    // The listing runs in table order and each line goes to the front, so the first command ends
    // up at the back.
    EXPECT_EQ(console_->OutList.back(), "addCrew - Add a crew member. USAGE: addCrew <name>");

    // Moved away from 0 by hand so that the reset done by Cls can be seen.
    console_->OutListPos = 3;
    table.Execute("cls");
    EXPECT_TRUE(console_->OutList.empty());
    EXPECT_EQ(console_->OutListPos, 0);
}

TEST_F(DeveloperConsoleTest, StoryVariablesChangeOnlyWithinTheirRange) {
    TCommandProcessor& table = console_->CmdProcessor;
    table.Execute("changeStoryVar");
    EXPECT_EQ(reply(), "Error: expecting two parameters, <var index> <value>");
    table.Execute("changeStoryVar 25 7");
    EXPECT_EQ(reply(), "story var [ 25 ] changed to 7");
    EXPECT_EQ(storyVars[25], 7);
    // 199 is the highest index accepted; 200 is refused below.
    table.Execute("changeStoryVar 199 finished");  // a word that is no number reads as 0
    EXPECT_EQ(reply(), "story var [ 199 ] changed to 0");
    for (const char* index : {"200", "-1"}) {
        // A copy of all the variables, so that a write to any one of them, not just to a
        // neighbouring index, would be noticed.
        const auto before = storyVars;
        table.Execute(std::string("changeStoryVar ") + index + " 9");
        EXPECT_EQ(reply(), std::string("index [ ") + index + " ] out of range. Expecting value between 0 - 200");
        EXPECT_EQ(storyVars, before);
    }
}

TEST_F(DeveloperConsoleTest, TimeAndDateCommandsSetTheGalacticCalendar) {
    TCommandProcessor& table = console_->CmdProcessor;
    table.Execute("changeTime");
    EXPECT_EQ(reply(), "Error: expecting two parameters, <hour> <minute>");
    table.Execute("changeTime 23 3");
    // The answer repeats the numbers as they were read, without padding, while the calendar pads
    // them to two digits. The seconds start again from 0.
    EXPECT_EQ(reply(), "time changed to: 23:3:0");
    EXPECT_EQ(galacticTime->getTime(1), "23:03:00");
    table.Execute("changeDate 25");
    EXPECT_EQ(reply(), "Error: expecting three parameters, <day> <month> <year>");
    // The order is day, month, year, with months counted from 1, so 12 becomes DEC.
    table.Execute("changeDate 25 12 2961");
    EXPECT_EQ(reply(), "date changed to: 25/12/2961");
    EXPECT_EQ(galacticTime->GetDate(), "25 DEC 2961");

    // Times off the dial are refused, as the hour's step would overflow from the largest; the clock keeps what it
    // had. A date is taken as it is given: the calendar counts its days on from any day.
    for (const char* line : {"changeTime 2147483647 2147483647", "changeTime -1 0", "changeTime 24 0", "changeTime 0 60"}) {
        table.Execute(line);
        EXPECT_EQ(reply(), "Error: the hour must be 0 to 23 and the minute 0 to 59") << line;
    }
    // The refused lines changed nothing, and setting the date in between left the time of day
    // alone.
    EXPECT_EQ(galacticTime->getTime(1), "23:03:00");
    table.Execute("changeDate 0 5 2960");
    EXPECT_EQ(reply(), "date changed to: 0/5/2960");
    EXPECT_EQ(galacticTime->GetDate(), "0 MAY 2960");
}

TEST_F(DeveloperConsoleTest, PlayerCommandsChangeMoneyFuelKillsCrewAndTheUpgradeMenu) {
    TCommandProcessor& table = console_->CmdProcessor;
    // The commands act on the global ship and person, so both must exist before any of them runs.
    yourShip = smallShip::New<playerControlled>();
    you = std::make_shared<man>();
    table.Execute("setPlayerMoney 12345");
    EXPECT_EQ(yourShip->money, 12345);
    EXPECT_EQ(reply(), "player's money has been set to " + formatMoney(12345));

    // The tank's size is fuelcells, so filling it up takes fuel from 1 to 8.
    yourShip->fuelcells = 8;
    yourShip->fuel = 1;
    table.Execute("giveFuel");
    EXPECT_EQ(yourShip->fuel, 8);

    // Counted beforehand to show that setKills adds nothing to the console's own output.
    const size_t lines = console_->OutList.size();
    table.Execute("setKills 17");
    EXPECT_EQ(you->kills, 17);
    EXPECT_EQ(console_->OutList.size(), lines) << "the answer goes to the ticker";
    ASSERT_EQ(informationList.size(), 1u);
    EXPECT_EQ(informationList.first()->txt, "PLAYER'S KILLS HAS BEEN SET TO 17");

    // One command serves as both on and off: each call flips the flag.
    table.Execute("showUpgrades");
    EXPECT_EQ(upgradeDebugMenuOn, 1);
    table.Execute("showUpgrades");
    EXPECT_EQ(upgradeDebugMenuOn, 0);

    table.Execute("addCrew");
    EXPECT_EQ(reply(), "Error: you must specify a name to add to the crew");
    yourShip->maxCrew = 5;
    // With the captain's post taken, the first free one is the engineer's, so ann goes there.
    yourShip->crew_captain = "john tamber";
    table.Execute("addCrew ann");
    EXPECT_EQ(yourShip->crew_engineer, "ann");
    EXPECT_EQ(reply(), "ann has been added as an engineer.");
    // Navigator and tactical are filled by hand, which leaves pilot as the only post for di.
    yourShip->crew_navigator = "bo";
    yourShip->crew_tactical = "cy";
    table.Execute("addCrew di");
    EXPECT_EQ(yourShip->crew_pilot, "di");
    EXPECT_EQ(reply(), "di has been added as a pilot.");
    // The limit is raised well above the five posts, so this refusal can only come from there
    // being no free post.
    yourShip->maxCrew = 9;
    table.Execute("addCrew ed");
    EXPECT_EQ(reply(), "Error: There is no room on your ship!") << "every post is filled";
    yourShip->crew_pilot.clear();
    // The opposite case: the pilot's post is free again, but the crew on board already equals the
    // limit. Both conditions have to hold before someone is added.
    yourShip->maxCrew = yourShip->countCrewOnBoard();
    table.Execute("addCrew fay");
    EXPECT_EQ(reply(), "Error: There is no room on your ship!");
    EXPECT_EQ(yourShip->crew_pilot, "");
}

TEST_F(DeveloperConsoleTest, TheWindowRectangleIsReadAndMovedThroughItsAccessors) {
    EXPECT_EQ(console_->X(), 0);
    EXPECT_EQ(console_->Y(), 0);
    EXPECT_EQ(console_->Width(), 800);
    EXPECT_EQ(console_->Height(), 500);

    console_->SetX(20);
    console_->SetY(30);
    console_->SetWidth(400);
    console_->SetHeight(200);
    EXPECT_EQ(console_->X(), 20);
    EXPECT_EQ(console_->Height(), 200);
    platform::recordingBackend()->clearCalls();
    // Draw does not look at whether the console is open; it is still hidden here and paints all
    // the same.
    console_->Draw();
    const auto rects = testing::recordedCallsOf(platform::DrawKind::Rect);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(std::vector<float>({rects[0].x, rects[0].y, rects[0].width, rects[0].height}),
              std::vector<float>({20, 30, 400, 200}));
    // The edge is the last row inside the window: 30 + 200 - 1 = 229.
    EXPECT_EQ(rects[1].y, 229) << "the bottom edge follows the moved window";
}

TEST_F(DeveloperConsoleTest, DrawsTheWindowTheLineWithItsCaretAndTheNewestOutputFirst) {
    console_->InputBuffer = "abc";
    console_->CursorPos = 2;
    console_->Out("newest");
    platform::recordingBackend()->clearCalls();
    console_->Draw();

    const auto rects = testing::recordedCallsOf(platform::DrawKind::Rect);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].width, 800);
    EXPECT_EQ(rects[0].height, 500);
    EXPECT_FLOAT_EQ(rects[0].state.alpha, 0.97f);
    EXPECT_EQ(rects[0].state.red + rects[0].state.green + rects[0].state.blue, 0);
    EXPECT_EQ(rects[1].y, 499) << "a white line along the bottom edge";
    EXPECT_EQ(rects[1].height, 1);
    // Three channels at 255 add up to 765, so the sum alone proves white, just as a sum of 0 above
    // proves black.
    EXPECT_EQ(rects[1].state.red + rects[1].state.green + rects[1].state.blue, 765);

    struct Drawn {
        std::string text;
        float x, y;
    };
    std::vector<Drawn> drawn;
    for (const auto& call : testing::recordedCallsOf(platform::DrawKind::Text)) {
        if (call.state.red == 0 && call.state.green == 0) continue;  // the input line's shadow
        EXPECT_EQ(call.state.originX, 4);
        EXPECT_EQ(call.state.viewport.x, 4);
        // The texts are clipped to the window less a margin of 4 on both sides: 800 - 8 = 792.
        // Their positions below count from that margin, through the origin.
        EXPECT_EQ(call.state.viewport.width, 792);
        EXPECT_EQ(call.state.green, 255);
        drawn.push_back({call.text, call.x, call.y});
    }
    // The monospaced test font: 10 pixels a character, lines 16 + 4 apart.
    const std::vector<Drawn> expected{{"abc", 0, 3},  {"_", 20, 3},      {"_", 20, 4},
                                      {"_", 20, 5},   {"newest", 0, 23}, {"Press F10 Alt to show/hide console", 0, 43}};
    // Must stop the test on a mismatch, because the loop below indexes both lists by the expected
    // length.
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(drawn[i].text, expected[i].text);
        EXPECT_EQ(drawn[i].x, expected[i].x) << expected[i].text;
        EXPECT_EQ(drawn[i].y, expected[i].y) << expected[i].text;
    }
}

}  // namespace
}  // namespace game

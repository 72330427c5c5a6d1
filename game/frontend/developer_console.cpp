// The developer console: its window, line editing and history, the command table and the game's commands.
#include "game/frontend/developer_console.h"

#include <algorithm>

#include "game/ui_kit/dialogs.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/split_text.h"
#include "game/base/draw_text.h"
#include "game/base/galactic_time.h"
#include "game/base/input_sampling.h"
#include "game/base/text_helpers.h"
#include "game/ships/world_update.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "game/universe/news.h"
#include "game/ships/person.h"
#include "game/stations/story_director.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/text.h"

namespace game {

// Implements a console that is drawn over the game and changes its state directly. Each frame the
// input step edits one line; Enter passes that line to the command processor, which splits it at
// blanks, finds the command by its first word and calls its action with the console and all the
// words. Actions answer mostly through Out, which puts text at the front of the output list that
// Draw shows below the input line. The setup function has to run first, since it creates the
// shared console and fills its command table.
TRGB TRGB::FromInt(int32_t value) {
    TRGB colour;
    colour.Red = (value >> 16) & 255;
    colour.Green = (value >> 8) & 255;
    colour.Blue = value & 255;
    return colour;
}

// Red goes into the lowest byte here, while FromInt takes it from the highest, so the two are not
// inverses: FromInt(0x010203) gives red 1, green 2, blue 3, and AsInt then returns 0x030201.
int32_t TRGB::AsInt() const { return Red + Green * 256 + Blue * 65536; }

void TRGB::SetCol() const { platform::setColor(Red, Green, Blue); }

// A null result for an empty word needs no check by the caller, because RegisterCommand ignores
// null. No stored command can therefore match an empty word in GetCommand.
std::shared_ptr<TCommand> TCommand::create(std::string command, ActionFn action, std::string help) {
    if (command.empty()) return nullptr;
    auto made = std::make_shared<TCommand>();
    made->Command = std::move(command);
    made->Action = std::move(action);
    made->HelpText = std::move(help);
    return made;
}

// Trimming comes first, so blanks around the line produce no empty words. Blanks doubled inside it
// still do: "changeTime  23" yields an empty word at index 1 and "23" at index 2.
std::optional<std::vector<std::string>> splitText(std::string_view text, std::string_view separator) {
    return KRL_SplitText_(platform::trim(text), separator);
}

// The words keep the command word at index 0, so arguments start at index 1. A line of blanks
// gives an empty word, which no command has, and ends in the "not found" answer. The action's
// return value is not used.
void TCommandProcessor::Execute(std::string_view line) {
    const std::vector<std::string> words = splitText(line, " ").value_or(std::vector<std::string>{});
    const std::string word = words.empty() ? "" : words.front();
    const auto command = GetCommand(word);
    if (!command) {
        Parent.Out("Command not found: " + word);
        return;
    }
    command->Action(Parent, words);
}

// The first registration of a word wins; a later one that differs only in case is dropped
// silently.
void TCommandProcessor::RegisterCommand(std::shared_ptr<TCommand> command) {
    if (!command || GetCommand(command->Command)) return;
    CommandList.push_back(std::move(command));
}

// Both sides are lower-cased for the comparison, so "cls" finds "Cls" while the table keeps the
// spelling that ListCommands prints.
std::shared_ptr<TCommand> TCommandProcessor::GetCommand(std::string_view word) const {
    const std::string wanted = platform::lower(word);
    for (const auto& command : CommandList)
        if (platform::lower(command->Command) == wanted) return command;
    return nullptr;
}

std::shared_ptr<TOpenConsole> TOpenConsole::create(int32_t visible, float x, float y, float width, float height,
                                                   int32_t fontColour, int32_t backgroundColour) {
    // The console is built in place and stays there, because its command processor holds a
    // reference to it.
    auto console = std::make_shared<TOpenConsole>();
    console->SetVisible(visible);
    console->SetX(x);
    console->SetY(y);
    console->SetWidth(width);
    console->SetHeight(height);
    console->_FontCol = TRGB::FromInt(fontColour);
    console->_BGCol = TRGB::FromInt(backgroundColour);
    return console;
}

// Inserting at the front keeps index 0 the newest line, the order Draw relies on. Nothing trims
// the list here; it grows until Cls empties it.
void TOpenConsole::Out(std::string text) { OutList.insert(OutList.begin(), std::move(text)); }

// Resets the caret and the history position together with the text: a caret left beyond the
// emptied line would break the substring taken in Draw.
void TOpenConsole::clearInputLine() {
    InputBuffer.clear();
    CursorPos = 0;
    HistoryPos = -1;
}

// While hidden, the console reacts to the hot key alone. The frame that opens it flushes the keys
// and returns, so nothing pressed before then is taken as typing.
void TOpenConsole::CheckInput() {
    if (_Visible == 0) {
        if (keyHitThisFrame(HotKey) != 0) {
            SetVisible(1);
            platform::flushKeys();
        }
        return;
    }
    if (keyHitThisFrame(HotKey) != 0) SetVisible(0);  // the rest of this frame's input still counts
    if (platform::keyDown(HotCtrlKey) && keyHitThisFrame(platform::key::letter('V')) != 0) {
        // A paste replaces the whole line instead of inserting at the caret; an empty clipboard
        // leaves the line as it was.
        if (std::string pasted = platform::clipboardText(); !pasted.empty()) {
            InputBuffer = std::move(pasted);
            CursorPos = static_cast<int32_t>(InputBuffer.size());  // the caret stays within the line
        }
    }
    // The character and the editing key are each read once and kept, since the line editor, the
    // Escape test and the history browsing share them.
    const int32_t typed = platform::getChar();
    const int32_t key = readRepeatingKey();
    // npos means the line has no length limit. A true result from the editor submits the line;
    // Escape is looked at only when it was not submitted.
    if (editTextLine(InputBuffer, CursorPos, std::string::npos, typed, key)) enterLine();
    else if (typed == platform::key::kEscape) clearInputLine();
    browseHistory(key);
}

// Needs an existing console. CheckInput has to run before the hits are cleared, because it reads
// the hot key and V from them. If the hot key has just hidden the console, the early return leaves
// this frame's hits to the game.
void updateDeveloperConsoleInput() {
    developerConsole->CheckInput();
    if (!developerConsoleOpen()) return;
    // The F12 count is saved across the clearing and put back, so it is the one key the game still
    // sees.
    const int32_t screenshots = keyHitThisFrame(platform::key::kF12);
    clearKeyHits();
    keyHits[platform::key::kF12] = screenshots;
}

// The line enters the history before it runs, so unknown commands can be recalled and corrected
// too. Repeated lines are stored again each time.
void TOpenConsole::enterLine() {
    if (!InputBuffer.empty()) {
        History.insert(History.begin(), InputBuffer);
        const std::string line = InputBuffer;  // a command may clear or replace the input line
        CmdProcessor.Execute(line);
    }
    clearInputLine();
}

// Position -1 stands for the empty line and 0 for the newest entry. With two entries, Up goes from
// -1 to 0 to 1 and stays there; Down goes back through 0 to -1. Down at -1 also empties whatever
// was being typed.
void TOpenConsole::browseHistory(int32_t key) {
    const auto count = static_cast<int32_t>(History.size());
    if (count == 0 || (key != platform::key::kUp && key != platform::key::kDown)) return;
    if (key == platform::key::kUp) {
        if (HistoryPos < count - 1) ++HistoryPos;
    } else if (HistoryPos >= 0) {
        --HistoryPos;
    }
    InputBuffer = HistoryPos < 0 ? "" : History[static_cast<size_t>(HistoryPos)];
    CursorPos = static_cast<int32_t>(InputBuffer.size());
}

// Drawn in two stages: the background in screen coordinates, then the text inside a viewport inset
// by the border, which cuts off lines that do not fit. An 800 x 500 window at 0, 0 with border 4
// leaves 792 x 492 at 4, 4.
void TOpenConsole::Draw() const {
    const int32_t lineHeight = platform::textHeight(InputBuffer) + 4;
    platform::setBlend(platform::kAlphaBlend);
    _BGCol.SetCol();
    platform::setAlpha(Alpha);
    platform::drawRect(_X, _Y, _Width, _Height);

    _FontCol.SetCol();
    platform::setAlpha(TextAlpha);
    const float inset = static_cast<float>(_BorderWidth);
    platform::setViewport(static_cast<int>(_X + inset), static_cast<int>(_Y + inset),
                          static_cast<int>(_Width - 2 * inset), static_cast<int>(_Height - 2 * inset));
    platform::setOrigin(_X + inset, _Y + inset);
    drawShadowText(InputBuffer, 0, 3);
    // The caret's place is the width of the text before it, so CursorPos must not exceed the
    // line's length. The underscore is drawn at three successive heights to make a thicker mark.
    const auto caretX = static_cast<float>(platform::textWidth(std::string_view(InputBuffer).substr(0, CursorPos)));
    for (int32_t y = 3; y <= 5; ++y) platform::drawText("_", caretX, static_cast<float>(y));
    float y = 3;
    // A negative position is raised to 0 before the conversion to an unsigned index, where it
    // would turn into a huge number and hide all output.
    for (size_t i = static_cast<size_t>(std::max(OutListPos, 0)); i < OutList.size(); ++i) {
        y += static_cast<float>(lineHeight);
        platform::drawText(OutList[i], 0, y);
    }

    // Viewport, origin, alpha and colour are put back for whatever is drawn next. The bottom edge
    // line comes after this because it lies in the border, outside the text viewport.
    platform::setViewport(0, 0, platform::graphicsWidth(), platform::graphicsHeight());
    platform::setOrigin(0, 0);
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);
    platform::drawRect(_X, _Y + _Height - 1, _Width, 1);
}

// ---- The game's commands ----

namespace {

using Words = std::vector<std::string>;

// The number in the word at that index; a missing word reads as 0.
int32_t numberAt(const Words& words, size_t index) {
    return index < words.size() ? platform::textToInt(words[index]) : 0;
}

std::string intText(int64_t value) { return platform::intToText(value); }

// True when the line has at least `count` words after the command word; otherwise the error goes to the console.
bool hasArguments(TOpenConsole& console, const Words& words, size_t count, const char* error) {
    // The word list includes the command word, hence "greater than": "changeTime 23" has two words
    // and passes a count of 1.
    if (words.size() > count) return true;
    console.Out(error);
    return false;
}

// Fills the first vacant post in the order engineer, navigator, tactical, pilot. The name is a
// single word, so "addCrew John Smith" adds "John".
int32_t addCrew(TOpenConsole& console, const Words& words) {
    if (words.size() < 2 || words[1].empty()) {
        console.Out("Error: you must specify a name to add to the crew");
        return 0;
    }
    if (!yourShip) return 0;
    playerControlled& ship = *yourShip;
    if (ship.countCrewOnBoard() == ship.maxCrew) {
        console.Out("Error: There is no room on your ship!");
        return 0;
    }
    // Each row points to the ship's member that holds the post's name; an empty string there means
    // the post is vacant.
    struct Post {
        std::string playerControlled::*holder;
        const char* name;
        const char* asWhat;
    };
    static const Post kPosts[] = {{&playerControlled::crew_engineer, "engineer", "an engineer"},
                                  {&playerControlled::crew_navigator, "navigator", "a navigator"},
                                  {&playerControlled::crew_tactical, "tactical", "a tactical officer"},
                                  {&playerControlled::crew_pilot, "pilot", "a pilot"}};
    for (const Post& post : kPosts) {
        if (!(ship.*post.holder).empty()) continue;
        ship.addCrewmember(words[1], post.name, -1);
        console.Out(words[1] + " has been added as " + post.asWhat + ".");
        return 0;
    }
    // Reached when all four posts are taken although the crew count differs from maxCrew.
    console.Out("Error: There is no room on your ship!");
    return 0;
}

// The first drawn line is reset as well, so that output added later shows from the newest line.
int32_t clearOutput(TOpenConsole& console, const Words&) {
    console.OutList.clear();
    console.OutListPos = 0;
    return 0;
}

int32_t quit(TOpenConsole&, const Words&) {
    if (askQuestion("Are you sure?", {"yes", "no"}, 1, 0) == "yes") platform::endProgram(0);
    return 0;
}

int32_t help(TOpenConsole& console, const Words& words) {
    const auto self = console.CmdProcessor.GetCommand("Help");
    const std::string ownHelp = self ? self->HelpText : "";
    // Surplus words bring a notice only; the first one is still looked up below.
    if (words.size() > 2) {
        console.Out(ownHelp);
        console.Out("Maximum of one parameter allowed");
    }
    if (words.size() < 2) {
        console.Out("Type ListCommands for a full list of all commands");
        console.Out(ownHelp);
        return 0;
    }
    const auto command = console.CmdProcessor.GetCommand(words[1]);
    if (!command) console.Out("Command not found: " + words[1]);
    else if (command->HelpText.empty()) console.Out("No help found for " + words[1]);
    else console.Out(command->HelpText);
    return 0;
}

// Each line goes on top of the one before, so the list reads in reverse order of registration.
int32_t listCommands(TOpenConsole& console, const Words&) {
    for (const auto& command : console.CmdProcessor.CommandList) console.Out(command->Command + " - " + command->HelpText);
    return 0;
}

int32_t changeTime(TOpenConsole& console, const Words& words) {
    if (!hasArguments(console, words, 1, "Error: expecting two parameters, <hour> <minute>")) return 0;
    // The minute may be left out and then reads as 0: "changeTime 23" sets 23:00.
    const int32_t hour = numberAt(words, 1), minute = numberAt(words, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
        console.Out("Error: the hour must be 0 to 23 and the minute 0 to 59");
        return 0;
    }
    galacticTime->setTime(hour, minute, 0);
    console.Out("time changed to: " + intText(hour) + ":" + intText(minute) + ":" + "0");
    return 0;
}

int32_t changeDate(TOpenConsole& console, const Words& words) {
    if (!hasArguments(console, words, 2, "Error: expecting three parameters, <day> <month> <year>")) return 0;
    const int32_t day = numberAt(words, 1), month = numberAt(words, 2), year = numberAt(words, 3);
    galacticTime->setDate(day, month, year);
    console.Out("date changed to: " + intText(day) + "/" + intText(month) + "/" + intText(year));
    return 0;
}

int32_t changeStoryVar(TOpenConsole& console, const Words& words) {
    if (!hasArguments(console, words, 1, "Error: expecting two parameters, <var index> <value>")) return 0;
    const int32_t index = numberAt(words, 1), value = numberAt(words, 2);
    // The range is checked while the index is still signed, so a negative one is refused before
    // the cast to an unsigned index.
    if (index < 0 || index >= static_cast<int32_t>(storyVars.size())) {
        console.Out("index [ " + intText(index) + " ] out of range. Expecting value between 0 - " + "200");
        return 0;
    }
    storyVars[static_cast<size_t>(index)] = value;
    console.Out("story var [ " + intText(index) + " ] changed to " + intText(value));
    return 0;
}

int32_t clearShips(TOpenConsole&, const Words&) {
    // The comparison is with the lower-case form of the button's text, so it depends on
    // askQuestion returning the answer in lower case.
    if (askQuestion("Are you sure you want to clear the ships?", {"I'm sure", "cancel"}, 1, 0) != "i'm sure") return 0;
    // The world is emptied before it is loaded again, so the order of these two calls matters.
    clearGameWorld();
    loadGameWorld();
    return 0;
}

int32_t reloadSystem(TOpenConsole& console, const Words&) {
    // Locking gives a shared pointer that keeps the system alive during the reload; with no ship
    // or no system the command does nothing.
    const auto here = yourShip ? yourShip->sys.lock() : nullptr;
    if (!here) return 0;
    const int32_t start = platform::millisecs();
    here->loadSystem();
    // The elapsed time uses a wrapping subtraction, so it stays right when the millisecond counter
    // overflows between the two readings.
    console.Out(here->name + " has been reloaded in " + intText(platform::wrapSub(platform::millisecs(), start)) + " ms");
    return 0;
}

int32_t newStory(TOpenConsole& console, const Words&) {
    releaseRandomNews("data/text/news/generic");
    console.Out("A new news story has been added");
    return 0;
}

// The amount is set, not added, and a missing number sets the money to 0.
int32_t setPlayerMoney(TOpenConsole& console, const Words& words) {
    if (!yourShip) return 0;
    yourShip->money = numberAt(words, 1);
    console.Out("player's money has been set to " + formatMoney(yourShip->money));
    return 0;
}

int32_t regenerateEconomy(TOpenConsole& console, const Words&) {
    overlord->generateEconomy();
    console.Out("economy variables have been regenerated.");
    return 0;
}

int32_t showUpgrades(TOpenConsole&, const Words&) {
    upgradeDebugMenuOn = upgradeDebugMenuOn == 0 ? 1 : 0;
    return 0;
}

// Sets the fuel to the number of fuel cells, converted because the fuel level is a float.
int32_t giveFuel(TOpenConsole&, const Words&) {
    if (yourShip) yourShip->fuel = static_cast<float>(yourShip->fuelcells);
    return 0;
}

// The answer goes to the game's information texts rather than to the console output.
int32_t setKills(TOpenConsole&, const Words& words) {
    if (!you) return 0;
    you->kills = numberAt(words, 1);
    postInformation("player's kills has been set to " + intText(you->kills), 0, 0);
    return 0;
}

struct CommandRow {
    const char* word;
    const char* help;
    TCommand::ActionFn action;
};

}  // namespace

// Each call makes a new console, so history, output and any changed settings of an earlier one are
// not carried over.
void setupDeveloperConsole() {
    developerConsole = TOpenConsole::create(0, 0, 0, 800.0f, 500.0f, 0x62FF62, 0x000000);
    developerConsole->OutList.push_back("Press F10 Alt to show/hide console");
    const CommandRow rows[] = {
        {"addCrew", "Add a crew member. USAGE: addCrew <name>", addCrew},
        {"Cls", "Clears the output buffer.", clearOutput},
        {"Quit", "Quits the game", quit},
        {"Help", "Provides help on the specified command (USAGE: Help <command>)", help},
        {"ListCommands", "List all the commands", listCommands},
        {"changeTime", "changes the time (24 HR clock). USAGE: changeTime <hour> <minute> EXAMPLE: changeTime 23 3",
         changeTime},
        {"changeDate", "changes the date. USAGE: changeDate <day> <month> <year> EXAMPLE: changeDate 25 12 2961",
         changeDate},
        {"changeStoryVar",
         "changes a story variable. USAGE: changeStoryVar <index> <value$> EXAMPLE: changeStoryVar 25 finished",
         changeStoryVar},
        {"clearShips", "clears currently loaded ships. USAGE: clearShips", clearShips},
        {"reloadSystem", "reloads the current system. USAGE: reloadSystem", reloadSystem},
        {"newStory", "adds a new news story USAGE: newStory", newStory},
        {"setPlayerMoney", "sets the player's money. USAGE: setPlayerMoney <money>", setPlayerMoney},
        {"generateEconomy", "regenerates the economy variables. USAGE: generateEconomy", regenerateEconomy},
        {"showUpgrades", "toggles the debug upgrades menu. USAGE: showUpgrades", showUpgrades},
        {"giveFuel", "fills player fuel up. USAGE: giveFuel", giveFuel},
        {"setKills", "sets the player's kills. USAGE: setKills <number>", setKills},
    };
    // Table order is registration order. The words have to differ in more than case, or
    // RegisterCommand keeps only the earlier row.
    for (const CommandRow& row : rows)
        developerConsole->CmdProcessor.RegisterCommand(TCommand::create(row.word, row.action, row.help));
}

}  // namespace game

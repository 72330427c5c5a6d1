// The developer console: a drop-down text window with an input line, an output list and a table of commands
// that change the game directly (money, kills, time, date, story variables, economy, ships, news). F10 shows
// and hides it. It exists only once setupDeveloperConsole has run, which the game itself never does; the frame
// loop serves a console that exists.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace game {

// A colour, given as 0xRRGGBB.
struct TRGB {
    int32_t Red = 0, Green = 0, Blue = 0, Alpha = 0;

    static TRGB FromInt(int32_t value);
    // Red + Green x 256 + Blue x 65536.
    int32_t AsInt() const;
    // Makes the colour the current drawing colour.
    void SetCol() const;
};

class TOpenConsole;

// One command: its word, what it does with the console and the words of the entered line (the command word
// first), and its help text.
class TCommand {
public:
    using ActionFn = std::function<int32_t(TOpenConsole&, const std::vector<std::string>&)>;
    // Null when the command word is empty.
    static std::shared_ptr<TCommand> create(std::string command, ActionFn action, std::string help);

    std::string Command;
    ActionFn Action;
    std::string HelpText;
};

// The console's command table.
class TCommandProcessor {
public:
    explicit TCommandProcessor(TOpenConsole& parent) : Parent(parent) {}
    // Runs the line's command with its words; an unknown command word is answered on the console.
    void Execute(std::string_view line);
    // Appends the command unless one with its word (any case) is registered already.
    void RegisterCommand(std::shared_ptr<TCommand> command);
    // The first command whose word equals `word` ignoring case; null when none does.
    std::shared_ptr<TCommand> GetCommand(std::string_view word) const;

    std::vector<std::shared_ptr<TCommand>> CommandList;
    TOpenConsole& Parent;
};

class TOpenConsole {
public:
    TOpenConsole() = default;
    TOpenConsole(const TOpenConsole&) = delete;  // its command table refers back to it
    TOpenConsole& operator=(const TOpenConsole&) = delete;

    // A console with an empty command table, history and output; colours as 0xRRGGBB.
    static std::shared_ptr<TOpenConsole> create(int32_t visible, float x, float y, float width, float height,
                                                int32_t fontColour, int32_t backgroundColour);

    int32_t Visible() const { return _Visible; }
    float X() const { return _X; }
    float Y() const { return _Y; }
    float Width() const { return _Width; }
    float Height() const { return _Height; }
    void SetVisible(int32_t visible) { _Visible = visible; }
    void SetX(float x) { _X = x; }
    void SetY(float y) { _Y = y; }
    void SetWidth(float width) { _Width = width; }
    void SetHeight(float height) { _Height = height; }

    // Once per frame: the hot key, the paste key, one typed character and the editing keys.
    void CheckInput();
    // The window, the input line with its caret and the output lines, newest first.
    void Draw() const;
    // Adds a line at the top of the output.
    void Out(std::string text);

    int32_t _Visible = 0;
    float _X = 0, _Y = 0, _Width = 0, _Height = 0;
    TRGB _FontCol, _BGCol;
    TCommandProcessor CmdProcessor{*this};
    int32_t _BorderWidth = 4;
    int32_t HotKey = platform::key::kF10;
    int32_t HotCtrlKey = platform::key::kLeftControl;  // with V to paste
    float Alpha = 0.97f;
    float TextAlpha = 1.0f;
    std::vector<std::string> History;  // entered lines, newest first
    int32_t HistoryPos = -1;           // the history entry shown while browsing, -1 when not browsing
    std::string InputBuffer;
    int32_t CursorPos = 0;             // the caret, before the character of that index
    std::vector<std::string> OutList;  // output lines, newest first
    int32_t OutListPos = 0;            // the first output line drawn

private:
    // Runs the input line (kept in the history unless empty) and clears it.
    void enterLine();
    // Up and Down: the older or newer history entry on the input line (Down past the newest empties it).
    void browseHistory(int32_t key);
    void clearInputLine();
};

// The text with blanks trimmed from both ends, cut at every separator (empty pieces between two separators
// stay); none unless the separator is exactly one character.
std::optional<std::vector<std::string>> splitText(std::string_view text, std::string_view separator);

// The game's console; null unless setupDeveloperConsole ran.
inline std::shared_ptr<TOpenConsole> developerConsole;

// Makes the hidden console at the top left (800 x 500, light green on black) with the game's commands.
void setupDeveloperConsole();

// Once per frame after the frame's key hits are sampled: the console's input. While it shows, the game sees
// none of this frame's key hits but F12's (screenshots).
void updateDeveloperConsoleInput();

// True while the console is shown.
inline bool developerConsoleOpen() { return developerConsole && developerConsole->Visible() != 0; }

}  // namespace game

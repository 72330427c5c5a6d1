// The dialogue-script file format: numbered entries ("@S" the start, "@N" the lines of the replies with id N),
// blocks of selectable replies between "//begin" and "//end", speech lines ("speaker:text") and command lines.
// These readers only take files and lines apart; conversations.cpp runs what they find. Generated conversations
// write their scripts to temporary files through writeTempScript, and say texts they did not write through
// quotedSpeechLine.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace game {

// Creates a new temporary script file, prefix (a path, its folder made when missing) + Rand(1, 99999) +
// extension (never opened over a file already there: a taken name draws again), registers it for deletion at
// exit, then writes into it the text `compose` returns (lines ending LF), each line ending CR LF as dialogue
// scripts do. The path, or "" when no file could be made or written.
std::string writeTempScript(const std::string& prefix, const std::string& extension,
                            const std::function<std::string()>& compose);

// The lines of a text file without their line ends (a CR before the LF is dropped); empty when it cannot be
// opened.
platform::TextList readScriptLines(const std::string& file);

// The non-empty lines of entry `name`: those after the first line holding "@" + name, up to the next line holding
// "@". Empty when there is no such header ("@1" also finds a line "@12", so the first such line counts).
platform::TextList scriptEntry(const platform::TextList& lines, std::string_view name);

// One line of a reply block: "// [x] 3 - "text"" is listed from the start, "// [ ] 3 - ..." starts hidden.
struct ChoiceLine {
    std::string idText;  // the id as written, trimmed (the entry's name)
    int32_t id = 0;      // 0 when idText is no number
    std::string text;    // the reply, without double quotes
    int32_t visible = 0;
};
ChoiceLine parseChoiceLine(std::string_view line);

// The reply lines of every block of the file, in file order: every line inside a block, a blank one too (a
// hidden reply with id 0). A block left open runs to the end of the file.
std::vector<ChoiceLine> scriptChoices(const platform::TextList& lines);

// A speech line "speaker:text": the speaker before the first colon and the text up to the next colon (what
// follows a second colon is dropped). Nothing for a line without a colon.
struct SpeechLine {
    std::string speaker;
    std::string text;
};
std::optional<SpeechLine> parseSpeechLine(std::string_view line);

// A speech line in which `speaker` says `text` and that does nothing else, whatever the text holds (a name or a
// record entry from a save): the text's line breaks become blanks and each "@" becomes "at", so that the text
// stays on its line and starts no entry header; each ":" becomes ";", the nearest mark a speech can hold, as a
// colon would end the speech there; and the line ends in ":return", which the speech leaves out (it ends at that
// second colon) and the command pass finds before any command word of the text, so none of them runs.
std::string quotedSpeechLine(std::string_view speaker, std::string_view text);

// The command words, in the order they are tested: the first found anywhere in a lower-cased line decides.
enum class ScriptCommand {
    None,
    Return,
    SetMyselfFreeForm,
    SetScriptFor,
    StartRollfray,
    ChangeHull,
    ChangeFuel,
    ChangeShip,
    FixShip,
    GiveCargo,
    ClearRecord,
    SetMissionAnswer,
    GiveMission,
    SetStoryVar,
    GiveMoney,
    WipeCrimRecord,
    ChangeReg,
    TakeMoney,
    AddCrew,
    DebugLog,
    OptionOn,
    OptionOff,
    GotoDialog,
    CancelMissionInvolvingMe,
    DockGranted,
    DockCancel,
    MakeSureTractorIsAvailable,
    GiveFuel,
    Stop,
};
ScriptCommand findScriptCommand(std::string_view lowerLine);

// Arguments of a command line: field n (from 0) split at single blanks or at commas, and the line from its
// n-th character (from 1) on, trimmed. A missing field is "".
std::string blankField(std::string_view line, int32_t n);
std::string commaField(std::string_view line, int32_t n);
std::string restFrom(std::string_view line, int32_t n);
// The text between the first "(" and the next ")" after it; "" without both.
std::string betweenParentheses(std::string_view line);

}  // namespace game

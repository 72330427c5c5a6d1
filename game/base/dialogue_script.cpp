// Reading dialogue scripts (lines, entries, reply blocks, speech lines and command words) and writing the
// temporary files of generated ones.
#include "game/base/dialogue_script.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "game/base/encoded_data.h"
#include "game/base/text_helpers.h"
#include "platform/random.h"

namespace game {

std::string writeTempScript(const std::string& prefix, const std::string& extension,
                            const std::function<std::string()>& compose) {
    std::error_code ignored;
    // An error here needs no handling of its own: without the folder each fopen below fails and
    // the result is "".
    std::filesystem::create_directories(std::filesystem::path(prefix).parent_path(), ignored);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string path = prefix + platform::intToText(platform::Rand(1, 99999)) + extension;
        // The "x" makes fopen fail when the file exists, so testing for a free name and taking it
        // are one step. The "b" keeps the C library from translating line ends a second time.
        std::FILE* file = std::fopen(path.c_str(), "wbx");
        // Every failure to open uses up one of the 20 attempts, whether the name was taken or the
        // folder cannot be written.
        if (!file) continue;
        // Registering comes before composing and writing, so a file left half written by a failure
        // below is registered too.
        registerTempFile(path);
        // `compose` runs at most once, since both ways on from here return. Its text must hold
        // bare LF line ends, as a CR LF would become CR CR LF.
        const std::string text = platform::replace(compose(), "\n", "\r\n");
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        // fclose stands first in the test so that the file is closed even after a short write. It
        // also writes out what is still buffered, so its result counts as much as that of fwrite.
        if (std::fclose(file) != 0 || !written) return "";
        return path;
    }
    return "";
}

platform::TextList readScriptLines(const std::string& file) {
    platform::TextList lines;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

platform::TextList scriptEntry(const platform::TextList& lines, std::string_view name) {
    const std::string header = "@" + std::string(name);
    platform::TextList entry;
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find(header) == std::string::npos) ++i;
    // The first ++i steps over the header. Without a header i already equals the size, so the loop
    // does not run and the entry stays empty.
    for (++i; i < lines.size(); ++i) {
        // An "@" anywhere in the line ends the entry, even in the middle of a speech.
        if (lines[i].find('@') != std::string::npos) break;
        if (!lines[i].empty()) entry.push_back(lines[i]);
    }
    return entry;
}

ChoiceLine parseChoiceLine(std::string_view line) {
    const std::string rest = platform::replace(line, "// [", "");
    ChoiceLine choice;
    choice.visible = !rest.empty() && rest[0] == 'x' ? 1 : 0;
    // The blank inside "[ ]" shifts the fields by one. "// [x] 3 - ..." is cut to "x] 3 - ...",
    // where the id is field 1, while "// [ ] 3 - ..." is cut to " ] 3 - ...", whose fields are "",
    // "]" and "3", so the id is field 2.
    choice.idText = platform::trim(getStringField(rest, " ", choice.visible != 0 ? 1 : 2));
    choice.id = platform::textToInt(choice.idText);
    const std::size_t quote = rest.find('"');
    // The reply is everything after the first double quote, with later quotes removed, so
    // characters after the closing quote stay in it. A line without a quote leaves the text empty.
    if (quote != std::string::npos) choice.text = platform::replace(rest.substr(quote + 1), "\"", "");
    return choice;
}

namespace {

// Two marker texts open a block, matched with exact case anywhere in the line; closesBlock has its
// own pair in the same way.
bool opensBlock(const std::string& line) {
    return line.find("//begin") != std::string::npos ||
           line.find("// Change their show checkboxes to read like this:") != std::string::npos;
}

bool closesBlock(const std::string& line) {
    return line.find("//end") != std::string::npos ||
           line.find("// Click on 'Edit Script', copy this entire text") != std::string::npos;
}

}  // namespace

std::vector<ChoiceLine> scriptChoices(const platform::TextList& lines) {
    std::vector<ChoiceLine> choices;
    bool inBlock = false;
    for (const std::string& line : lines) {
        // The marker lines themselves never become replies. An opening marker inside an open block
        // is not tested for, so it is parsed as a reply like any other line.
        if (!inBlock) {
            inBlock = opensBlock(line);
        } else if (closesBlock(line)) {
            inBlock = false;
        } else {
            choices.push_back(parseChoiceLine(line));  // a blank line too: a hidden reply with id 0
        }
    }
    return choices;
}

std::optional<SpeechLine> parseSpeechLine(std::string_view line) {
    // This test separates a line that is no speech from one with an empty part: ":Hello" is still
    // a speech, with an empty speaker.
    if (line.find(':') == std::string_view::npos) return std::nullopt;
    return SpeechLine{getStringField(line, ":", 0), getStringField(line, ":", 1)};
}

// Only `text` is rewritten. The speaker is copied as it stands, so it must hold no colon, "@" or
// line break. For speaker "Guard", the text "a:b@c" gives "Guard:a;batc:return", which
// parseSpeechLine reads back as "Guard" and "a;batc".
std::string quotedSpeechLine(std::string_view speaker, std::string_view text) {
    std::string line(speaker);
    line += ':';
    for (const char c : text) {
        if (c == '@') line += "at";
        else if (c == ':') line += ';';
        else line += c == '\n' || c == '\r' ? ' ' : c;
    }
    return line + ":return";
}

ScriptCommand findScriptCommand(std::string_view lowerLine) {
    // The table order is the priority, and words match inside longer text: "debuglog2(stop)" is
    // DebugLog because that word stands before "stop". "return" must stay first, as
    // quotedSpeechLine relies on it. The words are lower case, so a line that was not lower-cased
    // first can miss them.
    static constexpr std::array<std::pair<std::string_view, ScriptCommand>, 28> kWords = {{
        {"return", ScriptCommand::Return},
        {"setmyselffreeform", ScriptCommand::SetMyselfFreeForm},
        {"setscriptfor", ScriptCommand::SetScriptFor},
        {"startrollfray", ScriptCommand::StartRollfray},
        {"changehull", ScriptCommand::ChangeHull},
        {"changefuel", ScriptCommand::ChangeFuel},
        {"changeship", ScriptCommand::ChangeShip},
        {"fixship", ScriptCommand::FixShip},
        {"givecargo", ScriptCommand::GiveCargo},
        {"clearrecord", ScriptCommand::ClearRecord},
        {"setmissionanswer", ScriptCommand::SetMissionAnswer},
        {"givemission", ScriptCommand::GiveMission},
        {"setstoryvar", ScriptCommand::SetStoryVar},
        {"givemoney", ScriptCommand::GiveMoney},
        {"wipecrimrecord", ScriptCommand::WipeCrimRecord},
        {"changereg", ScriptCommand::ChangeReg},
        {"takemoney", ScriptCommand::TakeMoney},
        {"addcrew", ScriptCommand::AddCrew},
        {"debuglog2(", ScriptCommand::DebugLog},
        {"option-on", ScriptCommand::OptionOn},
        {"option-off", ScriptCommand::OptionOff},
        {"goto-dialog", ScriptCommand::GotoDialog},
        {"cancelmissioninvolvingme", ScriptCommand::CancelMissionInvolvingMe},
        {"dock_granted", ScriptCommand::DockGranted},
        {"dock_cancel", ScriptCommand::DockCancel},
        {"makesuretractorisavailable", ScriptCommand::MakeSureTractorIsAvailable},
        {"givefuel", ScriptCommand::GiveFuel},
        {"stop", ScriptCommand::Stop},
    }};
    for (const auto& [word, command] : kWords)
        if (lowerLine.find(word) != std::string_view::npos) return command;
    return ScriptCommand::None;
}

std::string blankField(std::string_view line, int32_t n) { return getStringField(line, " ", n); }
std::string commaField(std::string_view line, int32_t n) { return getStringField(line, ",", n); }
// n counts characters, not fields: for "givemoney 500" the amount begins at character 11.
std::string restFrom(std::string_view line, int32_t n) { return platform::trim(platform::mid(line, n)); }

std::string betweenParentheses(std::string_view line) {
    const std::size_t open = line.find('(');
    if (open == std::string_view::npos) return "";
    // The search starts after the opening parenthesis, so a ")" before it is ignored. The first
    // ")" ends the text even when parentheses nest: "f(g(x))" gives "g(x".
    const std::size_t close = line.find(')', open + 1);
    if (close == std::string_view::npos) return "";
    return std::string(line.substr(open + 1, close - open - 1));
}

}  // namespace game

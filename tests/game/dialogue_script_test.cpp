// Reading dialogue scripts: entries found by their headers (a shorter name finds a longer header first), the
// reply lines of every block, speech lines cut at their second colon, the command word that decides a line,
// files that are empty, missing, unclosed or hold a huge line, the scripts the game ships, and generated scripts
// written only to files of their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/base/encoded_data.h"
#include "game/base/dialogue_script.h"
#include "platform/random.h"
#include "platform/text.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

class DialogueScriptTest : public TempFolderTest {};

TEST_F(DialogueScriptTest, EntriesAndRepliesAreFoundAsTheFileLaysThemOut) {
    put("talk.txt",
        "// dialog script file\r\n"
        "//begin\r\n"
        "// [x] 1 - \"Hello there\"\r\n"
        "\r\n"
        "// [ ] 12 - \"A \"quoted\" reply\"\r\n"
        "// [x]3 - \"No blank\"\r\n"
        "//end\r\n"
        "@S // start\r\n"
        "other:Hi.\r\n"
        "\r\n"
        "return\r\n"
        "@12 // listed above @1, so @1 finds it\r\n"
        "ego:Twelve.\r\n"
        "@1\r\n"
        "ego:One.\r\n"
        "// Change their show checkboxes to read like this:\r\n"
        "// [ ] 5 - \"second block\"\r\n"
        "// Click on 'Edit Script', copy this entire text\r\n"
        "stop");
    const platform::TextList lines = readScriptLines("talk.txt");
    EXPECT_EQ(lines[1], "//begin") << "CR dropped";
    EXPECT_EQ(scriptEntry(lines, "S"), (platform::TextList{"other:Hi.", "return"}));
    EXPECT_EQ(scriptEntry(lines, "1"), platform::TextList{"ego:Twelve."});
    EXPECT_EQ(scriptEntry(lines, "12"), platform::TextList{"ego:Twelve."});
    EXPECT_TRUE(scriptEntry(lines, "7").empty());

    const std::vector<ChoiceLine> replies = scriptChoices(lines);
    ASSERT_EQ(replies.size(), 5u) << "the blank line of the first block is a reply too";
    struct Expected {
        const char* idText;
        int32_t id;
        const char* text;
        int32_t visible;
    };
    const Expected expected[] = {
        {"1", 1, "Hello there", 1}, {"", 0, "", 0},  // the blank line: hidden, id 0, no text
        {"12", 12, "A quoted reply", 0}, {"-", 0, "No blank", 1}, {"5", 5, "second block", 0}};
    for (std::size_t i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(replies[i].idText, expected[i].idText);
        EXPECT_EQ(replies[i].id, expected[i].id);
        EXPECT_EQ(replies[i].text, expected[i].text);
        EXPECT_EQ(replies[i].visible, expected[i].visible);
    }
}

TEST_F(DialogueScriptTest, SpeechLinesEndAtTheSecondColon) {
    struct Case {
        const char* line;
        bool speech;
        const char* speaker;
        const char* text;
    };
    const Case cases[] = {
        {"other:hey. how you doing?", true, "other", "hey. how you doing?"},
        {"other:it is 12:30 already", true, "other", "it is 12"},
        {"ego: ...", true, "ego", " ..."},
        {"givemoney,100,fee: paid", true, "givemoney,100,fee", " paid"},
        {"ego:", true, "ego", ""},
        {"option-on 3", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto speech = parseSpeechLine(c.line);
        ASSERT_EQ(speech.has_value(), c.speech);
        if (!speech) continue;
        EXPECT_EQ(speech->speaker, c.speaker);
        EXPECT_EQ(speech->text, c.text);
    }
}

TEST_F(DialogueScriptTest, TheEarliestCommandWordOfTheTableDecides) {
    struct Case {
        const char* line;
        ScriptCommand command;
    };
    const Case cases[] = {
        {"other:just stop wasting my time then.", ScriptCommand::Stop},
        {"option-on 4 stop", ScriptCommand::OptionOn},
        {"return stop", ScriptCommand::Return},
        {"// a comment", ScriptCommand::None},
        {"debuglog2(hello)", ScriptCommand::DebugLog},
        {"debuglog2 hello", ScriptCommand::None},
        {"please givefuel now", ScriptCommand::GiveFuel},
        {"wipecrimrecord", ScriptCommand::WipeCrimRecord},
        {"changeship police viper", ScriptCommand::ChangeShip},
        {"dock_granted", ScriptCommand::DockGranted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(findScriptCommand(c.line), c.command);
    }
    EXPECT_EQ(blankField("givecargo 3 40", 2), "40");
    EXPECT_EQ(blankField("givecargo  3", 2), "3") << "two blanks make an empty field";
    EXPECT_EQ(commaField("givemoney,100,fee: paid", 2), "fee: paid");
    EXPECT_EQ(restFrom("changeship  police viper ", 11), "police viper");
    EXPECT_EQ(restFrom("addcrew", 8), "");
    EXPECT_EQ(betweenParentheses("setscriptfor(this_person,data/a.txt)"), "this_person,data/a.txt");
    EXPECT_EQ(betweenParentheses("setscriptfor(unclosed"), "");
}

TEST_F(DialogueScriptTest, BrokenFilesReadAsFewerLinesNeverFail) {
    put("empty.txt", "");
    EXPECT_TRUE(readScriptLines("empty.txt").empty());
    EXPECT_TRUE(readScriptLines("missing.txt").empty());
    EXPECT_TRUE(scriptChoices({}).empty());
    EXPECT_TRUE(scriptEntry({}, "S").empty());

    // A block left open runs to the end of the file, every line a reply; the header search of an empty name finds
    // any header.
    const platform::TextList open = {"//begin", "// [x] 2 - \"open\"", "garbage without quotes", "@2", "ego:x"};
    const auto replies = scriptChoices(open);
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[1].text, "");
    EXPECT_EQ(replies[1].id, 0);
    EXPECT_EQ(scriptEntry(open, ""), platform::TextList{"ego:x"});

    // A huge line is read whole.
    const std::string huge(2 * 1024 * 1024, 'a');
    put("huge.txt", "@S\r\nother:" + huge + "\r\n");
    const auto lines = readScriptLines("huge.txt");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(scriptEntry(lines, "S")[0].size(), huge.size() + 6);
}

// A generated script never opens a file that is already there: a file or a link planted at the name drawn stays
// as it was, and the script goes to the next name drawn.
TEST_F(DialogueScriptTest, AGeneratedScriptIsWrittenOnlyToANewFile) {
    namespace fs = std::filesystem;
    put("victim.txt", "keep me");
    platform::seedRandom(77);
    const std::string first = "data/scripts/tsf_" + platform::intToText(platform::Rand(1, 99999)) + ".tmp";
    const std::string second = "data/scripts/tsf_" + platform::intToText(platform::Rand(1, 99999)) + ".tmp";
    fs::create_directories("data/scripts");
    fs::create_symlink(fs::absolute("victim.txt"), first);
    const std::size_t registered = tempFileList.size();

    platform::seedRandom(77);
    const std::string path = writeTempScript("data/scripts/tsf_", ".tmp", [] { return std::string("@S\nstop\n"); });
    EXPECT_EQ(path, second);
    EXPECT_EQ(get(second), "@S\r\nstop\r\n");
    EXPECT_EQ(get("victim.txt"), "keep me");
    EXPECT_TRUE(fs::is_symlink(first));
    ASSERT_EQ(tempFileList.size(), registered + 1);
    EXPECT_EQ(tempFileList.back(), second) << "only the file made is registered";
    tempFileList.resize(registered);
}

// Every shipped script has a start entry and an entry for each reply, and none of its speech lines holds a
// command word (which would also run: "stop" in a line of speech ends the conversation).
TEST_F(DialogueScriptTest, TheShippedScriptsAreWhole) {
    namespace fs = std::filesystem;
    const fs::path scripts = fs::path(std::getenv("GAME_DIR")) / "data/scripts";
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(scripts)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        std::string error;
        fs::copy_file(entry.path(), "script.ovl", fs::copy_options::overwrite_existing);
        ASSERT_TRUE(decodeDataFile("script.ovl", "script.txt", error)) << error;
        const platform::TextList lines = readScriptLines("script.txt");
        EXPECT_FALSE(scriptEntry(lines, "S").empty());
        for (const ChoiceLine& reply : scriptChoices(lines)) {
            EXPECT_FALSE(reply.text.empty()) << reply.idText;
            EXPECT_FALSE(scriptEntry(lines, reply.idText).empty()) << reply.idText;
        }
        for (const std::string& line : lines) {
            if (parseSpeechLine(line) && line.rfind("//", 0) != 0) {
                EXPECT_EQ(findScriptCommand(platform::lower(line)), ScriptCommand::None) << line;
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no scripts found";
}

}  // namespace
}  // namespace game

// The ship definition writer (a data tool, built beside the game folder) refuses a source the game's reader
// would misread, saying why, and writes nothing for it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the built writer as a child process on a source text and judges it by exit status, what it
// printed and whether the output file exists. The set-up finds the tool, the manifest and one
// authored source; the tests vary that source by a single line or vary the output name, so a
// refusal can be traced to that one change. All files written have relative names in the test's
// temporary folder.
class ShipDefinitionWriter : public TempFolderTest {
protected:
    void SetUp() override {
        const char* gameDir = std::getenv("GAME_DIR");
        const char* sourceDir = std::getenv("SOURCE_DIR");
        // A null from getenv must stop here, since building a path from it is undefined. A failed
        // assertion in SetUp also keeps the test body from running.
        ASSERT_TRUE(gameDir && sourceDir);
        // With GAME_DIR /b/game the tool is /b/tools/ship_definition_writer. The variable must not
        // end in a slash, because parent_path would then drop only the slash.
        tool_ = fs::path(gameDir).parent_path() / "tools" / "ship_definition_writer";
        manifest_ = fs::path(sourceDir) / "tools" / "data_manifest.txt";
        source_ = fs::path(sourceDir) / "data" / "ships" / "lochudetra.ship";
        ASSERT_TRUE(fs::exists(tool_)) << tool_;
        TempFolderTest::SetUp();
    }

    // Runs the writer on the source text; its exit status and what it said.
    std::pair<int, std::string> write(const std::string& text, const std::string& output = "out/lochudetra.ovl") {
        put("kind.ship", text);
        // Standard error is joined to the pipe, so a message on either stream reaches the returned
        // text.
        const std::string command = tool_.string() + " " + manifest_.string() + " kind.ship " + output + " 2>&1";
        std::string said;
        FILE* p = popen(command.c_str(), "r");
        char buffer[512];
        // The pipe is read to its end before pclose waits for the child, so a long output cannot
        // leave the child blocked on a full pipe.
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) said.append(buffer, n);
        const int status = pclose(p);
        // pclose gives a wait status, not the exit code: on Linux an exit code of 1 arrives as
        // 256. A tool the shell cannot find gives 127, which matches neither expected code.
        return {WEXITSTATUS(status), said};
    }
    // The authored Lochu Detra with one line replaced (or added when `from` is not found).
    std::string authoredWith(const std::string& from, const std::string& to) const {
        std::string text = get(source_.string());
        // This is the first occurrence anywhere in the text, not only at the start of a line, so
        // `from` must not occur earlier in another line.
        const size_t at = text.find(from);
        if (at == std::string::npos) return text + to + "\n";
        // The line break stays. On a last line without one, the huge count is cut to the end of
        // the text.
        text.replace(at, text.find('\n', at) - at, to);
        return text;
    }

    fs::path tool_, manifest_, source_;
};

TEST_F(ShipDefinitionWriter, TheAuthoredSourceIsWritten) {
    const auto [status, said] = write(get(source_.string()));
    EXPECT_EQ(status, 0) << said;
    EXPECT_TRUE(fs::file_size("out/lochudetra.ovl") > 0);
}

TEST_F(ShipDefinitionWriter, SourcesTheReaderWouldMisreadAreRefused) {
    // `from` picks the line, `to` replaces it and `says` is a fragment of the expected message. A
    // replacement may hold two lines, as for the repeated name, or a comment line that takes the
    // key away.
    const struct {
        const char *from, *to, *says;
    } cases[] = {
        {"company:", "company: Detra = Lochu", "holds \"=\""},
        {"cargo:", "cargo: forty", "is not a whole number"},
        {"turn speed:", "turn speed: quick", "is not a number"},
        {"muzzle:", "muzzle: 60,6", "lies outside the 56 x 56 frame"},
        {"thruster: 25,50", "thruster: 25", "is not a point px,py"},
        {"picture:", "picture: lochudetra.png", "is not a strip"},
        {"picture:", "picture: lochudetra_64x64_5.png", "is not listed as a picture"},
        {"trivia:", "# no trivia", "\"trivia\" is missing"},
        {"name:", "name: Lochu Detra\nname: Again", "given twice"},
        {"no such line", "speed: fast", "unknown key \"speed\""},
        {"description:", "  a continuation line with nothing above it", "needs a value above it"},
    };
    for (const auto& c : cases) {
        std::string text = authoredWith(c.from, c.to);
        // rfind from position 0 tests for a prefix. The continuation line must come first in the
        // text to have nothing above it; in the place of the description it would follow other
        // keys.
        if (std::string(c.to).rfind("  ", 0) == 0) text = std::string(c.to) + "\n" + text;
        const auto [status, said] = write(text);
        EXPECT_EQ(status, 1) << c.to;
        EXPECT_NE(said.find(c.says), std::string::npos) << c.to << ": " << said;
        EXPECT_FALSE(fs::exists("out/lochudetra.ovl")) << c.to;
    }
}

TEST_F(ShipDefinitionWriter, TheOutputMustBeAListedDefinitionTheGameReads) {
    const std::string text = get(source_.string());
    auto [status, said] = write(text, "out/lochu_detra.ovl");
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("names hold \"_\""), std::string::npos) << said;
    // The source is the good one in both calls, so only the output name can be refused. The
    // message shows that the name is looked up under data/ships, whatever folder the output goes
    // to.
    std::tie(status, said) = write(text, "out/unlisted.ovl");
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("data/ships/unlisted.ovl is not listed"), std::string::npos) << said;
}

}  // namespace

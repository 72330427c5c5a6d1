// The include checker: its rules on a small table, and the source tree itself against tests/layout/floors.txt,
// with no exception.
#include "tests/layout/include_floors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace layout;

// The rows cover the cases the rules tell apart: two folders on floor 2 without a room, two on
// floor 3 sharing one, and an open folder. The comments and the padding before one of them also
// exercise the reader.
FloorTable smallTable() {
    std::istringstream text("# a comment\n"
                            "game/base 1\n"
                            "game/ui_kit 2\n"
                            "game/minigames 2\n"
                            "game/ships 4\n"
                            "engine/include 0 open\n"
                            "engine/runtime 1\n"
                            "engine/codemodel 3 room=bindings   # trailing comment\n"
                            "engine/generators 3 room=bindings\n");
    FloorTable table;
    std::string error;
    EXPECT_TRUE(readFloorTable(text, table, error)) << error;
    return table;
}

// The verdict of one include, "" where it is allowed.
std::string verdictOf(const std::string& from, const std::string& to) {
    // One file with one include gives at most one entry in either list, so taking the front loses
    // nothing.
    const Verdict v = checkIncludes(smallTable(), {{from, {to}}});
    if (!v.unplaced.empty())
        return "unplaced";
    return v.violations.empty() ? "" : v.violations.front();
}

TEST(IncludeFloors, AllowsDownwardAndFlagsUpwardSidewaysAndAcrossTrees) {
    struct Case {
        const char* from;
        const char* to;
        const char* why; // "" where the include is allowed
    };
    // The engine/codemodel/scripted paths have no row of their own and are judged by
    // engine/codemodel, on floor 3. The platform header is allowed because no listed folder begins
    // with platform/. From game/base to engine/runtime both floors are 1, yet the answer is
    // "across trees", since trees are compared first.
    const Case cases[] = {
        {"game/ships/police.cpp", "game/base/geometry.h", ""},
        {"game/ships/police.cpp", "game/ships/police.h", ""},
        {"game/ships/police.cpp", "engine/include/kestrel.h", ""},
        {"game/ships/police.cpp", "platform/graphics.h", ""},
        {"engine/codemodel/a.cpp", "engine/generators/b.h", ""},
        {"engine/codemodel/scripted/a.cpp", "engine/runtime/b.h", ""},
        {"game/base/geometry.h", "game/ships/player_ship.h", "upward"},
        {"engine/runtime/b.cpp", "engine/codemodel/scripted/a.h", "upward"},
        {"game/ui_kit/widgets.cpp", "game/minigames/puzzle.h", "sideways"},
        {"engine/runtime/b.cpp", "game/base/geometry.h", "across trees"},
        {"game/base/geometry.cpp", "engine/runtime/b.h", "across trees"},
        {"game/base/geometry.cpp", "game/shell/old.h", "into no listed folder"},
    };
    for (const Case& c : cases) {
        // The expected text repeats the form checkIncludes builds, so a change of that form must
        // be made here too.
        const std::string expected = *c.why ? std::string(c.from) + " -> " + c.to + " (" + c.why + ")" : "";
        EXPECT_EQ(verdictOf(c.from, c.to), expected) << c.from << " -> " << c.to;
    }
}

TEST(IncludeFloors, ReportsEveryBreachAndEveryUnplacedFile) {
    // Both includes of a.cpp climb from floor 1, to 4 and to 2, and are reported in the order
    // written. The file in game/nowhere appears only as unplaced, and its include adds no
    // violation.
    const Verdict v = checkIncludes(smallTable(), {{"game/base/a.cpp", {"game/ships/b.h", "game/ui_kit/c.h"}},
                                                   {"game/nowhere/d.cpp", {"game/ships/b.h"}}});
    EXPECT_EQ(v.violations, (std::vector<std::string>{"game/base/a.cpp -> game/ships/b.h (upward)",
                                                      "game/base/a.cpp -> game/ui_kit/c.h (upward)"}));
    EXPECT_EQ(v.unplaced, std::vector<std::string>{"game/nowhere/d.cpp"});
}

TEST(IncludeFloors, ReadersTakeIncludeLinesAndRejectMalformedTables) {
    // Spaces around the '#' and a missing space before the quote are accepted. The third line
    // starts with // and the fourth with code, so neither matches.
    std::istringstream source("#include \"game/a.h\"\n"
                              "  #  include <vector>\n"
                              "// #include \"game/commented.h\"\n"
                              "const char* s = \"#include \\\"game/in_a_string.h\\\"\";\n"
                              "#include\"game/b.h\" // why\n");
    EXPECT_EQ(includesOf(source), (std::vector<std::string>{"game/a.h", "vector", "game/b.h"}));

    // In turn: no floor, a floor that is not a number, a path without a slash, and an unknown word
    // after a valid start.
    for (const char* bad : {"game/base\n", "game/base one\n", "base 1\n", "game/base 1 roomy\n"}) {
        std::istringstream text(bad);
        FloorTable table;
        std::string error;
        EXPECT_FALSE(readFloorTable(text, table, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

// The vector is taken by value, so the caller's list keeps its order.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Starts each entry on a new line, so the list can follow directly after a message; an empty list
// gives "".
std::string listed(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : sorted(lines))
        text += "\n  " + l;
    return text;
}

// Every include of game/ and engine/ keeps to its floors.
TEST(IncludeFloors, SourceTreeKeepsToItsFloors) {
    const char* root = std::getenv("SOURCE_DIR");
    ASSERT_TRUE(root) << "SOURCE_DIR is not set";
    const fs::path source = root;

    FloorTable table;
    std::string error;
    std::ifstream floors(source / "tests/layout/floors.txt");
    // The stream is tested first because readFloorTable accepts input without lines: a missing
    // floors.txt would otherwise pass as an empty table. In that case the error text stays empty.
    ASSERT_TRUE(floors && readFloorTable(floors, table, error)) << "floors.txt: " << error;

    std::vector<SourceFile> files;
    for (const char* tree : {"game", "engine"})
        for (const auto& entry : fs::recursive_directory_iterator(source / tree)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            std::ifstream in(entry.path());
            // The table and the #include lines write paths from the source root with '/', so the
            // file's path is brought to the same form, such as "game/ships/police.cpp". Otherwise
            // folderOf would not find its folder.
            files.push_back({fs::relative(entry.path(), source).generic_string(), includesOf(in)});
        }
    // An almost empty tree would break no rule and pass, so a minimum number of files is required
    // first.
    ASSERT_GT(files.size(), 100u) << "the source tree was not found under " << source;

    const Verdict v = checkIncludes(table, files);
    // Both results are checked with EXPECT, so a run with forbidden includes still lists the
    // unplaced files.
    EXPECT_TRUE(v.violations.empty()) << "includes that break the floors of tests/layout/floors.txt:"
                                      << listed(v.violations);
    EXPECT_TRUE(v.unplaced.empty()) << "source files in no folder of floors.txt:" << listed(v.unplaced);
}

} // namespace

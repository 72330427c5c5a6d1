// The file-local name reader on small sources, and the game's libraries, each built as one unit, against it: no
// two files of one library may keep a name of the same spelling to themselves.
#include "tests/layout/file_local_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using layout::fileLocalNames;
using layout::sharedFileLocalNames;

using Names = std::vector<std::string>;

// Each declaration of the sample leads the reader down a different path: an anonymous namespace,
// static, a const without either, an alias, a template, an attribute, an unnamed struct. After the
// inner brace closes, names no longer count as anonymous, so drawFrame is found by its static and
// kRow, kTitle and kUnnamedTable by their constexpr or const.
TEST(FileLocalNames, FindsAnonymousStaticAndConstNamesAndMacros) {
    const std::string source = R"cpp(
#include "x.h"
#define TILE_SIZE 16
#define SQUARE(x) \
    ((x) * (x))
namespace game {
namespace {
constexpr double kMuzzleDistance = 25;       // a constant
const char* const kNames[] = {"a", "b"};
struct Row { int x; void draw() const { int inner = 1; } };
enum class Side { Left, Right };
using Cells = std::vector<Row>;
namespace fs = std::filesystem;
template <typename T>
T clampTo(T v, std::function<T(T)> f = {}) { return f ? f(v) : v; }
[[nodiscard]] int rowOf(const std::map<int, int>& m) { static int calls = 0; return ++calls; }
std::array<int, 3> kOrder{1, 2, 3};
auto const byName = [](const Row& a) { return a.x; };
}
static void drawFrame(int frame) { if (frame) { int y = 0; } }
constexpr int kRow = 8;
const std::string kTitle = "a ; b { c";
char kQuote = '{';
constexpr struct {
    int a;
} kUnnamedTable[] = {{1}};
} // namespace game
)cpp";
    // The names come out of a std::set in byte order, so capitals precede small letters. An alias
    // is its tokens joined by spaces, hence "std :: vector". kQuote is absent because it is
    // neither const nor static, and its '{' must be read as a literal or it would start a skipped
    // body.
    EXPECT_EQ(fileLocalNames(source),
              (Names{"Cells = std :: vector < Row >", "Row", "SQUARE", "Side", "TILE_SIZE", "byName", "clampTo",
                     "drawFrame", "fs", "kMuzzleDistance", "kNames", "kOrder", "kRow", "kTitle", "kUnnamedTable",
                     "rowOf"}));
}

TEST(FileLocalNames, LeavesOutExternalMemberAndInnerNames) {
    // Most of these lines hold a static or const that must not count. It sits in a comment, a
    // skipped body, a parameter or a raw string, or, as with text, belongs to the pointed-to
    // characters and not to the variable.
    const std::string source = R"cpp(
// static int commented(int);
/* static int alsoCommented(int); */
namespace game {
int shipCount(const Fleet& f) { static const int cached = 2; return cached; }
void Ship::update(double dt) { const int local = 1; }
inline constexpr int kShared = 3;
extern const int kDeclared;
bool operator<(const Row& a, const Row& b) { return a.x < b.x; }
class Station { static int count; static void reset(); const int limit = 2; };
const char* text = R"(static int inRaw(int);)";
const Ship* Ship::leader() const { return nullptr; }
extern "C" int vr_entry(int);
}
)cpp";
    EXPECT_EQ(fileLocalNames(source), Names{});
}

TEST(FileLocalNames, ReportsNamesSharedByTwoFiles) {
    // Engine means Lua in both files, so it is no clash, while Table has two meanings. In b.cpp
    // kRow is a function of external linkage, so only a.cpp and c.cpp are named for it. The two
    // spread functions clash although their parameters differ, since only the spelling is
    // compared.
    const std::map<std::string, std::string> files = {
        {"a.cpp", "namespace { double spread(double x) { return x; } constexpr int kRow = 1; }"},
        {"b.cpp", "static int spread(int x) { return x; }\nint kRow() { return 2; }"},
        {"c.cpp", "namespace { const int kRow = 3; using Engine = Lua; using Table = Lua::Table; }"},
        {"d.cpp", "namespace { using Engine = Lua; using Table = Lua::Ref; }"},
    };
    EXPECT_EQ(sharedFileLocalNames(files), (Names{"Table: c.cpp d.cpp", "kRow: a.cpp c.cpp", "spread: a.cpp b.cpp"}));
}

// The folders whose sources are compiled together in batches (the game's floor libraries): the file-local names
// of each folder's files are all different.
TEST(FileLocalNames, UnityBuiltLibrariesShareNoFileLocalName) {
    const char* root = std::getenv("SOURCE_DIR");
    // A failed ASSERT leaves the test here, before a path is built from a null pointer.
    ASSERT_TRUE(root) << "SOURCE_DIR is not set";
    const fs::path game = fs::path(root) / "game";
    ASSERT_TRUE(fs::is_directory(game)) << "the source tree was not found under " << root;

    int folders = 0;
    for (const auto& folder : fs::directory_iterator(game)) {
        if (!folder.is_directory())
            continue;
        ++folders;
        std::map<std::string, std::string> sources;
        // The iterator does not descend into subfolders, so the bare file names used as keys below
        // cannot collide.
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            if (entry.path().extension() != ".cpp")
                continue;
            std::ifstream in(entry.path());
            std::ostringstream text;
            text << in.rdbuf();
            sources[entry.path().filename().string()] = text.str();
        }
        std::string shared;
        for (const std::string& line : sharedFileLocalNames(sources))
            shared += "\n  " + line;
        // EXPECT lets the loop go on, so one run reports the clashes of every folder.
        EXPECT_TRUE(shared.empty()) << folder.path().filename().string()
                                    << ": file-local names defined in more than one file:" << shared;
    }
    // Without a lower bound, a game folder with no subfolders would pass with nothing compared.
    EXPECT_GT(folders, 5);
}

} // namespace

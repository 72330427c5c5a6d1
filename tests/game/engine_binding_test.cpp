// The binding of the engine library: splitting the folder list, binding on the first call, and a missing library
// that leaves the game running without scripts.
#include "game/scripthost/engine_binding.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/scripthost/run_helpers.h"
#include "game/base/diagnostics.h"
#include "tests/game/script_host_fixture.h"

namespace game {
namespace {

TEST(EngineBinding, SplitsTheFolderListAtOneCharacterSeparators) {
    const struct {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a||b", "|", {"a", "", "b"}},
        {"", "|", {""}},
        {"libs", "|", {"libs"}},
        {"|x|", "|", {"", "x", ""}},
    };
    for (const auto& c : cases) {
        const auto pieces = KRL_SplitText_(c.text, c.separator);
        ASSERT_TRUE(pieces.has_value()) << c.text;
        EXPECT_EQ(*pieces, c.pieces) << c.text;
    }
    EXPECT_FALSE(KRL_SplitText_("a||b", "||").has_value());
    EXPECT_FALSE(KRL_SplitText_("a", "").has_value());
}

TEST(EngineBinding, AMissingLibraryMakesEveryExportFailWithAClearErrorUntilItIsFound) {
    // A bound library stays bound; this needs a process that has not bound it yet (ctest runs each test alone).
    if (KRL_LibraryLoaded_()) GTEST_SKIP() << "the library was bound by an earlier test of this process";
    std::vector<std::string> trace;
    setDebugOutput([&](const std::string& line) { trace.push_back(line); });
    KRL_SetLibraryFolders_("/nonexistent-folder|" + testing::gameFolder() + "/no-such-sub-folder");

    EXPECT_EQ(KRL_GetLastError(), 1);
    EXPECT_EQ(KRL_GetLastErrorMsg(), "Cannot load shared library 'kestrel'");
    EXPECT_FALSE(KRL_BindLibrary_());
    EXPECT_EQ(KRL_CreateContext(0), 0);
    EXPECT_EQ(KRL_GetLastErrorMsg(), "Cannot load shared library 'kestrel'");
    EXPECT_EQ(KRL_LoadModule("data/games/star_dodger.bbm"), 0);
    EXPECT_EQ(KRL_PopString(), "");

    // Naming the right folder lets the next call bind the library; the first call answers as the export does.
    KRL_SetLibraryFolders_(testing::gameFolder());
    EXPECT_EQ(kestrel().KRL_GetVersion(), KRL_VERSION);
    EXPECT_TRUE(KRL_BindLibrary_());
    EXPECT_EQ(trace.back(), "Found library kestrel in folder \"" + testing::gameFolder() + "/\"");
    setDebugOutput(nullptr);
}

}  // namespace
}  // namespace game

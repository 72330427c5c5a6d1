// The binding of the engine library: splitting the folder list, binding on the first call, and a missing library
// or export that ends the program.
#include "game/scripthost/engine_binding.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "game/scripthost/run_helpers.h"
#include "game/base/diagnostics.h"
#include "tests/game/script_host_fixture.h"

namespace game {
namespace {

// Empty pieces are kept, so a text with n separators gives n + 1 pieces: "|x|" gives "", "x" and
// "", and the empty text gives one empty piece. A separator of two characters or none gives no
// value at all.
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
        // Ends the test before the dereference below, which is undefined on an empty optional.
        ASSERT_TRUE(pieces.has_value()) << c.text;
        EXPECT_EQ(*pieces, c.pieces) << c.text;
    }
    EXPECT_FALSE(KRL_SplitText_("a||b", "||").has_value());
    EXPECT_FALSE(KRL_SplitText_("a", "").has_value());
}

// The child reports only through its exit code, 0 if every check held and 2 otherwise. The first
// folder does not exist, so the search has to go on to the second. The trace still holds one line
// after the second engine call, so that call did not bind again.
TEST(EngineBinding, TheFirstCallOfAnExportBindsTheLibraryFromTheFoldersGiven) {
    // This style starts the test program anew instead of only forking it, so a library bound by an
    // earlier test is not carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process has bound nothing yet.
    EXPECT_EXIT(
        {
            std::vector<std::string> trace;
            setDebugOutput([&](const std::string& line) { trace.push_back(line); });
            KRL_SetLibraryFolders_("/nonexistent-folder|" + testing::gameFolder());
            const bool boundBefore = KRL_LibraryLoaded_();
            const bool answered = kestrel().KRL_GetVersion() == KRL_VERSION;
            const bool found = trace == std::vector<std::string>{"Found library kestrel in folder \"" +
                                                                  testing::gameFolder() + "/\""};
            KRL_GetLastError();
            std::_Exit(!boundBefore && answered && found && KRL_LibraryLoaded_() && trace.size() == 1 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(EngineBinding, AMissingLibraryOrExportEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            KRL_SetLibraryFolders_("/nonexistent-folder|" + testing::gameFolder() + "/no-such-sub-folder");
            KRL_GetLastError();
        },
        ::testing::ExitedWithCode(1), "Cannot load shared library 'kestrel'");

    // A library of that name without the engine's exports: the first export bound is the one missing.
    void* const maths = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(maths, nullptr);
    Dl_info mathLibrary{};
    // Asks the loader which file holds cos, so the test needs no fixed path to the maths library.
    ASSERT_NE(dladdr(dlsym(maths, "cos"), &mathLibrary), 0);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("voidrend-binding-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(mathLibrary.dli_fname, folder / "libkestrel.so",
                               std::filesystem::copy_options::overwrite_existing);
    // The call is KRL_GetLastError but the message names another export, because the first call
    // binds the exports in a set order, not just the one called.
    EXPECT_EXIT(
        {
            KRL_SetLibraryFolders_(folder.string());
            KRL_GetLastError();
        },
        ::testing::ExitedWithCode(1), "Cannot find function 'KRL_SelectContext'");
    std::filesystem::remove_all(folder);
    dlclose(maths);
}

}  // namespace
}  // namespace game

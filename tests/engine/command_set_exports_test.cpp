// The command-set exports as a host calls them, in both editions: creation from text, parse errors in the last
// error, deletion by handle.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/engine_library.h"

namespace {

using kestrel_test::EngineLibrary;

class CommandSetExports : public testing::TestWithParam<const char*> {
protected:
    // A failed assertion in SetUp makes the framework skip the test body, so no export is looked
    // up in a library that did not load.
    void SetUp() override { ASSERT_TRUE(library_.loaded()) << library_.path(); }
    int lastError() { return KRL_FN(library_, KRL_GetLastError)(); }
    // Returned as std::string, so EXPECT_EQ compares characters and not pointers.
    std::string lastMessage() { return KRL_FN(library_, KRL_GetLastErrorMsg)(); }

    // The framework sets the parameter before it constructs the fixture, which is why GetParam()
    // works in a member initializer.
    EngineLibrary library_{GetParam()};
};

TEST_P(CommandSetExports, BadTextsGiveNoHandleAndTheParseError) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "Command set parse error: read error"},
        {"Function f()\n", "Command set parse error: '.set <command set name>' expected in command set"},
        {".set \"host\"\n!nosuchoption\n", "Command set parse error: unknown option 'nosuchoption' (line 2)"},
        {".set \"host\"\nplay()\nplay%(a$)\n", "Command set parse error: duplicate command name 'play' (line 3)"},
        {".set \"host\"\nplay()\nPLAY()\n", "Command set parse error: duplicate command name 'PLAY' (line 3)"},
        {".set \"host\"\nFunction make.Sprite()\nGlobal g\n",
         "Command set parse error: class 'Sprite' not found in command set 'host' (line 2)"},
    };
    for (const Case& c : cases) {
        // Cleared before each call; otherwise the 2 left by the previous case would satisfy the
        // check even if this call reported nothing.
        KRL_FN(library_, KRL_SetLastError)(0, "");
        EXPECT_EQ(KRL_FN(library_, KRL_CreateCommandSet)(c.text), 0u) << c.text;
        EXPECT_EQ(lastError(), 2) << c.text;
        EXPECT_EQ(lastMessage(), c.message) << c.text;
    }
    // Include lines have no repository to resolve in yet.
    EXPECT_EQ(KRL_FN(library_, KRL_CreateCommandSet)(".set \"h\"\nInclude \"other.bcs\"\n"), 0u);
    // A file that cannot be opened has code 3, apart from the 2 of the malformed texts above.
    EXPECT_EQ(lastError(), 3);
    EXPECT_EQ(lastMessage(), "Command set parse error: unable to open file 'other.bcs'");
}

TEST_P(CommandSetExports, CreatedSetsAreDeletedOnce) {
    // A recognisable value, to show below that two successful creations do not reset it.
    KRL_FN(library_, KRL_SetLastError)(9, "earlier");
    KRL_CommandSet first = KRL_FN(library_, KRL_CreateCommandSet)(".set \"a\"\n!classes\nrun%(x#=1)\n");
    KRL_CommandSet second = KRL_FN(library_, KRL_CreateCommandSet)(".set \"b\"\n");
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(lastError(), 9);  // success leaves the last error alone

    // This deletion also prepares the "deleted" case below, which passes the same handle again.
    EXPECT_EQ(KRL_FN(library_, KRL_DeleteCommandSet)(first), 1);
    struct Case {
        const char* what;
        KRL_CommandSet handle;
    } invalid[] = {{"null", 0}, {"deleted", first}, {"foreign", 0x40000001u}, {"never issued", first + 1000}};
    // The "never issued" handle relies on this test having created just two sets, far fewer than
    // 1000.
    for (const Case& c : invalid) {
        KRL_FN(library_, KRL_SetLastError)(0, "");
        EXPECT_EQ(KRL_FN(library_, KRL_DeleteCommandSet)(c.handle), 0) << c.what;
        EXPECT_EQ(lastError(), 4) << c.what;
        EXPECT_EQ(lastMessage(), "Invalid command set handle") << c.what;
    }
    // The refused deletions must not have disturbed the set that is still alive.
    EXPECT_EQ(KRL_FN(library_, KRL_DeleteCommandSet)(second), 1);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, CommandSetExports,
                         testing::Values(kestrel_test::kFullEdition, kestrel_test::kRuntimeEdition),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // The text becomes the test's suffix, so a failure shows which
                             // edition it came from. Suffixes must be unique and free of
                             // punctuation, which rules out using a path.
                             return std::string(info.param == kestrel_test::kFullEdition ? "Full" : "Runtime");
                         });

}  // namespace

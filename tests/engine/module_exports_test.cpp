// Compiling and querying modules as a host does, through the exports of both loaded editions.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/engine/engine_library.h"

namespace {

using kestrel_test::EngineLibrary;

// Runs one compile, query and release sequence against each edition of the engine library. The
// test parameter picks the library that the fixture loads, and SetUp stops a test before its body
// when loading failed. The engine is called through KRL_FN on library_, so the calls reach the
// loaded edition under test.
class ModuleExports : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(library_.loaded()) << library_.path(); }

    EngineLibrary library_{GetParam()};
};

TEST_P(ModuleExports, CompiledModulesAreQueriedAndReleased) {
    // The module is named by its destination's path in the module repository, whose folder must exist.
    char root[] = "/tmp/kestrel-modules-XXXXXX";
    // mkdtemp fills in the X's in place, so root must be a writable array and holds the real
    // folder path from here on.
    ASSERT_NE(mkdtemp(root), nullptr);
    std::filesystem::create_directory(std::filesystem::path(root) / "games");
    ASSERT_EQ(KRL_FN(library_, KRL_SetRepository)(root, KRL_REPOSITORY_MODULE), 1);
    // The declared Show lets the script's "Show n" compile; the module is never run here.
    const KRL_CommandSet set = KRL_FN(library_, KRL_CreateCommandSet)(".set \"host\"\nShow(n%)\n");
    ASSERT_NE(set, 0u);
    const KRL_Module module =
        KRL_FN(library_, KRL_CompileString)("Function twice%(n%)\nShow n\nReturn n * 2\nEnd Function\n", set,
                                            "games/twice.bbm", KRL_CF_DEBUG_INFO);
    ASSERT_NE(module, 0u) << KRL_FN(library_, KRL_GetLastErrorMsg)();
    EXPECT_STREQ(KRL_FN(library_, KRL_GetModuleName)(module), "games/twice.bbm");
    EXPECT_STREQ(KRL_FN(library_, KRL_GetModuleCmdSetName)(module), "host");
    // The main program counts as a function at index 0 even though the script has no top-level
    // statements, so twice makes 2 and gets index 1.
    EXPECT_EQ(KRL_FN(library_, KRL_CountFunctions)(module), 2);
    // The lookup ignores case, while the full name read back by index keeps the script's spelling.
    EXPECT_EQ(KRL_FN(library_, KRL_FindFunction)(module, "TWICE%(%)"), 1);
    EXPECT_STREQ(KRL_FN(library_, KRL_GetFullFuncName)(module, 1), "twice%(%)");

    EXPECT_EQ(KRL_FN(library_, KRL_ReleaseModule)(module), 1);
    // A released handle is refused with -1, and the refusal sets the error that the next two
    // checks read.
    EXPECT_EQ(KRL_FN(library_, KRL_CountFunctions)(module), -1);
    EXPECT_EQ(KRL_FN(library_, KRL_GetLastError)(), 5);
    EXPECT_STREQ(KRL_FN(library_, KRL_GetLastErrorMsg)(), "Invalid module handle");
    // Released, the name is free again.
    const KRL_Module again =
        KRL_FN(library_, KRL_CompileString)("x = 1\n", set, "games/twice.bbm", 0);
    EXPECT_NE(again, 0u) << KRL_FN(library_, KRL_GetLastErrorMsg)();
    EXPECT_EQ(KRL_FN(library_, KRL_ReleaseModule)(again), 1);
    EXPECT_EQ(KRL_FN(library_, KRL_DeleteCommandSet)(set), 1);
    KRL_FN(library_, KRL_SetRepository)("", KRL_REPOSITORY_MODULE);
    std::filesystem::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, ModuleExports,
                         testing::Values(kestrel_test::kFullEdition, kestrel_test::kRuntimeEdition),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // This compares pointers, not text, which holds because the parameter
                             // is the same constant given to Values.
                             return std::string(info.param == kestrel_test::kFullEdition ? "Full" : "Runtime");
                         });

}  // namespace

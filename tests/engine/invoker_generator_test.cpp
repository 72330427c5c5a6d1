// The generator registry and the generation export: the two built-in generators by index, refused indices,
// KRL_GenerateInvoker's failures, and the invoker modules it writes for the game's command set "2961", kept as
// goldens byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/codemodel/code_model.h"
#include "engine/codemodel/invoker_generator.h"
#include "engine/runtime/error_state.h"
#include "kestrel.h"
#include "tests/engine/source_files.h"

namespace {

using namespace kestrel;
using kestrel_test::readFile;
using kestrel_test::testData;

class InvokerGeneratorTest : public testing::Test {
protected:
    void SetUp() override {
        clearError();
        folder = std::filesystem::temp_directory_path() / ("invoker_generator_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        for (KRL_CommandSet set : sets) KRL_DeleteCommandSet(set);
        std::filesystem::remove_all(folder);
    }
    KRL_CommandSet commandSet(const std::string& text) {
        KRL_CommandSet set = KRL_CreateCommandSet(text.c_str());
        if (set) sets.push_back(set);
        return set;
    }
    // The bytes generator index writes for the set, or "" when the export fails.
    std::string generate(KRL_CommandSet set, int generatorIndex, const char* fileName = "out.txt") {
        const std::filesystem::path path = folder / fileName;
        if (KRL_GenerateInvoker(set, path.c_str(), generatorIndex) != 1) return "";
        return readFile(path);
    }

    std::filesystem::path folder;
    std::vector<KRL_CommandSet> sets;
};

TEST_F(InvokerGeneratorTest, RegistryHoldsTheTwoBuiltInGenerators) {
    for (int call = 0; call < 2; ++call) EXPECT_EQ(KRL_CountInvokerGenerators(), 2);
    EXPECT_STREQ(KRL_GetInvokerGeneratorName(0), "BlitzBasicGenerator");
    EXPECT_STREQ(KRL_GetInvokerGeneratorDescr(0), "Generates invoker code for Blitz3D or BlitzPlus");
    EXPECT_EQ(KRL_GetInvokerGeneratorFileExtCount(0), 1);
    EXPECT_STREQ(KRL_GetInvokerGeneratorFileExt(0, 0), "bb");
    EXPECT_STREQ(KRL_GetInvokerGeneratorName(1), "BlitzMaxGenerator");
    EXPECT_STREQ(KRL_GetInvokerGeneratorDescr(1), "Generates invoker code for BlitzMax");
    EXPECT_EQ(KRL_GetInvokerGeneratorFileExtCount(1), 1);
    EXPECT_STREQ(KRL_GetInvokerGeneratorFileExt(1, 0), "bmx");
    EXPECT_EQ(KRL_GetLastError(), 0);
    // Every builder starts with its root module "test".
    for (int index = 0; index < 2; ++index) {
        std::unique_ptr<CodeModelBuilder> builder = findInvokerGenerator(index)->createInstance(nullptr);
        ASSERT_NE(builder->rootModule(), nullptr);
        EXPECT_EQ(builder->rootModule()->getName(), "test");
    }
}

TEST_F(InvokerGeneratorTest, IndicesOutsideTheRegistryAreRefused) {
    for (int index : {-1, 2, 1000}) {
        clearError();
        EXPECT_STREQ(KRL_GetInvokerGeneratorName(index), "");
        EXPECT_EQ(KRL_GetLastError(), 1);
        EXPECT_STREQ(KRL_GetLastErrorMsg(), "Generator invoker index out of bounds");
        clearError();
        EXPECT_STREQ(KRL_GetInvokerGeneratorDescr(index), "");
        EXPECT_EQ(KRL_GetLastError(), 1);
        clearError();
        EXPECT_EQ(KRL_GetInvokerGeneratorFileExtCount(index), 0);
        EXPECT_EQ(KRL_GetLastError(), 1);
        clearError();
        EXPECT_STREQ(KRL_GetInvokerGeneratorFileExt(index, 0), "");
        EXPECT_STREQ(KRL_GetLastErrorMsg(), "Generator invoker index out of bounds");
    }
    clearError();
    EXPECT_STREQ(KRL_GetInvokerGeneratorFileExt(0, 1), "");  // an extension index outside the entry's list
    EXPECT_EQ(KRL_GetLastError(), 1);
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "Invalid index");
}

TEST_F(InvokerGeneratorTest, GenerationFailuresSetTheirErrors) {
    KRL_CommandSet set = commandSet(".set \"demo\"\n");
    ASSERT_NE(set, 0u);
    const std::string path = (folder / "never.bb").string();
    EXPECT_EQ(KRL_GenerateInvoker(0, path.c_str(), 0), 0);
    EXPECT_EQ(KRL_GetLastError(), 4);
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "Invalid Command set handle");
    EXPECT_EQ(KRL_GenerateInvoker(set, path.c_str(), 2), 0);
    EXPECT_EQ(KRL_GetLastError(), 1);
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "Generator invoker index out of bounds");
    // The output is made before the checks: a refused call leaves it empty.
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    const std::string unwritable = (folder / "missing" / "x.bb").string();
    EXPECT_EQ(KRL_GenerateInvoker(set, unwritable.c_str(), 0), 0);
    EXPECT_EQ(KRL_GetLastError(), 3);
    EXPECT_EQ(std::string(KRL_GetLastErrorMsg()), "Can't write source file '" + unwritable + "'");
    // A file that takes no bytes (a full disk) fails the generation instead of answering success.
    if (std::filesystem::exists("/dev/full")) {
        clearError();
        EXPECT_EQ(KRL_GenerateInvoker(set, "/dev/full", 1), 0);
        EXPECT_EQ(KRL_GetLastError(), 3);
        EXPECT_STREQ(KRL_GetLastErrorMsg(), "Can't write source file '/dev/full'");
    }
}

// The game's command set: both modules byte for byte, the same bytes on a second run, CR LF line ends only.
TEST_F(InvokerGeneratorTest, GameCommandSetGivesTheGoldenModules) {
    KRL_CommandSet set = commandSet(readFile(testData("2961.bcs")));
    ASSERT_NE(set, 0u) << KRL_GetLastErrorMsg();
    struct Golden {
        int index;
        const char* file;
    };
    for (const Golden& g : {Golden{0, "2961_invoker.bb"}, Golden{1, "2961_invoker.bmx"}}) {
        const std::string text = generate(set, g.index, g.file);
        ASSERT_FALSE(text.empty()) << KRL_GetLastErrorMsg();
        EXPECT_EQ(text, readFile(testData(g.file))) << g.file;
        EXPECT_EQ(generate(set, g.index), text);
        // One case per command, 256 to 329, in the command table's order.
        std::vector<int> commandCases;
        const std::string outerCase = "\n\t\t\tCase ";
        for (std::size_t at = text.find(outerCase); at != std::string::npos; at = text.find(outerCase, at + 1)) {
            const int value = std::atoi(text.c_str() + at + outerCase.size());
            if (value >= 256) commandCases.push_back(value);
        }
        ASSERT_EQ(commandCases.size(), 74u) << g.file;
        for (std::size_t i = 0; i < commandCases.size(); ++i) EXPECT_EQ(commandCases[i], 256 + static_cast<int>(i));
        std::size_t lineFeeds = 0, pairs = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            lineFeeds += text[i] == '\n';
            pairs += text.compare(i, 2, "\r\n") == 0;
        }
        EXPECT_EQ(lineFeeds, pairs) << g.file;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), static_cast<std::ptrdiff_t>(pairs)) << g.file;
    }
}

}  // namespace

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

#include <sys/stat.h>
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

// Each test starts with the registry as a library fresh from loading has it (empty) and puts it back afterwards.
class InvokerGeneratorTest : public testing::Test {
protected:
    void SetUp() override {
        clearError();
        std::swap(invokerGenerators(), registry);
        folder = std::filesystem::temp_directory_path() / ("invoker_generator_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        for (KRL_CommandSet set : sets) KRL_DeleteCommandSet(set);
        std::filesystem::remove_all(folder);
        std::swap(invokerGenerators(), registry);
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

    // The names of the folder's entries.
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    InvokerGeneratorRegistry registry;
    std::filesystem::path folder;
    std::vector<KRL_CommandSet> sets;
};

// Only counting fills the registry: before it every index is refused, also by the generation; a count that reads
// no generator module, or a query that succeeds, leaves the host's last error as it was.
TEST_F(InvokerGeneratorTest, OnlyCountingFillsTheRegistry) {
    KRL_CommandSet set = commandSet(".set \"demo\"\n");
    ASSERT_NE(set, 0u);
    EXPECT_STREQ(KRL_GetInvokerGeneratorName(0), "");
    EXPECT_EQ(KRL_GetLastError(), 1);
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "Generator invoker index out of bounds");
    clearError();
    EXPECT_EQ(KRL_GetInvokerGeneratorFileExtCount(1), 0);
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "Generator invoker index out of bounds");
    EXPECT_EQ(generate(set, 0), "");
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "Generator invoker index out of bounds");

    KRL_SetLastError(77, "the host's own");
    EXPECT_EQ(KRL_CountInvokerGenerators(), 2);
    EXPECT_STREQ(KRL_GetInvokerGeneratorName(0), "BlitzBasicGenerator");
    EXPECT_STREQ(KRL_GetInvokerGeneratorFileExt(1, 0), "bmx");
    EXPECT_EQ(KRL_GetLastError(), 77);
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "the host's own");
    EXPECT_NE(generate(set, 1), "");
}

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
        std::unique_ptr<CodeModelBuilder> builder = invokerGenerators().at(index)->createInstance(nullptr);
        ASSERT_NE(builder->rootModule(), nullptr);
        EXPECT_EQ(builder->rootModule()->getName(), "test");
    }
}

TEST_F(InvokerGeneratorTest, IndicesOutsideTheRegistryAreRefused) {
    ASSERT_EQ(KRL_CountInvokerGenerators(), 2);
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

// A refused or failed generation leaves the file it would replace as it was, and nothing beside it.
TEST_F(InvokerGeneratorTest, GenerationFailuresSetTheirErrorsAndKeepTheOldFile) {
    ASSERT_EQ(KRL_CountInvokerGenerators(), 2);
    KRL_CommandSet set = commandSet(".set \"demo\"\n");
    ASSERT_NE(set, 0u);
    const std::string path = (folder / "kept.bb").string();
    std::ofstream(path) << "the old invoker";
    const std::string unwritable = (folder / "missing" / "x.bb").string();
    const std::string aFolder = folder.string();
    struct Case {
        KRL_CommandSet set;
        const std::string& path;
        int index, code;
        std::string message;
    } cases[] = {
        {0, path, 0, 4, "Invalid Command set handle"},
        {set, path, 2, 1, "Generator invoker index out of bounds"},
        {set, path, -1, 1, "Generator invoker index out of bounds"},
        {set, unwritable, 0, 3, "Can't write source file '" + unwritable + "'"},
        {set, aFolder, 0, 3, "Can't write source file '" + aFolder + "'"},
        // An output that cannot be written is the first error.
        {0, unwritable, 2, 3, "Can't write source file '" + unwritable + "'"},
    };
    for (const Case& c : cases) {
        clearError();
        EXPECT_EQ(KRL_GenerateInvoker(c.set, c.path.c_str(), c.index), 0) << c.message;
        EXPECT_EQ(KRL_GetLastError(), c.code) << c.message;
        EXPECT_EQ(KRL_GetLastErrorMsg(), c.message);
        EXPECT_EQ(readFile(path), "the old invoker") << c.message;
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"kept.bb"}) << c.message;
    }
    // A file that takes no bytes (a full disk) fails the generation instead of answering success; a device is
    // written as it is, never replaced.
    if (std::filesystem::exists("/dev/full")) {
        clearError();
        EXPECT_EQ(KRL_GenerateInvoker(set, "/dev/full", 1), 0);
        EXPECT_EQ(KRL_GetLastError(), 3);
        EXPECT_STREQ(KRL_GetLastErrorMsg(), "Can't write source file '/dev/full'");
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    }
    // A pipe that nobody reads is refused at once instead of waiting for a reader.
    const std::string pipe = (folder / "pipe.bb").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(KRL_GenerateInvoker(set, pipe.c_str(), 0), 0);
    EXPECT_EQ(KRL_GetLastError(), 3);
    std::filesystem::remove(pipe);
    // A successful generation replaces the file.
    EXPECT_EQ(KRL_GenerateInvoker(set, path.c_str(), 0), 1) << KRL_GetLastErrorMsg();
    EXPECT_NE(readFile(path), "the old invoker");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"kept.bb"});
}

// The game's command set: both modules byte for byte, the same bytes on a second run, CR LF line ends only.
TEST_F(InvokerGeneratorTest, GameCommandSetGivesTheGoldenModules) {
    ASSERT_EQ(KRL_CountInvokerGenerators(), 2);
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

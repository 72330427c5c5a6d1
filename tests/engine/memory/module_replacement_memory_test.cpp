// Modules replaced again and again, and module files read again and again (whole or damaged), hold no more memory
// than the first time: the records of a replaced or released module go with everything they were made in.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "engine_host.h"
#include "kestrel.h"

namespace kestrel_test {
namespace {

namespace fs = std::filesystem;

constexpr int kWithNames = KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO;

// Enough functions that the records fill several chunks of memory.
std::string program(int functions, int factor) {
    std::string text = "Global total%\ntotal = f1(1)\nFunction Scaled%(a%)\n    Return a * " +
                       std::to_string(factor) + "\nEnd Function\n";
    for (int k = 1; k <= functions; ++k) {
        text += "Function f" + std::to_string(k) + "%(a%, label$ = \"some default text\")\n"
                "    Local x% = a * " + std::to_string(factor) + ", s$ = label + x\n"
                "    If s = \"\" Then x = 0\n"
                "    Return x\n"
                "End Function\n";
    }
    return text;
}

TEST(ModuleMemory, ReplacingAMappedModuleAgainAndAgainHoldsNoMore) {
    ScriptHost host(EngineApi::linked());
    const KRL_Module module = host.compile(program(300, 2), kWithNames, "replaced.bbm");
    ASSERT_NE(module, 0u) << host.lastError();
    ASSERT_EQ(KRL_MapModule_(host.context(), module), 1) << host.lastError();
    ASSERT_EQ(host.run(module), 0) << host.lastError();

    // Each round's module computes with its own factor, so that the mapping is seen to run the new code.
    auto replaceWith = [&](int factor) {
        const KRL_Module next = KRL_CompileString(program(300, factor).c_str(), host.commandSet(), "next.bbm", kWithNames);
        ASSERT_NE(next, 0u) << host.lastError();
        ASSERT_EQ(KRL_ReplaceModule(module, next), 1) << host.lastError();
        KRL_PushInt(5);
        ASSERT_EQ(host.run(module, "Scaled"), 0) << host.lastError();
        EXPECT_EQ(KRL_PopInt(), 5 * factor);
    };
    replaceWith(3);
    const LiveAllocations afterFirst = liveAllocations();
    for (int factor = 4; factor < 10; ++factor) replaceWith(factor);
    // The same blocks; their sizes may differ by a few bytes, as the heap hands out a block a little larger than
    // asked for when the rest of a free one would be too small to keep (far less than a chunk of records).
    const LiveAllocations after = liveAllocations();
    EXPECT_EQ(after.blocks, afterFirst.blocks);
    EXPECT_LT(after.bytes, afterFirst.bytes + 512);
}

TEST(ModuleMemory, ReadingModuleFilesWholeOrDamagedLeavesNothingAllocated) {
    char folder[] = "/tmp/kestrel-memory-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    ScriptHost host(EngineApi::linked());
    ASSERT_EQ(KRL_SetRepository(folder, KRL_REPOSITORY_MODULE), 1);
    const KRL_Module compiled = KRL_CompileString(program(300, 2).c_str(), host.commandSet(), "whole.bbm", kWithNames);
    ASSERT_NE(compiled, 0u) << host.lastError();
    ASSERT_EQ(KRL_SaveModule(compiled), 1) << host.lastError();
    ASSERT_EQ(KRL_ReleaseModule(compiled), 1);

    // The same file cut off at several places: the reader fails inside a function's records.
    std::ifstream in(fs::path(folder) / "whole.bbm", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 1000u);
    for (std::size_t cut : {bytes.size() / 3, bytes.size() / 2, bytes.size() - 10}) {
        std::ofstream(fs::path(folder) / ("cut" + std::to_string(cut) + ".bbm"), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(cut));
    }

    auto readAll = [&] {
        const KRL_Module whole = KRL_LoadModule("whole.bbm");
        ASSERT_NE(whole, 0u) << host.lastError();
        EXPECT_EQ(KRL_CountFunctions(whole), 302);
        EXPECT_EQ(KRL_ReleaseModule(whole), 1);
        for (std::size_t cut : {bytes.size() / 3, bytes.size() / 2, bytes.size() - 10}) {
            EXPECT_EQ(KRL_LoadModule(("cut" + std::to_string(cut) + ".bbm").c_str()), 0u) << cut;
        }
    };
    readAll();
    const LiveAllocations afterFirst = liveAllocations();
    for (int round = 0; round < 3; ++round) readAll();
    EXPECT_EQ(liveAllocations(), afterFirst);

    KRL_SetRepository("", KRL_REPOSITORY_MODULE);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace kestrel_test

// Compiling a module and releasing it gives back everything the compilation and the module took: a round of
// compilations (every script file of the script tests, a long generated program, a script that fails to compile),
// each module released, leaves the engine holding exactly what it held before the round, besides the chunks it
// keeps for its next compile, and the rounds after it hold no more.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "engine/runtime/engine.h"
#include "engine_host.h"
#include "kestrel.h"

namespace kestrel_test {
namespace {

namespace fs = std::filesystem;

// Functions with locals, conditions, loops, text and calls, each calling the one before.
std::string generatedProgram(int functions) {
    std::string text = "Global total%\nConst LIMIT% = 1000\nDim table%(10)\n";
    for (int k = 1; k <= functions; ++k) {
        const std::string n = std::to_string(k);
        text += "Function f" + n + "%(a%, b%)\n"
                "    Local x% = a * 3 + b, s$ = \"text \" + a, i%\n"
                "    If x > 100 Then x = x - 100 Else x = x + b * 2\n"
                "    For i = 1 To 10\n"
                "        x = x + i * " + n + " + table(i Mod 10)\n"
                "    Next\n"
                "    While x > LIMIT\n"
                "        x = x / 2\n"
                "    Wend\n"
                "    s = s + x\n"
                "    If s = \"text\" Then x = x + 1\n" +
                (k > 1 ? "    x = x + f" + std::to_string(k - 1) + "(x, b)\n" : "    x = x + b\n") +
                "    Return x\n"
                "End Function\n";
    }
    return text + "total = f" + std::to_string(functions) + "(1, 2)\n";
}

std::vector<std::string> scriptFiles() {
    std::vector<std::string> scripts;
    for (const auto& entry : fs::recursive_directory_iterator(KESTREL_SCRIPT_TESTS)) {
        if (entry.path().extension() != ".bb") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        scripts.push_back(text.str());
    }
    return scripts;
}

// Makes the test host's command set, compiles every script with and without debugging information, releases each module and
// deletes the set; the number of modules compiled.
int compileAndReleaseAll(const std::vector<std::string>& scripts) {
    const KRL_CommandSet commandSet = KRL_CreateCommandSet(kTestCommandSet);
    EXPECT_NE(commandSet, 0u) << KRL_GetLastErrorMsg();
    int compiled = 0;
    for (const std::string& script : scripts) {
        for (int flags : {0, KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO}) {
            const KRL_Module module = KRL_CompileString(script.c_str(), commandSet, "released.bbm", flags);
            if (module == 0) continue;
            ++compiled;
            EXPECT_EQ(KRL_ReleaseModule(module), 1) << KRL_GetLastErrorMsg();
        }
    }
    EXPECT_EQ(KRL_DeleteCommandSet(commandSet), 1);
    return compiled;
}

TEST(ModuleRelease, CompilingAndReleasingLeavesNothingAllocated) {
    std::vector<std::string> scripts = scriptFiles();
    ASSERT_FALSE(scripts.empty());
    scripts.push_back(generatedProgram(200));
    scripts.push_back("Function Broken%(\n");  // a compile error half-way through a declaration
    KRL_SetLastError(0, "");  // the engine itself is made on first use

    // From the first compilation in the process on: nothing is built on first use and kept but the chunk reserve's
    // chunks, each counted here at its heap block's size, which is at most a grain larger than the chunk.
    const kestrel::ChunkReserve& reserve = kestrel::engine().chunkReserve;
    const LiveAllocations before = liveAllocations();
    const auto keptChunks = static_cast<int64_t>(reserve.keptChunks());
    const auto keptBytes = static_cast<int64_t>(reserve.keptBytes());
    ASSERT_GE(compileAndReleaseAll(scripts), static_cast<int>(scripts.size()));
    const LiveAllocations afterFirst = liveAllocations();
    const int64_t newlyKept = static_cast<int64_t>(reserve.keptChunks()) - keptChunks;
    const int64_t newlyKeptBytes = static_cast<int64_t>(reserve.keptBytes()) - keptBytes;
    EXPECT_EQ(afterFirst.blocks, before.blocks + newlyKept);
    EXPECT_GE(afterFirst.bytes, before.bytes + newlyKeptBytes);
    EXPECT_LE(afterFirst.bytes, before.bytes + newlyKeptBytes + newlyKept * int64_t{alignof(std::max_align_t)});

    for (int round = 0; round < 3; ++round) compileAndReleaseAll(scripts);
    const LiveAllocations after = liveAllocations();
    EXPECT_EQ(after.blocks, afterFirst.blocks);
    EXPECT_EQ(after.bytes, afterFirst.bytes);
}

}  // namespace
}  // namespace kestrel_test

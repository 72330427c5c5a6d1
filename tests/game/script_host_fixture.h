// Test support for the script host: the engine library built into GAME_DIR bound as the game binds it, a
// recording screen, a temporary current folder (the engine's repositories have no roots, so module and script
// names resolve there), and helpers that compile a script against the command set "2961" and run it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/scripthost/command_set_2961.h"
#include "game/scripthost/engine_binding.h"
#include "game/scripthost/host_contexts.h"
#include "game/scripthost/run_helpers.h"
#include "tests/game/drawing_fixture.h"
#include "tests/platform/temp_folder.h"

namespace game::testing {

inline std::string gameFolder() {
    const char* dir = std::getenv("GAME_DIR");
    return dir ? dir : ".";
}

// Binds the engine library of the game folder, as the game binds it.
inline void bindTestEngine() {
    KRL_SetLibraryFolders_(gameFolder());
    KRL_BindLibrary_();
}

// Ends every script context a test left.
inline void endScriptContexts() {
    KRL_DeleteAllContexts();
}

class ScriptHostTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
        ASSERT_TRUE(platform::openGraphics(800, 600));
        platform::setFont(monospacedFont());
        bindTestEngine();
    }
    void TearDown() override {
        endScriptContexts();
        // The engine stays bound for the whole test program: a module left loaded would keep its name taken.
        for (const int32_t module : modules_) KRL_ReleaseModule(module);
        platform::setFont(nullptr);
        platform::closeGraphics();
        TempFolderTest::TearDown();
    }

    static std::vector<platform::DrawCall> callsOf(platform::DrawKind kind) { return recordedCallsOf(kind); }
    // The texts drawn, in order.
    static std::vector<std::string> texts() { return recordedTexts(); }

    // The module compiled from the script against "2961" (the set is made with the first context), under a name
    // of its own, with the compile flags; fails the test when it does not compile.
    int32_t compile(const std::string& source, int32_t flags = 0) {
        if (KRL_gMainCmdSet_ == 0) KRL_DeleteContext(KRL_CreateContext(0));
        const int32_t module = KRL_CompileString(
            source, KRL_gMainCmdSet_, "test_module" + std::to_string(modules_.size() + 1) + ".bbm", flags);
        EXPECT_NE(module, 0) << KRL_GetLastErrorMsg();
        if (module != 0) modules_.push_back(module);
        return module;
    }
    // A new selected context with the script's module mapped and its main program run.
    int32_t load(const std::string& source) {
        const int32_t module = compile(source);
        const int32_t context = KRL_CreateContext(0);
        EXPECT_EQ(KRL_MapModule(context, module, 0), 1) << KRL_GetLastErrorMsg();
        KRL_SelectContext(context);
        module_ = module;
        return context;
    }
    // Runs the text function of the module loaded last in the selected context.
    std::string callText(const std::string& function) {
        return KRL_Call_getInfo(KRL_FindEntryPoint(KRL_GetSelectedContext(), module_, function));
    }

    int32_t module_ = 0;

private:
    std::vector<int32_t> modules_;  // compiled by this test, released when it ends
};

}  // namespace game::testing

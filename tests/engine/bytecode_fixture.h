// Test helper: a context with a command set to run hand-assembled modules in (bytecode_assembler.h), so that the
// interpreter is tested without the compiler.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bytecode_assembler.h"
#include "engine/runtime/context.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/module.h"
#include "engine/runtime/module_manager.h"
#include "kestrel.h"

namespace kestrel_test {

using namespace kestrel;

// A context on a command set with one command "Print(s$)" (id 256), with the modules the test maps into it. The
// fixture's module reference is released at the end, so the context's deletion frees the module.
class BytecodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        commandSet_ = KRL_CreateCommandSet(".set \"t\"\nPrint(s$)\n");
        ASSERT_NE(commandSet_, 0u);
        KRL_SelectContext(0);
        context_ = KRL_CreateContext(commandSet_, 0);
        ASSERT_NE(context_, 0u);
        clearError();
    }
    void TearDown() override {
        KRL_DeleteAllContexts();
        for (Module* module : modules_) {
            engine().modules.releaseHostReference(*module);
        }
        KRL_DeleteCommandSet(commandSet_);
    }

    // Registers and maps the module; returns its handle.
    KRL_Module map(const std::string& name, std::vector<FunctionDraft> functions, SlotCounts globals = {},
                   std::vector<CommandBinding> bindings = {}) {
        Module* module = registerModule(name, std::move(functions), globals, std::move(bindings));
        if (!module) {
            ADD_FAILURE() << "module " << name << " not registered";
            return 0;
        }
        modules_.push_back(module);
        EXPECT_EQ(KRL_MapModule_(context_, module->handle), 1) << getErrorMessage();
        return module->handle;
    }

    // Selects the entry point and runs it.
    int call(KRL_Module module, int functionIndex) {
        const int entry = KRL_GetEntryPoint(context_, module, functionIndex);
        if (KRL_SelectEntryPoint(entry) != 1) {
            ADD_FAILURE() << "selection failed: " << getErrorMessage();
            return -2;
        }
        return KRL_Run();
    }

    KRL_CommandSet commandSet_ = 0;
    KRL_Context context_ = 0;
    std::vector<Module*> modules_;
};

}  // namespace kestrel_test

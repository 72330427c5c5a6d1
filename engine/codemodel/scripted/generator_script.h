// A generator script: an engine module written against the 'invgen' command set, loaded (or rebuilt from its
// source) into a generator context of its own for one generation, its main program run, and the entry points of
// "initGenConfig" and of every handler looked up; and the mapping step that loading uses.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/codemodel/scripted/invgen_context.h"
#include "engine/codemodel/scripted/script_node_kinds.h"
#include "kestrel.h"

namespace kestrel {

// The handlers, in the order of their names: one per node kind and one per list hook.
enum ScriptHandler : int {
#define KESTREL_HANDLER_KIND(Kind, NodeClass) HANDLER_##Kind,
#define KESTREL_HANDLER_HOOK(Kind, hook) HANDLER_##Kind##_##hook,
    KESTREL_SCRIPT_HANDLERS(KESTREL_HANDLER_KIND, KESTREL_HANDLER_HOOK)
#undef KESTREL_HANDLER_KIND
#undef KESTREL_HANDLER_HOOK
    kScriptHandlerCount
};

// The function name of a handler ("If_gen", "StatementList_prologue").
const char* scriptHandlerName(int handler);

class GeneratorScript {
public:
    // The module of that file name in the folder generator modules were found in (generatorModuleFolder).
    GeneratorScript(std::string folder, std::string moduleFileName)
        : folder_(std::move(folder)), moduleFileName_(std::move(moduleFileName)) {
        handlers_.fill(-1);
    }
    ~GeneratorScript() { release(); }
    GeneratorScript(const GeneratorScript&) = delete;
    GeneratorScript& operator=(const GeneratorScript&) = delete;

    // Makes the generator context, loads the module (rebuilt from its source when the command-set repository
    // holds "invgen.bcs"), maps it and runs its main program, and looks up the entry points; true when all that
    // worked and "initGenConfig" exists, else false with the engine's last error set. What was made stays until
    // release. Generator modules are now found in another folder (the module repository changed): code 3
    // "Module '%s' not found", as the module is not where it was found.
    bool load();
    // Looks up "initGenConfig" and, when it exists, every handler (-1 for those the module lacks); whether it
    // exists.
    bool resolveHandlers();
    // Drops the module and deletes the generator context (with its engine context); a second call does nothing.
    void release();

    const std::string& moduleFileName() const { return moduleFileName_; }
    InvgenContext* context() const { return context_.get(); }
    int initGenConfig() const { return initGenConfig_; }
    int handler(int index) const { return handlers_[static_cast<std::size_t>(index)]; }

private:
    std::string folder_;
    std::string moduleFileName_;
    std::unique_ptr<InvgenContext> context_;
    KRL_CommandSet rebuildSet_ = 0;  // the set read from "invgen.bcs" for a rebuild
    KRL_Module module_ = 0;
    int initGenConfig_ = -1;
    std::array<int, kScriptHandlerCount> handlers_;
};

// Maps the module into the generator context and runs its main program to its end, with the context current
// meanwhile (the one current before is current again afterwards); false with the engine's last error set, code 7
// when the context was made for another command set.
bool KRL_MapModule_invgen(InvgenContext& context, KRL_Module module);

}  // namespace kestrel

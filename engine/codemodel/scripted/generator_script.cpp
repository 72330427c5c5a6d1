// Loading generator scripts: the module (or its source, rebuilt), its mapping into a generator context with its
// main program run, and the entry points of its handlers.
#include "engine/codemodel/scripted/generator_script.h"

#include "engine/codemodel/scripted/invgen_invoker.h"
#include "engine/codemodel/scripted/script_generators.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {

namespace {

const char* const kHandlerNames[] = {
#define KESTREL_HANDLER_KIND(Kind, NodeClass) #Kind "_gen",
#define KESTREL_HANDLER_HOOK(Kind, hook) #Kind "_" #hook,
    KESTREL_SCRIPT_HANDLERS(KESTREL_HANDLER_KIND, KESTREL_HANDLER_HOOK)
#undef KESTREL_HANDLER_KIND
#undef KESTREL_HANDLER_HOOK
};
static_assert(std::size(kHandlerNames) == kScriptHandlerCount);

// The source of a module file name: ".bbm" (any case) replaced by ".bbs"; a name of those four characters only
// keeps them.
std::string sourceNameOf(const std::string& moduleFileName) {
    std::string name = moduleFileName;
    if (name.size() > 4 && sameName(std::string_view(name).substr(name.size() - 4), ".bbm")) {
        name.resize(name.size() - 4);
    }
    return name + ".bbs";
}

}  // namespace

const char* scriptHandlerName(int handler) { return kHandlerNames[handler]; }

bool GeneratorScript::load() {
    if (generatorModuleFolder() != folder_) {
        setError(kErrFile, "Module '%s' not found", moduleFileName_.c_str());
        return false;
    }
    context_ = InvgenContext::create("invgen", false);
    if (!context_) return false;
    // With "invgen.bcs" the module is rebuilt from its source against that set; a file that does not parse gives
    // no set, and the rebuild fails for want of one.
    rebuildSet_ = KRL_LoadCommandSet("invgen.bcs");
    if (rebuildSet_ != 0 || getErrorCode() != kErrFile) {
        module_ = KRL_CompileFile(sourceNameOf(moduleFileName_).c_str(), rebuildSet_, moduleFileName_.c_str(), 0);
        if (module_ != 0) KRL_SaveModule(module_);
    } else {
        module_ = KRL_LoadModule(moduleFileName_.c_str());
    }
    if (module_ == 0) return false;
    if (!KRL_MapModule_invgen(*context_, module_)) return false;
    return resolveHandlers();
}

bool GeneratorScript::resolveHandlers() {
    const KRL_Context engineContext = context_->engineContext();
    initGenConfig_ = KRL_FindEntryPoint(engineContext, module_, "initGenConfig");
    if (initGenConfig_ == -1) return false;
    for (int i = 0; i < kScriptHandlerCount; ++i) {
        handlers_[static_cast<std::size_t>(i)] = KRL_FindEntryPoint(engineContext, module_, kHandlerNames[i]);
    }
    // A handler the script lacks prints its marker, and its look-up's "not found" stays the last error.
    return true;
}

void GeneratorScript::release() {
    if (module_ != 0) KRL_ReleaseModule(module_);
    module_ = 0;
    context_.reset();
    if (rebuildSet_ != 0) KRL_DeleteCommandSet(rebuildSet_);
    rebuildSet_ = 0;
    initGenConfig_ = -1;
    handlers_.fill(-1);
}

bool KRL_MapModule_invgen(InvgenContext& context, KRL_Module module) {
    if (!sameName(context.commandSetName(), "invgen")) {
        setError(kErrContext,
                 "Attempt to call KRL_MapModule_invgen on a context created for a different command set (%s)",
                 context.commandSetName().c_str());
        return false;
    }
    InvgenContext* previous = InvgenContext::current();
    InvgenContext::makeCurrent(&context);
    struct Restore {
        InvgenContext* previous;
        ~Restore() { InvgenContext::makeCurrent(previous); }
    } restore{previous};
    if (KRL_MapModule_(context.engineContext(), module) == 0) return false;
    // The script's whole run, from its main program to its last handler, shares one deadline.
    KRL_StartTimeOut(generatorScriptTimeLimit());
    if (KRL_SelectEntryPoint(KRL_FindEntryPoint(context.engineContext(), module, "_main")) == 0) return false;
    if (!invgenInvoke()) return false;
    KRL_PopInt();
    return true;
}

}  // namespace kestrel

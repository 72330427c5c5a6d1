// Exports of the compilation family that this build carries: compiling a script text against a command set into a
// registered module.
#include "engine/compiler/module_builder.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/export_guard.h"
#include "engine/runtime/module.h"
#include "kestrel.h"

using namespace kestrel;

extern "C" {

KRL_Module KRL_CompileString(const char* scriptText, KRL_CommandSet commandSet, const char* destinationFile,
                             int flags) {
    return guardedExport(KRL_Module{0}, [&] {
        clearError();
        std::unique_ptr<CommandSet>* found = engine().commandSets.find(commandSet);
        if (found == nullptr) {
            setError(kErrCommandSetHandle, "Invalid Command set handle");
            return KRL_Module{0};
        }
        // Without a module repository the destination is the module's name as the host gives it.
        const std::string moduleName = destinationFile != nullptr ? destinationFile : "";
        Module* module = compileModule(scriptText != nullptr ? scriptText : "", **found, moduleName, flags);
        return module != nullptr ? module->handle : KRL_Module{0};
    });
}

}  // extern "C"

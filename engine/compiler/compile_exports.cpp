// Exports of the compilation family that this build carries: compiling a script text against a command set. The
// front end runs both passes and reports compile errors; turning the result into a module is not built yet.
#include "engine/compiler/front_end.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/export_guard.h"
#include "kestrel.h"

using namespace kestrel;

extern "C" {

KRL_Module KRL_CompileString(const char* scriptText, KRL_CommandSet commandSet, const char* destinationFile,
                             int flags) {
    (void)destinationFile;  // resolved in the module repository once module building exists
    (void)flags;
    return guardedExport(KRL_Module{0}, [&] {
        std::unique_ptr<CommandSet>* found = commandSets().find(commandSet);
        compileCommandSet = found != nullptr ? found->get() : nullptr;
        clearError();
        if (compileCommandSet == nullptr) {
            setError(kErrCommandSetHandle, "Invalid Command set handle");
            return KRL_Module{0};
        }
        if (!compileScriptText(scriptText != nullptr ? scriptText : "")) {
            return KRL_Module{0};
        }
        return exportNotBuilt("KRL_CompileString (module building)", KRL_Module{0});
    });
}

}  // extern "C"

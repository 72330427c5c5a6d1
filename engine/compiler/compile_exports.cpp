// Exports of the compilation family: compiling a script file of the script repository, or a script text, against a
// command set into a module registered under its destination's path in the module repository.
#include "engine/compiler/module_builder.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/export_guard.h"
#include "engine/runtime/file_bytes.h"
#include "engine/runtime/module.h"
#include "kestrel.h"

using namespace kestrel;

namespace {

// Include lines of a script name files of the script repository: inside its root, or anywhere when it has none.
IncludeResolver scriptIncludes(const Repository& scripts) {
    return [&scripts](const std::string& name) { return scripts.resolve(name, false); };
}

// The module name of a destination: its path in the module repository, where its folder must exist. None, with
// code 1 "Invalid destination file '%s'", otherwise.
std::optional<std::string> destinationModuleName(const char* destinationFile, const Repository& modules) {
    const std::string destination = destinationFile != nullptr ? destinationFile : "";
    std::optional<std::string> name = modules.relativePath(destination, true);
    if (!name) setError(kErrGeneral, "Invalid destination file '%s'", destination.c_str());
    return name;
}

// The command set of a handle, or none with code 4 "Invalid Command set handle".
const CommandSet* compiledAgainst(KRL_CommandSet commandSet) {
    std::unique_ptr<CommandSet>* found = engine().commandSets.find(commandSet);
    if (found == nullptr) setError(kErrCommandSetHandle, "Invalid Command set handle");
    return found != nullptr ? found->get() : nullptr;
}

}  // namespace

extern "C" {

KRL_Module KRL_CompileFile(const char* scriptFile, KRL_CommandSet commandSet, const char* destinationFile,
                           int flags) {
    return guardedExport(KRL_Module{0}, [&] {
        clearError();
        Repositories& repositories = engine().repositories;
        const std::string script = scriptFile != nullptr ? scriptFile : "";
        const std::optional<std::string> source = repositories.script.resolve(script, false);
        if (!source) {
            setError(kErrFile, "Script file '%s', not found", script.c_str());
            return KRL_Module{0};
        }
        const std::optional<std::string> moduleName = destinationModuleName(destinationFile, repositories.module);
        if (!moduleName) return KRL_Module{0};
        const CommandSet* set = compiledAgainst(commandSet);
        if (!set) return KRL_Module{0};
        const FileBytes text = readFileBytes(*source);
        if (text.status != FileReadStatus::Ok) {
            setError(kErrFile, "Source file '%s' not found", script.c_str());
            return KRL_Module{0};
        }
        Module* module = compileModule({reinterpret_cast<const char*>(text.bytes.data()), text.bytes.size()}, *set,
                                       *moduleName, flags, scriptIncludes(repositories.script), *source);
        return module != nullptr ? module->handle : KRL_Module{0};
    });
}

KRL_Module KRL_CompileString(const char* scriptText, KRL_CommandSet commandSet, const char* destinationFile,
                             int flags) {
    return guardedExport(KRL_Module{0}, [&] {
        clearError();
        Repositories& repositories = engine().repositories;
        const std::optional<std::string> moduleName = destinationModuleName(destinationFile, repositories.module);
        if (!moduleName) return KRL_Module{0};
        const CommandSet* set = compiledAgainst(commandSet);
        if (!set) return KRL_Module{0};
        Module* module = compileModule(scriptText != nullptr ? scriptText : "", *set, *moduleName, flags,
                                       scriptIncludes(repositories.script));
        return module != nullptr ? module->handle : KRL_Module{0};
    });
}

}  // extern "C"

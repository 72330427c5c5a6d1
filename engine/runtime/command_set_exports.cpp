// Exports of the command-set family: creating a set from its text or from a file of the command-set repository
// (Include lines name files there too), and deleting it by handle.
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/export_guard.h"
#include "kestrel.h"

using namespace kestrel;

namespace {

// Command-set files are found in the command-set repository.
CommandSetFileResolver commandSetFiles() {
    return [&files = engine().repositories.commandSet](const std::string& name) { return files.resolve(name, false); };
}

// The handle of a parsed set, or 0 with the parse error set.
KRL_CommandSet registered(CommandSetResult result) {
    if (!result.set) {
        setError(result.errorCode, "%s", result.errorMessage.c_str());
        return KRL_CommandSet{0};
    }
    return engine().commandSets.add(std::move(result.set));
}

}  // namespace

extern "C" {

KRL_CommandSet KRL_CreateCommandSet(const char* definition) {
    return guardedExport(KRL_CommandSet{0}, [&] {
        return registered(createCommandSetFromText(definition ? definition : "", commandSetFiles()));
    });
}

KRL_CommandSet KRL_LoadCommandSet(const char* fileName) {
    return guardedExport(KRL_CommandSet{0},
                         [&] { return registered(loadCommandSetFile(fileName ? fileName : "", commandSetFiles())); });
}

int KRL_DeleteCommandSet(KRL_CommandSet commandSet) {
    return guardedExport(0, [&] {
        // A set the engine keeps for itself (the generator scripts' 'invgen' set) is no host's to delete.
        const std::unique_ptr<CommandSet>* set = engine().commandSets.find(commandSet);
        if (!set || (*set)->keptByEngine || !engine().commandSets.remove(commandSet)) {
            setError(kErrCommandSetHandle, "%s", "Invalid command set handle");
            return 0;
        }
        return 1;
    });
}

}  // extern "C"

// Exports of the command-set family: creating a set from its text and deleting it by handle.
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/export_guard.h"
#include "kestrel.h"

using namespace kestrel;

extern "C" {

KRL_CommandSet KRL_CreateCommandSet(const char* definition) {
    return guardedExport(KRL_CommandSet{0}, [&] {
        // Include lines resolve in the command-set repository, which this build does not have yet: no name
        // resolves, so an Include fails as a file that cannot be opened.
        const CommandSetFileResolver noRepository;
        CommandSetResult result = createCommandSetFromText(definition ? definition : "", noRepository);
        if (!result.set) {
            setError(result.errorCode, "%s", result.errorMessage.c_str());
            return KRL_CommandSet{0};
        }
        return engine().commandSets.add(std::move(result.set));
    });
}

int KRL_DeleteCommandSet(KRL_CommandSet commandSet) {
    return guardedExport(0, [&] {
        if (!engine().commandSets.remove(commandSet)) {
            setError(kErrCommandSetHandle, "%s", "Invalid command set handle");
            return 0;
        }
        return 1;
    });
}

}  // extern "C"

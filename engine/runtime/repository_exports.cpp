// Exports of the repository family: setting and reading the roots of the module, script and command-set
// repositories.
#include "engine/runtime/engine.h"
#include "engine/runtime/export_guard.h"
#include "engine/paths/repository.h"
#include "kestrel.h"

using namespace kestrel;

namespace {

// The repositories in the order a call sets them, each with its kind bit and its failure message.
struct RepositoryKind {
    int bit;
    Repository Repositories::*repository;
    const char* failure;
};
constexpr RepositoryKind kRepositoryKinds[] = {
    {KRL_REPOSITORY_MODULE, &Repositories::module, "Couldn't set module repository, invalid path"},
    {KRL_REPOSITORY_SCRIPT, &Repositories::script, "Couldn't set script repository, invalid path"},
    {KRL_REPOSITORY_COMMAND_SET, &Repositories::commandSet, "Couldn't set command set repository, invalid path"},
};

}  // namespace

extern "C" {

int KRL_SetRepository(const char* folder, int kinds) {
    return guardedExport(0, [&] {
        for (const RepositoryKind& kind : kRepositoryKinds) {
            if (!(kinds & kind.bit)) continue;
            if (!(engine().repositories.*kind.repository).setRoot(folder ? folder : "")) {
                setError(kErrGeneral, "%s", kind.failure);
                return 0;
            }
        }
        return 1;
    });
}

const char* KRL_GetRepository(int kind) {
    for (const RepositoryKind& candidate : kRepositoryKinds) {
        if ((kind & 7) == candidate.bit) return (engine().repositories.*candidate.repository).getRoot().c_str();
    }
    return kEmptyText;
}

}  // extern "C"

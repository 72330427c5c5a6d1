// Exports of the context family: creating, selecting, listing and deleting contexts, dynamic mode, mapping
// modules, the mapped-module queries and garbage collection.
#include "engine/runtime/command_set.h"
#include "engine/runtime/context.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/export_guard.h"
#include "engine/runtime/mapped_module.h"
#include "engine/runtime/module.h"
#include "engine/runtime/module_manager.h"
#include "kestrel.h"

using namespace kestrel;

extern "C" {

// Lets a C host manage contexts through numeric handles, turning engine objects into plain ints,
// handles and text pointers. Each body runs inside guardedExport, which is also given the value
// that stands for failure where there is a result. Handles are resolved afresh on each call
// through the engine, and 0 stands for no context. The selection is shared state in hostSelection,
// which the debugger link also reads to decide which context it works on.
KRL_Context KRL_CreateContext(KRL_CommandSet commandSet, int dynamicMode) {
    return guardedExport(KRL_Context{0}, [&] { return engine().createContext(commandSet, dynamicMode != 0); });
}

void KRL_DeleteContext(KRL_Context context) {
    // Deleting handle 0 is a no-op that ends before any lookup.
    if (context == 0) {
        return;
    }
    guardedExport([&] {
        if (Context* found = engine().findContext(context)) {
            engine().deleteContext(*found);
        }
    });
}

int KRL_DeleteAllContexts(void) {
    return guardedExport(0, [] {
        engine().deleteAllContexts();
        return 1;
    });
}

int KRL_CountContexts(void) {
    return guardedExport(0, [] { return static_cast<int>(engine().liveContexts.size()); });
}

KRL_Context KRL_GetContext(int index) {
    return guardedExport(KRL_Context{0}, [&] {
        const auto& live = engine().liveContexts;
        // The index is a position in the live list at the time of the call. With three live
        // contexts, 0 to 2 are accepted, while 3 and -1 set the error and give 0.
        if (index < 0 || static_cast<std::size_t>(index) >= live.size()) {
            setError(kErrGeneral, "Invalid index");
            return KRL_Context{0};
        }
        return live[static_cast<std::size_t>(index)]->handle;
    });
}

int KRL_SelectContext(KRL_Context context) {
    return guardedExport(0, [&] {
        Context* found = nullptr;
        // Handle 0 skips the lookup and clears the selection. An unknown handle returns before the
        // assignment, so the earlier selection stays.
        if (context != 0 && !(found = engine().findContext(context))) {
            return 0;
        }
        hostSelection.context = found;
        return 1;
    });
}

KRL_Context KRL_GetSelectedContext(void) {
    return guardedExport(KRL_Context{0}, [] {
        const Context* selected = hostSelection.context;
        return selected ? selected->handle : KRL_Context{0};
    });
}

int KRL_IsContextDynamic(KRL_Context context) {
    return guardedExport(0, [&] {
        const Context* found = engine().findContext(context);
        // A static context and an unknown handle both give 0.
        return found && found->dynamic ? 1 : 0;
    });
}

int KRL_SetContextDynamic(KRL_Context context, KRL_CommandSet commandSet) {
    return guardedExport(0, [&] {
        Context* found = engine().findContext(context);
        if (!found) {
            return 0;
        }
        // When the mode already fits, the call succeeds without examining the command set: a
        // dynamic context given another non-zero handle keeps the set it has.
        if ((commandSet != 0) == found->dynamic) {
            return 1;
        }
        if (commandSet == 0) {
            // Switching to static deletes the command set the context holds.
            engine().commandSets.remove(found->commandSetHandle);
            // The hold is dropped only after the removal, which reads commandSetHandle.
            found->holdCommandSet(0);
            found->setDynamic(false);
            return 1;
        }
        // A static context that still holds a set goes back to using it; the handle passed in is
        // neither looked up nor compared by name.
        if (found->commandSet()) {
            found->setDynamic(true);
            return 1;
        }
        auto* given = engine().commandSets.findOrFail(commandSet, kErrCommandSetHandle, "Invalid command set handle");
        if (!given) {
            return 0;
        }
        // A mismatch is refused before anything changes, so the context stays static.
        if (!sameName((*given)->name, found->creationName)) {
            setError(kErrGeneral,
                     "Error in 'KRL_SetContextDynamic', the command set file doesn't match the command set name "
                     "given at context creation time (was '%s', is now '%s')",
                     found->creationName.c_str(), (*given)->name.c_str());
            return 0;
        }
        // The set is held first, so that setDynamic runs with it in place.
        found->holdCommandSet(commandSet);
        found->setDynamic(true);
        return 1;
    });
}

const char* KRL_GetContextCmdSetName(KRL_Context context) {
    return guardedExport(kEmptyText, [&] {
        const Context* found = engine().findContext(context);
        // The pointer refers to the context's own string, so it must not be used after the context
        // is deleted.
        return found ? found->creationName.c_str() : kEmptyText;
    });
}

int KRL_MapModule_(KRL_Context context, KRL_Module module) {
    return guardedExport(0, [&] {
        // An error left from an earlier call would make the getErrorCode test below skip the
        // general message.
        clearError();
        Module* found = engine().modules.moduleOfHandle(module);
        if (!found) {
            return 0;
        }
        Context* target = engine().findContext(context);
        if (!target) {
            return 0;
        }
        // Only a negative result is a failure; 0 and above are reported as 1.
        if (target->mapModule(*found) < 0) {
            if (getErrorCode() == kErrNone) {
                setError(kErrGeneral, "Unable to map module");
            }
            return 0;
        }
        return 1;
    });
}

int KRL_CountMappedModules(KRL_Context context) {
    return guardedExport(-1, [&] {
        const Context* found = engine().findContext(context);
        // The -1 keeps failure apart from 0, a context with nothing mapped.
        return found ? static_cast<int>(found->mappedModules.size()) : -1;
    });
}

KRL_Module KRL_GetMappedModule(KRL_Context context, int index) {
    return guardedExport(KRL_Module{0}, [&] {
        const Context* found = engine().findContext(context);
        if (!found) {
            return KRL_Module{0};
        }
        if (index < 0 || static_cast<std::size_t>(index) >= found->mappedModules.size()) {
            setError(kErrGeneral, "Invalid mapped module index");
            return KRL_Module{0};
        }
        return found->mappedModules[static_cast<std::size_t>(index)]->module->handle;
    });
}

KRL_Module KRL_FindMappedModule(KRL_Context context, const char* name) {
    return guardedExport(KRL_Module{0}, [&] {
        Context* found = engine().findContext(context);
        if (!found) {
            return KRL_Module{0};
        }
        // A null name becomes an empty one, since building a std::string from null is undefined.
        const std::string wanted = name ? name : "";
        const int index = found->findMappedIndex(wanted);
        if (index < 0) {
            setError(kErrGeneral, "Module '%s' not found", wanted.c_str());
            return KRL_Module{0};
        }
        return found->mappedModules[static_cast<std::size_t>(index)]->module->handle;
    });
}

int KRL_GarbageCollect_(KRL_Context context) {
    return guardedExport(0, [&] {
        Context* found = engine().findContext(context);
        // collectGarbage's own result is passed on unchanged; an unknown handle gives 0 and
        // collects nothing.
        return found ? found->collectGarbage(true) : 0;
    });
}

}  // extern "C"

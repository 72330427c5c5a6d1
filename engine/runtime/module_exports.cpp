// Exports of the module family: loading, saving and releasing a module, and the queries on its functions,
// annotations and imports.
#include <string>

#include "engine/runtime/engine.h"
#include "engine/runtime/export_guard.h"
#include "engine/runtime/module_manager.h"
#include "kestrel.h"

using namespace kestrel;

namespace {
// Gives a host C entry points for working with modules by handle. An export that takes a handle
// turns it into a Module pointer through moduleOf and, when that is null, returns the same neutral
// value it passes to guardedExport: null, 0 or -1. Loading and saving go on to the engine's module
// manager together with its module repository. The text getters copy nothing and return pointers
// into strings that the module holds, so a host may use such a pointer only while the module and
// that string stay as they are.
Module* moduleOf(KRL_Module handle) { return engine().modules.moduleOfHandle(handle); }
}  // namespace

extern "C" {

// The error state is cleared first, so that an error code found after a failed load must come from
// this call. A null name is looked up as an empty one.
KRL_Module KRL_LoadModule(const char* moduleName) {
    return guardedExport(KRL_Module{0}, [&] {
        clearError();
        Engine& theEngine = engine();
        const std::string name = moduleName ? moduleName : "";
        Module* module = theEngine.modules.loadModule(name, theEngine.repositories.module);
        if (!module) {
            // The general message is set only if loadModule left no error, so that a more exact
            // one, such as a bad file format, still reaches the host.
            if (getErrorCode() == kErrNone) setError(kErrFile, "Module '%s' not found", name.c_str());
            return KRL_Module{0};
        }
        return module->handle;
    });
}

// Returns 1 only if the handle resolves and the manager reports success. The && keeps the null
// module from being dereferenced.
int KRL_SaveModule(KRL_Module handle) {
    return guardedExport(0, [&] {
        Module* module = moduleOf(handle);
        return module && engine().modules.saveModule(*module, engine().repositories.module) ? 1 : 0;
    });
}

int KRL_ReleaseModule(KRL_Module handle) {
    return guardedExport(0, [&] {
        Module* module = moduleOf(handle);
        return module && engine().modules.releaseHostReference(*module) ? 1 : 0;
    });
}

const char* KRL_GetModuleName(KRL_Module handle) {
    return guardedExport<const char*>(nullptr, [&]() -> const char* {
        Module* module = moduleOf(handle);
        return module ? module->name.c_str() : nullptr;
    });
}

const char* KRL_GetModuleCmdSetName(KRL_Module handle) {
    return guardedExport<const char*>(nullptr, [&]() -> const char* {
        Module* module = moduleOf(handle);
        return module ? module->commandSetName.c_str() : nullptr;
    });
}

// The -1 for an unresolved handle stays distinct from the 0 of a module without functions; the
// annotation and import counts return 0 in both cases.
int KRL_CountFunctions(KRL_Module handle) {
    return guardedExport(-1, [&] {
        Module* module = moduleOf(handle);
        return module ? module->functionCount() : -1;
    });
}

// The index goes to Module::function as it is, and a null record becomes a null name. The host
// reads data() as a C string, so the stored name must end in a NUL.
const char* KRL_GetFunctionName(KRL_Module handle, int index) {
    return guardedExport<const char*>(nullptr, [&]() -> const char* {
        Module* module = moduleOf(handle);
        FunctionRecord* function = module ? module->function(index) : nullptr;
        return function ? function->signature.shortName().data() : nullptr;
    });
}

const char* KRL_GetFullFuncName(KRL_Module handle, int index) {
    return guardedExport<const char*>(nullptr, [&]() -> const char* {
        Module* module = moduleOf(handle);
        FunctionRecord* function = module ? module->function(index) : nullptr;
        return function ? function->signature.fullName().data() : nullptr;
    });
}

// Both an unresolved handle and an unknown name give -1, but only the unknown name sets the "not
// found" error here. A null name is searched as an empty one.
int KRL_FindFunction(KRL_Module handle, const char* name) {
    return guardedExport(-1, [&] {
        Module* module = moduleOf(handle);
        if (!module) return -1;
        const std::string searched = name ? name : "";
        int index = module->findFunction(searched);
        if (index < 0) setError(kErrGeneral, "Function '%s' not found", searched.c_str());
        return index;
    });
}

int KRL_CountModuleAnnotations(KRL_Module handle) {
    return guardedExport(0, [&] {
        Module* module = moduleOf(handle);
        return module ? static_cast<int>(module->annotations.size()) : 0;
    });
}

// Shared body of the name and value getters; the member pointer picks the string. Null means that
// the handle did not resolve, kEmptyText that the index was out of range. With two annotations, 0
// and 1 are valid, while -1 and 2 set the error.
static const char* moduleAnnotationPart(KRL_Module handle, int index, std::string Annotation::*part) {
    Module* module = moduleOf(handle);
    if (!module) return nullptr;
    if (index < 0 || index >= static_cast<int>(module->annotations.size())) {
        setError(kErrGeneral, "%s", "Invalid module annotation index.");
        return kEmptyText;
    }
    return (module->annotations[static_cast<size_t>(index)].*part).c_str();
}

const char* KRL_GetModuleAnnotationName(KRL_Module handle, int index) {
    return guardedExport<const char*>(nullptr, [&] { return moduleAnnotationPart(handle, index, &Annotation::name); });
}

const char* KRL_GetModuleAnnotationValue(KRL_Module handle, int index) {
    return guardedExport<const char*>(nullptr,
                                      [&] { return moduleAnnotationPart(handle, index, &Annotation::value); });
}

// The first annotation whose name matches wins, so a later duplicate is not reached. A miss
// returns kEmptyText without setting an error, which reads the same as an annotation with an empty
// value.
const char* KRL_FindModuleAnnotationByName(KRL_Module handle, const char* name) {
    return guardedExport<const char*>(nullptr, [&]() -> const char* {
        Module* module = moduleOf(handle);
        if (!module) return nullptr;
        for (const Annotation& annotation : module->annotations) {
            if (sameName(annotation.name, name ? name : "")) return annotation.value.c_str();
        }
        return kEmptyText;
    });
}

int KRL_CountImportedModules(KRL_Module handle) {
    return guardedExport(0, [&] {
        Module* module = moduleOf(handle);
        return module ? static_cast<int>(module->imports.size()) : 0;
    });
}

const char* KRL_GetImportedModule(KRL_Module handle, int index) {
    return guardedExport<const char*>(nullptr, [&]() -> const char* {
        Module* module = moduleOf(handle);
        if (!module) return nullptr;
        // The negative test comes first, because the cast to size_t below would turn -1 into a
        // huge index.
        if (index < 0 || index >= static_cast<int>(module->imports.size())) {
            setError(kErrGeneral, "%s", "Invalid index");
            return kEmptyText;
        }
        return module->imports[static_cast<size_t>(index)].moduleName.c_str();
    });
}

}  // extern "C"

// Loading the script engine library by name and binding its exports: the folder search, the export lookup by
// plain name, the binding stubs every pointer starts with, and the failing stubs that stand in for a
// library that could not be bound.
#include "game/scripthost/engine_binding.h"

#include <dlfcn.h>

#include <type_traits>

#include "game/base/diagnostics.h"

namespace game {

namespace {

constexpr const char* kLibraryName = "kestrel";

struct Binding {
    void* library = nullptr;  // the loaded flag
    bool failed = false;
    std::string error;
    std::optional<std::vector<std::string>> folders;  // unset: "." then ""
    KestrelApi api;
};

Binding& binding();

// The stubs of one export type: the binding stub of each export, and the failing stub that answers the export's
// failure result (0, null or nothing).
template <class R, class... A>
struct Stubs {
    template <R (*KestrelApi::*Export)(A...)>
    static R bindFirst(A... args) {
        KRL_BindLibrary_();
        return (binding().api.*Export)(args...);
    }
    static R fail(A...) {
        if constexpr (!std::is_void_v<R>) return R{};
    }
};
template <class R, class... A>
Stubs<R, A...> stubsOf(R (*)(A...));

void setBindingStubs(KestrelApi& api) {
#define KRL_EXPORT(result, name, params) \
    api.name = &decltype(stubsOf(api.name))::template bindFirst<&KestrelApi::name>;
#include "engine/include/kestrel_exports.h"
#undef KRL_EXPORT
}

// Without a library every export fails; the last error is the binding's own.
void setFailingStubs(KestrelApi& api) {
#define KRL_EXPORT(result, name, params) api.name = &decltype(stubsOf(api.name))::fail;
#include "engine/include/kestrel_exports.h"
#undef KRL_EXPORT
    api.KRL_GetLastError = [] { return 1; };
    api.KRL_GetLastErrorMsg = [] { return binding().error.c_str(); };
}

Binding& binding() {
    static Binding b = [] {
        Binding fresh;
        setBindingStubs(fresh.api);
        return fresh;
    }();
    return b;
}

// The handle of the first folder from which the library loads; null when none does.
void* loadSharedLibrary(const std::string& name, const std::vector<std::string>& folders) {
    const std::string fileName = "lib" + name + ".so";
    for (std::string folder : folders) {
        if (!folder.empty() && folder.back() != '/') folder += '/';
        // A bare file name lets the system's search path apply.
        if (void* handle = dlopen((folder + fileName).c_str(), RTLD_NOW | RTLD_LOCAL)) {
            debugLog("Found library " + name + " in folder \"" + folder + "\"");
            return handle;
        }
    }
    return nullptr;
}

template <class F>
bool bindExport(void* library, const char* name, F*& pointer, std::string& error) {
    void* address = dlsym(library, name);
    if (!address) {
        error = std::string("Cannot find function '") + name + "'";
        return false;
    }
    pointer = reinterpret_cast<F*>(address);
    return true;
}

}  // namespace

const KestrelApi& kestrel() { return binding().api; }

void KRL_SetLibraryFolders_(const std::string& folders) {
    Binding& b = binding();
    b.folders = KRL_SplitText_(folders, "|");
    if (b.failed) {
        b.failed = false;
        b.error.clear();
        setBindingStubs(b.api);
    }
}

bool KRL_BindLibrary_() {
    Binding& b = binding();
    if (b.library) return true;
    if (b.failed) return false;
    const std::vector<std::string> folders = b.folders.value_or(std::vector<std::string>{".", ""});
    void* library = loadSharedLibrary(kLibraryName, folders);
    bool bound = library != nullptr;
    if (!bound) b.error = std::string("Cannot load shared library '") + kLibraryName + "'";
    // Each pointer still holds its binding stub until its export is found, so a call made while binding
    // cannot recurse into a half-bound table.
    KestrelApi found = b.api;
#define KRL_EXPORT(result, name, params) bound = bound && bindExport(library, #name, found.name, b.error);
#include "engine/include/kestrel_exports.h"
#undef KRL_EXPORT
    if (!bound) {
        if (library) dlclose(library);
        b.failed = true;
        setFailingStubs(b.api);
        debugLog("Scripts are unavailable: " + b.error);
        return false;
    }
    b.api = found;
    b.library = library;
    return true;
}

const std::string& KRL_BindingError_() { return binding().error; }

bool KRL_LibraryLoaded_() { return binding().library != nullptr; }

}  // namespace game

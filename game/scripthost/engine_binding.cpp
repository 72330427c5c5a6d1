// Loading the script engine library by name and binding its exports: the folder search, the export lookup by
// plain name, and the binding stubs every pointer starts with. A library or an export that cannot be found
// ends the program.
#include "game/scripthost/engine_binding.h"

#include <dlfcn.h>

#include "game/base/diagnostics.h"
#include "platform/program.h"

namespace game {

namespace {

constexpr const char* kLibraryName = "kestrel";

struct Binding {
    void* library = nullptr;  // the loaded flag
    std::optional<std::vector<std::string>> folders;  // unset: "." then ""
    KestrelApi api;
};

Binding& binding();

// The binding stubs of one export type: each binds the library, then calls its export.
template <class R, class... A>
struct Stubs {
    template <R (*KestrelApi::*Export)(A...)>
    static R bindFirst(A... args) {
        KRL_BindLibrary_();
        return (binding().api.*Export)(args...);
    }
};
template <class R, class... A>
Stubs<R, A...> stubsOf(R (*)(A...));

Binding& binding() {
    static Binding b = [] {
        Binding fresh;
#define KRL_EXPORT(result, name, params) \
    fresh.api.name = &decltype(stubsOf(fresh.api.name))::template bindFirst<&KestrelApi::name>;
#include "engine/include/kestrel_exports.h"
#undef KRL_EXPORT
        return fresh;
    }();
    return b;
}

}  // namespace

const KestrelApi& kestrel() { return binding().api; }

void KRL_SetLibraryFolders_(const std::string& folders) { binding().folders = KRL_SplitText_(folders, "|"); }

void* KRL_LoadSharedLibrary_(const std::string& name, const std::optional<std::vector<std::string>>& folders) {
    const std::string fileName = "lib" + name + ".so";
    for (std::string folder : folders.value_or(std::vector<std::string>{".", ""})) {
        if (!folder.empty() && folder.back() != '/') folder += '/';
        // A bare file name lets the system's search path apply.
        if (void* handle = dlopen((folder + fileName).c_str(), RTLD_NOW | RTLD_LOCAL)) {
            debugLog("Found library " + name + " in folder \"" + folder + "\"");
            return handle;
        }
    }
    platform::runtimeError("Cannot load shared library '" + name + "'");
}

void* KRL_GetLibraryFunction_(void* library, const std::string& name) {
    if (void* address = dlsym(library, name.c_str())) return address;
    platform::runtimeError("Cannot find function '" + name + "'");
}

void KRL_BindLibrary_() {
    Binding& b = binding();
    if (b.library) return;
    b.library = KRL_LoadSharedLibrary_(kLibraryName, b.folders);
#define KRL_EXPORT(result, name, params) \
    b.api.name = reinterpret_cast<decltype(b.api.name)>(KRL_GetLibraryFunction_(b.library, #name));
#include "engine/include/kestrel_exports.h"
#undef KRL_EXPORT
}

bool KRL_LibraryLoaded_() { return binding().library != nullptr; }

}  // namespace game

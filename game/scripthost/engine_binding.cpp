// Loading the script engine library by name and binding its exports: the folder search, the export lookup by
// plain name with its decorated fall-backs, and the binding stubs every pointer starts with. A library or an export that cannot be found
// ends the program.
#include "game/scripthost/engine_binding.h"

#include <dlfcn.h>

#include "game/base/diagnostics.h"
#include "platform/program.h"

namespace game {

namespace {

constexpr const char* kLibraryName = "kestrel";

// The bound exports are the table's but one, each named once (a member named twice would not compile), and the one
// left out is the context's command-set name.
constexpr int kTableExports = 0
#define KRL_EXPORT(result, name, params) +1
#include "engine/include/kestrel_exports.h"
#undef KRL_EXPORT
    ;
#define KRL_COUNT_BOUND(name) +1
constexpr int kBoundExports = 0 KRL_BOUND_EXPORTS(KRL_COUNT_BOUND);
#undef KRL_COUNT_BOUND
static_assert(kBoundExports == kTableExports - 1);
template <class Api>
concept BindsContextCmdSetName = requires(Api api) { api.KRL_GetContextCmdSetName; };
static_assert(!BindsContextCmdSetName<KestrelApi>);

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
#define KRL_BIND_STUB(name) fresh.api.name = &decltype(stubsOf(fresh.api.name))::template bindFirst<&KestrelApi::name>;
        KRL_BOUND_EXPORTS(KRL_BIND_STUB)
#undef KRL_BIND_STUB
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

// The plain name first, then the decorated forms name@0 to name@20 of a library built with them. ELF keeps "@" for
// symbol versions, so a library built here always has the plain names.
void* KRL_GetLibraryFunction_(void* library, const std::string& name) {
    if (void* address = dlsym(library, name.c_str())) return address;
    for (int bytes = 0; bytes <= 20; bytes += 4)
        if (void* address = dlsym(library, (name + "@" + std::to_string(bytes)).c_str())) return address;
    platform::runtimeError("Cannot find function '" + name + "'");
}

void KRL_BindLibrary_() {
    Binding& b = binding();
    if (b.library) return;
    b.library = KRL_LoadSharedLibrary_(kLibraryName, b.folders);
#define KRL_BIND(name) b.api.name = reinterpret_cast<decltype(b.api.name)>(KRL_GetLibraryFunction_(b.library, #name));
    KRL_BOUND_EXPORTS(KRL_BIND)
#undef KRL_BIND
}

bool KRL_LibraryLoaded_() { return binding().library != nullptr; }

}  // namespace game

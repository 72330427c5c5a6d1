// The engine's side: one command set, one context per prepared script, and the host's command loop, which collects
// garbage when the script asks with Collect.
#include "engine_side.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/runtime/engine.h"

namespace bench {

namespace {

// Classes on (collectable objects); commands are numbered from 256 in name order.
constexpr const char* kCommandSet =
    ".set \"bench\"\n!classes\nNothing()\nAdd%(a%, b%)\nLen%(s$)\nAsc%(s$)\nMid$(s$, p%, n%)\nCollect()\n";
// The values must follow the sorted command names, not the order of the declarations above. A new
// command shifts those after it: one named Cut would take 259 and push LEN to 260.
enum Command { ADD = 256, ASC = 257, COLLECT = 258, LEN = 259, MID = 260, NOTHING = 261 };

[[noreturn]] void failed(const char* what) {
    std::fprintf(stderr, "engine, %s: %s\n", what, KRL_GetLastErrorMsg());
    std::exit(1);
}

}  // namespace

EngineSide::EngineSide() {
    commandSet_ = KRL_CreateCommandSet(kCommandSet);
    if (!commandSet_) failed("command set");
}

// Teardown runs against the order of creation: the context that maps the module goes first, then
// the host's hold on the module, then the command set both were made with.
EngineSide::~EngineSide() {
    if (context_) KRL_DeleteContext(context_);
    if (module_) KRL_ReleaseModule(module_);
    KRL_DeleteCommandSet(commandSet_);
}

KRL_Module EngineSide::compile(const std::string& script, int flags) {
    // Static, so the count runs on across all EngineSide objects and no two compiles in a process
    // share a name.
    static int compiled = 0;  // module names are engine-wide
    const std::string name = "bench" + std::to_string(++compiled) + ".bbm";
    const KRL_Module module = KRL_CompileString(script.c_str(), commandSet_, name.c_str(), flags);
    if (!module) failed("compile");
    return module;
}

void EngineSide::release(KRL_Module module) {
    if (KRL_ReleaseModule(module) != 1) failed("release");
}

long EngineSide::keptBytes() { return static_cast<long>(kestrel::engine().chunkReserve.keptBytes()); }

long EngineSide::moduleFileSize(KRL_Module module) {
    namespace fs = std::filesystem;
    // A writable array, because mkdtemp replaces the X's in place with the name it picked.
    char folder[] = "/tmp/engine_vs_lua_XXXXXX";
    if (!mkdtemp(folder)) return -1;
    long size = -1;
    if (KRL_SetRepository(folder, KRL_REPOSITORY_MODULE) == 1 && KRL_SaveModule(module) == 1) {
        // The error_code overload does not throw, so a missing file leaves size at -1 and the
        // cleanup below still runs.
        std::error_code error;
        const auto bytes = fs::file_size(fs::path(folder) / KRL_GetModuleName(module), error);
        if (!error) size = static_cast<long>(bytes);
    }
    KRL_SetRepository("", KRL_REPOSITORY_MODULE);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return size;
}

void EngineSide::prepare(const std::string& script) {
    if (context_) KRL_DeleteContext(context_);
    if (module_) release(module_);
    module_ = compile(script);
    context_ = KRL_CreateContext(commandSet_, 0);
    if (!context_ || KRL_MapModule_(context_, module_) != 1) failed("map");
    run(KRL_GetEntryPoint(context_, module_, 0));
    // Takes the main program's result off the stack, so that callBench later pops only what bench
    // returned.
    KRL_PopInt();
    benchEntry_ = KRL_FindEntryPoint(context_, module_, "bench");
}

double EngineSide::callBench() {
    run(benchEntry_);
    return KRL_PopInt();
}

void EngineSide::run(int entryPoint) {
    if (KRL_SelectEntryPoint(entryPoint) != 1) failed("select");
    runToEnd();
}

// KRL_Run hands control back with a command's number each time the script calls one. The loop pops
// the arguments, pushes the result and resumes; a value below 256 ends it.
void EngineSide::runToEnd() {
    int result;
    while ((result = KRL_Run()) >= 256) {
        switch (result) {
            case ADD: {
                // Arguments come off the stack last first: Add(7, 2) gives b = 2, then a = 7.
                const int b = KRL_PopInt();
                const int a = KRL_PopInt();
                KRL_PushInt(a + b);
                break;
            }
            case COLLECT: {
                // The host's memory flush: collections until nothing is left, each Delete method run.
                int collected;
                while ((collected = KRL_GarbageCollect_(context_)) == 1) runToEnd();
                if (collected != 0) failed("collect");
                break;
            }
            case LEN: KRL_PushInt(static_cast<int>(std::strlen(KRL_PopString()))); break;
            case ASC: {
                const char* s = KRL_PopString();
                // An empty string yields -1. The cast keeps codes above 127 positive where char is
                // signed.
                KRL_PushInt(*s ? static_cast<unsigned char>(*s) : -1);
                break;
            }
            case MID: {
                // The characters from 1-based position p, at most n of them.
                const int n = KRL_PopInt();
                const int p = KRL_PopInt();
                const char* s = KRL_PopString();
                const std::size_t length = std::strlen(s);
                // Capping from at length keeps the unsigned length - from below from wrapping.
                // With "hello", p = 2 and n = 3 give from 1, count 3, "ell"; p = 9 gives from 5,
                // count 0, an empty string.
                const std::size_t from = p < 1 ? 0 : std::min(length, static_cast<std::size_t>(p - 1));
                const std::size_t count = n < 0 ? 0 : std::min(length - from, static_cast<std::size_t>(n));
                char piece[256];
                // Up to 255 characters fit with their terminator and need no std::string; longer
                // pieces take the other branch.
                if (count < sizeof piece) {
                    std::memcpy(piece, s + from, count);
                    piece[count] = 0;
                    KRL_PushString(piece);
                } else {
                    KRL_PushString(std::string(s + from, count).c_str());
                }
                break;
            }
            default: break;  // NOTHING
        }
    }
    if (result != 0) failed("run");
}

}  // namespace bench

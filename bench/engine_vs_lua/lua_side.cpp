// The Lua sides of the comparison: each library is opened with dlopen (RTLD_LOCAL, and RTLD_DEEPBIND so that its
// calls of its own exports stay inside it) and reached through the function pointers below. Lua 5.1 and LuaJIT
// share one interface; Lua 5.4 renamed a few calls (loadbufferx, pcallk, tonumberx, tointegerx, setglobal,
// getglobal), which the wrappers hide. LuaJIT's interpreter is LuaJIT with "jit.off()" run first.
#include "lua_side.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

namespace {

using CFunction = int (*)(lua_State*);
using Allocator = void* (*)(void*, void*, std::size_t, std::size_t);
// Lua 5.1 keeps its globals in a table reached through this pseudo-index, so the v51 wrappers read
// and write a global as a field of it.
constexpr int kGlobalsIndex51 = -10002;  // LUA_GLOBALSINDEX of 5.1 and LuaJIT
constexpr int kCountKilobytes = 3;       // LUA_GCCOUNT
constexpr int kCountBytes = 4;           // LUA_GCCOUNTB
constexpr int kCollect = 2;              // LUA_GCCOLLECT

}  // namespace

// The calls that differ between 5.1 and 5.4, each in one form, and the library names they call.
struct Dialect {
    // These seven names, the enum of the same namespace and LuaApi::raw share one order. Moving a
    // name without moving its enum entry makes a wrapper call a different function through the
    // wrong signature.
    const char* names[7];
    // Returns 0 on success and leaves the compiled function on the stack; otherwise the error
    // message is there in its place.
    int (*loadBuffer)(const LuaApi&, lua_State*, const char*, std::size_t, const char*);
    int (*protectedCall)(const LuaApi&, lua_State*, int, int);
    double (*toNumber)(const LuaApi&, lua_State*, int);
    int64_t (*toInteger)(const LuaApi&, lua_State*, int);
    void (*setGlobal)(const LuaApi&, lua_State*, const char*);
    void (*getGlobal)(const LuaApi&, lua_State*, const char*);
    int64_t (*gcCount)(const LuaApi&, lua_State*, int what);
};

struct LuaApi {
    lua_State* (*newState)(Allocator, void*);
    lua_State* (*auxNewState)();
    void (*openLibraries)(lua_State*);
    void (*close)(lua_State*);
    void (*setTop)(lua_State*, int);
    const char* (*toText)(lua_State*, int, std::size_t*);
    void (*pushFunction)(lua_State*, CFunction, int);
    // lua_Integer is ptrdiff_t in 5.1 and a 64-bit integer by default in 5.4, so this one
    // signature fits both on a 64-bit machine.
    void (*pushInteger)(lua_State*, int64_t);
    const Dialect* dialect;
    void* raw[7];  // the library's entries named by the dialect, in its order
};

namespace {

// Looks up an export and gives it the caller's type; nothing checks that type against the library,
// so it must match the real C signature. A missing name ends the program, which is why no caller
// tests for null.
template <class T>
T entry(void* library, const char* name) {
    void* found = dlsym(library, name);
    if (!found) {
        std::fprintf(stderr, "Lua library without %s\n", name);
        std::exit(1);
    }
    return reinterpret_cast<T>(found);
}

// Lua 5.1 and LuaJIT.
namespace v51 {
// Indexes into LuaApi::raw, in the order of the names in the dialect below: SETFIELD is 4, so
// raw[4] holds lua_setfield.
enum { LOAD, PCALL, TONUMBER, TOINTEGER, SETFIELD, GETFIELD, GC };
int loadBuffer(const LuaApi& api, lua_State* state, const char* text, std::size_t size, const char* name) {
    return reinterpret_cast<int (*)(lua_State*, const char*, std::size_t, const char*)>(api.raw[LOAD])(state, text,
                                                                                                      size, name);
}
// The last argument, 0, means no message handler, so after a failure the plain error value is on
// top of the stack, where failed() reads it.
int protectedCall(const LuaApi& api, lua_State* state, int arguments, int results) {
    return reinterpret_cast<int (*)(lua_State*, int, int, int)>(api.raw[PCALL])(state, arguments, results, 0);
}
double toNumber(const LuaApi& api, lua_State* state, int index) {
    return reinterpret_cast<double (*)(lua_State*, int)>(api.raw[TONUMBER])(state, index);
}
int64_t toInteger(const LuaApi& api, lua_State* state, int index) {
    return reinterpret_cast<int64_t (*)(lua_State*, int)>(api.raw[TOINTEGER])(state, index);
}
// lua_setfield pops the value on top of the stack, so the caller pushes it first and has nothing
// to clean up afterwards.
void setGlobal(const LuaApi& api, lua_State* state, const char* name) {
    reinterpret_cast<void (*)(lua_State*, int, const char*)>(api.raw[SETFIELD])(state, kGlobalsIndex51, name);
}
void getGlobal(const LuaApi& api, lua_State* state, const char* name) {
    reinterpret_cast<void (*)(lua_State*, int, const char*)>(api.raw[GETFIELD])(state, kGlobalsIndex51, name);
}
// The third argument is data for other requests; the count and collect requests made here do not
// use it.
int64_t gcCount(const LuaApi& api, lua_State* state, int what) {
    return reinterpret_cast<int (*)(lua_State*, int, int)>(api.raw[GC])(state, what, 0);
}
constexpr Dialect dialect{{"luaL_loadbuffer", "lua_pcall", "lua_tonumber", "lua_tointeger", "lua_setfield",
                           "lua_getfield", "lua_gc"},
                          loadBuffer, protectedCall, toNumber, toInteger, setGlobal, getGlobal, gcCount};
}  // namespace v51

// Lua 5.4.
namespace v54 {
// Differs from the v51 enum in entries 4 and 5, where 5.4 has functions of its own for globals
// instead of a field access on a pseudo-index.
enum { LOAD, PCALL, TONUMBER, TOINTEGER, SETGLOBAL, GETGLOBAL, GC };
// The mode "t" accepts source text only; a precompiled chunk is refused with an error.
int loadBuffer(const LuaApi& api, lua_State* state, const char* text, std::size_t size, const char* name) {
    return reinterpret_cast<int (*)(lua_State*, const char*, std::size_t, const char*, const char*)>(
        api.raw[LOAD])(state, text, size, name, "t");
}
// With context 0 and no continuation function, lua_pcallk behaves as lua_pcall does in 5.1.
int protectedCall(const LuaApi& api, lua_State* state, int arguments, int results) {
    return reinterpret_cast<int (*)(lua_State*, int, int, int, intptr_t, void*)>(api.raw[PCALL])(
        state, arguments, results, 0, 0, nullptr);
}
// The null pointer declines the success flag, so a value that is not a number simply reads as 0,
// as it does in 5.1.
double toNumber(const LuaApi& api, lua_State* state, int index) {
    return reinterpret_cast<double (*)(lua_State*, int, int*)>(api.raw[TONUMBER])(state, index, nullptr);
}
int64_t toInteger(const LuaApi& api, lua_State* state, int index) {
    return reinterpret_cast<int64_t (*)(lua_State*, int, int*)>(api.raw[TOINTEGER])(state, index, nullptr);
}
void setGlobal(const LuaApi& api, lua_State* state, const char* name) {
    reinterpret_cast<void (*)(lua_State*, const char*)>(api.raw[SETGLOBAL])(state, name);
}
// lua_getglobal returns the value's type in 5.4; the cast must say so, and the result is dropped
// to give both dialects the same shape.
void getGlobal(const LuaApi& api, lua_State* state, const char* name) {
    reinterpret_cast<int (*)(lua_State*, const char*)>(api.raw[GETGLOBAL])(state, name);
}
int64_t gcCount(const LuaApi& api, lua_State* state, int what) {
    // lua_gc takes a variable argument list in 5.4.
    return reinterpret_cast<int (*)(lua_State*, int, ...)>(api.raw[GC])(state, what, 0);
}
constexpr Dialect dialect{{"luaL_loadbufferx", "lua_pcallk", "lua_tonumberx", "lua_tointegerx", "lua_setglobal",
                           "lua_getglobal", "lua_gc"},
                          loadBuffer, protectedCall, toNumber, toInteger, setGlobal, getGlobal, gcCount};
}  // namespace v54

// Indexed by LuaKind, so the order must follow that enum. Both LuaJIT kinds name the same file:
// dlopen then gives the same loaded library twice, and the two sides differ only in their states.
const char* const kLibraryFiles[] = {"liblua5.1.so.0", "liblua5.4.so.0", "libluajit-5.1.so.2", "libluajit-5.1.so.2"};
const char* const kNames[] = {"Lua 5.1", "Lua 5.4", "LuaJIT -joff", "LuaJIT"};

// Static, because a host command receives nothing but the lua_State and has to find its library's
// functions without a LuaSide. Each entry is filled when a LuaSide of that kind is constructed.
LuaApi apis[4];

// Fills the slot of this kind and returns a reference to it, which stays valid for the whole
// program. A second LuaSide of the same kind writes its slot again from the same library file.
const LuaApi& openApi(LuaKind kind, void* library) {
    LuaApi& api = apis[static_cast<int>(kind)];
    api.newState = entry<decltype(api.newState)>(library, "lua_newstate");
    api.auxNewState = entry<decltype(api.auxNewState)>(library, "luaL_newstate");
    api.openLibraries = entry<decltype(api.openLibraries)>(library, "luaL_openlibs");
    api.close = entry<decltype(api.close)>(library, "lua_close");
    api.setTop = entry<decltype(api.setTop)>(library, "lua_settop");
    api.toText = entry<decltype(api.toText)>(library, "lua_tolstring");
    api.pushFunction = entry<decltype(api.pushFunction)>(library, "lua_pushcclosure");
    api.pushInteger = entry<decltype(api.pushInteger)>(library, "lua_pushinteger");
    // Chosen before the loop below, which takes the names to look up from it. Both LuaJIT kinds
    // use the 5.1 dialect.
    api.dialect = kind == LuaKind::LUA54 ? &v54::dialect : &v51::dialect;
    for (int i = 0; i < 7; ++i) api.raw[i] = entry<void*>(library, api.dialect->names[i]);
    return api;
}

// The host commands, one instance per library.
template <int kSide>
int nothing(lua_State*) {
    // The return value of a C function tells Lua how many results it pushed; here there are none.
    return 0;
}
// kSide picks the library at compile time, so the command must be registered in a state of that
// same library. For Add(2, 3) it reads 2 and 3 from stack slots 1 and 2, pushes 5 and reports one
// result.
template <int kSide>
int add(lua_State* state) {
    const LuaApi& api = apis[kSide];
    api.pushInteger(state, api.dialect->toInteger(api, state, 1) + api.dialect->toInteger(api, state, 2));
    return 1;
}
// Takes the length from lua_tolstring instead of searching for a terminator, so text with zero
// bytes inside is counted in full. An argument that is neither text nor a number leaves size at 0.
template <int kSide>
int length(lua_State* state) {
    const LuaApi& api = apis[kSide];
    std::size_t size = 0;
    api.toText(state, 1, &size);
    api.pushInteger(state, static_cast<int64_t>(size));
    return 1;
}
// The order must match commandNames in LuaSide::open, which pairs them by index; the fourth entry,
// registered as Collect, reuses the empty command.
template <int kSide>
constexpr CFunction kCommands[4] = {nothing<kSide>, add<kSide>, length<kSide>, nothing<kSide>};
// Turns the kind known at run time into the matching template instance: the first index is the
// LuaKind, the second the command.
const CFunction* const kCommandsBySide[4] = {kCommands<0>, kCommands<1>, kCommands<2>, kCommands<3>};

// Expects the error message on top of the stack, where a failed load or protected call leaves it.
// std::exit does not unwind the stack, so a LuaSide held in a local variable is not closed on this
// path.
[[noreturn]] void failed(const LuaApi& api, lua_State* state, const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, api.toText(state, -1, nullptr));
    std::exit(1);
}

}  // namespace

// Opens the library but makes no state: open() or prepare() has to run before any call that uses
// the state.
LuaSide::LuaSide(LuaKind kind) : kind_(kind) {
    library_ = dlopen(kLibraryFiles[static_cast<int>(kind)], RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    if (!library_) {
        std::fprintf(stderr, "%s\n", dlerror());
        std::exit(1);
    }
    api_ = &openApi(kind, library_);
}

// state_ is still null when open() was never called, and then there is nothing to close.
LuaSide::~LuaSide() {
    if (state_) api_->close(state_);
    // The library stays loaded: LuaJIT keeps machine code and handlers that its exit may still reach.
}

const char* LuaSide::name() const { return kNames[static_cast<int>(kind_)]; }

// The allocator given to Lua 5.1 and 5.4; self is the LuaSide that open() passed along. It keeps
// the running total and its peak: a new block of 40 bytes adds 40, growing it to 100 adds 60, and
// freeing it takes 100 away.
void* LuaSide::allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& side = *static_cast<LuaSide*>(self);
    // When block is null, oldSize is not a size (5.4 passes the kind of object being made there),
    // so it must not be subtracted.
    side.held_ += static_cast<int64_t>(newSize) - (block ? static_cast<int64_t>(oldSize) : 0);
    if (side.held_ > side.peak_) side.peak_ = side.held_;
    // Lua asks for size 0 to free a block and expects null back. realloc with size 0 varies
    // between C libraries, so free is called explicitly; freeing null does nothing.
    if (newSize == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, newSize);
}

// Replaces any earlier state, so nothing a previous chunk defined or loaded carries over into the
// next case.
void LuaSide::open() {
    if (state_) api_->close(state_);
    // Reset after the close, because closing the old state still runs allocate and changes held_.
    held_ = peak_ = 0;
    // LuaJIT on 64-bit machines makes its states only with its own allocator.
    const bool jit = kind_ == LuaKind::LUAJIT || kind_ == LuaKind::LUAJIT_INTERPRETER;
    // The state keeps this pointer for every later allocation, so the object must stay at its
    // address while the state lives; the deleted copy operations help keep it so. For LuaJIT
    // allocate is never called, and held_ and peak_ stay 0.
    state_ = jit ? api_->auxNewState() : api_->newState(allocate, this);
    api_->openLibraries(state_);
    // Collect does nothing: Lua's collector runs by itself.
    const char* commandNames[4] = {"Nothing", "Add", "Len", "Collect"};
    // Each function is pushed without upvalues, then popped again by setGlobal, so the stack is
    // empty when the loop ends.
    for (int i = 0; i < 4; ++i) {
        api_->pushFunction(state_, kCommandsBySide[static_cast<int>(kind_)][i], 0);
        api_->dialect->setGlobal(*api_, state_, commandNames[i]);
    }
}

void LuaSide::prepare(const std::string& chunk) {
    open();
    // jit.off() takes a line of its own, so line numbers in this kind's error messages are one
    // higher than in the chunk. It runs before the chunk defines anything, so the whole case stays
    // in the interpreter.
    const std::string setUp = kind_ == LuaKind::LUAJIT_INTERPRETER ? "jit.off()\n" + chunk : chunk;
    const Dialect& calls = *api_->dialect;
    // The second call runs only if the first compiled the chunk. Either failure leaves its message
    // on top of the stack for failed(); success consumes the function and leaves nothing.
    if (calls.loadBuffer(*api_, state_, setUp.data(), setUp.size(), "bench") != 0 ||
        calls.protectedCall(*api_, state_, 0, 0) != 0) {
        failed(*api_, state_, name());
    }
}

// Needs a state whose chunk has defined bench, as prepare() leaves it. The call takes no arguments
// and asks for exactly one result, so index -1 is that result, or nil if bench returned nothing.
double LuaSide::callBench() {
    api_->dialect->getGlobal(*api_, state_, "bench");
    if (api_->dialect->protectedCall(*api_, state_, 0, 1) != 0) failed(*api_, state_, name());
    const double result = api_->dialect->toNumber(*api_, state_, -1);
    // Empties the stack so that repeated calls do not pile up results. This would also drop a
    // function kept by load().
    api_->setTop(state_, 0);
    return result;
}

// Needs an open state. The compiled function stays on the stack, which keeps it from being
// collected; each further load without dropLoaded adds another one.
void LuaSide::load(const std::string& chunk) {
    if (api_->dialect->loadBuffer(*api_, state_, chunk.data(), chunk.size(), "program") != 0) {
        failed(*api_, state_, name());
    }
}

// Only removes the reference: the function's memory comes back when the collector runs, as
// heldBytes() makes it do before counting.
void LuaSide::dropLoaded() { api_->setTop(state_, 0); }

// Dumps the function on top of the stack into a writer that stores nothing and adds up the piece
// sizes: pieces of 4 and 100 bytes give 104. Returns -1 when lua_dump reports a failure.
long LuaSide::dumpedBytes() {
    using Writer = int (*)(lua_State*, const void*, std::size_t, void*);
    // Looked up here and not in openApi because this four-argument form, whose last argument
    // chooses stripping, does not exist in 5.1.
    const auto dump = entry<int (*)(lua_State*, Writer, void*, int)>(library_, "lua_dump");
    long bytes = 0;
    // It captures nothing, which lets it convert to a plain function pointer; the total reaches it
    // through the user pointer instead.
    const Writer count = [](lua_State*, const void*, std::size_t size, void* total) {
        *static_cast<long*>(total) += static_cast<long>(size);
        // Zero tells lua_dump to continue; another value would stop the dump with an error.
        return 0;
    };
    return dump(state_, count, &bytes, 0) == 0 ? bytes : -1;
}

// Uses the collector's own count, so it works for LuaJIT too, where held_ is not kept.
int64_t LuaSide::heldBytes() {
    const Dialect& calls = *api_->dialect;
    // Two full collections, because an object with a finalizer survives the one that finds it dead
    // and is freed only by a later one.
    calls.gcCount(*api_, state_, kCollect);
    calls.gcCount(*api_, state_, kCollect);
    // The count comes in two parts, whole kilobytes and the bytes left over: 20 and 512 give 20 *
    // 1024 + 512 = 20992.
    return calls.gcCount(*api_, state_, kCountKilobytes) * 1024 + calls.gcCount(*api_, state_, kCountBytes);
}

}  // namespace bench

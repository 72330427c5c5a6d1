// One Lua of the comparison (Lua 5.1, Lua 5.4, LuaJIT with its JIT off or on), opened from its Debian library with
// dlopen and called through function pointers: the libraries export the same names, so none is linked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct lua_State;

namespace bench {

enum class LuaKind { LUA51, LUA54, LUAJIT_INTERPRETER, LUAJIT };

// The C interface of one library, with the differences between 5.1 and 5.4 hidden behind one call each.
struct LuaApi;

class LuaSide {
public:
    explicit LuaSide(LuaKind kind);
    ~LuaSide();
    LuaSide(const LuaSide&) = delete;
    LuaSide& operator=(const LuaSide&) = delete;

    const char* name() const;

    // Makes a fresh state with the standard libraries and the host commands Nothing, Add and Len; nothing is
    // compiled in it yet.
    void open();
    // Runs the chunk in a fresh state made by open(); the chunk defines the global function "bench". Ends the
    // program when the chunk fails.
    void prepare(const std::string& chunk);
    // Calls bench() and returns its number.
    double callBench();

    // Compiles the chunk without running it and keeps the compiled function until dropLoaded.
    void load(const std::string& chunk);
    void dropLoaded();
    // The size of Lua 5.4's binary dump of the loaded function, debug information kept; Lua 5.4 only.
    long dumpedBytes();
    // The bytes the state holds (Lua's own count).
    int64_t heldBytes();
    // The most bytes the state has held at once since the last reset of the peak.
    int64_t peakBytes() const { return peak_; }
    void resetPeak() { peak_ = held_; }

private:
    static void* allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize);

    LuaKind kind_;
    void* library_;
    const LuaApi* api_;
    lua_State* state_ = nullptr;
    int64_t held_ = 0;
    int64_t peak_ = 0;
};

}  // namespace bench

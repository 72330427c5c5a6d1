// Runs the same algorithms in the script engine and in Lua 5.1 in one process and prints the times and their
// ratio: recursive fib, an integer loop with arithmetic, building a text piece by piece, and a command of the host
// called a million times. The engine runs hand-assembled bytecode of the shape its code generator emits.
#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "bytecode_assembler.h"
#include "engine/runtime/context.h"
#include "engine/runtime/error_state.h"
#include "kestrel.h"

using namespace kestrel_test;

namespace {

constexpr int kFibArgument = 27;
constexpr int kLoopCount = 10000000;
constexpr int kTextPieces = 50000;
constexpr int kCommandCalls = 1000000;

// The best of three timings, in milliseconds.
double bestOf3(const std::function<void()>& work) {
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, getErrorMessage());
    std::exit(1);
}

// Main programs with locals i% and sum% (i below sum), or with s$ and i%.
FunctionSpec mainWith(Assembler code, SlotCounts locals) {
    SlotCounts depth{4, 0, 2, 0, 0, 0, 0, 0};
    return FunctionSpec{"_main", "_main%()", std::move(code), {}, locals, depth};
}

std::vector<FunctionSpec> fibProgram() {
    Assembler main;
    main.op(ICONST, kFibArgument).op(CALL, 1).op(IRET);
    return {mainWith(main, {}), fibFunction(1)};
}

// sum = 0: for i = 1 to n: sum = (sum + i * 3) mod 1000003: next: return sum.
std::vector<FunctionSpec> loopProgram() {
    Assembler main;
    main.op(ICONST, 1).op(LISTORE, 3);
    main.label("top").op(LILOAD, 1).op(LILOAD, 3).op(ICONST, 3).op(IMUL).op(IADD).op(ICONST, 1000003).op(IMOD);
    main.op(LISTORE, 2);
    main.op(LILOAD, 2).op(ICONST, 1).op(IADD).op(LISTORE, 3);
    main.op(LILOAD, 2).op(ICONST, kLoopCount).op(ILE).jump(JMPT, "top");
    main.op(LILOAD, 1).op(IRET);
    return {mainWith(main, ints(2))};
}

// s = "": for i = 1 to n: s = s + "ab": next: return Int(s) (0: the text holds no digits).
std::vector<FunctionSpec> textProgram() {
    Assembler main;
    main.op(ICONST, 1).op(LISTORE, 2);
    main.label("top").op(LSLOAD, 1).sconst("ab").op(SADD).op(LSSTORE, 2);
    main.op(LILOAD, 1).op(ICONST, 1).op(IADD).op(LISTORE, 2);
    main.op(LILOAD, 1).op(ICONST, kTextPieces).op(ILE).jump(JMPT, "top");
    main.op(LSLOAD, 1).op(S2I).op(IRET);
    SlotCounts locals = ints(1);
    locals[VALUE_STRING] = 1;
    return {mainWith(main, locals)};
}

// for i = 1 to n: Nothing(): next: return 0.
std::vector<FunctionSpec> commandProgram() {
    Assembler main;
    main.op(ICONST, 1).op(LISTORE, 2);
    main.label("top").op(CMD, ~0);
    main.op(LILOAD, 1).op(ICONST, 1).op(IADD).op(LISTORE, 2);
    main.op(LILOAD, 1).op(ICONST, kCommandCalls).op(ILE).jump(JMPT, "top");
    main.op(ICONST, 0).op(IRET);
    return {mainWith(main, ints(1))};
}

class Engine {
public:
    Engine() {
        commandSet_ = KRL_CreateCommandSet(".set \"bench\"\nNothing()\n");
        context_ = KRL_CreateContext(commandSet_, 0);
        KRL_SelectContext(context_);
    }

    // Runs the program's main program, serving every command with nothing, and returns its int result.
    int run(const std::string& name, std::vector<FunctionSpec> program) {
        Module* module = registerModule(name, std::move(program), {}, {{256, "Nothing"}});
        if (!module || KRL_MapModule_(context_, module->handle) != 1) fail("map");
        getModuleManager().releaseModule(*module);
        if (KRL_SelectEntryPoint(KRL_GetEntryPoint(context_, module->handle, 0)) != 1) fail("select");
        int result;
        while ((result = KRL_Run()) >= 256) {
        }
        if (result != 0) fail("run");
        return KRL_PopInt();
    }

private:
    KRL_CommandSet commandSet_;
    KRL_Context context_;
};

int nothing(lua_State*) { return 0; }

class Lua {
public:
    Lua() : state_(luaL_newstate()) {
        luaL_openlibs(state_);
        lua_register(state_, "Nothing", nothing);
    }
    ~Lua() { lua_close(state_); }

    long run(const std::string& source) {
        if (luaL_dostring(state_, source.c_str()) != 0) {
            std::fprintf(stderr, "lua: %s\n", lua_tostring(state_, -1));
            std::exit(1);
        }
        const long result = static_cast<long>(lua_tointeger(state_, -1));
        lua_pop(state_, 1);
        return result;
    }

private:
    lua_State* state_;
};

struct Case {
    const char* name;
    std::function<std::vector<FunctionSpec>()> program;
    std::string lua;
};

}  // namespace

int main() {
    const Case cases[] = {
        {"recursive fib(27)", fibProgram,
         "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end return fib(" +
             std::to_string(kFibArgument) + ")"},
        {"integer loop, 10M steps", loopProgram,
         "local sum = 0 for i = 1, " + std::to_string(kLoopCount) +
             " do sum = (sum + i * 3) % 1000003 end return sum"},
        {"text of 50000 pieces", textProgram,
         "local s = '' for i = 1, " + std::to_string(kTextPieces) + " do s = s .. 'ab' end return 0"},
        {"1M no-op command calls", commandProgram,
         "for i = 1, " + std::to_string(kCommandCalls) + " do Nothing() end return 0"},
    };
    std::printf("%-26s %12s %12s %8s\n", "benchmark", "engine ms", "Lua 5.1 ms", "ratio");
    int round = 0;
    for (const Case& c : cases) {
        Engine engine;
        Lua lua;
        long engineResult = 0;
        long luaResult = 0;
        const double engineMs = bestOf3([&] {
            engineResult = engine.run("bench" + std::to_string(round++) + ".bbm", c.program());
        });
        const double luaMs = bestOf3([&] { luaResult = lua.run(c.lua); });
        std::printf("%-26s %12.1f %12.1f %7.2fx%s\n", c.name, engineMs, luaMs, luaMs / engineMs,
                    engineResult == luaResult || engineResult == 0 ? "" : "  (results differ)");
    }
    std::printf("ratio = Lua time / engine time; above 1 the engine is faster\n");
    return 0;
}

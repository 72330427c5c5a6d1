// Runs the same algorithms in the script engine and in Lua 5.1 in one process and prints the times and their
// ratio: recursive fib, an integer loop with arithmetic, building a text piece by piece (one piece, and a chain of
// pieces per step), and a command of the host called a million times. The engine's side is compiled from script text
// and run through the exports.
#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/runtime/context.h"
#include "engine/runtime/error_state.h"
#include "kestrel.h"

using kestrel::getErrorMessage;

namespace {

constexpr int kFibArgument = 27;
constexpr int kLoopCount = 10000000;
constexpr int kTextPieces = 50000;
constexpr int kChainSteps = 20000;
constexpr int kCommandCalls = 1000000;

// The best of seven timings, in milliseconds: the machine may be busy with other work.
double bestTime(const std::function<void()>& work) {
    double best = 1e30;
    for (int i = 0; i < 7; ++i) {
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

// The engine's scripts: each is a function "bench" that returns the result.
const std::string kFibScript = "Function fib%(n%)\nIf n < 2 Then Return n\nReturn fib(n - 1) + fib(n - 2)\n"
                               "End Function\nFunction bench%()\nReturn fib(" +
                               std::to_string(kFibArgument) + ")\nEnd Function\n";
const std::string kLoopScript = "Function bench%()\nLocal sum%, i%\nFor i = 1 To " + std::to_string(kLoopCount) +
                                "\nsum = (sum + i * 3) Mod 1000003\nNext\nReturn sum\nEnd Function\n";
const std::string kTextScript = "Function bench%()\nLocal s$, i%\nFor i = 1 To " + std::to_string(kTextPieces) +
                                "\ns = s + \"ab\"\nNext\nReturn 0\nEnd Function\n";
const std::string kChainScript = "Function bench%()\nLocal s$, i%\nFor i = 1 To " + std::to_string(kChainSteps) +
                                 "\ns = s + i + \",\"\nNext\nReturn 0\nEnd Function\n";
const std::string kCommandScript = "Function bench%()\nLocal i%\nFor i = 1 To " + std::to_string(kCommandCalls) +
                                   "\nNothing()\nNext\nReturn 0\nEnd Function\n";

class Engine {
public:
    Engine() {
        commandSet_ = KRL_CreateCommandSet(".set \"bench\"\nNothing()\n");
    }

    // Compiles the script once.
    KRL_Module compile(const std::string& name, const std::string& script) {
        const KRL_Module module = KRL_CompileString(script.c_str(), commandSet_, name.c_str(), 0);
        if (!module) fail("compile");
        return module;
    }

    // Maps the module into a new context, runs its main program and then its function "bench", serving every
    // command with nothing; returns the int result of "bench".
    int run(KRL_Module module) {
        KRL_DeleteAllContexts();
        context_ = KRL_CreateContext(commandSet_, 0);
        if (KRL_MapModule_(context_, module) != 1) fail("map");
        call(KRL_GetEntryPoint(context_, module, 0));
        KRL_PopInt();
        call(KRL_FindEntryPoint(context_, module, "bench"));
        return KRL_PopInt();
    }

private:
    static void call(int entryPoint) {
        if (KRL_SelectEntryPoint(entryPoint) != 1) fail("select");
        int result;
        while ((result = KRL_Run()) >= 256) {
        }
        if (result != 0) fail("run");
    }

    KRL_CommandSet commandSet_;
    KRL_Context context_ = 0;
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
    std::string script;
    std::string lua;
};

}  // namespace

int main() {
    const Case cases[] = {
        {"recursive fib(27)", kFibScript,
         "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end return fib(" +
             std::to_string(kFibArgument) + ")"},
        {"integer loop, 10M steps", kLoopScript,
         "local sum = 0 for i = 1, " + std::to_string(kLoopCount) +
             " do sum = (sum + i * 3) % 1000003 end return sum"},
        {"text of 50000 pieces", kTextScript,
         "local s = '' for i = 1, " + std::to_string(kTextPieces) + " do s = s .. 'ab' end return 0"},
        {"text chain, 20000 steps", kChainScript,
         "local s = '' for i = 1, " + std::to_string(kChainSteps) + " do s = s .. i .. ',' end return 0"},
        {"1M no-op command calls", kCommandScript,
         "for i = 1, " + std::to_string(kCommandCalls) + " do Nothing() end return 0"},
    };
    std::printf("%-26s %12s %12s %8s\n", "benchmark", "engine ms", "Lua 5.1 ms", "ratio");
    int round = 0;
    for (const Case& c : cases) {
        Engine engine;
        Lua lua;
        long engineResult = 0;
        long luaResult = 0;
        const KRL_Module module = engine.compile("bench" + std::to_string(round++), c.script);
        const double engineMs = bestTime([&] { engineResult = engine.run(module); });
        const double luaMs = bestTime([&] { luaResult = lua.run(c.lua); });
        std::printf("%-26s %12.1f %12.1f %7.2fx%s\n", c.name, engineMs, luaMs, luaMs / engineMs,
                    engineResult == luaResult ? "" : "  (results differ)");
    }
    std::printf("ratio = Lua time / engine time; above 1 the engine is faster\n");
    return 0;
}

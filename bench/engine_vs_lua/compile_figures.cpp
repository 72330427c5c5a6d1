// The compile figures: one program of 20000 lines (1000 functions of 20 lines with locals, conditions, loops, text
// and calls) in the engine's language and in Lua 5.4. The engine compiles with line tables and variable names,
// which Lua's load always keeps.
#include "compile_figures.h"


#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "engine_side.h"
#include "heap_meter.h"
#include "lua_side.h"

namespace bench {

namespace {

constexpr int kFunctions = 1000;  // of 20 lines each
// With line tables and variable names, as Lua keeps them.
constexpr int kFlags = KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO;

std::string engineProgram() {
    std::string text;
    for (int k = 1; k <= kFunctions; ++k) {
        const std::string n = std::to_string(k);
        text += "Function f" + n + "%(a%, b%)\n"
                "    Local x% = a * 3 + b\n"
                "    Local s$ = \"text \" + a\n"
                "    Local i%\n"
                "    If x > 100 Then\n"
                "        x = x - 100\n"
                "    Else\n"
                "        x = x + b * 2\n"
                "    EndIf\n"
                "    For i = 1 To 10\n"
                "        x = x + i * " + n + "\n"
                "    Next\n"
                "    While x > 1000\n"
                "        x = x / 2\n"
                "    Wend\n"
                "    s = s + x\n"
                "    If s = \"text\" Then x = x + 1\n" +
                (k > 1 ? "    x = x + f" + std::to_string(k - 1) + "(x, b)\n" : "    x = x + b\n") +
                "    Return x\n"
                "End Function\n";
    }
    return text;
}

std::string luaProgram() {
    std::string text;
    for (int k = 1; k <= kFunctions; ++k) {
        const std::string n = std::to_string(k);
        text += "function f" + n + "(a, b)\n"
                "    local x = a * 3 + b\n"
                "    local s = \"text \" .. a\n"
                "    local i\n"
                "    if x > 100 then\n"
                "        x = x - 100\n"
                "    else\n"
                "        x = x + b * 2\n"
                "    end\n"
                "    for i = 1, 10 do\n"
                "        x = x + i * " + n + "\n"
                "    end\n"
                "    while x > 1000 do\n"
                "        x = x // 2\n"
                "    end\n"
                "    s = s .. x\n"
                "    if s == \"text\" then x = x + 1 end\n" +
                (k > 1 ? "    x = x + f" + std::to_string(k - 1) + "(x, b)\n" : "    x = x + b\n") +
                "    return x\n"
                "end\n";
    }
    return text;
}

double milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The page faults of this process so far that needed no read from disk: each is a fresh page touched first.
long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Runs this program again with the option and reads the numbers it prints; false when the run fails.
bool childFigures(const char* self, const char* option, double* figures, int count) {
    const std::string command = std::string("'") + self + "' " + option;
    FILE* child = popen(command.c_str(), "r");
    if (!child) return false;
    int read = 0;
    while (read < count && std::fscanf(child, "%lf", &figures[read]) == 1) ++read;
    return pclose(child) == 0 && read == count;
}

}  // namespace

int measureFirstCompile(FirstCompile side) {
    if (side == FirstCompile::LUA) {
        const std::string lua = luaProgram();
        // Cold, as the engine's side is: the state is made, but nothing was compiled in this process before.
        LuaSide lua54(LuaKind::LUA54);
        lua54.open();
        const long faults = minorFaults();
        const double luaMs = milliseconds([&] { lua54.load(lua); });
        std::printf("%.3f %ld\n", luaMs, minorFaults() - faults);
        return 0;
    }
    const std::string script = engineProgram();
    EngineSide engine;
    if (side == FirstCompile::ENGINE_MEMORY) {
        openHeapWindow();
        engine.release(engine.compile(script, kFlags));
        std::printf("%lld\n", static_cast<long long>(closeHeapWindow().live));
        return 0;
    }
    KRL_Module module = 0;
    const long faults = minorFaults();
    const double engineMs = milliseconds([&] { module = engine.compile(script, kFlags); });
    const long engineFaults = minorFaults() - faults;
    engine.release(module);
    std::printf("%.3f %ld\n", engineMs, engineFaults);
    return 0;
}

void printCompileFigures(const char* self, int runs) {
    const std::string script = engineProgram();
    const std::string lua = luaProgram();
    const double scriptBytes = static_cast<double>(script.size());
    const double luaBytes = static_cast<double>(lua.size());
    const double lines = 20.0 * kFunctions;

    EngineSide engine;
    LuaSide lua54(LuaKind::LUA54);
    lua54.prepare("function bench() return 0 end\n");

    // Steady speed: the best of several, after a first compile that is not counted.
    engine.release(engine.compile(script, kFlags));
    double engineMs = 1e30;
    double luaMs = 1e30;
    for (int i = 0; i < runs; ++i) {
        KRL_Module module = 0;
        engineMs = std::min(engineMs, milliseconds([&] { module = engine.compile(script, kFlags); }));
        engine.release(module);
        luaMs = std::min(luaMs, milliseconds([&] { lua54.load(lua); }));
        lua54.dropLoaded();
    }

    // Memory of the engine: the peak while compiling, what the module holds, what stays after its release.
    openHeapWindow();
    const KRL_Module module = engine.compile(script, kFlags);
    const HeapWindow compiled = heapWindow();
    engine.release(module);
    const HeapWindow released = closeHeapWindow();
    const KRL_Module saved = engine.compile(script, kFlags);
    const long fileBytes = engine.moduleFileSize(saved);
    engine.release(saved);

    // The same module without line tables and variable names.
    openHeapWindow();
    const KRL_Module plain = engine.compile(script);
    const HeapWindow plainCompiled = closeHeapWindow();
    engine.release(plain);

    // Memory of Lua 5.4, by its allocator: the peak while loading and what the loaded function holds.
    const int64_t luaBefore = lua54.heldBytes();
    lua54.resetPeak();
    lua54.load(lua);
    const int64_t luaPeak = lua54.peakBytes() - luaBefore;
    const int64_t luaHeld = lua54.heldBytes() - luaBefore;
    lua54.dropLoaded();

    // Each side's first compile in a fresh process of its own, the best of several such processes, the two sides
    // taking turns: [0] milliseconds, [1] page faults.
    double engineFirst[2] = {1e30, 1e30};
    double luaFirst[2] = {1e30, 1e30};
    bool first = true;
    for (int i = 0; first && i < runs; ++i) {
        double engineRun[2];
        double luaRun[2];
        first = childFigures(self, "--first-compile", engineRun, 2) && childFigures(self, "--first-load-lua", luaRun, 2);
        for (int k = 0; first && k < 2; ++k) {
            engineFirst[k] = std::min(engineFirst[k], engineRun[k]);
            luaFirst[k] = std::min(luaFirst[k], luaRun[k]);
        }
    }
    double firstKept = 0;
    const bool firstMemory = childFigures(self, "--first-compile-memory", &firstKept, 1);

    std::printf("\nCompiling %.0f lines (engine %.0f bytes, Lua %.0f bytes)       engine      Lua 5.4    ratio\n",
                lines, scriptBytes, luaBytes);
    std::printf("  time, best of %d (ms)                                  %9.2f    %9.2f    %5.2f\n", runs,
                engineMs, luaMs, engineMs / luaMs);
    std::printf("  million lines per second                              %9.2f    %9.2f\n",
                lines / engineMs / 1000.0, lines / luaMs / 1000.0);
    if (first) {
        std::printf("  first compile in a process of its own, best of %d (ms) %9.2f    %9.2f    %5.2f\n", runs,
                    engineFirst[0], luaFirst[0], engineFirst[0] / luaFirst[0]);
        std::printf("  its page faults (fresh pages touched)                 %9.0f    %9.0f    %5.2f\n",
                    engineFirst[1], luaFirst[1], engineFirst[1] / luaFirst[1]);
    } else {
        std::printf("  first compile in a process: the child run failed\n");
    }
    std::printf("  peak memory while compiling, bytes per source byte    %9.1f    %9.1f\n",
                static_cast<double>(compiled.peak) / scriptBytes, static_cast<double>(luaPeak) / luaBytes);
    std::printf("  compiled program held, times its source               %9.2f    %9.2f\n",
                static_cast<double>(compiled.live) / scriptBytes, static_cast<double>(luaHeld) / luaBytes);
    std::printf("  the same without line tables and variable names       %9.2f\n",
                static_cast<double>(plainCompiled.live) / scriptBytes);
    std::printf("  module file, times its source                         %9.2f\n",
                static_cast<double>(fileBytes) / scriptBytes);
    std::printf("  left allocated after release (bytes)                  %9lld\n",
                static_cast<long long>(released.live));
    if (firstMemory) std::printf("  left allocated after the first release in a process   %9.0f\n", firstKept);
}

}  // namespace bench

// The compile figures: a table of program shapes (mixed 20-line functions, many small functions with ten locals,
// many 10-line functions, long functions, deep expressions, many globals), each written in the engine's language
// and in Lua 5.4 with about the same lines. The engine compiles with line tables and variable names, which Lua's
// load always keeps.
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

// With line tables and variable names, as Lua keeps them.
constexpr int kFlags = KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO;

// The prefix followed by the number: a name such as "v3".
std::string numbered(const char* prefix, int k) {
    std::string name(prefix);
    name += std::to_string(k);
    return name;
}

// 20-line functions with locals, conditions, loops, text and calls.
void mixedFunctions(bool lua, int lines, std::string& text) {
    for (int k = 1; k <= lines / 20; ++k) {
        const std::string n = std::to_string(k);
        const std::string previous = std::to_string(k - 1);
        if (lua) {
            text += "function f" + n + "(a, b)\n    local x = a * 3 + b\n    local s = \"text \" .. a\n    local i\n"
                    "    if x > 100 then\n        x = x - 100\n    else\n        x = x + b * 2\n    end\n"
                    "    for i = 1, 10 do\n        x = x + i * " + n + "\n    end\n"
                    "    while x > 1000 do\n        x = x // 2\n    end\n    s = s .. x\n"
                    "    if s == \"text\" then x = x + 1 end\n" +
                    (k > 1 ? "    x = x + f" + previous + "(x, b)\n" : "    x = x + b\n") + "    return x\nend\n";
        } else {
            text += "Function f" + n + "%(a%, b%)\n    Local x% = a * 3 + b\n    Local s$ = \"text \" + a\n"
                    "    Local i%\n    If x > 100 Then\n        x = x - 100\n    Else\n        x = x + b * 2\n"
                    "    EndIf\n    For i = 1 To 10\n        x = x + i * " + n + "\n    Next\n"
                    "    While x > 1000\n        x = x / 2\n    Wend\n    s = s + x\n"
                    "    If s = \"text\" Then x = x + 1\n" +
                    (k > 1 ? "    x = x + f" + previous + "(x, b)\n" : "    x = x + b\n") +
                    "    Return x\nEnd Function\n";
        }
    }
}

// 13-line functions, each with ten locals.
void smallFunctions(bool lua, int lines, std::string& text) {
    for (int k = 1; k <= lines / 13; ++k) {
        const std::string n = std::to_string(k);
        text += lua ? "function s" + n + "(a, b)\n    local v1 = a + b\n"
                    : "Function s" + n + "%(a%, b%)\n    Local v1% = a + b\n";
        for (int v = 2; v <= 10; ++v) {
            const std::string local = numbered("v", v);
            const std::string value = " = " + numbered("v", v - 1) + " * " + n + " + a\n";
            text += lua ? "    local " + local + value : "    Local " + local + "%" + value;
        }
        text += lua ? "    return v10 - v1\nend\n" : "    Return v10 - v1\nEnd Function\n";
    }
}

// 10-line functions: two locals, a condition with both branches, a result.
void tenLineFunctions(bool lua, int lines, std::string& text) {
    for (int k = 1; k <= lines / 10; ++k) {
        const std::string n = std::to_string(k);
        if (lua) {
            text += "function t" + n + "(a, b)\n    local x = a * 2 + b\n    local y = b - 1\n    if x > y then\n"
                    "        x = x - y\n    else\n        y = y + " + n + "\n    end\n    return x + y\nend\n";
        } else {
            text += "Function t" + n + "%(a%, b%)\n    Local x% = a * 2 + b\n    Local y% = b - 1\n"
                    "    If x > y Then\n        x = x - y\n    Else\n        y = y + " + n +
                    "\n    EndIf\n    Return x + y\nEnd Function\n";
        }
    }
}

// 2000-line functions: assignments and one-line conditions on three locals.
void longFunctions(bool lua, int lines, std::string& text) {
    constexpr int kBody = 2000;
    for (int k = 1; k <= lines / kBody; ++k) {
        const std::string n = std::to_string(k);
        text += lua ? "function long" + n + "(a, b)\n    local x = a\n    local y = b\n    local z = 0.5\n"
                    : "Function long" + n + "%(a%, b%)\n    Local x% = a\n    Local y% = b\n    Local z# = 0.5\n";
        for (int line = 1; line <= kBody - 6; ++line) {
            const std::string j = std::to_string(line);
            switch (line % 3) {
                case 0: text += "    x = x + y * " + j + " - a\n"; break;
                case 1:
                    text += lua ? "    if x > " + j + " then y = y - 1 else y = y + 2 end\n"
                                : "    If x > " + j + " Then y = y - 1 Else y = y + 2\n";
                    break;
                default: text += "    z = z * 0.5 + x\n"; break;
            }
        }
        text += lua ? "    return x + y\nend\n" : "    Return x + y\nEnd Function\n";
    }
}

// 20-line functions whose lines are expressions nested 32 deep.
void deepExpressions(bool lua, int lines, std::string& text) {
    constexpr int kDepth = 32;
    for (int k = 1; k <= lines / 20; ++k) {
        text += lua ? "function d" + std::to_string(k) + "(a, b)\n    local x = 0\n"
                    : "Function d" + std::to_string(k) + "%(a%, b%)\n    Local x% = 0\n";
        for (int line = 0; line < 16; ++line) {
            text += "    x = x + ";
            for (int level = 0; level < kDepth; ++level) {
                text += level % 2 ? "b * (" : "a - (";
            }
            text += std::to_string(line);
            text.append(kDepth, ')');
            text += "\n";
        }
        text += lua ? "    return x\nend\n" : "    Return x\nEnd Function\n";
    }
}

// Half the lines declare globals, the other half are 4-line functions that use them.
void manyGlobals(bool lua, int lines, std::string& text) {
    const int globals = lines / 2;
    for (int k = 1; k <= globals; ++k) {
        const std::string g = numbered("g", k);
        text += lua ? g + " = " + g.substr(1) + "\n" : "Global " + g + "% = " + g.substr(1) + "\n";
    }
    for (int k = 1; k <= globals / 4; ++k) {
        const std::string g = numbered("g", 4 * k - 3);
        const std::string next = numbered("g", 4 * k - 2);
        text += (lua ? "function u" + std::to_string(k) + "()\n" : "Function u" + std::to_string(k) + "%()\n") +
                "    " + g + " = " + g + " + " + next + " * 2\n" + (lua ? "    return " : "    Return ") + g + "\n" +
                (lua ? "end\n" : "End Function\n");
    }
}

// The program shapes measured, each as the engine's program and Lua's of about the same lines.
struct Shape {
    const char* name;
    int lines;
    void (*write)(bool lua, int lines, std::string& text);
};
constexpr Shape kShapes[] = {
    {"20-line functions", 20000, mixedFunctions},
    {"small functions, 10 locals", 20000, smallFunctions},
    {"small functions, 10 locals", 200000, smallFunctions},
    {"10-line functions", 2000, tenLineFunctions},
    {"10-line functions", 20000, tenLineFunctions},
    {"long functions (2000 lines)", 20000, longFunctions},
    {"deep expressions (32 levels)", 20000, deepExpressions},
    {"many globals (10000)", 20000, manyGlobals},
};
constexpr int kShapeCount = sizeof(kShapes) / sizeof(kShapes[0]);

std::string program(int shape, bool lua) {
    std::string text;
    kShapes[shape].write(lua, kShapes[shape].lines, text);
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

int measureCompilesInProcess(CompileChild side, int shape, int laterCompiles) {
    if (shape < 0 || shape >= kShapeCount) return 2;
    if (side == CompileChild::LUA) {
        const std::string lua = program(shape, true);
        // Cold, as the engine's side is: the state is made, but nothing was compiled in this process before.
        LuaSide lua54(LuaKind::LUA54);
        lua54.open();
        const long faults = minorFaults();
        const double firstMs = milliseconds([&] { lua54.load(lua); });
        const long firstFaults = minorFaults() - faults;
        double laterMs = 1e30;
        for (int i = 0; i < laterCompiles; ++i) {
            lua54.dropLoaded();
            laterMs = std::min(laterMs, milliseconds([&] { lua54.load(lua); }));
        }
        std::printf("%.3f %ld %.3f\n", firstMs, firstFaults, laterMs);
        return 0;
    }
    const std::string script = program(shape, false);
    EngineSide engine;
    if (side == CompileChild::ENGINE_MEMORY) {
        // Nothing is kept yet, so every chunk the compile takes comes from the heap and counts in its peak.
        openHeapWindow();
        const KRL_Module module = engine.compile(script, kFlags);
        const HeapWindow compiled = heapWindow();
        const long keptCompiled = EngineSide::keptBytes();
        engine.release(module);
        const HeapWindow released = closeHeapWindow();
        const long kept = EngineSide::keptBytes();
        std::printf("%lld %lld %lld %ld\n", static_cast<long long>(compiled.peak),
                    static_cast<long long>(compiled.live - keptCompiled), static_cast<long long>(released.live - kept),
                    kept);
        return 0;
    }
    KRL_Module module = 0;
    const long faults = minorFaults();
    const double firstMs = milliseconds([&] { module = engine.compile(script, kFlags); });
    const long firstFaults = minorFaults() - faults;
    engine.release(module);
    double laterMs = 1e30;
    for (int i = 0; i < laterCompiles; ++i) {
        laterMs = std::min(laterMs, milliseconds([&] { module = engine.compile(script, kFlags); }));
        engine.release(module);
    }
    std::printf("%.3f %ld %.3f\n", firstMs, firstFaults, laterMs);
    return 0;
}

namespace {

// The figures of one shape; [0] the engine, [1] Lua 5.4.
struct ShapeFigures {
    double sourceBytes[2] = {};
    double laterMs[2] = {1e30, 1e30};
    double firstMs[2] = {1e30, 1e30};
    double firstFaults[2] = {1e30, 1e30};
    bool measured = true;  // false when a child process failed
    double peak[2] = {};      // bytes per source byte
    double held[2] = {};      // the compiled program held, times its source
    double saved[2] = {};     // the module file / Lua's dump with its debug information, times its source
    double left = 0;          // bytes left allocated after release, besides the chunks kept for the next compile
    double firstLeft = -1;    // the same after the first release in a process; -1 when the child failed
    double kept = -1;         // the chunks kept then
};

ShapeFigures measureShape(const char* self, int shape, int runs) {
    ShapeFigures f;
    const std::string script = program(shape, false);
    const std::string lua = program(shape, true);
    f.sourceBytes[0] = static_cast<double>(script.size());
    f.sourceBytes[1] = static_cast<double>(lua.size());

    // Speed, each side in fresh processes of its own, the two sides taking turns: the first compile of each process
    // and the later ones, each the best of all processes. A fresh process also keeps what this one compiled and
    // freed before from shaping the heap that the later compiles find.
    const std::string which = numbered("=", shape) + "," + std::to_string(runs);
    for (int i = 0; f.measured && i < runs; ++i) {
        double engineRun[3];
        double luaRun[3];
        f.measured = childFigures(self, ("--compiles" + which).c_str(), engineRun, 3) &&
                     childFigures(self, ("--loads-lua" + which).c_str(), luaRun, 3);
        if (!f.measured) break;
        for (int side = 0; side < 2; ++side) {
            const double* run = side == 0 ? engineRun : luaRun;
            f.firstMs[side] = std::min(f.firstMs[side], run[0]);
            f.firstFaults[side] = std::min(f.firstFaults[side], run[1]);
            f.laterMs[side] = std::min(f.laterMs[side], run[2]);
        }
    }

    // Memory of the engine: the peak while compiling, what the module holds, what stays after its release, first in
    // a fresh process, where every chunk comes from the heap, and then what stays after a later compile's release.
    double memory[4];
    if (childFigures(self, ("--first-compile-memory" + numbered("=", shape)).c_str(), memory, 4)) {
        f.peak[0] = memory[0] / f.sourceBytes[0];
        f.held[0] = memory[1] / f.sourceBytes[0];
        f.firstLeft = memory[2];
        f.kept = memory[3];
    }
    EngineSide engine;
    engine.release(engine.compile(script, kFlags));
    const long keptBefore = EngineSide::keptBytes();
    openHeapWindow();
    engine.release(engine.compile(script, kFlags));
    f.left = static_cast<double>(closeHeapWindow().live - (EngineSide::keptBytes() - keptBefore));
    const KRL_Module saved = engine.compile(script, kFlags);
    f.saved[0] = static_cast<double>(engine.moduleFileSize(saved)) / f.sourceBytes[0];
    engine.release(saved);

    // Memory of Lua 5.4, by its allocator: the peak while loading and what the loaded function holds.
    LuaSide lua54(LuaKind::LUA54);
    lua54.prepare("function bench() return 0 end\n");
    const int64_t luaBefore = lua54.heldBytes();
    lua54.resetPeak();
    lua54.load(lua);
    f.peak[1] = static_cast<double>(lua54.peakBytes() - luaBefore) / f.sourceBytes[1];
    f.held[1] = static_cast<double>(lua54.heldBytes() - luaBefore) / f.sourceBytes[1];
    f.saved[1] = static_cast<double>(lua54.dumpedBytes()) / f.sourceBytes[1];
    lua54.dropLoaded();
    return f;
}

}  // namespace

void printCompileFigures(const char* self, int runs) {
    std::printf("\nCompiling, engine against Lua 5.4's load, by program shape (the engine keeps line tables and "
                "variable names,\nas Lua does), each side in %d fresh processes of its own that compile the program "
                "%d times.\nms: the later compiles, best of all; first: the first compile in a process, best of "
                "all; faults: its\nfresh pages touched; peak: bytes per source byte while compiling; held: the "
                "compiled program in memory,\ntimes its source; saved: the module file (Lua: its dump), times its "
                "source; left: bytes still\nallocated after release (later / first in a process), besides kept: "
                "the freed chunks the engine\nkeeps for its next compile after the first.\n\n",
                runs, runs + 1);
    std::printf("%-29s %6s | %7s %7s %5s | %7s %7s %5s | %6s %6s | %4s %4s | %4s %4s | %4s %4s | %s | %s\n", "shape",
                "lines", "ms", "Lua", "ratio", "first", "Lua", "ratio", "faults", "Lua", "peak", "Lua", "held",
                "Lua", "saved", "Lua", "left", "kept");
    for (int shape = 0; shape < kShapeCount; ++shape) {
        const ShapeFigures f = measureShape(self, shape, runs);
        std::printf("%-29s %6d | ", kShapes[shape].name, kShapes[shape].lines);
        if (f.measured) {
            std::printf("%7.2f %7.2f %5.2f | %7.2f %7.2f %5.2f | %6.0f %6.0f | ", f.laterMs[0], f.laterMs[1],
                        f.laterMs[0] / f.laterMs[1], f.firstMs[0], f.firstMs[1], f.firstMs[0] / f.firstMs[1],
                        f.firstFaults[0], f.firstFaults[1]);
        } else {
            std::printf("%7s %7s %5s | %7s %7s %5s | %6s %6s | ", "failed", "", "", "", "", "", "", "");
        }
        std::printf("%4.1f %4.1f | %4.2f %4.2f | %4.2f %4.2f | %.0f / %.0f | %.0f\n", f.peak[0], f.peak[1],
                    f.held[0], f.held[1], f.saved[0], f.saved[1], f.left, f.firstLeft, f.kept);
    }
}

}  // namespace bench

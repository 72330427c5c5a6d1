// The script engine against Lua 5.1, Lua 5.4 and LuaJIT (its JIT off and on) on the same algorithms, in one run:
// each case is prepared on every side, run once to check that all sides give the same result, then timed as the
// best of several rounds (the sides take turns in each round, so a busy machine weighs on all of them alike). Only
// the call of the case's function is timed. Then the compile figures against Lua 5.4's load.
//
//   engine_vs_lua [--runs=N] [--only=TEXT] [--no-compile] [--engine-only | --lua54-only]
//
// --engine-only runs the engine's side alone (for profiles), once per case after the first run; --lua54-only the same
// for Lua 5.4's side.
// --probe=INDEX,ROUNDS runs that one-statement probe (probes.h) alone; --probe-listing=INDEX prints its code,
// --probe-names the probes' names, one a line.
// --compiles=SHAPE,N (the engine) and --loads-lua=SHAPE,N (Lua 5.4) each print the milliseconds and page faults of
// the side's first compile of that program shape in this fresh process, then the milliseconds of the best of N
// later ones; --first-compile-memory=SHAPE prints the engine's memory figures of its first. The compile figures
// run this program again with them.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compile_figures.h"
#include "engine_side.h"
#include "lua_side.h"
#include "probes.h"
#include "suite_cases.h"

using namespace bench;

namespace {

constexpr LuaKind kLuas[] = {LuaKind::LUA51, LuaKind::LUA54, LuaKind::LUAJIT_INTERPRETER, LuaKind::LUAJIT};
constexpr int kSides = 5;  // the engine, then the Luas in the order above

struct Options {
    int runs = 5;
    std::string only;
    bool compile = true;
    bool engineOnly = false;
    bool lua54Only = false;
};

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) options.runs = std::max(1, std::atoi(argv[i] + 7));
        else if (std::strncmp(argv[i], "--only=", 7) == 0) options.only = argv[i] + 7;
        else if (std::strcmp(argv[i], "--no-compile") == 0) options.compile = false;
        else if (std::strcmp(argv[i], "--engine-only") == 0) options.engineOnly = true;
        else if (std::strcmp(argv[i], "--lua54-only") == 0) options.lua54Only = true;
        else {
            std::fprintf(stderr, "usage: %s [--runs=N] [--only=TEXT] [--no-compile] [--engine-only | --lua54-only]\n", argv[0]);
            std::exit(2);
        }
    }
    return options;
}

double timed(double& result, const std::function<double()>& call) {
    const auto start = std::chrono::steady_clock::now();
    result = call();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The engine's side, or Lua 5.4's, of the chosen cases alone: a first run, then one more; prints each case's result
// and time.
int profileOneSide(const Options& options) {
    EngineSide engine;
    std::unique_ptr<LuaSide> lua;
    if (options.lua54Only) lua = std::make_unique<LuaSide>(LuaKind::LUA54);
    for (const SuiteCase& c : suiteCases()) {
        if (!options.only.empty() && c.name.find(options.only) == std::string::npos) continue;
        if (lua) lua->prepare(c.lua);
        else engine.prepare(c.script);
        const auto call = [&] { return lua ? lua->callBench() : engine.callBench(); };
        double result = call();
        const double ms = timed(result, call);
        std::printf("%-28s %9.1f ms  result %.17g\n", c.name.c_str(), ms, result);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) {
        const std::pair<const char*, CompileChild> children[] = {{"--compiles=", CompileChild::ENGINE},
                                                                 {"--loads-lua=", CompileChild::LUA},
                                                                 {"--first-compile-memory=", CompileChild::ENGINE_MEMORY}};
        for (const auto& [option, side] : children) {
            const std::size_t length = std::strlen(option);
            if (std::strncmp(argv[1], option, length) != 0) continue;
            const char* later = std::strchr(argv[1] + length, ',');
            return measureCompilesInProcess(side, std::atoi(argv[1] + length), later ? std::atoi(later + 1) : 0);
        }
        if (std::strncmp(argv[1], "--probe=", 8) == 0) {
            const char* rounds = std::strchr(argv[1] + 8, ',');
            return runProbe(std::atoi(argv[1] + 8), rounds ? std::atoi(rounds + 1) : 1, false);
        }
        if (std::strcmp(argv[1], "--probe-names") == 0) {
            for (const Probe& probe : probes()) std::printf("%s\n", probe.name.c_str());
            return 0;
        }
        if (std::strncmp(argv[1], "--probe-listing=", 16) == 0) return runProbe(std::atoi(argv[1] + 16), 1, true);
    }
    const Options options = parse(argc, argv);
    if (options.engineOnly || options.lua54Only) return profileOneSide(options);

    EngineSide engine;
    std::vector<std::unique_ptr<LuaSide>> luas;
    for (LuaKind kind : kLuas) luas.push_back(std::make_unique<LuaSide>(kind));
    const auto call = [&](int side) { return side == 0 ? engine.callBench() : luas[side - 1]->callBench(); };

    std::printf("Run time in ms, best of %d; ratio = engine time / that side's time (below 1: the engine is faster)"
                "\n\n",
                options.runs);
    std::printf("%-28s %9s %9s %9s %9s %9s   %7s %7s %7s %7s\n", "case", "engine", "Lua 5.1", "Lua 5.4", "LJ -joff",
                "LuaJIT", "/5.1", "/5.4", "/-joff", "/LJ");
    bool allAgree = true;
    for (const SuiteCase& c : suiteCases()) {
        if (!options.only.empty() && c.name.find(options.only) == std::string::npos) continue;
        engine.prepare(c.script);
        for (auto& lua : luas) lua->prepare(c.lua);

        double results[kSides];
        for (int side = 0; side < kSides; ++side) results[side] = call(side);
        const auto close = [&](double a, double b) { return a == b || std::fabs(a - b) <= c.tolerance * std::fabs(b); };
        const bool agree = std::all_of(results, results + kSides, [&](double r) { return close(r, results[0]); });
        allAgree = allAgree && agree;

        double best[kSides];
        std::fill(best, best + kSides, 1e30);
        for (int round = 0; round < options.runs; ++round) {
            for (int side = 0; side < kSides; ++side) {
                double result = 0;
                best[side] = std::min(best[side], timed(result, [&] { return call(side); }));
                if (result != results[side]) allAgree = false;
            }
        }
        std::printf("%-28s %9.1f %9.1f %9.1f %9.1f %9.1f   %7.2f %7.2f %7.2f %7.2f\n", c.name.c_str(), best[0],
                    best[1], best[2], best[3], best[4], best[0] / best[1], best[0] / best[2], best[0] / best[3],
                    best[0] / best[4]);
        if (!agree) {
            std::printf("  RESULTS DIFFER:");
            for (int side = 0; side < kSides; ++side) std::printf(" %.17g", results[side]);
            std::printf("\n");
        }
    }
    std::printf("%s\n", allAgree ? "Every side gave the same results." : "SOME RESULTS DIFFER.");

    if (options.compile) printCompileFigures(argv[0], options.runs);
    return allAgree ? 0 : 1;
}

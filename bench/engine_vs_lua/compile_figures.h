// Compilation against Lua 5.4's load of the same program, for each of several program shapes: speed (steady and
// first in a process), peak memory per source byte, what the compiled program holds and its saved size against its
// source, and what stays allocated after its release.
#pragma once

namespace bench {

// Measures and prints the figures; `self` is this program's path, run again for the first compile in a process.
void printCompileFigures(const char* self, int runs);

// What a fresh process measures of its first compile.
enum class FirstCompile {
    ENGINE,         // the engine's milliseconds and page faults
    LUA,            // Lua 5.4's load: its milliseconds and page faults
    ENGINE_MEMORY,  // the bytes the engine keeps after releasing the module (counting costs time, so a run of its own)
};

// The first compile of the program shape numbered `shape` in a fresh process, each side in a process of its own so
// that neither reuses the pages the other freed: prints the figures the kind names. Returns the process's exit status.
int measureFirstCompile(FirstCompile side, int shape);

}  // namespace bench

// Compilation against Lua 5.4's load of the same program, for each of several program shapes: speed (the first
// compile in a process and the later ones), peak memory per source byte, what the compiled program holds and its
// saved size against its source, and what stays allocated after its release.
#pragma once

namespace bench {

// Measures and prints the figures; `self` is this program's path, run again for the compiles in a fresh process.
void printCompileFigures(const char* self, int runs);

// What a fresh process measures.
enum class CompileChild {
    ENGINE,         // the engine's first compile (milliseconds, page faults), then its best later compile
    LUA,            // the same of Lua 5.4's load
    ENGINE_MEMORY,  // the engine's peak, the module's bytes, what stays after its release besides the chunks kept
                    // for the next compile, and those (counting costs time, so a run of its own)
};

// Compiles the program shape numbered `shape` in this fresh process, once and then `laterCompiles` times more
// (releasing each), each side in a process of its own so that neither reuses the pages the other freed: prints the
// figures the kind names. Returns the process's exit status.
int measureCompilesInProcess(CompileChild side, int shape, int laterCompiles);

}  // namespace bench

// Compilation against Lua 5.4's load of the same program: speed (steady and first in a process), peak memory per
// source byte, what the compiled program holds against its source, and what stays allocated after its release.
#pragma once

namespace bench {

// Measures and prints the figures; `self` is this program's path, run again for the first compile in a process.
void printCompileFigures(const char* self, int runs);

// The first compile in a fresh process: prints the engine's and Lua 5.4's milliseconds, or (memory) the bytes the
// engine keeps after releasing the module, counted in a run of its own so that counting costs no time above.
int measureFirstCompile(bool memory);

}  // namespace bench

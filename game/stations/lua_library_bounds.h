// The sandbox's library functions held to the script limits. The instruction-count hook runs only between
// virtual-machine instructions, so a library function that loops inside C (over a long text, a large table or
// the whole heap) escapes it: called in a loop, such a function could freeze the game within the limits. Each one
// here either spends the running call's instruction budget for its work, in proportion to it, or refuses work
// over the memory limit before doing it.
#pragma once

struct lua_State;

namespace game {

// Replaces, in the opened libraries, string.rep, the pattern functions (lua_patterns.h), table.concat, insert,
// remove, sort and maxn, and collectgarbage. Run protected, with nothing on the stack that it needs.
void boundLibraryLoops(lua_State* state);

}  // namespace game

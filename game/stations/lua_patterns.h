// The sandbox's pattern functions: string.find, string.match, string.gmatch and string.gsub with Lua 5.1's
// pattern language and results, in place of the library's own. The library's matcher backtracks inside C, where
// the instruction-count hook never runs, and recurses once per pattern item: a pathological pattern could keep
// one call busy for hours or overflow the C stack. These count every matching step against the running call's
// instruction budget (TLuaScriptEngine::spendInstructions) and bound the matcher's recursion.
#pragma once

struct lua_State;

namespace game {

// Replaces find, match, gmatch and gsub in the string table at the top of the stack (lua_library_bounds.h).
void replacePatternFunctions(lua_State* state);

}  // namespace game

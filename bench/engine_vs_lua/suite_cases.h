// The suite's cases: each the same algorithm written in the engine's script language and in Lua, both defining a
// function "bench" that returns one number, which every side must give alike.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct SuiteCase {
    std::string name;
    std::string script;  // the engine's
    std::string lua;     // Lua 5.1, Lua 5.4 and LuaJIT alike
};

const std::vector<SuiteCase>& suiteCases();

}  // namespace bench

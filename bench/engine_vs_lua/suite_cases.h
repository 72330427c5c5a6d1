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
    // How far a side's result may lie from the engine's, relative to it: 0, the same result, but for a case whose
    // floats cannot stay exact in single precision.
    double tolerance = 0;
};

const std::vector<SuiteCase>& suiteCases();

}  // namespace bench

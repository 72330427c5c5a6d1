// What every Lua host function of the game shares: reading its arguments safely and its registration entry.
// Arguments are read from the top of the stack (the last argument first), so a call with more arguments than
// listed reads the last ones; a call with fewer is a script error naming the function, and nothing outside the
// call's arguments is ever read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/stations/lua_script_engine.h"

namespace game {

class man;
class playerControlled;

// What a script may make the game hold through host functions, where its own memory limit does not reach: texts
// of at most kMaxScriptText bytes, and at most kMaxScriptMade entries in each list it adds to (fewer where a save
// counts the list in one byte).
inline constexpr size_t kMaxScriptText = 4096;
inline constexpr size_t kMaxScriptMade = 1000;

// The player's ship and the player character for a host function; a script error when there is none.
playerControlled& scriptPlayerShip();
man& scriptPlayer();

class HostArgs {
public:
    // Fails the script call ("name expects N arguments") when fewer than `count` were passed.
    HostArgs(TLuaScriptEngine& engine, const char* function, int32_t count);

    // Argument `i` (0-based, in call order among the last `count`): as text (a number gives its text form; longer
    // than kMaxScriptText bytes is refused), as a number, or as a number truncated toward zero.
    std::string text(int32_t i) const;
    double number(int32_t i) const { return engine_.CheckNumber(index(i)); }
    int32_t integer(int32_t i) const;

    // Fails the call when the list the function adds to, holding `held` entries, is full at `limit` entries.
    void roomFor(size_t held, size_t limit, const char* list) const;

    // Push one result; return the count for the host function to return.
    int returns(const std::string& result) const;
    int returns(double result) const;
    // A yes/no answer as the number 1 or 0.
    int yesNo(bool answer) const { return returns(answer ? 1.0 : 0.0); }

private:
    // The stack position of argument `i`, counted from the bottom so that argument errors name it plainly.
    int32_t index(int32_t i) const { return first_ + i; }
    // Fails the call with the message, which the logs get once per state.
    [[noreturn]] void refuse(const std::string& message) const;
    TLuaScriptEngine& engine_;
    const char* function_;
    int32_t first_ = 1;
};

// One host function and its Lua name.
struct HostFunctionEntry {
    const char* name;
    TLuaScriptEngine::HostFunction function;
};

}  // namespace game

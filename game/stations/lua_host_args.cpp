// Argument reading and results of the game's Lua host functions.
#include "game/stations/lua_host_args.h"

#include <lua.hpp>

#include <stdexcept>

#include "game/base/save_game_file.h"
#include "game/ships/player_ship.h"
#include "game/ships/person.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

// A save holds what a script's text becomes as a name: everything a script makes loads again.
static_assert(kMaxScriptText <= kLongestSavedName);

// The null check comes before the dereference, so a host function calling this never receives a
// reference to a missing ship.
playerControlled& scriptPlayerShip() {
    if (!yourShip) throw std::runtime_error("there is no player's ship");
    return *yourShip;
}

man& scriptPlayer() {
    if (!you) throw std::runtime_error("there is no player character");
    return *you;
}

HostArgs::HostArgs(TLuaScriptEngine& engine, const char* function, int32_t count)
    : engine_(engine), function_(function) {
    lua_State* state = engine.luaState();
    // Without a Lua state the count is 0, so a function that needs arguments fails below instead
    // of reading a stack.
    const int32_t passed = state ? lua_gettop(state) : 0;
    if (passed < count)
        throw std::runtime_error(std::string(function) + " expects " + platform::intToText(count) +
                                 (count == 1 ? " argument" : " arguments"));
    // With 5 passed and 3 expected, first_ is 3: argument 0 sits in slot 3 and argument 2 in slot
    // 5, the top.
    first_ = passed - count + 1;
}

int32_t HostArgs::integer(int32_t i) const { return platform::toInt(number(i)); }

std::string HostArgs::text(int32_t i) const {
    std::string text = engine_.CheckString(index(i));
    // Exactly kMaxScriptText bytes still pass; the message counts arguments from 1, hence i + 1.
    if (text.size() > kMaxScriptText)
        refuse(std::string(function_) + ": argument " + platform::intToText(i + 1) + " is longer than " +
               platform::intToText(int32_t{kMaxScriptText}) + " bytes");
    return text;
}

// Only compares and reserves nothing, so call it before adding: at a limit of 1000, 999 held
// passes and 1000 fails.
void HostArgs::roomFor(size_t held, size_t limit, const char* list) const {
    if (held >= limit)
        refuse(std::string(function_) + ": " + list + " may hold no more than " +
               platform::intToText(static_cast<int32_t>(limit)) + " entries made by scripts");
}

void HostArgs::refuse(const std::string& message) const {
    // Logging must precede the throw, which leaves the function.
    engine_.logOnce("Lua script refused: " + message);
    throw std::runtime_error(message);
}

int HostArgs::returns(const std::string& result) const {
    engine_.ReturnStringToLua(result);
    return 1;
}

// yesNo ends here too; Lua treats the number 0 as true, so scripts must compare its answer with 1.
int HostArgs::returns(double result) const {
    engine_.ReturnNumberToLua(result);
    return 1;
}

}  // namespace game

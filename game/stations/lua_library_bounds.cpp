// Library functions that spend the instruction budget for their work or refuse work over the memory limit.
//
// Each replacement keeps the library's own function as its upvalue and calls it after spending; errors leave by
// Lua's long jumps, so no frame here holds an object with a destructor.
#include "game/stations/lua_library_bounds.h"

#include <lua.hpp>

#include <cmath>
#include <cstring>

#include "game/stations/lua_patterns.h"
#include "game/stations/lua_script_engine.h"

namespace game {
namespace {

// The most one library call is charged: far over any budget, and exact in a double.
constexpr double kMaxCharge = 1e15;

// Spends `cost` (clamped to [0, kMaxCharge]), then calls the library's function (upvalue 1) with the arguments.
int chargeAndCall(lua_State* state, double cost) {
    TLuaScriptEngine::spendInstructions(state, static_cast<int64_t>(std::fmin(std::fmax(cost, 0), kMaxCharge)));
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

// The length of the table at argument 1 (an argument error for anything else).
double tableLength(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    return static_cast<double>(lua_objlen(state, 1));
}

// string.rep (text, count): a result over the memory limit is refused before it is built, and an empty text
// gives "" at once (the library's own loop would run `count` times without using any memory). Building the
// result spends the budget through the allocator.
int boundedRep(lua_State* state) {
    size_t size = 0;
    luaL_checklstring(state, 1, &size);
    const lua_Number count = luaL_checknumber(state, 2);
    if (size == 0 || !(count >= 1)) {
        lua_pushliteral(state, "");
        return 1;
    }
    if (count > static_cast<lua_Number>(TLuaScriptEngine::kMemoryLimit / size))
        return luaL_error(state, "string.rep: the result would be larger than a script may hold");
    return chargeAndCall(state, 0);
}

// table.concat (table [, separator [, i [, j]]]): one step per element, also for empty texts that allocate nothing.
int boundedConcat(lua_State* state) {
    const double length = tableLength(state);
    const double first = luaL_optnumber(state, 3, 1), last = luaL_optnumber(state, 4, length);
    return chargeAndCall(state, last - first + 1);
}

// table.insert and table.remove move up to the whole array part.
int boundedShift(lua_State* state) { return chargeAndCall(state, tableLength(state) + 1); }

// table.sort: n log n comparisons (a script comparator's own instructions count as well).
int boundedSort(lua_State* state) {
    const double n = tableLength(state);
    return chargeAndCall(state, n * std::ceil(std::log2(n + 1)) + 1);
}

// table.maxn (table): the largest positive numeric key, or 0; a step per entry visited.
int boundedMaxn(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    constexpr int kStepsPerCharge = 1000;
    lua_Number largest = 0;
    int steps = 0;
    lua_pushnil(state);
    while (lua_next(state, 1)) {
        lua_pop(state, 1);
        if (lua_type(state, -1) == LUA_TNUMBER && lua_tonumber(state, -1) > largest) largest = lua_tonumber(state, -1);
        if (++steps == kStepsPerCharge) {
            TLuaScriptEngine::spendInstructions(state, steps);
            steps = 0;
        }
    }
    TLuaScriptEngine::spendInstructions(state, steps);
    lua_pushnumber(state, largest);
    return 1;
}

// collectgarbage: a full collection or a step walks the heap, a step per 16 bytes held.
int boundedCollect(lua_State* state) {
    const char* option = luaL_optstring(state, 1, "collect");
    const bool walks = std::strcmp(option, "collect") == 0 || std::strcmp(option, "step") == 0;
    return chargeAndCall(state, walks ? lua_gc(state, LUA_GCCOUNT, 0) * (1024.0 / 16) : 0);
}

// Puts `bounded` with the present value of field `name` of the table at the top of the stack as its upvalue.
void wrap(lua_State* state, const char* name, lua_CFunction bounded) {
    lua_getfield(state, -1, name);
    lua_pushcclosure(state, bounded, 1);
    lua_setfield(state, -2, name);
}

}  // namespace

void boundLibraryLoops(lua_State* state) {
    lua_getglobal(state, LUA_STRLIBNAME);
    wrap(state, "rep", boundedRep);
    replacePatternFunctions(state);
    lua_pop(state, 1);

    lua_getglobal(state, LUA_TABLIBNAME);
    wrap(state, "concat", boundedConcat);
    wrap(state, "insert", boundedShift);
    wrap(state, "remove", boundedShift);
    wrap(state, "sort", boundedSort);
    lua_pushcfunction(state, boundedMaxn);
    lua_setfield(state, -2, "maxn");
    lua_pop(state, 1);

    lua_pushvalue(state, LUA_GLOBALSINDEX);
    wrap(state, "collectgarbage", boundedCollect);
    lua_pop(state, 1);
}

}  // namespace game

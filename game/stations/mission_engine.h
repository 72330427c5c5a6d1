// The engine factory of missions, the plot, the conversation command that gives a mission and the file runner:
// every script gets a fresh sandboxed engine with the same set of game host functions and nothing else.
#pragma once

#include <memory>

#include "game/stations/lua_script_engine.h"

namespace game {

// A started engine with a fresh state and the game's host functions registered.
std::unique_ptr<TLuaScriptEngine> createMissionEngine();

// The host functions for the player and the story (lua_player_functions.cpp), and for places, ships and items
// (lua_world_functions.cpp).
void registerPlayerFunctions(TLuaScriptEngine& engine);
void registerWorldFunctions(TLuaScriptEngine& engine);

}  // namespace game

// The engine factory of missions, the plot and the file runner. Not built yet: the game's host functions for
// scripts do not exist, so the engine it gives is a fresh sandboxed one with no game functions registered.
#pragma once

#include <memory>

#include "game/stations/lua_script_engine.h"

namespace game {

// A started engine with a fresh state and the game's host functions registered.
inline std::unique_ptr<TLuaScriptEngine> createMissionEngine() {
    auto engine = std::make_unique<TLuaScriptEngine>();
    engine->Reset();
    return engine;
}

}  // namespace game

// The engine factory of the game's scripts.
#include "game/stations/mission_engine.h"

namespace game {

std::unique_ptr<TLuaScriptEngine> createMissionEngine() {
    auto engine = std::make_unique<TLuaScriptEngine>();
    engine->Reset();
    registerPlayerFunctions(*engine);
    registerWorldFunctions(*engine);
    return engine;
}

}  // namespace game

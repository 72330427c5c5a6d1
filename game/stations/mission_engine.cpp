// The engine factory of the game's scripts.
#include "game/stations/mission_engine.h"

#include "game/stations/generated_conversations.h"

namespace game {

std::unique_ptr<TLuaScriptEngine> createMissionEngine() {
    auto engine = std::make_unique<TLuaScriptEngine>();
    engine->Reset();
    registerPlayerFunctions(*engine);
    registerWorldFunctions(*engine);
    registerGeneratedConversationFunctions(*engine);
    return engine;
}

}  // namespace game

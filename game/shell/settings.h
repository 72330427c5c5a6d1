// The game's settings as the rest of the game reads them: 50 integers and 50 texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace game {

// Integer settings read by the space view: 0 clouds, 1 sun glare, 2 planet clouds, 4 sound effects.
extern std::array<int32_t, 50> settingsInts;
extern std::array<std::string, 50> settingsTexts;

}  // namespace game

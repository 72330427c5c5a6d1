// Starting a new game. The world a new game sets up (player ship, home system, economy) is not built yet, so
// starting one changes nothing so far.
#pragma once

#include <cstdint>

namespace game {

inline void startNewGame(int32_t /*skipIntro*/) {}

}  // namespace game

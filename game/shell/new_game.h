// Starting a new game. The world a new game sets up (player ship, economy, calendar) is not built yet; until
// the player's ship exists to carry the camera, a new game shows the home system "andinti" from afar.
#pragma once

#include <cstdint>

namespace game {

void startNewGame(int32_t skipIntro);

}  // namespace game

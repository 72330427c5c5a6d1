// The lightning level of the player's system: above 0.01 the close dust layers move and are drawn lit by it.
#pragma once

namespace game {

extern float lightningLevel;

// Updates the lightning storms and draws their flashes; no storms are built yet.
inline void updateLightning() {}

}  // namespace game

// The lightning level of the player's system and its target: above 0.01 the close dust layers move and are drawn lit by it.
#pragma once

namespace game {

extern float lightningLevel;
// What lightningLevel eases toward: 1 in a system with lightning storms, else 0 (set on entering a system).
extern float lightningTarget;

// Updates the lightning storms and draws their flashes; no storms are built yet.
inline void updateLightning() {}

}  // namespace game

// The lightning level of the player's system and its target: above 0.01 the close dust layers move and are drawn lit by it.
#pragma once

namespace game {

extern float lightningLevel;
// What lightningLevel eases toward: 1 in a system with lightning storms, else 0 (set on entering a system).
extern float lightningTarget;

// Updates the lightning storms and draws their flashes; no storms are built yet.
inline void updateLightning() {}

// Starts a lightning flash (and perhaps a storm) in the player's system, as system events and the player's split
// drive reaching the outer system do. Not built yet: no flash starts.
inline void createLightningBolts() {}

}  // namespace game

// Drifting debris and lightning storms. Not built yet: no debris drifts.
#pragma once

#include <cstdint>

namespace game {

inline void updateAllSpaceShit() {}
// The pieces of drifting debris; start-up creates none yet.
inline void createSpaceShit() {}
// Shows that many pieces of drifting debris around the player (0: none).
inline void setSpaceShitVisible(int32_t /*count*/) {}

// The pull of the player's split drive building up: every piece is pushed toward the screen centre, along
// getAngle(screen centre, piece) - 270 (truncated), by (0.45 - 0.002 x its screen distance from the centre) x 0.2.
// Nothing to push while no debris drifts.
inline void pullSpaceShitTowardScreenCentre() {}

}  // namespace game

// Drifting debris and lightning storms. Not built yet: no debris drifts.
#pragma once

#include <cstdint>

namespace game {

inline void updateAllSpaceShit() {}
// The pieces of drifting debris; start-up creates none yet.
inline void createSpaceShit() {}
// Shows that many pieces of drifting debris around the player (0: none).
inline void setSpaceShitVisible(int32_t /*count*/) {}

}  // namespace game

// Drifting debris and lightning storms. Not built yet: no debris drifts.
#pragma once

namespace game {

inline void updateAllSpaceShit() {}
// The pieces of drifting debris; start-up creates none yet.
inline void createSpaceShit() {}

}  // namespace game

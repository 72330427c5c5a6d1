// Drifting debris and lightning storms. Not built yet: no debris drifts.
#pragma once

namespace game {

inline void updateAllSpaceShit() {}

}  // namespace game

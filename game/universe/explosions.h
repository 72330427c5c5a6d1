// Explosions, lights and split gates. Not built yet: none are shown.
#pragma once

namespace game {

inline void updateAllHyperSpaceGates() {}
inline void updateAllExplosions() {}

}  // namespace game

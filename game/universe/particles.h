// Particles. Not built yet: there are no particles to update.
#pragma once

namespace game {

inline void updateAllParticles() {}

}  // namespace game

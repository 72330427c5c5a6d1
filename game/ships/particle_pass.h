// The particles' pass as the player's ship meets it: a piece or container the player clicked becomes the ship's
// target, and a debris piece that ended stops being the ship's target and the tractor beam's. The particles
// themselves are the universe's (game/universe/particles.h, game/universe/debris.h).
#pragma once

#include <cstdint>

namespace game {

// The per-frame pass of the particles around the player's ship. Returns 0.
int32_t updateAllParticles();

}  // namespace game

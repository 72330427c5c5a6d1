// The asteroid fields as the player's ship meets them: the fitted asteroid scanner decides what a drawn rock adds
// (nothing, targeting by a click, or that and the shading by worth of the range scanner), and a rock the player
// clicks becomes the ship's target. The fields and rocks themselves are the universe's
// (game/universe/asteroid_belt.h).
#pragma once

namespace game {

// The per-frame pass of the asteroid fields around the player's ship.
void updateAndDrawAsteroids();

}  // namespace game

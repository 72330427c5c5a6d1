// Blasts in space as they reach the player's ship: a large explosion with debris pushes the ship away (and hurts
// it from 100 units on), and the player's ECM blast lives as long as the fitted ECM upgrade is strong. The
// particles themselves are the universe's; these are the parts that read or change the player's ship.
#pragma once

#include <cstdint>
#include <memory>

#include "game/universe/particles.h"

namespace game {

// A large explosion at (x, y): the glow, fire and, when withDebris is not 0, debris, a push of the player's ship
// away from the blast (with damage between 100 and 150 units) and an animated explosion.
std::shared_ptr<bigglow_explosion> largeExplosion(float x, float y, int32_t withDebris);

// The blast of the player's ECM at (x, y): its life is the value of the fitted "ecm" upgrade (0 with none).
std::shared_ptr<ecmExplosion> playerEcmBlast(float x, float y);

}  // namespace game

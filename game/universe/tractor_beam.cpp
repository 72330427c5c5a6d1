// The tractor beam: how much of a ship's engine power what it tows takes.
#include "game/universe/tractor_beam.h"

#include "game/ships/small_ship.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/debris.h"

namespace game {

float towingThrustFactor(const tractorBeam& beam) {
    if (beam.target.as<smallShip>()) return 0.4f;
    if (beam.target.as<TAsteroid>()) return 0.2f;
    if (beam.target.as<TExplosionBit>()) return 0.67f;
    if (beam.target.as<cargoContainer>()) return 0.5f;
    return 1.0f;
}

}  // namespace game

// The tractor beam: how much of a ship's engine power what it tows takes.
#include "game/universe/tractor_beam.h"

#include "game/ships/small_ship.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/debris.h"

namespace game {

std::optional<float> tractorBeam::towingFactor() const {
    if (target.as<smallShip>()) return 0.4f;
    if (target.as<TAsteroid>()) return 0.2f;
    if (target.as<TExplosionBit>()) return 0.67f;
    if (target.as<cargoContainer>()) return 0.5f;
    return std::nullopt;
}

}  // namespace game

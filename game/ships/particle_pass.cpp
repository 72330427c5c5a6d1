// The particles' pass as the player's ship meets it: targeting clicked pieces, letting go of ended ones.
#include "game/ships/particle_pass.h"

#include "game/ships/player_ship.h"
#include "game/ships/tractor_beam.h"
#include "game/universe/debris.h"
#include "game/universe/particles.h"

namespace game {

namespace {

// A clicked particle as a target: a debris piece, or a container (suspect equipment included) as a container.
HudTarget asTarget(const std::shared_ptr<TParticle>& piece) {
    if (piece->kind == ParticleKind::TExplosionBit) return std::static_pointer_cast<TExplosionBit>(piece);
    return std::static_pointer_cast<cargoContainer>(piece);
}

}  // namespace

int32_t updateAllParticles() {
    const ParticlePass pass = updateParticles(playerView());
    if (!yourShip) return 0;
    for (const auto& piece : pass.clicked) yourShip->targetObject(asTarget(piece), 0);
    for (const TParticle* piece : pass.ended) {
        if (yourShip->target.get() == piece) yourShip->targetObject(nullptr, 0);
        if (yourShip->tractor && yourShip->tractor->target.get() == piece) releaseTractorBeam(yourShip);
    }
    return 0;
}

}  // namespace game

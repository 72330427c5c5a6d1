// The tractor beam. Not built yet: no beam is ever made (Create makes none) or released; a ship's beam would
// hold the ship it comes from and what it pulls, and towing it weighs on the ship's thrust.
#pragma once

#include <memory>
#include <optional>

#include "game/frontend/hud_target.h"

namespace game {

class smallShip;

class tractorBeam {
public:
    // A beam from `ship` to `target`; null while not built.
    static std::shared_ptr<tractorBeam> Create(const std::shared_ptr<smallShip>& /*ship*/,
                                               const HudTarget& /*target*/) {
        return nullptr;
    }
    // Moves and draws the beam.
    void update() {}
    // How towing what the beam holds weighs on a ship's thrust: a factor of its engine power (a ship 0.4, an
    // asteroid 0.2, a debris piece 0.67, a cargo container 0.5); none while it holds nothing.
    std::optional<float> towingFactor() const;

    std::weak_ptr<smallShip> source;
    HudTarget target;
};

// Releases the ship's beam.
inline void releaseTractorBeam(const std::shared_ptr<smallShip>& /*ship*/) {}

}  // namespace game

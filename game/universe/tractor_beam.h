// The tractor beam. Not built yet: no beam is ever made (Create makes none) or released; a ship's beam would
// hold the ship it comes from and what it pulls.
#pragma once

#include <memory>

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

    std::weak_ptr<smallShip> source;
    HudTarget target;
};

// Releases the ship's beam.
inline void releaseTractorBeam(const std::shared_ptr<smallShip>& /*ship*/) {}

}  // namespace game

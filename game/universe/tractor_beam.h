// The tractor beam. Not built yet: no beam is ever made; a ship's beam would hold the ship it comes from and
// what it pulls.
#pragma once

#include <memory>

namespace game {

class smallShip;

class tractorBeam {
public:
    // Moves and draws the beam.
    void update() {}

    std::weak_ptr<smallShip> source;
    std::shared_ptr<void> target;
};

// The part of its engine power a ship keeps while its beam tows something (a ship 0.4, an asteroid 0.2, a debris
// piece 0.67, a cargo container 0.5); 1 when it tows nothing. No beam is made yet, so nothing is towed.
inline float towingThrustFactor(const tractorBeam& /*beam*/) { return 1.0f; }

}  // namespace game

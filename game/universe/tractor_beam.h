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

}  // namespace game

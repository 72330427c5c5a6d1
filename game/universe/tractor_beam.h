// The tractor beam. Not built yet: no beam is ever made; a ship's beam would hold the ship it comes from and
// what it pulls.
#pragma once

#include <memory>
#include <optional>

namespace game {

class smallShip;

class tractorBeam {
public:
    // Moves and draws the beam.
    void update() {}
    // How towing what the beam holds weighs on a ship's thrust: a factor of its engine power (a ship 0.4, an
    // asteroid 0.2, a debris piece 0.67, a cargo container 0.5); none while it holds nothing.
    std::optional<float> towingFactor() const { return std::nullopt; }

    std::weak_ptr<smallShip> source;
    std::shared_ptr<void> target;
};

}  // namespace game

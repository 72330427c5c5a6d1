// The tractor beam: links a ship to one object in space and acts on it every frame. It pulls asteroids and
// mines them ton by ton into the hold, pulls debris pieces in and unloads their goods or upgrade, scoops buoys
// up as buoy upgrades, and tows cargo containers and ships. Its strength comes from the fitted tractor-beam
// upgrade; what it holds weighs on the ship's thrust.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "game/ships/hud_target.h"

namespace game {

class smallShip;

class tractorBeam : public std::enable_shared_from_this<tractorBeam> {
public:
    // A beam from `ship` to `target`, made the ship's `tractor` and returned; null (and no beam) while the ship
    // has no tractor-beam upgrade fitted. The target stops where it is and the screen shakes.
    static std::shared_ptr<tractorBeam> Create(const std::shared_ptr<smallShip>& ship, const HudTarget& target);
    // One frame of the beam, called from its ship's drawing: breaks when the player's target is too far, draws
    // the beam (not while the player's ship splits), then pulls, mines, collects, scoops or tows by the kind of
    // target. A target of any other kind, or one that is gone, releases the beam.
    void update();
    // How towing what the beam holds weighs on a ship's thrust: a factor of its engine power (a ship 0.4, an
    // asteroid 0.2, a debris piece 0.67, a cargo container 0.5); none while it holds nothing.
    std::optional<float> towingFactor() const;

    float x1 = 0, y1 = 0;  // screen position of the beam's start (the ship)
    float x2 = 0, y2 = 0;  // screen position of the beam's end (the target)
    int32_t kind = 0;      // value of the fitted tractor-beam upgrade
    std::weak_ptr<smallShip> source;  // the ship holding the beam
    HudTarget target;                 // what it holds
    int32_t r = 0, g = 0, b = 0;      // beam colour
    float speed = 0;       // pull strength of asteroids, and the pulse's speed
    float v1 = 0;          // distance of the travelling pulse from the target
    int32_t start = 0;     // millisecond time of the last mining step
    int32_t minetime = 0;  // milliseconds between mining steps
    float mineAmount = 1;  // tonnes per mining step
    int32_t maxMass = 0;   // heaviest asteroid the beam pulls (heavier ones are still mined)
    int32_t objectLocked = 0;  // 0 while pulling; a ship brought in is held: Int(angle - 180) of that moment
    int32_t maxDistance = 0;   // screen distance at which the player's beam breaks
};

// Ends the ship's beam: its sound pauses, and the player's ship forgets what the beam may take.
void releaseTractorBeam(const std::shared_ptr<smallShip>& ship);

}  // namespace game

// Derelicts: dead hulls ("unknown object " + a number) lying motionless in star systems; entering a system
// scatters three or four around it. They are made, loaded into the system view with their picture and drawn
// with a HUD-item marker. Boarding one (the docking sequence, the interior with its crate, the launch) is not
// built yet: ships fly past them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/ships/small_ship.h"

namespace game {

class derelict : public smallShip {
public:
    using smallShip::smallShip;

    // A derelict at (x, y) in `in` with that picture and name, queued for loading into the world.
    static std::shared_ptr<derelict> Create(const std::string& imageFile, const std::string& name, int32_t atX,
                                            int32_t atY, const std::shared_ptr<system>& in);
    void setupDerelict(const std::string& derelictName, const std::string& imageFile, const std::string& unused);

    // Active and undocked, hull 10000, shield 0.
    int32_t setup() override;
    // Loads the picture (mipmapped, handle centred); the generator is reseeded from the clock.
    void generateUp() override;
    // Leaves the view and drops the picture.
    void generateDown() override;
    // The ship's update (a derelict does not move); the boarding pause counts down.
    std::string update() override;
    // The hull, then the HUD-item marker over it.
    void Draw(float ignoredX, float ignoredY) override;

    // A derelict never answers, threatens, is threatened or dies.
    int32_t communicate(const std::shared_ptr<smallShip>& other) override;
    int32_t die(const Shooter&) override { return 0; }
    int32_t specialDamage(const Shooter&) override { return 0; }
    int32_t isThreat(const std::shared_ptr<smallShip>&, int32_t) override { return 0; }
    std::shared_ptr<smallShip> checkThreats(int32_t) override { return nullptr; }

    int32_t justDocked = 0;  // updates before the player can board again
    int32_t id = 0;          // part of the interior's random seed
    int32_t entered = 0;     // 1 once its crate was opened
};

}  // namespace game

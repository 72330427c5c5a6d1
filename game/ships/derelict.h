// Derelicts: dead hulls ("unknown object " + a number) lying motionless in star systems; entering a system
// scatters three or four around it. They are made, loaded into the system view with their picture and drawn
// with a HUD-item marker. The player's ship coming within 75 units docks with one: it is marked docked and
// aboard, and the boarding scene (the fade, the interior with its crate, frontend/derelict_interior) is asked
// for with a request (base/requests.h); leaving it undocks the ship in front of the wreck with the launch
// animation.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/ships/small_ship.h"
#include "platform/image.h"

namespace game {

class derelict : public smallShip {
public:
    using smallShip::smallShip;
    static constexpr ShipClass kShipClass = ShipClass::Derelict;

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
    // The ship's update (a derelict does not move); the boarding pause counts down, and the player's ship
    // within 75 units, out of split drive and not docked, docks.
    std::string update() override;
    // The hull, then the HUD-item marker over it.
    void Draw(float ignoredX, float ignoredY) override;

    // The ship docks. The player's ship goes aboard (insideDerelict, dockedWith) and the boarding scene is
    // asked for; it undocks the ship when the player leaves. Any other ship undocks at once.
    void dock(const std::shared_ptr<smallShip>& ship);
    // The ship leaves: it takes the wreck's heading, 400 units in front of it at speed 4. The player's ship
    // is no longer aboard and, with `showLaunch`, sees the launch animation first. No boarding for 200 updates.
    void unDock(const std::shared_ptr<smallShip>& ship, int32_t showLaunch);

    // A derelict never answers, threatens, is threatened or dies.
    int32_t communicate(const std::shared_ptr<smallShip>& other) override;
    int32_t die(const Shooter&) override { return 0; }
    int32_t specialDamage(const Shooter&) override { return 0; }
    int32_t isThreat(const std::shared_ptr<smallShip>&, int32_t) override { return 0; }
    std::shared_ptr<smallShip> checkThreats(int32_t) override { return nullptr; }

    int32_t justDocked = 0;  // updates before the player can board again
    int32_t id = 0;          // part of the interior's random seed
    int32_t entered = 0;     // 1 once its crate was opened
    std::array<platform::ImagePtr, 4> darkness;  // 0 to 2: the interior's darkness pictures while it runs
};

// 1 from the player's docking with a derelict until undocking; the options menu then offers no LOAD or NEW GAME.
inline int32_t insideDerelict = 0;
// The same state under the name the menus use.
inline int32_t& dockedAtDerelict = insideDerelict;

// The derelicts among the ships kept while the player is elsewhere.
int32_t countDerelicts();

}  // namespace game

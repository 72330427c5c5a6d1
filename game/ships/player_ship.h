// The player's ship (`yourShip`), the zoom of the space view and the camera. So far it carries the ship fields,
// its money with the money history, the names of its fitted upgrades and what the HUD shows and changes (the
// target, fuel and refuelling, cabin temperature, speed, department conditions and repair orders). The
// player's own update, steering, crew posts, autopilot courses and in-flight repairs are not built yet: it is
// never targeted by other ships.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ships/small_ship.h"
#include "platform/text.h"

namespace game {

class hud_item;

class playerControlled : public smallShip {
public:
    using smallShip::smallShip;

    // True when any ship of currentShips has the player's ship as its combat target.
    bool anyShipsTargettingMe() const { return false; }
    // The money changes by `amount`; unless the reason is "none" (any case) the line reason + "," + amount goes
    // first into the money history, which keeps the newest 19 (player_money.cpp).
    void changeMoney(int32_t amount, const std::string& reason);
    // 1 when the upper-cased name is among the fitted upgrades.
    int32_t hasUpgrade(const std::string& upgradeName) const;
    // One of the few systems nearest to the player other than its own: the systems are sorted nearest first,
    // then one of the first Rand(2, 4) + 1 others is picked. Null when there is no other system.
    std::shared_ptr<system> getRandomCloseSystem();
    // Removes every fitted upgrade.
    int32_t clearUpgrades() { return 0; }

    // How many fitted upgrades have that name (any case).
    int32_t countUpgradesOwned(const std::string& upgradeName) const;
    // How many fitted upgrades have a definition of that department (any case) (fitted_upgrades.cpp).
    int32_t countUpgradesOwnedOfDept(const std::string& department) const;

    // ---- Targeting (player_targeting.cpp). Autopilot courses, the target captain's portrait and suspect
    // equipment are not built yet. ----

    // Makes the object the player's target (no object drops it): records its kind and name for the target
    // panel and its position, makes its HUD marker special (creating one when it has none) and slides the target
    // panel in. `flag` 1 also gives the object a marker on the main layer. Returns 0.
    int32_t targetObject(const HudTarget& object, int32_t flag);
    // 1 when `other` threatens the player: a cleaner always; a pirate, or a police ship while the player's
    // criminal record has more than 3 entries, within 48000 units; never a docked or splitting ship or a
    // station.
    int32_t isThreat(const std::shared_ptr<smallShip>& other, int32_t mode) override;
    // The time to the target at the measured speed: "NEVER" below 1.5 units per second.
    std::string getETA() const;
    // Up to 60 seconds the first four characters of the number + " s"; else two-digit minutes ":" two-digit
    // seconds + " M", or + " HR" beyond 60 minutes.
    static std::string getTimeFromSeconds(int32_t seconds);

    // ---- Fuel and department conditions (player_systems.cpp) ----

    // With `flag` set, hydrogen fuel in the hold and the tank not full: one unit of hydrogen fuel becomes one
    // fuel cell (the tank capped at fuelcells). Returns 0.
    int32_t refuel(int32_t flag);
    // The condition of "engines", "thrusters", "warp" or "weapons" (any case) in percent, truncated; 0 for any
    // other word.
    int32_t getDamage(const std::string& department) const;
    // Sets a department's condition (never below 0); other words change nothing.
    void setDamage(const std::string& department, float value);
    // The ship's repair, then every department at 100.
    int32_t repair() override;

    float newMoneyValue = 0;   // the money shown, counting toward the real value
    float newMoneyValue2 = 0;  // the real money
    int32_t addOrSub = 0;      // 1 while the shown money rises, -1 while it falls
    platform::TextList moneyHistory;  // "reason,amount", newest first
    platform::TextList upgrades;      // names of the fitted upgrades, upper case
    int32_t lastSecondAgo = 0;  // clock of the last once-a-second check
    std::vector<std::string> footsteps;  // the names of the systems the player has entered

    // The target as the HUD shows it.
    std::string targetName, targetClass;  // its name and kind ("Station", "Pirate", "System", ...)
    int32_t targetX = 0, targetY = 0;     // its galaxy position, kept current by its marker
    std::shared_ptr<hud_item> targetHudItem;  // the marker targeting last made
    platform::ImagePtr targetPersonImage2;    // the target captain's portrait
    int32_t targettedObjectDistance = 0;      // kept by the target panel
    HudTarget tractorEnabled;                 // what the tractor beam may take now
    int32_t autopilot = 0;                    // 1 while the autopilot flies the ship
    float newlyTargettedItemAlpha = 1.0f;     // the autopilot button's highlight after a new course
    float ETA = 0;                            // seconds to the target at the measured speed
    float vel = 0;                            // speed in units per second, measured once a second

    float fuel = 0;            // split-drive fuel in cells
    int32_t fuelcells = 0;     // fuel capacity
    float cabinTemperature = 0;
    int32_t goneToFastSpeed = 0;    // 1 while splitting at outer-system speed
    float distanceToFastSpeed = 0;  // how far toward the edge of the sun's gravity well, 0..1
    std::array<float, 6> systemStatus{};  // conditions: 1 thrusters, 2 warp, 3 engines, 4 weapons
    int32_t repair_engines = 0, repair_warp = 0, repair_weapons = 0, repair_thrusters = 0;  // repair orders
    int32_t doManualCheck = 0;
    float manualCheckValue = 0;
};

// The player's ship; null before the first game.
inline std::shared_ptr<playerControlled> yourShip;

// The zoom of the space view and the zoom it moves toward.
inline double zoom = 1;
inline double targetZoom = 0;

// The camera: the galaxy position drawn at the screen centre.
inline double globalX = 0, globalY = 0;

// The camera's scroll this frame, which the screen-space layers (stars, dust) drift against.
inline float scrollVX = 0, scrollVY = 0;

}  // namespace game

// The player's ship (`yourShip`), the zoom of the space view and the camera. So far it carries the ship fields,
// its money with the money history, its fuel and the names of its fitted upgrades; its autopilot follows orders
// with the NPC's steering. The player's own update, split drive, targeting, refuelling, crew posts and
// department damage are not built yet: it is never targeted by other ships, and a target is only recorded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ships/small_ship.h"
#include "platform/text.h"

namespace game {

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
    // Makes the object (or nothing) the player's target; flag 1 also marks it on the HUD.
    int32_t targetObject(std::shared_ptr<void> object, int32_t /*flag*/) {
        target = std::move(object);
        return 0;
    }

    // The bonus of the crew post serving a department, and a department's condition in percent. Crew posts and
    // department damage are not built yet: no post gives a bonus and every department is whole.
    float getMultiplier(const std::string& /*department*/) const { return 0; }
    int32_t getDamage(const std::string& /*department*/) const { return 100; }

    float fuel = 0;            // split-drive fuel in cells
    float newMoneyValue = 0;   // the money shown, counting toward the real value
    float newMoneyValue2 = 0;  // the real money
    int32_t addOrSub = 0;      // 1 while the shown money rises, -1 while it falls
    platform::TextList moneyHistory;  // "reason,amount", newest first
    platform::TextList upgrades;      // names of the fitted upgrades, upper case
    int32_t autopilot = 0;     // 1 while the ship follows its orders
    int32_t lastSecondAgo = 0;  // clock of the last once-a-second check
    std::vector<std::string> footsteps;  // the names of the systems the player has entered
};

// The player's ship; null before the first game.
inline std::shared_ptr<playerControlled> yourShip;

// True for the player's ship.
inline bool isYourShip(const smallShip* ship) { return yourShip && ship == yourShip.get(); }

// The zoom of the space view and the zoom it moves toward.
inline double zoom = 1;
inline double targetZoom = 0;

// The camera: the galaxy position drawn at the screen centre.
inline double globalX = 0, globalY = 0;

// The camera's scroll this frame, which the screen-space layers (stars, dust) drift against.
inline float scrollVX = 0, scrollVY = 0;

}  // namespace game

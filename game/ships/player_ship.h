// The player's ship (`yourShip`), the zoom of the space view and the camera. So far it carries the ship fields,
// its money with the money history and the names of its fitted upgrades; it is never targeted (ships do not
// fight yet), and fuel, crew posts and department damage are not built yet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/ships/small_ship.h"
#include "platform/text.h"

namespace game {

class playerControlled : public smallShip {
public:
    // True when any ship of currentShips has the player's ship as its combat target.
    bool anyShipsTargettingMe() const { return false; }

    // The money changes by `amount`; unless the reason is "none" (any case) the line reason + "," + amount goes
    // first into the money history, which keeps the newest 19 (player_money.cpp).
    void changeMoney(int32_t amount, const std::string& reason);
    // 1 when the upper-cased name is among the fitted upgrades.
    int32_t hasUpgrade(const std::string& upgradeName) const;

    int32_t warp = 0;          // set while the split drive runs
    float newMoneyValue = 0;   // the money shown, counting toward the real value
    float newMoneyValue2 = 0;  // the real money
    int32_t addOrSub = 0;      // 1 while the shown money rises, -1 while it falls
    platform::TextList moneyHistory;  // "reason,amount", newest first
    platform::TextList upgrades;      // names of the fitted upgrades, upper case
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

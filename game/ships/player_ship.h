// The player's ship (`yourShip`) and the zoom of the space view. So far it carries the ship fields and is never
// targeted: ships do not fight yet.
#pragma once

#include <memory>

#include "game/ships/small_ship.h"

namespace game {

class playerControlled : public smallShip {
public:
    // True when any ship of currentShips has the player's ship as its combat target.
    bool anyShipsTargettingMe() const { return false; }
};

// The player's ship; null before the first game.
inline std::shared_ptr<playerControlled> yourShip;

// The zoom the space view moves toward.
inline double targetZoom = 0;

}  // namespace game

// The player's ship (`yourShip`), the zoom of the space view and the camera. So far it carries the ship fields and is never
// targeted: ships do not fight yet.
#pragma once

#include <cstdint>
#include <memory>

#include "game/ships/small_ship.h"

namespace game {

class playerControlled : public smallShip {
public:
    // True when any ship of currentShips has the player's ship as its combat target.
    bool anyShipsTargettingMe() const { return false; }

    int32_t warp = 0;          // set while the split drive runs
    float newMoneyValue = 0;   // the money shown, counting toward the real value
    float newMoneyValue2 = 0;  // the real money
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

// The player's ship (`yourShip`): so far only what the space view reads of it, its position and whether it is
// in split drive.
#pragma once

#include <cstdint>
#include <memory>

#include "game/ships/small_ship.h"

namespace game {

class playerControlled : public smallShip {
public:
    int32_t warp = 0;  // set while the split drive runs
};

// Null until a game has started.
extern std::shared_ptr<playerControlled> yourShip;

}  // namespace game

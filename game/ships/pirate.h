// Pirates. Not built yet: no pirate is made; a pirate holds what the HUD shows of it.
#pragma once

#include <cstdint>

#include "game/ships/small_ship.h"

namespace game {

class pirate : public smallShip {
public:
    int32_t bounty = 0;
};

}  // namespace game

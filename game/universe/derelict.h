// Derelicts: dead hulls lying motionless in star systems. Not built yet: none is made.
#pragma once

#include "game/ships/small_ship.h"

namespace game {

class derelict : public smallShip {};

}  // namespace game

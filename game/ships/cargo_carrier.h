// Cargo carriers, the civilian traders. Not built yet: no carrier is made.
#pragma once

#include "game/ships/small_ship.h"

namespace game {

class cargoCarrier : public smallShip {};

}  // namespace game

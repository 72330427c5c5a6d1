// Police ships. Not built yet: no police ship is made.
#pragma once

#include "game/ships/small_ship.h"

namespace game {

class police : public smallShip {};

}  // namespace game

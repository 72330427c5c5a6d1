// Cleaner ships: the scouts and capital ships that hunt everyone. Not built yet: no cleaner is made.
#pragma once

#include "game/ships/small_ship.h"

namespace game {

class cleanerScout : public smallShip {};
class cleanerCapital : public cleanerScout {};

}  // namespace game

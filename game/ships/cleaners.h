// Cleaner ships: the scouts and capital ships that hunt everyone. Not built yet: no cleaner is made.
#pragma once

#include "game/ships/small_ship.h"

namespace game {

class cleanerScout : public smallShip {
public:
    using smallShip::smallShip;
};

class cleanerCapital : public cleanerScout {
public:
    using cleanerScout::cleanerScout;
};

}  // namespace game

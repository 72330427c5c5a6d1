// The ship base class.
#include "game/ships/small_ship.h"

#include "game/shell/name_helpers.h"

namespace game {

smallShip::smallShip() : randomSeed(randomSeedText()) {}

}  // namespace game

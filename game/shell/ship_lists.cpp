// The game-wide ship lists.
#include "game/shell/ship_lists.h"

#include "game/ships/small_ship.h"

namespace game {

platform::ObjectList<smallShip> currentShips;
platform::ObjectList<smallShip> specialShips2;

}  // namespace game

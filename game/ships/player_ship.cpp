// The player's ship pointer.
#include "game/ships/player_ship.h"

namespace game {

std::shared_ptr<playerControlled> yourShip;

}  // namespace game

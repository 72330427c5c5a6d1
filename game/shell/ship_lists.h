// The game-wide ship lists: every simulated ship, and the ships kept while the player is elsewhere (stations),
// with lookups in them.
#pragma once

#include <memory>
#include <string>

#include "platform/object_list.h"

namespace game {

class smallShip;

// Every simulated ship; a ship adds itself when constructed.
extern platform::ObjectList<smallShip> currentShips;
// Ships that outlive the current star system: the stations of the whole galaxy and special ships.
extern platform::ObjectList<smallShip> specialShips2;

// The first ship of currentShips whose name equals `name` ignoring case; null when there is none.
std::shared_ptr<smallShip> getCurrentShipByName(const std::string& name);

}  // namespace game

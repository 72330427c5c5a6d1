// Entering a star system.
#include "game/ships/player_ship.h"
#include "game/stations/station_lookup.h"
#include "game/universe/star_system.h"

namespace game {

int32_t system::loadSystem() {
    if (yourShip) yourShip->sys = shared_from_this();
    findWmaStationOnSystemLoad();  // last, once the system's stations are in the ship lists
    return 0;
}

}  // namespace game

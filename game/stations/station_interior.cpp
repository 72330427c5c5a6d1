// The station interior visit. Not built yet: the docked player leaves again at once.
#include "game/stations/station_interior.h"

#include "game/shell/main_program.h"
#include "game/shell/save_games.h"
#include "game/ships/player_ship.h"
#include "game/stations/station.h"

namespace game {

void visitStation(const std::shared_ptr<station>& at) {
    if (!at || !yourShip) return;
    at->unDock(yourShip, loadQueued == 0 && newGameRequested == 0 ? 1 : 0);
}

}  // namespace game

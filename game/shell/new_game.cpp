// Starting a new game: so far the camera is put over the home system, far enough out to show its sun and
// inner planets. The player's ship, once built, takes the camera over and sets its own zoom.
#include "game/shell/new_game.h"

#include "game/ships/player_ship.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"

namespace game {

namespace {
constexpr double kOverviewZoom = 0.012;
}

void startNewGame(int32_t) {
    if (!universe) return;
    const auto home = universe->getSystemByName("andinti");
    if (!home) return;
    globalX = home->x;
    globalY = home->y;
    zoom = kOverviewZoom;
}

}  // namespace game

// Starting a new game: the stand-in that enters the home system with the player's first ship.
#include "game/shell/new_game.h"

#include "game/shell/diagnostics.h"
#include "game/shell/galactic_time.h"
#include "game/shell/world_update.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_kinds.h"
#include "game/stations/station.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

namespace {
constexpr double kStartZoom = 0.5;  // the camera's zoom until the player's ship sets its own
}

void startNewGame(int32_t) {
    debugLog("startNewGame()->IN");
    if (!universe) return;
    const auto home = universe->getSystemByName("andinti");
    if (!home) return;
    const auto stations = home->compileStationsHere(1);
    if (yourShip) {
        for (const auto& ship : currentShips.snapshot())
            if (ship->name == yourShip->name) currentShips.remove(ship);
        yourShip->clearYourself();
        yourShip.reset();
    }
    debugLog("Clearing game World...");
    clearGameWorld();

    debugLog("making player...");
    yourShip = smallShip::New<playerControlled>();
    yourShip->makeSpecial();
    yourShip->repair();
    const double startX = stations.empty() ? home->x : stations[0]->x;
    const double startY = stations.empty() ? home->y : stations[0]->y;
    yourShip->positionShip(platform::toInt(startX), platform::toInt(startY), 1);
    yourShip->makeThisOfShipKind(getShipKindByName("Lochu Detra"));
    yourShip->money = 50;
    yourShip->changeMoney(0, "NONE");  // the money shown starts from the money held
    yourShip->make_it_so = 0;
    yourShip->crew_captain = "JOHN TAMBER";
    yourShip->setActive();
    yourShip->docked = 0;
    yourShip->generateUp();
    yourShip->name = "HL-E3QW";
    platform::seedRandom(platform::millisecs());
    galacticTime->setDate(6, 5, 2960);
    galacticTime->setTime(12, 45, 5);
    for (const auto& s : universe->systems) {
        s->update();
        s->visibleFor = 0;
    }
    yourShip->update();
    // The camera over the player's ship, which does not carry it yet.
    globalX = yourShip->x;
    globalY = yourShip->y;
    zoom = kStartZoom;
    debugLog("yourSHip.sys->loadSystem()");
    if (const auto here = yourShip->sys.lock()) here->loadSystem();
    debugLog("startNewGame()->OUT");
}

}  // namespace game

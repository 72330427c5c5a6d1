// Docking at and undocking from a station, as every ship does it: the queue left, the ship recorded among the
// docked or struck off them, facing the station's way. Another ship is repaired on docking; the player's
// docking and undocking go on as the stations floor's side of a visit (stationRequests).
#include "game/ships/player_ship.h"
#include "game/ships/station.h"
#include "game/ships/station_requests.h"
#include "game/ui_kit/timed_texts.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace game {

void station::dock(const std::shared_ptr<smallShip>& ship, int32_t flag) {
    if (!ship) return;
    platform::removeFirst(dockingListOfShips, ship->name);
    if (platform::contains(dockedShips, ship->name)) return;  // a ship never docks twice
    ship->stationDockedName = platform::lower(name);
    if (sentSomeoneOut == ship) sentSomeoneOut.reset();
    recordDocking(*ship);
    if (!isYourShip(ship.get())) {
        ship->repair();
        if (yourShip && yourShip->target.get() == ship.get()) {
            yourShip->targetObject(nullptr, 0);
            postInformation("The ship you were targetting has docked.", 1, 0);
        }
        return;
    }
    if (stationRequests.playerDocked) stationRequests.playerDocked(*this, flag);
}

void station::recordDocking(smallShip& ship) {
    dockedShips.push_back(ship.name);
    ship.askedforpermission = 0;
    ship.ok_to_dock = 0;
    ship.distressCallSent = 0;
    ship.angle = angle;
    ship.stationState = "walking";
    docking.remove(&ship);
}

void station::unDock(const std::shared_ptr<smallShip>& ship, int32_t showLaunch) {
    if (!ship || ship->docked == 0) return;
    platform::removeFirst(dockedShips, ship->name);
    ship->angle = angle;
    ship->docked = 0;
    if (!isYourShip(ship.get())) return;
    undockLimit = platform::millisecs();  // the station is busy for a moment after the player leaves
    if (stationRequests.playerUndocked) stationRequests.playerUndocked(*this, showLaunch);
}

}  // namespace game

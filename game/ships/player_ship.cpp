// The player's ship: setting it up from a ship kind, its clean-up and the queries about it.
#include "game/ships/player_ship.h"

#include <algorithm>
#include <vector>

#include "game/base/diagnostics.h"
#include "game/base/geometry.h"
#include "game/base/player_readout.h"
#include "game/ships/ship_lists.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/universe/body.h"
#include "game/universe/random_pick.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

// The view holds a plain pointer to the ship, so it must not outlive yourShip's present ship.
// Without a nearest station, the station distance keeps its default.
PlayerView playerView() {
    if (!yourShip) return {};
    const playerControlled& ship = *yourShip;
    PlayerView view{true,       ship.x,     ship.y,         ship.angle,      ship.sys.lock(), ship.gridx,
                    ship.gridy, ship.mapxx, ship.mapyy,     ship.warp != 0,  ship.docked != 0};
    if (const auto st = ship.nearestStation.lock())
        view.nearestStationDistance = getDistance(ship.x, ship.y, st->x, st->y);
    view.ship = &ship;
    return view;
}

// Without a star the distance and angle are 0, so readers must check sunKnown before using them.
void refreshPlayerReadout() {
    const auto here = playerSystem();
    const auto star = here ? here->sun1 : nullptr;
    playerReadout.sunKnown = star != nullptr;
    playerReadout.sunDistance = star ? star->dis_to_you : 0;
    playerReadout.sunAngle = star ? star->ang_to_you : 0;
    playerReadout.docked = yourShip && yourShip->docked != 0;
}

// A null kind gives a tank of 0 cells. The capacity is set before the fuel, which is filled from
// it, and the camera is moved last to wherever the ship already stands.
void playerControlled::setupYourShip(const std::shared_ptr<loadedShip>& kind) {
    skill_level = 1;
    faction = -1;
    for (const char* department : {"thrusters", "warp", "engines", "weapons"}) setDamage(department, 100);
    makeThisOfShipKind(kind);
    fuelcells = kind ? kind->fuelCells : 0;
    debugLog("fuel setup to " + platform::intToText(fuelcells));
    fuel = static_cast<float>(fuelcells);
    setSkillLevel(skill_level);
    crew_passengers.clear();
    globalX = x;
    globalY = y;
}

void playerControlled::clearYourself() {
    smallShip::clearYourself();
    tractorEnabled.reset();
    clearUpgrades();
    targetHudItem.reset();
}

// Compares by identity and stops at the first match; the entries are dereferenced untested, so
// currentShips must hold no null.
int32_t playerControlled::anyShipsTargettingMe() const {
    return std::any_of(currentShips.begin(), currentShips.end(),
                       [this](const auto& ship) { return ship->combatTarget.get() == this; })
               ? 1
               : 0;
}

// Halving drops the remainder: 4 jumps, 5 dockings and 7 kills give 12.
int32_t playerControlled::getExperience() const {
    return record.WarpedTimes + record.dockedTimes + (you ? you->kills / 2 : 0);
}

// The sort comes first because the loop simply takes systems from the front of the list. A draw of
// 2 gives three candidates, a draw of 4 gives five, and a small universe may offer fewer. When the
// ship has no system, none is left out.
std::shared_ptr<system> playerControlled::getRandomCloseSystem() {
    if (!universe) return nullptr;
    sortSystemsNearestFirst();
    const auto own = sys.lock();
    const auto wanted = static_cast<std::size_t>(platform::Rand(2, 4) + 1);
    std::vector<std::shared_ptr<system>> nearest;
    for (const auto& s : universe->systems) {
        if (nearest.size() == wanted) break;
        if (s != own) nearest.push_back(s);
    }
    return pickRandom(nearest);
}

}  // namespace game

// Station lookups by name.
//
// The frame loop used to ask findStationByName for "wma station 1" every frame; when that station was missing,
// each frame loaded the player's system again and appended to the error log. The station is now looked up once
// per system load, without a reload, and a missing one is logged once per galaxy (the game makes one per run).
#include "game/ships/station_lookup.h"

#include "game/base/diagnostics.h"
#include "game/ships/ship_lists.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/station.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"

namespace game {

namespace {

std::weak_ptr<station> wmaStation;
std::weak_ptr<Tuniverse> wmaStationReportedMissingIn;  // the galaxy whose missing station was logged

std::shared_ptr<station> findStationIn(const platform::ObjectList<smallShip>& ships, const std::string& name) {
    for (const auto& st : shipsOfClass<station>(ships))
        if (equalsIgnoreCase(st->name, name)) return st;
    return nullptr;
}

}  // namespace

std::shared_ptr<station> findStationInShipLists(const std::string& name) {
    if (auto found = findStationIn(currentShips, name)) return found;
    return findStationIn(specialShips2, name);
}

std::shared_ptr<station> findStationByName(const std::string& name) {
    if (auto found = findStationInShipLists(name)) return found;
    if (const auto here = yourShip ? yourShip->sys.lock() : nullptr) {
        here->loadSystem();
        if (auto found = findStationInShipLists(name)) return found;
    }
    logError("Could not find " + name);
    return nullptr;
}

void findWmaStationOnSystemLoad() {
    auto found = findStationInShipLists(kWmaStationName);
    wmaStation = found;
    if (!found && !(universe && wmaStationReportedMissingIn.lock() == universe)) {
        wmaStationReportedMissingIn = universe;
        logError(std::string("Could not find ") + kWmaStationName);
    }
}

void markWmaStationAsPirate() {
    if (auto found = wmaStation.lock()) found->pirateStation = 1;
}

}  // namespace game

// The per-frame world update and drawing, and emptying and refilling the world.
#include "game/ships/world_update.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/base/diagnostics.h"
#include "game/ships/ship_lists.h"
#include "game/base/text_helpers.h"
#include "game/ships/background_ships.h"
#include "game/ships/bullets.h"
#include "game/ships/player_ship.h"
#include "game/ships/sentry_guns.h"
#include "game/ships/ship_load_queue.h"
#include "game/ships/station.h"
#include "game/ships/split_gates.h"
#include "game/ships/particle_pass.h"
#include "game/ships/asteroid_fields.h"
#include "game/universe/explosions.h"
#include "game/universe/junk.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace game {

namespace {

bool isStation(const std::shared_ptr<smallShip>& ship) { return std::dynamic_pointer_cast<station>(ship) != nullptr; }

std::string listSizes() {
    return "currentShips " + std::to_string(currentShips.size()) + ", specialShips2 " +
           std::to_string(specialShips2.size());
}

// Step 1: a ship equal to an earlier one (name or captain, ignoring case) is a copy and goes. A ship still here
// matches no earlier ship still here (that one would have removed it), so the ships kept so far have names and
// captains unlike each other's, and one look-up of each of a ship's two keys finds the ship it copies, in one
// pass over the list as it stood.
void removeCopies() {
    const auto ships = currentShips.snapshot();
    std::unordered_map<std::string, const smallShip*> keptNames, keptCaptains;  // keys in lower case
    auto copies = [](const auto& kept, const std::string& key, const smallShip* ship) {
        const auto it = kept.find(key);
        return it != kept.end() && it->second != ship;  // a ship listed twice is no copy of itself
    };
    for (const auto& ship : ships) {
        if (isStation(ship)) continue;
        std::string name = platform::lower(ship->name), captain = platform::lower(ship->crew_captain);
        if (!copies(keptNames, name, ship.get()) && !copies(keptCaptains, captain, ship.get())) {
            keptNames.try_emplace(std::move(name), ship.get());
            keptCaptains.try_emplace(std::move(captain), ship.get());
            continue;
        }
        debugLog("removed " + ship->name + " from currentShips as it was a copy.");
        ship->clearYourself();
        if (yourShip && yourShip->target.get() == ship.get()) yourShip->targetObject(nullptr, 0);
        currentShips.remove(ship);
    }
}

// Step 3: the player's ship is in currentShips exactly once (names compared exactly).
void keepThePlayersShipOnce() {
    if (!yourShip) return;
    std::size_t count = 0;
    for (const auto& ship : currentShips)
        if (ship->name == yourShip->name) ++count;
    if (count == 1) return;
    if (count == 0) debugLog("the player's ship was missing from currentShips");
    for (const auto& ship : currentShips.snapshot())
        if (ship->name == yourShip->name) currentShips.remove(ship);
    currentShips.add(yourShip);
}

}  // namespace

void updateShipsInPlayerSystem() {
    removeCopies();
    updateAllSentries();
    keepThePlayersShipOnce();
    if (!yourShip) return;  // before the first game there is no player's system
    const auto here = yourShip->sys.lock();
    const auto ships = currentShips.snapshot();
    const uint64_t asTaken = currentShips.stamp();
    for (const auto& ship : ships) {
        // While the list is as the snapshot took it, every ship of the snapshot is still in it.
        if (currentShips.stamp() != asTaken && !currentShips.contains(ship)) continue;
        ship->sys = ship->getClosestSystem();
        if (here && ship->sys.lock() == here) {
            ship->update();
            if (ship->beenGenerated == 0) ship->generateUp();
        } else if (ship->beenGenerated == 1) {
            if (specialShips2.contains(ship)) continue;
            debugLog("oh oh, ship has left your system");
            ship->clearYourself();
        } else {
            ship->clearYourself();
        }
    }
}

void drawShipsInPlayerSystem(float x, float y) {
    const auto here = yourShip ? yourShip->sys.lock() : nullptr;
    for (const auto& st : shipsOfClass<station>(currentShips))
        if (st->sys.lock() == here) st->Draw(x, y);
    for (const auto& ship : currentShips.snapshot())
        if (!isStation(ship)) ship->Draw(x, y);
    for (const auto& ship : currentShips) ship->drawnOnce = 0;
}

void clearGameWorld() {
    debugLog("----------- clearGameWorld -----------");
    debugLog("before: " + listSizes());
    clearSentryList();
    junkList.clear();
    for (const auto& st : shipsOfClass<station>(specialShips2)) st->docking.clear();
    for (const auto& ship : currentShips.snapshot())
        if (ship != yourShip) ship->clearYourself();
    clearAllBullets();
    if (yourShip) currentShips.remove(yourShip);
    debugLog("after: " + listSizes());
    debugLog("----------- clearGameWorld done -----------");
}

void loadGameWorld() {
    const auto here = yourShip ? yourShip->sys.lock() : nullptr;
    debugLog("loadGameWorld: " + (here ? here->name : std::string("no system")) + ", " + listSizes());
    if (yourShip) currentShips.add(yourShip);
    shipToLoadFromPipe::clearUp();
    int32_t queued = 0;
    for (const auto& ship : specialShips2) {
        if (ship == yourShip || !here || ship->sys.lock() != here) continue;
        shipToLoadFromPipe::setShip(ship);
        ++queued;
    }
    debugLog("queued " + std::to_string(queued) + " ships of the system for loading");
}

void worldFrameWithoutPlayer() {
    platform::cls();
    if (universe) {
        universe->update(playerView());
        universe->Draw(playerView());
    }
    updateShipsInPlayerSystem();
    drawShipsInPlayerSystem(0, 0);
    backgroundShip::updateAllBackgroundShips();
    shipToLoadFromPipe::updateLoadShipPipeline();
    updateSplitGates();
    updateAllExplosions();
    updateAndDrawAsteroids();
    updateAllBullets();
    updateAllParticles();
    platform::sleepMillisecs(1);
}

}  // namespace game

// The per-frame world update and drawing, and emptying and refilling the world.
#include "game/world/world_update.h"

#include <string>
#include <vector>

#include "game/base/diagnostics.h"
#include "game/ships/ship_lists.h"
#include "game/base/text_helpers.h"
#include "game/ships/bullets.h"
#include "game/ships/player_ship.h"
#include "game/ships/sentry_guns.h"
#include "game/ships/ship_load_queue.h"
#include "game/ships/station.h"
#include "game/universe/junk.h"
#include "game/universe/star_system.h"

namespace game {

namespace {

// Keeps the list of ships in play, currentShips, in order each frame, draws it, and swaps its
// contents when the player changes system. The frame's pass removes copies, makes sure the
// player's ship is listed, then updates the ships of the player's system and clears those that
// have left it. specialShips2 holds ships that outlast a change of system: clearGameWorld leaves
// them listed there, and loadGameWorld queues those belonging to the new one. yourShip->sys must
// be set between these two calls.
bool isStation(const std::shared_ptr<smallShip>& ship) { return std::dynamic_pointer_cast<station>(ship) != nullptr; }

std::string listSizes() {
    return "currentShips " + std::to_string(currentShips.size()) + ", specialShips2 " +
           std::to_string(specialShips2.size());
}

// Step 1: a ship equal to an earlier one (name or captain, ignoring case) is a copy and goes. A ship still here
// matches no earlier ship still here (that one would have removed it), so each pair is looked at once, in one
// pass over the list as it stood.
void removeCopies() {
    const auto ships = currentShips.snapshot();
    std::vector<bool> gone(ships.size());
    // Worked out once per ship, so that the pair loop below does no casts. Stations neither count
    // as copies nor remove other ships.
    std::vector<bool> stations(ships.size());
    for (std::size_t i = 0; i < ships.size(); ++i) stations[i] = isStation(ships[i]);
    for (std::size_t i = 0; i < ships.size(); ++i) {
        if (stations[i] || gone[i]) continue;
        const auto& a = ships[i];
        for (std::size_t j = i + 1; j < ships.size(); ++j) {
            const auto& b = ships[j];
            if (stations[j] || gone[j] || b == a) continue;
            // One match is enough: two ships with different names but the same captain are copies,
            // and the later one in the list goes.
            if (!equalsIgnoreCase(a->name, b->name) && !equalsIgnoreCase(a->crew_captain, b->crew_captain)) continue;
            debugLog("removed " + b->name + " from currentShips as it was a copy.");
            b->clearYourself();
            // Otherwise the player's ship would go on aiming at a ship that is no longer in the
            // world.
            if (yourShip && yourShip->target.get() == b.get()) yourShip->targetObject(nullptr, 0);
            currentShips.remove(b);
            gone[j] = true;
        }
    }
}

// Step 3: the player's ship is in currentShips exactly once (names compared exactly).
void keepThePlayersShipOnce() {
    if (!yourShip) return;
    std::size_t count = 0;
    for (const auto& ship : currentShips)
        if (ship->name == yourShip->name) ++count;
    // With none or several, each entry of that name is taken out and yourShip itself is put in
    // once, so two entries end as one.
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
    // Comes after removeCopies, which can take out the player's ship when an earlier ship has its
    // name or captain, and before the update loop, which would then pass it over.
    keepThePlayersShipOnce();
    if (!yourShip) return;  // before the first game there is no player's system
    const auto here = yourShip->sys.lock();
    for (const auto& ship : currentShips.snapshot()) {
        // An earlier ship's update may have removed this one. The snapshot still keeps it alive,
        // so without the test it would be updated after leaving the world.
        if (!currentShips.contains(ship)) continue;
        // The system is found anew from the position each frame; this is how a ship flying off
        // stops belonging to the player's system.
        ship->sys = ship->getClosestSystem();
        if (here && ship->sys.lock() == here) {
            ship->update();
            if (ship->beenGenerated == 0) ship->generateUp();
        } else if (ship->beenGenerated == 1) {
            // A special ship that has left stays in the list, without updates. Other generated
            // ships are cleared, as are ships that left before being generated.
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
    // Stations are drawn first so that ships appear over them. drawnOnce is reset after both
    // passes, ready for the next frame.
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
    // These stations outlast the change of system, so their docking lists would otherwise still
    // hold ships of the old world.
    for (const auto& st : shipsOfClass<station>(specialShips2)) st->docking.clear();
    for (const auto& ship : currentShips.snapshot())
        if (ship != yourShip) ship->clearYourself();
    clearAllBullets();
    // The player's ship is just taken off the list, without clearYourself, so it survives with its
    // state and loadGameWorld can add it again.
    if (yourShip) currentShips.remove(yourShip);
    debugLog("after: " + listSizes());
    debugLog("----------- clearGameWorld done -----------");
}

void loadGameWorld() {
    const auto here = yourShip ? yourShip->sys.lock() : nullptr;
    debugLog("loadGameWorld: " + (here ? here->name : std::string("no system")) + ", " + listSizes());
    if (yourShip) currentShips.add(yourShip);
    // Drops what was still waiting from the previous system before this one's ships are queued.
    shipToLoadFromPipe::clearUp();
    int32_t queued = 0;
    for (const auto& ship : specialShips2) {
        if (ship == yourShip || !here || ship->sys.lock() != here) continue;
        shipToLoadFromPipe::setShip(ship);
        ++queued;
    }
    debugLog("queued " + std::to_string(queued) + " ships of the system for loading");
}

}  // namespace game

// The per-frame world update and drawing, and emptying and refilling the world.
#include "game/ships/world_update.h"

#include <cstdint>
#include <string>
#include <string_view>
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

// A station or a class derived from one: every ship is made through New, which gives it its class's tag, and
// station's subclasses keep station's. A tag read instead of a type check, as the passes ask it of every ship.
bool isStation(const std::shared_ptr<smallShip>& ship) { return ship->shipClass() == ShipClass::Station; }

// The ships lie far apart in memory, their orders and combat pilots elsewhere again. While a pass visits the ship
// at `visiting`, it has the processor fetch what the ships after it will read, in steps: a ship's own fields six
// places ahead, the list of its orders (read from those fields) four places ahead, its current order and pilot
// (read from that list) two places ahead. Each step thus finds what it reads already fetched, and the waits for
// memory overlap instead of following each other.
void fetchAheadOfUpdate(const std::vector<std::shared_ptr<smallShip>>& ships, std::size_t visiting) {
    if (visiting + 6 < ships.size()) ships[visiting + 6]->prefetchOwnFields();
    if (visiting + 4 < ships.size()) ships[visiting + 4]->prefetchOrderList();
    if (visiting + 2 < ships.size()) ships[visiting + 2]->prefetchOrderAndPilot();
}

std::string listSizes() {
    return "currentShips " + std::to_string(currentShips.size()) + ", specialShips2 " +
           std::to_string(specialShips2.size());
}

// The ships kept so far by one key (name or captain), found by the key ignoring case: an open-addressed table of
// views into the ships' own texts with their hashes, emptied for each pass and kept between passes, so that a
// frame's pass neither copies a text nor allocates once the table has grown to the list.
class KeptByKey {
public:
    struct Slot {
        std::string_view key;
        uint64_t hash = 0;
        const smallShip* ship = nullptr;  // none: the slot is free
    };
    // Empty, with room for `keys` keys.
    void reset(std::size_t keys) {
        std::size_t size = 16;
        while (size < 2 * keys) size *= 2;
        slots_.assign(size, Slot{});
    }
    // The slot of the ship kept under `key`; with none, the free slot where one would be kept, given the key.
    Slot& slotFor(std::string_view key) {
        uint64_t hash = 14695981039346656037ull;  // FNV-1a over the key in lower case
        for (const char c : key) hash = (hash ^ static_cast<unsigned char>(platform::lowerChar(c))) * 1099511628211ull;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.ship == nullptr) {
                slot.key = key;
                slot.hash = hash;
                return slot;
            }
            if (slot.hash == hash && equalsIgnoreCase(slot.key, key)) return slot;
        }
    }

private:
    std::vector<Slot> slots_;
};

// Step 1: a ship equal to an earlier one (name or captain, ignoring case) is a copy and goes. A ship still here
// matches no earlier ship still here (that one would have removed it), so the ships kept so far have names and
// captains unlike each other's, and one look-up of each of a ship's two keys finds the ship it copies, in one
// pass over the list; the copies found go after the pass.
void removeCopies() {
    static KeptByKey keptNames, keptCaptains;
    keptNames.reset(currentShips.size());
    keptCaptains.reset(currentShips.size());
    std::vector<std::shared_ptr<smallShip>> copies;
    for (const auto& ship : currentShips) {
        if (isStation(ship)) continue;
        const smallShip* self = ship.get();
        KeptByKey::Slot& byName = keptNames.slotFor(ship->name);
        KeptByKey::Slot& byCaptain = keptCaptains.slotFor(ship->crew_captain);
        // A ship listed twice is no copy of itself.
        if ((byName.ship != nullptr && byName.ship != self) || (byCaptain.ship != nullptr && byCaptain.ship != self)) {
            copies.push_back(ship);
            continue;
        }
        byName.ship = self;
        byCaptain.ship = self;
    }
    for (const auto& ship : copies) {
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
    for (std::size_t i = 0; i < ships.size(); ++i) {
        fetchAheadOfUpdate(ships, i);
        const auto& ship = ships[i];
        if (!isInCurrentShips(ship.get())) continue;  // taken out by an earlier ship's update
        ship->sys = ship->getClosestSystem();
        if (here && ship->sys.lock() == here) {
            ship->update();
            if (ship->beenGenerated == 0) ship->generateUp();
        } else if (ship->beenGenerated == 1) {
            if (isInSpecialShips2(ship.get())) continue;
            debugLog("oh oh, ship has left your system");
            ship->clearYourself();
        } else {
            ship->clearYourself();
        }
    }
}

void drawShipsInPlayerSystem(float x, float y) {
    const auto here = yourShip ? yourShip->sys.lock() : nullptr;
    for (const auto& ship : currentShips.snapshot())
        if (isStation(ship) && ship->sys.lock() == here) ship->Draw(x, y);
    const auto ships = currentShips.snapshot();
    for (std::size_t i = 0; i < ships.size(); ++i) {
        if (i + 2 < ships.size()) ships[i + 2]->prefetchOwnFields();  // a drawing reads no order or pilot
        if (!isStation(ships[i])) ships[i]->Draw(x, y);
    }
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

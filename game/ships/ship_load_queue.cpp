// The ship load queue and the station prototypes.
#include "game/ships/ship_load_queue.h"

#include "game/base/diagnostics.h"
#include "game/base/resources.h"
#include "game/universe/running_lights.h"
#include "game/ships/ship_lists.h"
#include "game/base/text_helpers.h"
#include "game/ships/small_ship.h"
#include "game/ships/station.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

// Delays the entry of queued ships into currentShips, and keeps station pictures with their lights
// for lookup by path. setShip appends a time-stamped entry, and updateLoadShipPipeline tests just
// the head, so a short delay still waits behind a longer one ahead of it. loadUpNow does the
// entering for both the stepwise and the all-at-once route. The prototype lookups return null
// until loadAllStationPrototypes has filled its list.
platform::ObjectList<shipToLoadFromPipe> shipLoadQueue;
platform::ObjectList<stationPrototype> stationPrototypeList;

namespace {

constexpr int32_t kLongestDelay = 350;
constexpr float kStationPictureSize = 3.2f;

}  // namespace

void shipToLoadFromPipe::setShip(const std::shared_ptr<smallShip>& ship) {
    if (!ship) return;
    for (const auto& entry : shipLoadQueue)
        if (entry->s && equalsIgnoreCase(entry->s->name, ship->name)) return;
    auto entry = std::make_shared<shipToLoadFromPipe>();
    entry->s = ship;
    entry->m = platform::millisecs();
    entry->m1 = std::dynamic_pointer_cast<station>(ship) ? 1 : platform::Rand(1, kLongestDelay);
    shipLoadQueue.add(entry);
}

void shipToLoadFromPipe::updateLoadShipPipeline() {
    if (shipLoadQueue.empty()) return;
    // This copy keeps the entry alive while loadUpNow takes it off the queue.
    const auto first = shipLoadQueue.first();
    // The delay runs from queuing, not from reaching the head: queued at 1000 with delay 350, a
    // ship may enter from 1351 on.
    if (platform::wrapSub(platform::millisecs(), first->m) > first->m1) first->loadUpNow();
}

void shipToLoadFromPipe::loadAllShipsInPipe() {
    if (shipLoadQueue.empty()) return;
    debugLog("Manually loading ship pipeline... (" + std::to_string(shipLoadQueue.size()) + ")");
    // Each loadUpNow removes its entry from shipLoadQueue, so the loop walks a snapshot.
    for (const auto& entry : shipLoadQueue.snapshot()) entry->loadUpNow();
    debugLog("done loading ship pipeline.");
}

void shipToLoadFromPipe::clearUp() { shipLoadQueue.clear(); }

void shipToLoadFromPipe::loadUpNow() {
    // The name is checked at entry because a namesake may have joined while this ship waited.
    if (!getShipByName(s->name)) {
        s->generateUp();
        currentShips.add(s);
    }
    // Must stay last: the queue's reference goes here, and only the caller's keeps this entry
    // alive.
    shipLoadQueue.remove(this);
}

void stationPrototype::loadAllStationPrototypes() {
    debugLog("Loading station prototypes...");
    // Emptied first, so a repeated call rebuilds the list instead of doubling it.
    stationPrototypeList.clear();
    auto add = [](const std::string& path) {
        auto prototype = std::make_shared<stationPrototype>();
        prototype->image = loadCentredImage(path);
        prototype->imageName = path;
        prototype->lights = loadProximityLights(path, kStationPictureSize, 1);
        stationPrototypeList.add(prototype);
    };
    const std::string folder = "data/images/stations/";
    for (const auto& entry : platform::listFolder(folder)) {
        add(folder + entry);
        debugLog(" > Image loaded for station " + entry);
    }
    add("data/images/rebelBase1.png");
    debugLog(" > Image loaded for walker base");
}

namespace {

// The key is the full path, folder included; a bare file name finds nothing.
std::shared_ptr<stationPrototype> prototypeNamed(const std::string& name) {
    for (const auto& prototype : stationPrototypeList)
        if (equalsIgnoreCase(prototype->imageName, name)) return prototype;
    return nullptr;
}

}  // namespace

platform::ImagePtr stationPrototype::findStationImage(const std::string& name) {
    const auto prototype = prototypeNamed(name);
    return prototype ? prototype->image : nullptr;
}

std::shared_ptr<platform::ObjectList<proximity_light>> stationPrototype::findStationProximityLights(
    const std::string& name) {
    const auto prototype = prototypeNamed(name);
    if (!prototype) return nullptr;
    return std::make_shared<platform::ObjectList<proximity_light>>(prototype->lights);
}

}  // namespace game

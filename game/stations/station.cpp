// Stations: creation, entering the player's system, the per-frame step and the docking of other ships.
#include "game/stations/station.h"

#include <array>

#include "game/frontend/timed_texts.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_load_queue.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// The docking queue's geometry: angle from the station's heading, distance to the first place, spacing.
struct QueueGeometry {
    float angle, distance, extraPer;
};
constexpr std::array<QueueGeometry, 3> kQueueGeometries = {{{25, 200, 80}, {45, 170, 90}, {10, 270, 70}}};

// Drops the names that no ship of currentShips bears: a ship that has gone would hold the queue for ever.
void dropGoneShips(std::vector<std::string>& names) {
    std::erase_if(names, [](const std::string& shipName) { return !getShipByName(shipName); });
}

}  // namespace

std::shared_ptr<station> station::Create(const std::string& imageFile, const std::string& name, int32_t x,
                                         int32_t y, const std::shared_ptr<system>& sys) {
    auto s = smallShip::New<station>();  // draws the ship's seed text
    s->x = x;
    s->y = y;
    s->sys = sys;
    s->setup();
    s->setupStation(name, imageFile);
    s->setSize(3.2f);
    s->angle = static_cast<float>(platform::Rnd(360, 0));
    s->active = 1;
    s->dockingListOfShips.clear();
    s->undockListofShips.clear();
    currentShips.remove(s);
    specialShips2.add(s);
    return s;
}

int32_t station::setup() {
    skill_level = 0;  // level 0 leaves shield, hull and money to the lines below
    faction = 0;
    shield = 10000.0f;
    hull = 50000.0f;
    active = 1;
    docked = 0;
    return 0;
}

void station::setupStation(const std::string& stationName, const std::string& imageFile) {
    name = stationName;
    imageFileName = imageFile;
}

void station::generateUp() {
    if (destroyed != 0) return;
    smallShip::generateUp();
    dockedShips.clear();
    docking.clear();
    image = stationPrototype::findStationImage(imageFileName);
    if (auto lights = stationPrototype::findStationProximityLights(imageFileName)) proximity_Lights = *lights;
    dockingListOfShips.clear();
    undockListofShips.clear();
    const QueueGeometry& queue = kQueueGeometries[static_cast<std::size_t>(platform::Rand(1, 3) - 1)];
    DOCKING_QUEUE_ANGLE = queue.angle;
    DOCKING_QUEUE_DISTANCE = queue.distance;
    DOCKING_QUEUE_EXTRA_PER = queue.extraPer;
}

std::string station::update() {
    if (destroyed != 0) return "";
    smallShip::update();
    angle += kTurnPerFrame;
    dropGoneShips(dockingListOfShips);
    dropGoneShips(undockListofShips);
    return "";
}

int32_t station::askPermissionToDock(const std::shared_ptr<smallShip>& ship) {
    if (!ship || isYourShip(ship.get())) return 0;
    if (!dockingListOfShips.empty()) {
        if (!platform::contains(dockingListOfShips, ship->name)) dockingListOfShips.push_back(ship->name);
        return 0;
    }
    dockingListOfShips.push_back(ship->name);
    resetDockingLights();
    return 1;
}

void station::dock(const std::shared_ptr<smallShip>& ship, int32_t) {
    if (!ship) return;
    platform::removeFirst(dockingListOfShips, ship->name);
    if (platform::contains(dockedShips, ship->name)) return;  // a ship never docks twice
    ship->stationDockedName = platform::lower(name);
    dockedShips.push_back(ship->name);
    ship->askedforpermission = 0;
    ship->ok_to_dock = 0;
    ship->distressCallSent = 0;
    ship->angle = angle;
    ship->stationState = "walking";
    docking.remove(ship);
    if (isYourShip(ship.get())) return;  // the player's docking visit is not built yet
    ship->repair();
    if (yourShip && yourShip->target.get() == ship.get()) {
        yourShip->targetObject(nullptr, 0);
        postInformation("The ship you were targetting has docked.", 1, 0);
    }
}

void station::unDock(const std::shared_ptr<smallShip>& ship, int32_t) {
    if (!ship || ship->docked == 0) return;
    platform::removeFirst(dockedShips, ship->name);
    ship->angle = angle;
    ship->docked = 0;
}

}  // namespace game

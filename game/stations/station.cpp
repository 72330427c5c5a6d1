// Station creation.
#include "game/stations/station.h"

#include "game/ships/ship_load_queue.h"
#include "platform/random.h"

namespace game {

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
    docking.clear();
    dockingListOfShips.clear();
    undockListofShips.clear();
    image = stationPrototype::findStationImage(imageFileName);
    if (auto lights = stationPrototype::findStationProximityLights(imageFileName)) proximity_Lights = *lights;
}

}  // namespace game

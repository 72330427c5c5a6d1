// A station: a ship that never flies, kept in specialShips2 so that it persists while the player is elsewhere.
// This holds what star-system generation creates and the queries read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ships/small_ship.h"

namespace game {

class station : public smallShip {
public:
    // Builds a station at (x, y) in `sys`: combat defaults, name and picture, size 3.2, a random heading drawn
    // after the ship's seed text; it leaves currentShips for specialShips2.
    static std::shared_ptr<station> Create(const std::string& imageFile, const std::string& name, int32_t x,
                                           int32_t y, const std::shared_ptr<system>& sys);

    // Combat defaults of a station.
    void setup();
    void setupStation(const std::string& stationName, const std::string& imageFile);
    // A station carries no cargo.
    int32_t getCargoFree() const override { return 0; }

    float DOCKING_QUEUE_ANGLE = 25;
    float DOCKING_QUEUE_DISTANCE = 200;
    float DOCKING_QUEUE_EXTRA_PER = 80;
    std::vector<std::string> undockListofShips;
    std::vector<std::string> dockingListOfShips;
    int32_t pirateStation = 0;
    int32_t destroyed = 0;
    int32_t lastDistance = 99999999;
    int32_t available = 1;
};

}  // namespace game

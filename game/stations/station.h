// A station: a ship that never flies, kept in specialShips2 so that it persists while the player is elsewhere.
// This holds what star-system generation creates, the queries read and the world needs to show it: entering
// its system gives it its picture and lights. Its crowd, guns, docking, the permission dialogue a hail starts
// and chatter are not built yet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ships/small_ship.h"

namespace game {

class upgrade;

class station : public smallShip {
public:
    using smallShip::smallShip;

    // Builds a station at (x, y) in `sys`: combat defaults, name and picture, size 3.2, a random heading drawn
    // after the ship's seed text; it leaves currentShips for specialShips2.
    static std::shared_ptr<station> Create(const std::string& imageFile, const std::string& name, int32_t x,
                                           int32_t y, const std::shared_ptr<system>& sys);

    // Combat defaults of a station.
    int32_t setup() override;
    void setupStation(const std::string& stationName, const std::string& imageFile);
    // Enters the view of the player's system (nothing for a destroyed station): the ship's generateUp, empty
    // docking lists, and the picture and lights of its station prototype.
    void generateUp() override;
    // A station carries no cargo.
    int32_t getCargoFree() const override { return 0; }
    // Answers a hail with the permission dialogue; not built yet: a hail goes unanswered.
    int32_t communicate(const std::shared_ptr<smallShip>& /*other*/) override { return 0; }

    float DOCKING_QUEUE_ANGLE = 25;
    float DOCKING_QUEUE_DISTANCE = 200;
    float DOCKING_QUEUE_EXTRA_PER = 80;
    std::vector<std::string> undockListofShips;
    std::vector<std::string> dockingListOfShips;
    platform::ObjectList<smallShip> docking;  // the ships docking now
    int32_t pirateStation = 0;
    int32_t destroyed = 0;
    int32_t lastDistance = 99999999;
    int32_t available = 1;
    platform::ObjectList<upgrade> upgradesAvailableToBuy;  // the upgrades its equipment shop offers
};

}  // namespace game

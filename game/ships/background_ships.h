// Background traffic: small decorative ships roving between stations or parked near them. Not built yet: none
// is made, updated or drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace game {

// The small pictures of background ships; start-up loads none yet.
class tinyBackgroundShipImage {
public:
    static void setupBackgroundShipImages() {}
};

class backgroundShip {
public:
    // A background ship named `name` at (x, y) in `mode` ("rove" or "inactive"); null while none are made.
    static std::shared_ptr<backgroundShip> createbackgroundShip(const std::string& /*name*/, int32_t /*x*/,
                                                                int32_t /*y*/, const std::string& /*mode*/) {
        return nullptr;
    }
    static void updateAllBackgroundShips() {}
    // Removes every background ship.
    static void clearAllBackgroundShips() {}

    float angle = 0;
    int32_t parkX = 0, parkY = 0, parked = 0;
};

}  // namespace game

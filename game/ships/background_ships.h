// Background traffic. Not built yet: there are no background ships to update or draw.
#pragma once

namespace game {

// The small pictures of background ships; start-up loads none yet.
class tinyBackgroundShipImage {
public:
    static void setupBackgroundShipImages() {}
};

class backgroundShip {
public:
    static void updateAllBackgroundShips() {}
};

}  // namespace game

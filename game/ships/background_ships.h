// Background traffic. Not built yet: there are no background ships to update or draw.
#pragma once

namespace game {

class backgroundShip {
public:
    static void updateAllBackgroundShips() {}
};

}  // namespace game

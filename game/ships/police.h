// Police ships: made on the "police viper" with a "GP-" registration, a skill level 3 to 5 and an officer as
// captain. Their plans, fighting, hit and death handling, station launches and the calls that send police
// after the player are not built yet: no station launches police, and a police ship gets no orders.
#pragma once

#include <cstdint>
#include <memory>

#include "game/ships/small_ship.h"

namespace game {

class station;

class police : public smallShip {
public:
    using smallShip::smallShip;

    int32_t setup() override;
};

// Sends 1 to 3 police ships out of the station.
inline void launchPoliceFromStation(const std::shared_ptr<station>& /*from*/) {}

}  // namespace game

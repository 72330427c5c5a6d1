// Police ships: made on the "police viper" with a "GP-" registration, a skill level 3 to 5 and an officer as
// captain; the police calls of the player's system are recorded. Their plans, fighting, their answer to hits,
// the crimes a kill adds, station launches and sending police after the player are not built yet: no station
// launches police, a police ship gets no orders, and a destroyed one only explodes.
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
    int32_t specialDamage(const Shooter& /*attacker*/) override { return 0; }
    int32_t die(const Shooter& /*killer*/) override { return dieExplosion(); }
};

// When police were last called to the player's system (milliseconds; 0: no call waiting).
inline int32_t policeCalledAt = 0;

// The police ships of currentShips in the player's star system.
int32_t countPoliceInPlayerSystem();
// Records a police call now.
void recordPoliceCall();

// Sends 1 to 3 police ships out of the station.
inline void launchPoliceFromStation(const std::shared_ptr<station>& /*from*/) {}

}  // namespace game

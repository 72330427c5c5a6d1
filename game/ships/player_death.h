// The loss of the player's ship as the world reports it: who destroyed it and whether it blew up from within.
// The program answers the report with the death screen, at once, where the blow that destroyed the ship stands.
#pragma once

#include <cstdint>
#include <memory>

#include "game/ships/shooter.h"

namespace game {

class smallShip;

struct PlayerDeath {
    Shooter killer;              // the ship that destroyed it, or none
    int32_t cargoExplosion = 0;  // 1 when the ship blew up from within
    std::weak_ptr<smallShip> ship;  // the player's ship that was lost
};

// The last death reported; the death screen shows it.
inline PlayerDeath lastPlayerDeath;

// True once the player's present ship has been reported lost: its death screen has run (a save chosen there
// loads at the next frame, and until then the wreck stays in the world), so a further blow shows nothing.
bool playerDeathPending();
// Keeps the death and runs the death screen (a PlayerDied scene) unless this ship's loss was reported already.
void reportPlayerDeath(const Shooter& killer, int32_t cargoExplosion);

}  // namespace game

// The loss of the player's ship as the world reports it: who destroyed it and whether it blew up from within.
// The program answers the report with the death screen.
#pragma once

#include <cstdint>

#include "game/ships/shooter.h"

namespace game {

struct PlayerDeath {
    Shooter killer;              // the ship that destroyed it, or none
    int32_t cargoExplosion = 0;  // 1 when the ship blew up from within
};

// The last death reported; the death screen shows it.
inline PlayerDeath lastPlayerDeath;

// True while a reported death waits for its death screen.
bool playerDeathPending();
// Keeps the death and asks the program for the death screen (a PlayerDied request).
void reportPlayerDeath(const Shooter& killer, int32_t cargoExplosion);

}  // namespace game

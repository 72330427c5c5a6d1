// The death screen: the modal page shown when the player's ship is destroyed. It tells how the player died, what
// was lost and a few figures of the career, then offers a new game, loading a save or quitting.
#pragma once

#include <cstdint>
#include <string>

#include "game/ships/shooter.h"

namespace game {

// Runs the page for the player's ship destroyed by `killer` (a ship, a station's gun or none); cargoExplosion is
// 1 when the ship blew up from within. Returns 0 once a new game has been asked for (a NewGame request, which the
// program acts on) or a save game has been chosen (the frame loop then loads it); QUIT GAME ends the program.
int32_t deathScreen(const Shooter& killer, int32_t cargoExplosion);

// The report of one frame of the page (heading, cause, losses, figures of yourShip, then the quip), upper-cased
// where the page shows names.
void drawDeathReport(const Shooter& killer, int32_t cargoExplosion, const std::string& quip);

// The 22 quips the page picks from at random.
const std::string& deathQuip(int32_t number);

}  // namespace game

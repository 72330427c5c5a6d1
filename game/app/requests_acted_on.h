// The program's side of the game's requests: what the world, ships and stations asked for is done here, once a
// pass, after the world step and before the HUD and the open page are drawn.
#pragma once

namespace game {

// Acts on every pending request, oldest first; after acting on any, refreshes the player readout.
void actOnGameRequests();

}  // namespace game

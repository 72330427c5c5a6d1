// The program's side of the game's requests: what the world, ships and stations asked for is done here, once a
// pass, after the world step and before the HUD and the open page are drawn.
#pragma once

namespace game {

// Acts on every pending request, oldest first. The player readout is refreshed first, for the screens a request
// opens and the panels drawn after, and again after acting on any request.
void actOnGameRequests();

}  // namespace game

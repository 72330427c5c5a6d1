// Buoys as the ships floor sees them: a ship drops one named after the player's stock of buoys, and the player's
// own is marked on the HUD; the player's buoy whose battery ran down loses its marker. The buoys themselves are
// bodies of the universe (game/universe/buoys.h).
#pragma once

#include <cstdint>
#include <memory>

#include "game/universe/buoys.h"

namespace game {

class smallShip;

// Drops a buoy at (x, y) for `ship` (null: nobody) with a battery of `life` galactic seconds (-1: endless): a
// ship's buoy is named "buoy" and the Roman count of the player's standard buoys, the player's is marked on the
// main HUD layer, and it joins the universe's bodies.
std::shared_ptr<buoy> dropBuoy(const std::shared_ptr<smallShip>& ship, int32_t x, int32_t y, int32_t life);

// The answer to a buoy that shut down (universeRequests.buoyShutDown): its marker leaves the main HUD layer.
void forgetShutDownBuoy(const buoy& gone);

}  // namespace game

// The small map of a star system (its sun, planets and stations around it), drawn by the HUD over a hovered
// system marker and by the galaxy map. Not built yet: it draws nothing.
#pragma once

#include <cstdint>

namespace game {

class system;

// Draws the map of `s` centred at (x, y), `size` pixels across.
inline void drawMapOfYourself(const system& /*s*/, int32_t /*x*/, int32_t /*y*/, int32_t /*size*/) {}

}  // namespace game

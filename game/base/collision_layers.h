// The collision layers of space: what draws itself into a layer (platform::collideWrite) and what tests it.
#pragma once

#include <cstdint>

namespace game {

// The layer ships, drifting debris and asteroids draw themselves into and bullets test.
inline constexpr uint32_t kShipCollisionLayer = 1;

}  // namespace game

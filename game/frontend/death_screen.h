// The death screen, opened when the player's ship is destroyed. Not built yet: nothing opens, and the game goes
// on with the wreck of the player's ship.
#pragma once

#include <cstdint>
#include <memory>

namespace game {

class smallShip;

// Opens the death screen for the player's ship destroyed by `killer` (a ship, or null).
inline void deathScreen(const std::shared_ptr<smallShip>& /*killer*/, int32_t /*flag*/) {}

}  // namespace game

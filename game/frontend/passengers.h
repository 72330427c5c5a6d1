// The portraits of the player's passengers, shown on the crew pages. Not built yet: there are no portraits to
// reload.
#pragma once

namespace game {

// Reloads the portraits after the passengers changed.
inline void loadPassengerImages() {}

}  // namespace game

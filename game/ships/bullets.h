// Bullets and missiles in flight. Not built yet: nothing is in flight.
#pragma once

namespace game {

inline void updateAllBullets() {}
// Empties the list of bullets.
inline void clearAllBullets() {}

}  // namespace game

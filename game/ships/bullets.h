// Bullets and missiles in flight. Not built yet: nothing is in flight.
#pragma once

namespace game {

inline void updateAllBullets() {}

}  // namespace game

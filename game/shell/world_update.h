// The per-frame world update and drawing of the ships of the player's star system. Ships do not fly yet, so
// there is nothing to update or draw so far.
#pragma once

namespace game {

inline void updateShipsInPlayerSystem() {}
inline void drawShipsInPlayerSystem(float /*x*/, float /*y*/) {}

}  // namespace game

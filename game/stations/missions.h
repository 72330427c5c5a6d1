// The player's Lua missions. Not built yet: the player has no missions and there are none to update.
#pragma once

namespace game {

inline void updateAllMissions() {}

// True while the player has active missions.
inline bool playerHasActiveMissions() { return false; }

}  // namespace game

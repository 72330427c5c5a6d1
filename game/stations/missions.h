// The player's Lua missions. Not built yet: there are no missions to update.
#pragma once

namespace game {

inline void updateAllMissions() {}

}  // namespace game

// The player's Lua missions and the mission triggers. Not built yet: the player has no missions (none to update
// or stop) and there are no triggers.
#pragma once

#include <cstdint>

#include "platform/object_list.h"

namespace game {

class missionTrigger;

inline void updateAllMissions() {}
// Stops every mission of the player and removes it.
inline void stopAllMissions() {}

// The bounty and cleaner triggers of the missions.
inline platform::ObjectList<missionTrigger> triggerList;

// 1 once the cleaner capital ship of the story has been destroyed (a mission function reports it).
inline int32_t cleanerCapitalShipDestroyed = 0;

// Builds the mission board of the station the player docked at (a pirate station's when `pirate`). Not built
// yet: the board stays empty.
inline void generateMissionBoard(int32_t /*pirate*/, int32_t /*unused*/) {}

// True while the player has active missions.
inline bool playerHasActiveMissions() { return false; }

}  // namespace game

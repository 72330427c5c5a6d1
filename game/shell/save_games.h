// Saving and loading games. Not built yet: a pending load (pendingLoadFile) is not acted on, the load page draws
// nothing, and the values a save game keeps about the game are only set.
#pragma once

#include <cstdint>
#include <string>

namespace game {

inline void processPendingLoad() {}

// 1 once the load page has queued a save game (leaving a station then shows no launch); a docking clears it.
inline int32_t loadQueued = 0;
// 1 while the player's ship is docked again right after a save game was loaded: that docking neither fades nor
// charges the fee, and clears it.
inline int32_t redockingAfterLoad = 0;

// 1 makes the load page load a save without asking (the death screen sets it).
inline int32_t loadWithoutAsking = 0;
// The first value of the player data a save keeps; a new game sets 5.
inline int32_t dockedYet = 0;
// The save the game was last saved to and the one it was loaded from; "" for a new game.
inline std::string lastSaveGameFrom, saveGamePlayingFrom;

// Writes the whole game to the save file `path` (e.g. the autosave on docking). Not built yet: writes nothing.
inline void writeSaveGame(const std::string& /*path*/) {}

// The load page (`activeScreen` 13) with `name` preselected.
inline void loadScreenMenu(const std::string& /*name*/) {}

}  // namespace game

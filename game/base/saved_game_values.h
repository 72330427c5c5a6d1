// The game-wide values that saving and loading keep or leave for the rest of the game: the docking after a load,
// the docking counters of the save file and the stations a save names. Saving and loading themselves are the
// program's (app/save_games.h); docking and the station screens read and clear these.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// 1 once a load of a save game has been asked for, until the next docking clears it: leaving a station
// meanwhile (as the load ends the visit) shows no launch.
inline int32_t loadQueued = 0;
// 1 while the player's ship is docked again right after a save game was loaded: that docking neither fades nor
// charges the fee, and clears it.
inline int32_t redockingAfterLoad = 0;

// 1 makes the load page load a save without asking (the death screen sets it).
inline int32_t loadWithoutAsking = 0;
// Docking counters kept in the save file: the first value of the player data (a new game sets 5) and the
// number of dockings ever made (kept in one byte).
inline int32_t dockedYet = 0;
inline int32_t timesEverDocked = 0;
// The station the loaded game is docked at (the first also the one the game was last saved from); "" for a new
// game.
inline std::string lastSaveGameFrom, saveGamePlayingFrom;

}  // namespace game

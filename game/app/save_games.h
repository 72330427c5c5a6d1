// Saving and loading games: writing the running game to a save file, carrying out a requested load at the next
// frame, and the game-wide values the two keep. The file layout is save_game_file.h; the save and load pages and
// the save dialog are save_load_screens.h.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// Carries out the load pendingLoadFile asks for, once per frame (the frame loop and the derelict interior). The
// file is read whole first: a file that is no save game, is damaged or does not fit this galaxy is refused with
// "Load failed" on the ticker and the running game stays as it was.
void processPendingLoad();

// 1 once the load page has queued a save game (leaving a station then shows no launch); a docking clears it.
inline int32_t loadQueued = 0;
// 1 while the player's ship is docked again right after a save game was loaded: that docking neither fades nor
// charges the fee, and clears it.
inline int32_t redockingAfterLoad = 0;
// Set by a load request; the docking code reads it when undocking.
inline int32_t gameJustLoaded = 0;

// 1 makes the load page load a save without asking (the death screen sets it).
inline int32_t loadWithoutAsking = 0;
// Docking counters kept in the save file: the first value of the player data (a new game sets 5) and the
// number of dockings ever made (kept in one byte).
inline int32_t dockedYet = 0;
inline int32_t timesEverDocked = 0;
// The station the loaded game is docked at (the first also the one the game was last saved from); "" for a new
// game.
inline std::string lastSaveGameFrom, saveGamePlayingFrom;

// Writes the whole game to the save file `path` (e.g. the autosave on docking), replacing it only once the new
// file is complete. Every recon photograph is discarded first. False when there is no game or the file could
// not be written.
bool writeSaveGame(const std::string& path);

// Reads the save file into the running game, docked at the station it was saved at (processPendingLoad then
// docks the ship). Nothing of the game changes unless the whole file was read and fits this galaxy; false then,
// with the reason in `error`.
bool readSaveGame(const std::string& path, std::string& error);

}  // namespace game

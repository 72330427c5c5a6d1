// Loading games: a checked save file put in place of the running game, and a requested load carried out at the
// next frame. Reading and checking the file is game/stations/save_game_reading.h, writing one
// save_game_writing.h (included here for the program's callers); the values the two keep are
// base/saved_game_values.h, the file layout save_game_file.h; the save and load pages and the save dialog are
// save_load_screens.h.
#pragma once

#include <cstdint>
#include <string>

#include "game/base/saved_game_values.h"
#include "game/stations/save_game_writing.h"

namespace game {

// Carries out the load pendingLoadFile asks for, once per frame (the frame loop and the derelict interior): the
// save the load page checked (checkedPendingLoad), or the file read whole now. A file that is no save game, is
// damaged or does not fit this galaxy is refused with "Load failed" on the ticker and the running game stays as
// it was.
void processPendingLoad();

// Reads the save file into the running game, docked at the station it was saved at (processPendingLoad then
// docks the ship). Nothing of the game changes unless the whole file was read and fits this galaxy; false then,
// with the reason in `error`.
bool readSaveGame(const std::string& path, std::string& error);

}  // namespace game

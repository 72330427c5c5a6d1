// Writing the running game to a save file: the player's ship and record, the galaxy's stocks and flags, the
// stations, missions and story, the news, the recon photographs and the buoys, in the layout of
// game/base/save_game_file.h. Reading one back is save_game_reading.h, loading it the program's
// (game/app/save_games.h).
#pragma once

#include <string>

namespace game {

// Writes the whole game to the save file `path` (e.g. the autosave on docking), replacing it only once the new
// file is complete. Every recon photograph is discarded first. False when there is no game or the file could
// not be written; the error log then has the reason, which `reason` (when given) receives for the player.
bool writeSaveGame(const std::string& path, std::string* reason = nullptr);

}  // namespace game

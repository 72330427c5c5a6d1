// Reading a save file for a load: the file read whole and checked against the running galaxy while nothing of the
// running game changes, so that a file the game cannot load is refused where it was chosen. Putting a checked save
// in place of the running game is the program's (game/app/save_games.h); the layout is game/base/save_game_file.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/base/save_game_file.h"

namespace game {

class loadedShip;
class station;
class system;

// A save file read whole, with what it names found in this galaxy: the ship kind, the docking station and the
// system of each record of the systems' flags.
struct CheckedSaveGame {
    std::string path;
    SaveGameData data;
    std::shared_ptr<loadedShip> kind;
    std::shared_ptr<station> dockedAt;
    std::vector<std::shared_ptr<system>> systems;
};

// The most characters of a name from the file that a refusal quotes; a longer name is cut there and ends in "...".
inline constexpr size_t kLongestQuotedName = 64;

// Reads `path` whole and finds what it names. Null when the file cannot be read, is no save game, is damaged or
// names what this galaxy lacks, with the reason in `error`; the memory its read took then goes back to the system.
std::shared_ptr<const CheckedSaveGame> readCheckedSaveGame(const std::string& path, std::string& error);

// Tells of a load refused for `reason`: a line in the error log and an important message on the ticker.
void reportRefusedLoad(const std::string& path, const std::string& reason);

// The checked save of the load asked for (pendingLoadFile names its path): the load puts it in place as it was
// read. Null when the request was made without it.
inline std::shared_ptr<const CheckedSaveGame> checkedPendingLoad;

}  // namespace game

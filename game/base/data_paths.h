// Paths that outside input (a mission or plot script) gives for the game's files, kept inside the data folder the
// way the script engine keeps names inside its repositories: resolved component by component (a component that
// does not exist as written is matched without regard to case), links followed and the result checked, so no
// "..", absolute path or link reaches a file outside "data/".
#pragma once

#include <optional>
#include <string>

namespace game {

inline constexpr const char* kDataFolder = "data";

// The game path ("data/" + the path inside the folder as it is on disk) of the existing regular file that `path`
// ("data/..." or "data\...") names; none when it names nothing inside the data folder. With `mayBeMissing`, a
// file not (yet) there is named too when its folder exists inside the data folder.
std::optional<std::string> dataFilePath(const std::string& path, bool mayBeMissing = false);
// The same for an existing folder ("data" itself included).
std::optional<std::string> dataFolderPath(const std::string& path);
// True when `path` stays inside the data folder by its words alone ("data/..." never climbing with "..") and
// names nothing there: a file that is missing, as against one that leads outside the folder.
bool missingDataFile(const std::string& path);

}  // namespace game

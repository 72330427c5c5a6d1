// Test support: copies of the built game folder's data (GAME_DIR) into the test's current folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace game::testing {

// Copies a file or folder of the built data set (a path such as "data/missions") to the same path in the current
// folder, making its parent folders; files already there are kept.
inline void copyGameData(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::filesystem::copy(std::filesystem::path(std::getenv("GAME_DIR")) / path, path,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
}

}  // namespace game::testing

// Choosing a random file of a folder.
#include "game/base/pick_random_file.h"

#include "platform/files.h"
#include "platform/random.h"

namespace game {

std::string pickRandomFile(const std::string& folder) {
    const auto names = platform::listFolder(folder);
    if (names.empty()) return "";
    return folder + "/" + names[platform::Rand(0, static_cast<int32_t>(names.size()) - 1)];
}

}  // namespace game

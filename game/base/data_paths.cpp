// Script-given paths resolved inside the data folder.
#include "game/base/data_paths.h"

#include <algorithm>

#include "engine/paths/repository.h"
#include "platform/files.h"
#include "platform/text.h"

namespace game {
namespace {

// The data folder as a repository root; resolved each time, so that it follows the folder the game runs in.
std::optional<kestrel::Repository> dataRoot() {
    kestrel::Repository root;
    if (!root.setRoot(kDataFolder)) return std::nullopt;
    return root;
}

// The part of the path inside the data folder ("." for the folder itself); none when its first component is not
// the data folder.
std::optional<std::string> insideData(const std::string& path) {
    const std::string slashed = platform::replace(path, "\\", "/");
    const size_t slash = slashed.find('/');
    if (platform::lower(slashed.substr(0, slash)) != kDataFolder) return std::nullopt;
    const std::string rest = slash == std::string::npos ? "" : slashed.substr(slash + 1);
    return rest.empty() ? "." : rest;
}

// "data/" + the resolved path's part below the root.
std::string gamePath(const kestrel::Repository& root, const std::string& full) {
    const std::string& prefix = root.getRoot();
    return full.size() > prefix.size() ? std::string(kDataFolder) + "/" + full.substr(prefix.size()) : kDataFolder;
}

}  // namespace

std::optional<std::string> dataFilePath(const std::string& path, bool mayBeMissing) {
    const auto root = dataRoot();
    const auto rest = insideData(path);
    if (!root || !rest) return std::nullopt;
    const auto full = root->resolve(*rest, mayBeMissing);
    // Resolving for reading asks only that the name exists: a file the game reads is a regular one.
    if (!full || (!mayBeMissing && platform::fileType(*full) != platform::FileType::File)) return std::nullopt;
    return gamePath(*root, *full);
}

std::optional<std::string> dataFolderPath(const std::string& path) {
    const auto root = dataRoot();
    const auto rest = insideData(path);
    if (!root || !rest) return std::nullopt;
    const auto full = root->resolveFolder(*rest);
    return full ? std::optional(gamePath(*root, *full)) : std::nullopt;
}

bool missingDataFile(const std::string& path) {
    const auto rest = insideData(path);
    if (!rest) return false;
    for (size_t start = 0; start <= rest->size();) {
        const size_t slash = std::min(rest->find('/', start), rest->size());
        if (rest->compare(start, slash - start, "..") == 0) return false;
        start = slash + 1;
    }
    return platform::fileType(std::string(kDataFolder) + "/" + *rest) == platform::FileType::None;
}

}  // namespace game

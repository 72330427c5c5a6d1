// The bullet-image folder: safe names, emptying at start, deleting this run's images at the end.
#include "game/ships/weapon_images.h"

#include <cctype>

#include "platform/files.h"

namespace game {

namespace {

// Paths noted since the last deleteWeaponImages, in order; the same path noted twice is stored
// twice.
std::vector<std::string> written;

// Takes an unsigned char because std::isalnum is undefined for negative values, which a plain char
// above 127 can have; hence the cast at the call.
bool safeNameCharacter(unsigned char c) {
    return std::isalnum(c) || c == ' ' || c == '-' || c == '_' || c == '+' || c == '(' || c == ')';
}

}  // namespace

void emptyWeaponImageFolder(const std::string& folder) {
    platform::createFolder(folder);
    for (const auto& name : platform::listFolder(folder)) {
        const std::string path = folder + "/" + name;
        // Only plain files go; a subfolder stays with its contents.
        if (platform::fileType(path) == platform::FileType::File) platform::deleteFile(path);
    }
}

std::string weaponImagePath(const std::string& weaponName, const std::string& folder) {
    std::string name = weaponName;
    // Works on each byte separately, so "a/b.c" becomes "a_b_c".
    for (auto& c : name)
        if (!safeNameCharacter(static_cast<unsigned char>(c))) c = '_';
    return folder + "/weapon_" + name + ".png";
}

void noteWeaponImageWritten(const std::string& path) { written.push_back(path); }

const std::vector<std::string>& weaponImagesWritten() { return written; }

void deleteWeaponImages() {
    for (const auto& path : written) platform::deleteFile(path);
    written.clear();
}

}  // namespace game

// The folder of bullet images the weapon loader writes from the weapon files at start-up ("data/compiled").
// File names are made from weapon names, which come from data files: they are made safe here, so that no file
// text can make the game write or delete outside that folder, and only the images this run wrote are deleted
// at program end.
#pragma once

#include <string>
#include <vector>

namespace game {

inline constexpr const char* kWeaponImageFolder = "data/compiled";

// Creates the folder when missing and deletes every file in it.
void emptyWeaponImageFolder(const std::string& folder = kWeaponImageFolder);

// folder + "/weapon_" + the weapon name + ".png", with every character of the name other than letters, digits,
// space, '-', '_', '+', '(' and ')' replaced by '_' (so no folder separator or "..").
std::string weaponImagePath(const std::string& weaponName, const std::string& folder = kWeaponImageFolder);

// Records an image the weapon loader wrote in this run.
void noteWeaponImageWritten(const std::string& path);
const std::vector<std::string>& weaponImagesWritten();

// Deletes the images this run wrote and forgets them.
void deleteWeaponImages();

}  // namespace game

// Writers for the picture formats the game loads: PNG (libpng), TGA (uncompressed, 32-bit) and JPEG (libjpeg).
// Each writes 8-bit straight RGBA rows (top row first) and adds nothing that varies between runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

// Each returns an empty text on success, else what went wrong.
std::string writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
std::string writeTga(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// JPEG has no alpha: colours are composed over black first.
std::string writeJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, int quality);

}  // namespace artgen

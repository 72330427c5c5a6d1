// Image file codecs of the graphics layer (used by pixmap.cpp, image.cpp and font.cpp, not by the game):
// decoding PNG, JPEG, BMP and TGA recognised by their content, encoding PNG, and the shared error text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/pixmap.h"

namespace platform::codecs {

// Largest picture accepted from a file, so that a corrupt header cannot ask for gigabytes.
inline constexpr int kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t{1} << 26;
bool sizeAcceptable(int64_t width, int64_t height);

// Reads a whole file (a game path, see files.h); false with a reason when it cannot be opened or read.
bool readFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error);

// Decodes a picture of any supported format, chosen by its first bytes; nullopt with a reason when the bytes
// are not a picture this layer reads or are damaged.
std::optional<Pixmap> decodeImage(const uint8_t* data, std::size_t size, std::string& error);

// Encodes a 32-bit RGBA PNG at the given zlib level.
bool encodePNG(const Pixmap& pixmap, int compression, std::vector<uint8_t>& out, std::string& error);

// Records the text imageError() returns.
void setImageError(std::string text);

}  // namespace platform::codecs

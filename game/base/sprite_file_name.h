// The names of sprite strips: a strip's file name carries its cell size and frame count, name_WxH_N plus an
// extension (for example "hood1_50x108_4.person" or "lochudetra_56x56_5.png").
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct SpriteFileName {
    std::string name;
    int32_t frameWidth = 0, frameHeight = 0, frameCount = 0;
};

// The file name of the path without folder and extension, split at "_": field 0 is the name, field 1 is
// split at "x" into width and height, field 2 is the frame count. Numbers are read as whole numbers (0 for a
// non-number or a missing field).
SpriteFileName parseSpriteFileName(const std::string& path);

}  // namespace game

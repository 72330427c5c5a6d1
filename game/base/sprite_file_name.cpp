// Reading the cell size and frame count from a sprite strip's file name.
#include "game/base/sprite_file_name.h"

#include "game/base/text_helpers.h"
#include "platform/files.h"
#include "platform/text.h"

namespace game {

SpriteFileName parseSpriteFileName(const std::string& path) {
    const std::string file = platform::stripExtension(platform::stripFolder(path));
    const std::string size = getStringField(file, "_", 1);
    SpriteFileName sprite;
    sprite.name = getStringField(file, "_", 0);
    sprite.frameWidth = platform::textToInt(getStringField(size, "x", 0));
    sprite.frameHeight = platform::textToInt(getStringField(size, "x", 1));
    sprite.frameCount = platform::textToInt(getStringField(file, "_", 2));
    return sprite;
}

}  // namespace game

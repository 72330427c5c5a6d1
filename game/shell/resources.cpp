// The start-up loaders.
#include "game/shell/resources.h"

#include "game/shell/draw_helpers.h"

namespace game {

platform::ImagePtr cursorImage;

void loadResources() {
    platform::setMaskColor(255, 0, 255);
    cursorImage = platform::loadImage("data/images/hud/cursor.png");
    screenFrameImage = platform::loadImage("data/images/hud/corner.png");
}

void loadResources2() {}

}  // namespace game

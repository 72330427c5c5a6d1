// The camera values and the screen origin they give.
#include "game/shell/camera.h"

#include "platform/graphics.h"

namespace game {

double zoom = 1.0;
double globalX = 0, globalY = 0;
float scrollVX = 0, scrollVY = 0;

double getScreenOriginX() { return globalX * zoom - platform::graphicsWidth() / 2; }
double getScreenOriginY() { return globalY * zoom - platform::graphicsHeight() / 2; }

}  // namespace game

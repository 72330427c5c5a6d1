// The start-up loaders: the shared images, sounds and fixed objects of the game, filled before the first frame.
// So far they load only what the frame loop draws of its own: the mouse cursor and the corner of the screen
// frame.
#pragma once

#include "platform/image.h"

namespace game {

// The game's own mouse cursor, drawn last in every frame (handle at its top-left).
extern platform::ImagePtr cursorImage;

// The first loader, before the logo fades in.
void loadResources();
// The second loader, after the logo has faded in.
void loadResources2();

}  // namespace game

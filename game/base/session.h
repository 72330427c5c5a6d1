// Session values: the program-wide switches, screen values and requests of one run of the program. The main
// program sets them at start-up and the frame loop acts on the requests; any floor may read them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/image.h"
#include "platform/sound.h"

namespace game {

extern int32_t debugMode;       // "-debug": debug keys and panels
extern int32_t showDebugInfo;   // memory graphs, profiler table and frame-rate text
extern int32_t showShipList;    // the ship list panel
extern int32_t desktopWidth, desktopHeight;
extern int32_t clsRed, clsGreen, clsBlue;  // the clear colour of space
extern float screenFadeAlpha;   // black cover fading out while the player is in space
extern float screenFadeAlpha2;  // black cover fading out in every state
extern int32_t newGameRequested;  // set by the options menu: the next pass starts a new game
extern std::string pendingLoadFile;  // save file to load at the start of a pass
extern platform::ImagePtr titleImage;  // released once the title menu has returned
extern platform::ChannelId backgroundSoundChannel;  // the paused, looping background sound

}  // namespace game

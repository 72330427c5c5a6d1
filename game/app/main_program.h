// The game's main program: the game-wide values it owns, start-up in its fixed order, then the frame loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/sound.h"

namespace game {

class memPointHolder;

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
// The memory and frame-rate graphs of the debug display, made after the title menu.
extern std::shared_ptr<memPointHolder> memoryGraph, fpsGraph;

// Runs start-up and then the frame loop; never returns. `arguments` is the command line, the program path
// first. A second call returns at once.
void mainProgram(const std::vector<std::string>& arguments);

}  // namespace game

// The session values.
#include "game/base/session.h"

namespace game {

int32_t debugMode = 0;
int32_t showDebugInfo = 0;
int32_t showShipList = 0;
int32_t desktopWidth = 0, desktopHeight = 0;
int32_t clsRed = 2, clsGreen = 2, clsBlue = 8;
// Both covers start at 1, full strength, so each fade begins from black.
float screenFadeAlpha = 1.0f;
float screenFadeAlpha2 = 1.0f;
int32_t newGameRequested = 0;
std::string pendingLoadFile;
platform::ImagePtr titleImage;
// 0 stands for no channel, as in playSoundEffect's return value.
platform::ChannelId backgroundSoundChannel = 0;

}  // namespace game

// The full-screen loading picture with a tip (or a given text) at the bottom, shown while the station interior
// builds its scene. It is shown at most once until re-armed; the frame loop re-arms it every frame and the
// interior after building its scene.
#pragma once

#include <cstdint>
#include <string>

namespace game {

inline constexpr const char* kLoadingPictureFolder = "data/images/loading";
// One tip a line; each showing takes the first line and moves it to the end.
inline constexpr const char* kTipsFile = "data/text/tips/tips.ovl";

// 1 once the loading screen has been shown; 0 when armed.
inline int32_t loadingScreenShown = 0;

inline void rearmLoadingScreen() { loadingScreenShown = 0; }

// Draws and presents the loading screen unless it has been shown since the last re-arming: a random loading
// picture stretched from 640 x 480 to the screen, and the upper-cased text centred at the bottom, or with an
// empty text "TIP: " and the next tip. Returns the millisecond time.
int32_t showLoadingScreen(const std::string& text);

// The first line of the tips file ("" when it is empty); the file is rewritten with that line moved to its end
// (an empty file with one empty line). A missing file gives "" and stays missing.
std::string takeNextTip(const std::string& tipsFile);

}  // namespace game

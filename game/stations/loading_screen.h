// The full-screen loading picture. Not built yet; the frame loop re-arms its shown-once flag every frame.
#pragma once

#include <cstdint>

namespace game {

inline int32_t loadingScreenShown = 0;

inline void rearmLoadingScreen() { loadingScreenShown = 0; }

}  // namespace game

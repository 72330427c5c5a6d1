// The cockpit's display values: slides, turns and open menus of the in-flight HUD. The flight, targeting and
// docking code set them; the HUD (frontend/cockpit.h) eases and draws them.
#pragma once

#include <cstdint>

namespace game {

// 1 while the buttons and the status row show; expert mode hides them.
inline int32_t hudButtonsShown = 1;
// The target panel's slide (0 = fully in) and where it eases toward; the targeting code sets both.
inline float targetPanelSlide = 0, targetPanelSlideTarget = 0;
// The shield and hull boxes' slide and where it eases toward; the split indicator's turn.
inline float statusBoxSlide = 0, statusBoxSlideTarget = 0, splitIndicatorRotation = 0;
// The buoy menu: its width (0 closed) and when it was last opened or used.
inline int32_t buoyMenuWidth = 0, buoyMenuTime = 0;
inline int32_t missileMenuOpen = 0, photoMenuOpen = 0;

}  // namespace game

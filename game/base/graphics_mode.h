// The graphics mode: the screen sizes the resolution setting stands for, opening the window or the full screen,
// and the fonts the screens draw with.
#pragma once

#include <cstdint>

#include "platform/font.h"

namespace game {

inline constexpr const char* kWindowTitle = "2961 Voidrend";
inline constexpr int32_t kDefaultResolutionCode = 1024768;

struct Resolution {
    int width;
    int height;
};

// The size a resolution code stands for; an unknown code is rewritten to 1024768 and gives 1024 x 768.
Resolution resolutionFromCode(int32_t& code);

// The 18-pixel "data/fonts/times.ttf" and the 10-pixel "data/fonts/font8.ttf", loaded with every graphics mode.
extern platform::FontPtr bigFont;
extern platform::FontPtr smallFont;

// Loads the two fonts, the small one current.
void loadGameFonts();

// Opens the graphics mode of the stored resolution code. When the last mode failed to open (integer setting 23)
// it clears that flag and turns full screen off first.
void applyResolutionSetting();

// Opens the window or (integer setting 13) the full screen at 60 Hz, loads the fonts with smallFont current,
// prepares textured polygons and line smoothing. A mode the display cannot show stores 1024768 and the fallback
// flag in the settings and ends the program with a runtime error.
void setGraphicsMode(int width, int height);

}  // namespace game

// The grey and the caption box that the station computer's pages draw their rows and labels with.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/ui_kit/widgets.h"
#include "platform/graphics.h"

namespace game {

inline void computerGrey() { platform::setColor(120, 120, 120); }

// A 16-pixel caption box without rounding or fill, the caption aligned by `align`.
inline void computerBox(int32_t x, int32_t y, int32_t w, std::string_view caption, int32_t align = 0) {
    drawTextBox(x, y, w, 16, caption, 0, 0, align, 1);
}

}  // namespace game

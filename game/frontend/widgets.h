// Widgets: text buttons, tooltips and scroll bars. Not built yet: a text button is a plain box in the current
// colour with its caption, no button registers a tooltip, and scroll bars keep the shape, colour and viewport
// they are given.
#pragma once

#include <cstdint>
#include <string>

#include "game/shell/input_sampling.h"
#include "platform/graphics.h"

namespace game {

inline void drawPendingTooltip() {}

// A text button (rounded, fill, align and worksWhileModal are not used yet); 1 while the mouse is over it. A
// click is that result together with mouseHit1, which the caller tests and then sets to 0.
inline int32_t qButton(float x, float y, float width, float height, const std::string& caption, int32_t /*rounded*/,
                       int32_t /*fill*/, int32_t /*align*/, int32_t /*worksWhileModal*/) {
    platform::drawRect(x, y, width, height);
    const platform::DrawState state = platform::currentDrawState();
    platform::setColor(255, 255, 255);
    platform::drawText(caption, x + 2, y + 1);
    platform::setColor(state.red, state.green, state.blue);
    return mouseInRect(x, y, width, height);
}

class TScrollBar {
public:
    void SetShape(int newX, int newY, int newWidth, int newHeight) {
        x = newX, y = newY, width = newWidth, height = newHeight;
    }
    void setDownColour(int r, int g, int b) { downRed = r, downGreen = g, downBlue = b; }
    void setViewP(int newX, int newY, int newWidth, int newHeight) {
        viewX = newX, viewY = newY, viewWidth = newWidth, viewHeight = newHeight;
    }

    int x = 0, y = 0, width = 0, height = 0;
    int downRed = 0, downGreen = 0, downBlue = 0;
    int viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
    int Pos = 0;  // scroll offset in pixels
};

}  // namespace game

// Widgets: tooltips and scroll bars. So far scroll bars keep the shape, colour and viewport they are given, and
// no button registers a tooltip.
#pragma once

namespace game {

inline void drawPendingTooltip() {}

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

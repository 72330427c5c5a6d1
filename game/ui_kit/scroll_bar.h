// The vertical scroll bar of the game's lists and long texts. It keeps a position Pos in 0 .. Total - Visible,
// draws a track with a thumb, follows a dragged thumb, steps while the mouse button is held on the track, and
// scrolls with the wheel while the pointer is over its viewport (the area its list is drawn in). The owner
// shifts its content by Pos and clips it to the viewport.
//
// Use, once per frame: beginViewP, draw the content shifted by Pos, autoRange (or SetRange), endViewP, Render.
#pragma once

#include <cstdint>

namespace game {

class TScrollBar {
public:
    void SetShape(int32_t x, int32_t y, int32_t w, int32_t h) { X = x, Y = y, W = w, H = h; }
    void SetRange(int32_t total, int32_t visible) { Total = total, Visible = visible; }
    // From the content height a, the wheel step b and the line height c: Total = (a - H) + a / c + b,
    // Visible = a / c, and b becomes the wheel step. A line height of 0 counts as 1.
    void autoRange(int32_t a, int32_t b, int32_t c);
    void setDownColour(int32_t r, int32_t g, int32_t b) { cr = r, cg = g, cb = b; }
    // The viewport (its top 2 pixels lower than given); the wheel works from now on.
    void setViewP(int32_t x, int32_t y, int32_t w, int32_t h);
    // A faint outline around the viewport, then drawing is clipped to it.
    void beginViewP() const;
    // Drawing is no longer clipped.
    void endViewP() const;
    // Follows the mouse and the wheel and draws the bar.
    void Render();
    int32_t gettingDragged() const { return Pos; }
    // An outline of four filled rectangles of thickness t.
    static void drawRect3(int32_t x, int32_t y, int32_t w, int32_t h, int32_t t);

    int32_t X = 0, Y = 0, W = 0, H = 0;
    int32_t Total = 10;
    int32_t Visible = 1;
    int32_t Pos = 0;
    int32_t Drag = 0;
    int32_t Difference = 0;  // thumb top minus mouse y when the drag began
    int32_t vx = 0, vy = 0, vw = 0, vh = 0;
    int32_t vpenabled = 0;
    int32_t hoverOver = 0;  // 1 in a frame where the pointer is over the viewport with the button up
    int32_t cr = 0, cg = 0, cb = 0;  // thumb colour while dragged
    int32_t scrollAmount = 5;        // Pos change per wheel notch
    float hoverAlpha = 0;
};

// A bar with the pages' green thumb while dragged; the owner gives it its shape and viewport.
TScrollBar pageScrollBar();
// The same, of shape (x, y, w, h), scrolling the viewport (viewX, viewY, viewW, viewH).
TScrollBar pageScrollBar(int32_t x, int32_t y, int32_t w, int32_t h, int32_t viewX, int32_t viewY, int32_t viewW,
                         int32_t viewH);

// The wheel's movement since the previous call (by whichever bar asked): only the bar under the pointer takes
// a wheel movement in a frame.
int32_t mouseWheelDelta();

}  // namespace game

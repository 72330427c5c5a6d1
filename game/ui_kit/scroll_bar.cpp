// The vertical scroll bar.
#include "game/ui_kit/scroll_bar.h"

#include <algorithm>

#include "game/base/resources.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"

namespace game {

namespace {

// The wheel position seen by the previous mouseWheelDelta call.
int32_t lastWheelPosition = 0;

// Strictly inside, as the game's rectangle tests are.
bool inside(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h) {
    return x < px && px < x + w && y < py && py < y + h;
}

void rect(float x, float y, float w, float h) { platform::drawRect(x, y, w, h); }

}  // namespace

// Gives the movement since the previous call from anywhere, because the last position is shared by
// all bars. A second call with the wheel at rest returns 0.
int32_t mouseWheelDelta() {
    const int32_t position = platform::mouseWheel();
    const int32_t delta = position - lastWheelPosition;
    lastWheelPosition = position;
    return delta;
}

// The largest Pos works out as a - H + b, since a / lineHeight is in both Total and Visible. With
// H 200, a 600, b 3 and c 20, Total is 433, Visible 30 and the largest Pos 403. b is also the
// wheel step, and a zero c becomes 1 to avoid dividing by zero.
void TScrollBar::autoRange(int32_t a, int32_t b, int32_t c) {
    const int32_t lineHeight = c != 0 ? c : 1;
    Total = (a - H) + a / lineHeight + b;
    Visible = a / lineHeight;
    scrollAmount = b;
}

TScrollBar pageScrollBar() {
    TScrollBar bar;
    bar.setDownColour(120, 255, 120);
    return bar;
}

TScrollBar pageScrollBar(int32_t x, int32_t y, int32_t w, int32_t h, int32_t viewX, int32_t viewY, int32_t viewW,
                         int32_t viewH) {
    TScrollBar bar = pageScrollBar();
    bar.SetShape(x, y, w, h);
    bar.setViewP(viewX, viewY, viewW, viewH);
    return bar;
}

void TScrollBar::setViewP(int32_t x, int32_t y, int32_t w, int32_t h) {
    vx = x, vy = y + 2, vw = w, vh = h;
    // Render answers the wheel only while this is set.
    vpenabled = 1;
}

void TScrollBar::beginViewP() const {
    platform::setAlpha(0.4f);
    drawRect3(vx, vy, vw, vh, 1);
    platform::setColor(255, 255, 255);
    // The area starts below the frame's top line and is 4 pixels shorter, so the content does not
    // paint over the top and bottom lines. It stays in force until endViewP, which opens the whole
    // screen rather than restoring an earlier viewport.
    platform::setViewport(vx, vy + 1, vw, vh - 4);
    platform::setAlpha(1);
}

void TScrollBar::endViewP() const {
    platform::setViewport(0, 0, platform::graphicsWidth(), platform::graphicsHeight());
}

// The right and bottom strips lie at x + w and y + h, just past the given size, which is why
// Render passes a reduced width and height.
void TScrollBar::drawRect3(int32_t x, int32_t y, int32_t w, int32_t h, int32_t t) {
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y), fw = static_cast<float>(w),
               fh = static_cast<float>(h), ft = static_cast<float>(t);
    rect(fx, fy, fw, ft);
    rect(fx, fy, ft, fh);
    rect(fx + fw, fy, ft, fh);
    rect(fx, fy + fh, fw, ft);
}

// Handles input and drawing in one call: the mouse changes Pos, Pos is limited to the range, and
// then the thumb is drawn from the result. The alpha found on entry scales the faint frame and is
// put back at the end.
void TScrollBar::Render() {
    const float alpha = platform::currentDrawState().alpha;
    const auto x = static_cast<float>(X), y = static_cast<float>(Y), w = static_cast<float>(W),
               h = static_cast<float>(H);

    // Nothing to scroll: a faint frame, and the mouse is left alone.
    if (Total < Visible) {
        platform::setAlpha(alpha * 0.1f);
        platform::setColor(120, 120, 120);
        rect(x, y + 1, 1, h - 1);
        rect(x + w - 1, y + 1, 1, h - 1);
        rect(x + 1, y, w - 2, 1);
        rect(x + 1, y + h, w - 2, 1);
        platform::setAlpha(alpha);
        return;
    }

    // An empty range has no thumb to move (its scale would divide by zero).
    const float scale = Total > 0 ? (h - 4) / static_cast<float>(Total) : 0.0f;
    const float thumbTop = (y + 2) + scale * static_cast<float>(Pos);
    const float thumbLength = std::max(1.0f, scale * static_cast<float>(Visible));
    hoverOver = 0;

    const int32_t mx = platform::mouseX(), my = platform::mouseY();
    if (platform::mouseDown(1)) {
        // Being inside matters only for starting: once Drag is set, the thumb follows the mouse
        // even outside the bar. Holding the button above or below the thumb moves Pos by one on
        // each call.
        if (Drag == 0 && inside(mx, my, X, Y, W, H)) {
            const auto py = static_cast<float>(my);
            if (py < thumbTop) {
                Pos -= 1;
            } else if (py > thumbTop + thumbLength) {
                Pos += 1;
            } else {
                Drag = 1;
                Difference = platform::toInt(thumbTop - py);
            }
        }
    } else {
        Drag = 0;
        // The extra 20 pixels on the right let the wheel work just beside the view as well.
        if (vpenabled != 0 && inside(mx, my, vx, vy, vw + 20, vh)) {
            hoverOver = 1;
            Pos -= mouseWheelDelta() * scrollAmount;
        }
    }

    platform::setColor(120, 120, 120);
    drawRect3(X, Y + 1, W - 2, H - 1, 1);

    if (Drag != 0) {
        if (scale > 0) Pos = platform::toInt(static_cast<float>(my - Y + Difference) / scale);
        platform::setColor(cr, cg, cb);
    } else {
        platform::setColor(200, 200, 200);
    }

    // The upper limit comes first, so when Total equals Visible both lines leave Pos at 0. With
    // Total 400 and Visible 100, a Pos of 350 becomes 300.
    if (Pos + Visible > Total) Pos = Total - Visible;
    if (Pos < 0) Pos = 0;

    // Worked out again because thumbTop was taken before the input changed Pos.
    const float top = std::max(y + 2, (y + 2) + scale * static_cast<float>(Pos));
    const float length = std::min(thumbLength, h - 4);
    const auto topPixel = static_cast<float>(platform::toInt(top));
    const auto lengthPixels = static_cast<float>(platform::toInt(length + 3));
    // Two overlapping rectangles, one wider and one taller, leave the corner pixels out and so
    // round the thumb.
    rect(x + 1, topPixel + 1, w - 3, lengthPixels - 2);
    rect(x + 2, topPixel, w - 5, lengthPixels);

    platform::setColor(255, 255, 255);
    platform::setAlpha(0.22f);
    platform::drawImageRect(buttonBackOverlayImage, x - 4, y - 8, w + 8, h + 16);

    // The glow takes about 48 frames to reach its limit of 0.19 and about 32 to fade. It also
    // fades while the button is held, since hoverOver is then 0.
    hoverAlpha += hoverOver != 0 ? 0.004f : -0.006f;
    platform::setAlpha(hoverAlpha);
    platform::drawImageRect(buttonBackOverlayImage, x - 16, y - 16, w + 32, h + 32);
    hoverAlpha = std::clamp(hoverAlpha, 0.0f, 0.19f);

    platform::setColor(255, 255, 255);
    platform::setAlpha(alpha);
}

}  // namespace game

// Small shared drawing routines on the global drawing state.
#include "game/base/draw_helpers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/base/draw_text.h"
#include "game/base/graphics_mode.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

namespace {

// The two rectangles of a box with its corner pixels cut.
void cutCornerBox(float x, float y, float w, float h) {
    // The first rectangle leaves out the top and bottom rows, the second the left and right
    // columns, so together they miss just the four corner pixels. In a box of 10 x 6 they are 10 x
    // 4 and 8 x 6.
    platform::drawRect(x, y + 1, w, h - 2);
    platform::drawRect(x + 1, y, w - 2, h);
}

// The translucent red-to-green bar of a rounded box, `width` wide; colour and alpha are restored.
void percentTint(float x, float y, float width, float h, float percent) {
    const KeepDrawState kept;
    platform::setAlpha(0.4f);
    // At 0 percent this is (255, 0, 0), at 50 it is (155, 100, 0) and at 100 it is (55, 200, 0).
    platform::setColor(platform::toInt(255 - 2 * percent), platform::toInt(2 * percent), 0);
    cutCornerBox(x, y, width, h);
}

}  // namespace

// The right and bottom edges start at x + w and y + h, outside the given size, so with t = 1 the
// outline covers w + 1 by h + 1 pixels. A caller that wants it inside a box passes a size smaller
// by one, as drawButton does.
void drawRectOutline(float x, float y, float w, float h, float t) {
    platform::drawRect(x, y, w, t);
    platform::drawRect(x, y, t, h);
    platform::drawRect(x + w, y, t, h);
    platform::drawRect(x, y + h, w + 1, t);
}

void drawRoundedBox(float x, float y, float w, float h, float percent) {
    cutCornerBox(x, y, w, h);
    // The bar is cut to whole pixels before it is drawn, while its colour still follows the exact
    // percentage.
    if (percent != -1) percentTint(x, y, static_cast<float>(platform::toInt(w / 100 * percent)), h, percent);
}

void drawRoundedBoxTinted(float x, float y, float w, float h, float percent) {
    cutCornerBox(x, y, w, h);
    if (percent != -1) percentTint(x, y, w, h, percent);
}

void drawValueBar(float x, float y, float width, float height, int32_t r, int32_t g, int32_t b, float value,
                  float maximum) {
    const KeepDrawState kept;
    drawRoundedBox(x, y, width, height, -1);
    platform::setColor(r, g, b);
    // A maximum of 0 or less has no share to show (and would divide by zero).
    const int32_t filled = maximum > 0 ? platform::toInt(width / maximum * value) : 0;
    // A bar of no or negative length is skipped, because cutCornerBox takes 2 off the width and
    // would get a negative one. The bar is one pixel lower in height than its box.
    if (filled > 0) drawRoundedBox(x, y, static_cast<float>(filled), height - 1, -1);
}

void drawLabelBox(float x, float y, float w, float h, std::string_view caption) {
    // This is a copy, so it still holds the caller's colour for the last line after the calls
    // below have changed the state.
    const platform::DrawState before = platform::currentDrawState();
    platform::setColor(before.red - 60, before.green - 60, before.blue - 60);
    platform::drawRect(x, y, w, h);
    platform::setFont(bigFont);
    platform::setColor(255, 255, 255);
    drawShadowText(platform::upper(caption), x + 4, y - 1);
    platform::setFont(smallFont);
    platform::setColor(before.red, before.green, before.blue);
}

int32_t drawButton(float x, float y, std::string_view caption, float w, float h, float percent,
                   std::string_view rightText) {
    const std::string text = platform::upper(caption);
    // The caption is measured in the font now set, so the caller selects the font before the call.
    // The 8 extra pixels leave 5 before the text and 3 after it, as the text starts at x + 3 and
    // the box at x - 2.
    if (w == -1) w = static_cast<float>(platform::textWidth(text) + 8);
    if (h == -1) h = static_cast<float>(platform::textHeight(text) + 8);
    const platform::DrawState before = platform::currentDrawState();
    const float left = x - 2, top = y - 17;
    if (text.empty()) {
        platform::setColor(60, 60, 68);
    } else {
        platform::setColor(30, 30, 34);
    }
    // The background is scaled by the caller's alpha, so it fades together with the outline and
    // the caption.
    platform::setAlpha(0.7f * before.alpha);
    platform::drawRect(left, top, w, h);
    platform::setColor(190, 190, 194);
    platform::setAlpha(before.alpha);
    drawRectOutline(left, top, w - 1, h - 1, 1);
    if (percent != -1) {
        platform::setColor(0, 255, 0);
        platform::setAlpha(0.4f);
        // Alpha blending is needed for the bar to show the box through it. The blend mode is not
        // put back, so it stays set after a call that drew a bar.
        platform::setBlend(platform::kAlphaBlend);
        platform::drawRect(left, top, w / 100 * percent, h);
        platform::setAlpha(before.alpha);
    }
    platform::setColor(before.red, before.green, before.blue);
    platform::drawText(text, x + 3, y - 12);
    // The text ends at x + w - 4, two pixels inside the right edge of the box at x + w - 2.
    if (!rightText.empty())
        platform::drawText(rightText, x + w - static_cast<float>(platform::textWidth(rightText)) - 4, y - 12);
    // The result tells only that the mouse is over the button; a click is for the caller to test.
    // A button faded to an alpha of 0.2 or less still draws but does not react.
    return before.alpha > 0.2f && mouseInRect(x - 1, top, w, h) ? 1 : 0;
}

void drawCross(float x, float y) {
    platform::drawRect(x - 1, y, 3, 1);
    platform::drawRect(x, y - 1, 1, 3);
}

// Angle - 210 is the same direction as angle + 150, so the two lines lie 60 degrees to either side
// of angle + 90 and the tip points towards angle - 90. At angle 0 it points up the screen, at 90
// to the right.
void drawArrowHead(float x, float y, float angle, float length) {
    platform::drawLine(x, y, x + length * static_cast<float>(platform::cosDeg(angle + 30)),
                       y + length * static_cast<float>(platform::sinDeg(angle + 30)));
    platform::drawLine(x, y, x + length * static_cast<float>(platform::cosDeg(angle - 210)),
                       y + length * static_cast<float>(platform::sinDeg(angle - 210)));
}

void drawArc(float x, float y, float radius, float angle, float span, float alpha) {
    const float before = platform::currentDrawState().alpha;
    // The points below are already turned and sized, so a rotation or scale left in the state
    // would be applied on top of that. Rotation, scale and blend mode stay as set here; only alpha
    // is put back.
    platform::setRotation(0);
    platform::setBlend(platform::kAlphaBlend);
    platform::setScale(1, 1);
    platform::setAlpha(alpha);
    const int32_t steps = platform::toInt(span);
    bool first = true;
    float lastX = 0, lastY = 0;
    // A span of 30 gives 61 points and 60 lines. A span of 0 gives one point and no line, and a
    // negative one skips the loop.
    for (int32_t d = -steps; d <= steps; ++d) {
        const auto px = static_cast<float>(platform::toInt(x + platform::cosDeg(angle + d) * (radius + 3)));
        const auto py = static_cast<float>(platform::toInt(y + platform::sinDeg(angle + d) * (radius + 3)));
        if (!first) platform::drawLine(lastX, lastY, px, py);
        first = false;
        lastX = px, lastY = py;
    }
    platform::setAlpha(before);
}

void drawCircle(float x, float y, float radius) {
    platform::setRotation(0);
    platform::setBlend(platform::kAlphaBlend);
    platform::setScale(1, 1);
    std::vector<std::pair<float, float>> points;
    // Both 0 and 360 degrees are included, which makes 37 points for the 36 segments. The last
    // point falls on the first but for rounding, a gap the final line closes.
    for (int degrees = 0; degrees <= 360; degrees += 10)
        points.emplace_back(x + radius * static_cast<float>(platform::cosDeg(degrees)),
                            y + radius * static_cast<float>(platform::sinDeg(degrees)));
    for (std::size_t i = 1; i < points.size(); ++i)
        platform::drawLine(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second);
    platform::drawLine(points.back().first, points.back().second, points.front().first, points.front().second);
}

void tileImageOverViewport(const platform::ImagePtr& image, float x, float y, int frame) {
    const platform::DrawState& state = platform::currentDrawState();
    // The origin is read out as plain numbers before setOrigin changes it, because it is needed
    // twice: added to the shift and set again at the end.
    const float originX = state.originX, originY = state.originY;
    platform::setOrigin(0, 0);
    platform::tileImage(image, x + originX, y + originY, frame);
    platform::setOrigin(originX, originY);
}

void drawImageClipped(const platform::ImagePtr& image, float x, float y, float offsetX, float offsetY, int clipW,
                      int clipH, int frame) {
    // Returning here also protects the handle arithmetic below, which reads the image's size.
    if (!image) return;
    const platform::Viewport before = platform::currentDrawState().viewport;
    float left = x, top = y;
    // With a handle, the clip moves with the picture: by the handle scaled to the clip size.
    if (image->handleX() != 0 || image->handleY() != 0) {
        // For an image 64 wide with its handle at 32 and a clip 20 wide, the clip moves left by 32
        // * 20 / 64 = 10 pixels, so it is centred on x as the picture is.
        left -= image->handleX() * static_cast<float>(clipW) / static_cast<float>(image->width());
        top -= image->handleY() * static_cast<float>(clipH) / static_cast<float>(image->height());
    }
    platform::setViewport(platform::toInt(left), platform::toInt(top), clipW, clipH);
    platform::drawImage(image, x - offsetX, y - offsetY, frame);
    platform::setViewport(before.x, before.y, before.width, before.height);
}

namespace {

// True when a shape drawn at (x, y) that reaches at most (reachX, reachY) from there before scaling lies wholly
// outside the viewport, whatever its rotation; two pixels are kept as a margin for smoothing. False for a NaN
// position or scale.
bool whollyOutsideViewport(float x, float y, float reachX, float reachY) {
    const platform::DrawState& state = platform::currentDrawState();
    // The diagonal is the farthest a corner can get at any rotation, so the rotation need not be
    // read. Reaches of 30 and 40 at scale 1 give 50, plus the margin 52. Squaring inside hypot
    // also makes mirrored (negative) scales work.
    const float reach = std::hypot(reachX * state.scaleX, reachY * state.scaleY) + 2;
    const float atX = x + state.originX, atY = y + state.originY;
    const platform::Viewport& view = state.viewport;
    // Comparisons with NaN are false, so such a shape counts as visible. Rewriting this as the
    // negation of an "inside" test would turn that round.
    return atX + reach < static_cast<float>(view.x) || atX - reach > static_cast<float>(view.x + view.width) ||
           atY + reach < static_cast<float>(view.y) || atY - reach > static_cast<float>(view.y + view.height);
}

}  // namespace

void drawImageIfVisible(const platform::ImagePtr& image, float x, float y, int frame) {
    if (image) {
        // The farthest corner from the handle, about which the image is scaled and rotated.
        const auto w = static_cast<float>(image->width()), h = static_cast<float>(image->height());
        // With the handle at 16 in an image 64 wide, the far edge is 48 away and decides. The
        // absolute values also cover a handle outside the picture.
        const float reachX = std::max(std::abs(image->handleX()), std::abs(w - image->handleX()));
        const float reachY = std::max(std::abs(image->handleY()), std::abs(h - image->handleY()));
        if (whollyOutsideViewport(x, y, reachX, reachY)) return;
    }
    platform::drawImage(image, x, y, frame);
}

void drawRectIfVisible(float x, float y, float w, float h) {
    // A rectangle starts at (x, y), so its whole width and height are its reach; a negative size
    // reaches equally far the other way.
    if (whollyOutsideViewport(x, y, std::abs(w), std::abs(h))) return;
    platform::drawRect(x, y, w, h);
}

void setScaleToSize(const platform::ImagePtr& image, float w, float h) {
    if (!image) return;
    // This replaces the current scale instead of multiplying it, and it lasts until the next
    // change. An image of 64 x 32 drawn at 128 x 16 gets the scales 2 and 0.5.
    platform::setScale(w / static_cast<float>(image->width()), h / static_cast<float>(image->height()));
}

void setColorAlpha(int32_t r, int32_t g, int32_t b, float a) {
    platform::setColor(r, g, b);
    platform::setAlpha(a);
}

platform::ImagePtr screenFrameImage;

void drawScreenFrame() {
    const auto width = static_cast<float>(platform::graphicsWidth());
    const auto height = static_cast<float>(platform::graphicsHeight());
    platform::setOrigin(0, 0);
    // The piece turns about its top-left handle, so each rotation swings it from its corner into
    // the screen: unrotated it extends right and down, at -90 right and up, at 180 left and up, at
    // 90 left and down.
    const struct {
        float x, y, rotation;
    } corners[] = {{0, 0, 0}, {0, height, -90}, {width, height, 180}, {width, 0, 90}};
    for (const auto& corner : corners) {
        platform::setRotation(corner.rotation);
        platform::drawImage(screenFrameImage, corner.x, corner.y);
    }
    platform::setRotation(0);
}

void resetDrawing() {
    platform::setAlpha(1);
    platform::setScale(1, 1);
    platform::setRotation(0);
    platform::setBlend(platform::kAlphaBlend);
    platform::setColor(255, 255, 255);
}

// Black and `alpha` stay set afterwards, so the next drawing has to choose its own. The rectangle
// covers the screen exactly only with origin (0, 0), scale 1 and rotation 0.
void drawBlackOverScreen(float alpha) {
    platform::setColor(0, 0, 0);
    platform::setAlpha(alpha);
    platform::drawRect(0, 0, static_cast<float>(platform::graphicsWidth()),
                       static_cast<float>(platform::graphicsHeight()));
}

void drawScreenBorder(float inset, float width) {
    const auto w = static_cast<float>(platform::graphicsWidth()), h = static_cast<float>(platform::graphicsHeight());
    platform::setLineWidth(width);
    // On a screen of 800 x 600 with an inset of 5, the lines run from 5 to 795 across and from 5
    // to 595 down.
    platform::drawLine(inset, inset, w - inset, inset);
    platform::drawLine(inset, inset, inset, h - inset);
    platform::drawLine(w - inset, inset, w - inset, h - inset);
    platform::drawLine(inset, h - inset, w - inset, h - inset);
    platform::setLineWidth(1);
}

// Rotation, scale and origin are used as they stand, so they must be back at their usual values
// before this call for the pointer to appear upright at the mouse.
void drawCursor() {
    platform::hideMouse();
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    platform::setBlend(platform::kAlphaBlend);
    platform::drawImage(cursorImage, static_cast<float>(platform::mouseX()), static_cast<float>(platform::mouseY()));
}

}  // namespace game

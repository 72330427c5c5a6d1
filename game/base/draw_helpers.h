// Small drawing routines shared by the HUD, the pages, the station screens and the space view: outlined and
// rounded boxes, value bars, crosses and arrow heads, arcs and circles, tiled and clipped images, and keeping the
// drawing state of a scope. They draw with the one global drawing state and leave it as they set it unless
// they say they restore something.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/graphics.h"
#include "platform/image.h"

namespace game {

// The outline of (x, y, w, h) as four filled rectangles of thickness t.
void drawRectOutline(float x, float y, float w, float h, float t);

// A box with its corner pixels cut, in the current colour. Unless percent is -1, a translucent bar coloured
// from red (0 %) to green (100 %) then covers that share of its width; colour and alpha are restored.
void drawRoundedBox(float x, float y, float w, float h, float percent);
// The same, with the translucent tint over the whole width.
void drawRoundedBoxTinted(float x, float y, float w, float h, float percent);

// A rounded box in the current colour, then one in (r, g, b) as long as value is of maximum; colour restored.
void drawValueBar(float x, float y, float width, float height, int32_t r, int32_t g, int32_t b, float value,
                  float maximum);

// A filled box in the current colour darkened by 60, with the upper-cased caption in white with a shadow at
// (x + 4, y - 1) in the big font; the small font and the colour are restored.
void drawLabelBox(float x, float y, float w, float h, std::string_view caption);

// A text button: the upper-cased caption in a dark box whose top-left is (x - 2, y - 17); w or h of -1 fits the
// caption. Unless percent is -1 a green bar fills that share of the box; rightText is right-aligned in it.
// Returns 1 while the mouse is over it and the current alpha is above 0.2.
int32_t drawButton(float x, float y, std::string_view caption, float w, float h, float percent,
                   std::string_view rightText);

// A plus sign centred on (x, y).
void drawCross(float x, float y);

// Two lines from (x, y) at angle + 30 and angle - 210 degrees, `length` long.
void drawArrowHead(float x, float y, float angle, float length);

// Points every whole degree from angle - span to angle + span at radius + 3, joined by lines, at `alpha`;
// the previous alpha is restored.
void drawArc(float x, float y, float radius, float angle, float span, float alpha);

// A circle of 36 line segments.
void drawCircle(float x, float y, float radius);

// Fills the current viewport with copies of the frame, shifted by (x, y) plus the current origin.
void tileImageOverViewport(const platform::ImagePtr& image, float x, float y, int frame);

// Draws the frame at (x - offsetX, y - offsetY), clipped to (x, y, clipW, clipH); the viewport is restored.
void drawImageClipped(const platform::ImagePtr& image, float x, float y, float offsetX, float offsetY, int clipW,
                      int clipH, int frame);

// platform::drawImage and platform::drawRect, except that what the drawing state places wholly outside the
// viewport is not handed to the backend at all: it would show nothing there. The busiest pass, the particles of a
// large fight, draws mostly off the screen.
void drawImageIfVisible(const platform::ImagePtr& image, float x, float y, int frame = 0);
void drawRectIfVisible(float x, float y, float w, float h);

// Sets the scale so that the image is drawn w x h pixels.
void setScaleToSize(const platform::ImagePtr& image, float w, float h);

void setColorAlpha(int32_t r, int32_t g, int32_t b, float a);

// The usual drawing state: alpha 1, scale 1, rotation 0, alpha blending, white (origin, viewport and font stay).
void resetDrawing();

// The corner piece of the HUD frame ("data/images/hud/corner.png", handle at its top-left), set by the start-up
// loader; nothing is drawn while it is null.
extern platform::ImagePtr screenFrameImage;

// The HUD frame: the corner piece in the four screen corners, turned to face inward; origin (0, 0) and
// rotation 0 afterwards.
void drawScreenFrame();

// Black at `alpha` over the whole screen.
void drawBlackOverScreen(float alpha);

// Lines along the four screen edges, `inset` pixels in, `width` thick, in the current colour and alpha; the
// line width is 1 afterwards.
void drawScreenBorder(float inset, float width);

// The game's mouse pointer (cursorImage) at the mouse, white and opaque, over a hidden system pointer: the last
// drawing of every frame.
void drawCursor();

// Keeps the drawing state of a scope: saves the whole state (colour, alpha, blend mode, rotation, scale, origin,
// viewport, line width, clear colour) when made and sets it back when the scope ends, however it ends. Scopes
// nest: each sets back what it found.
class KeepDrawState {
public:
    KeepDrawState() : saved_(platform::currentDrawState()) {}
    ~KeepDrawState() { platform::setDrawState(saved_); }
    KeepDrawState(const KeepDrawState&) = delete;
    KeepDrawState& operator=(const KeepDrawState&) = delete;

private:
    platform::DrawState saved_;
};

}  // namespace game

// The 2D drawing layer as the game uses it: the graphics mode (window or full screen) and presenting frames, the
// one global drawing state, and the drawing calls. Every call draws with the state as it is at that moment.
// Positions are screen pixels from the top-left; rotation is in degrees and positive turns clockwise on screen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"
#include "platform/pixmap.h"

namespace platform {

// Blend modes.
inline constexpr int kMaskBlend = 1;   // no blending; pixels with alpha below one half are not drawn
inline constexpr int kSolidBlend = 2;  // no blending
inline constexpr int kAlphaBlend = 3;  // colour over background by alpha
inline constexpr int kLightBlend = 4;  // additive: background + colour x alpha
inline constexpr int kShadeBlend = 5;  // multiply: background x colour

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Viewport&) const = default;
};

struct DrawState {
    int red = 255, green = 255, blue = 255;  // 0..255
    float alpha = 1.0f;                      // 0..1
    int blend = kAlphaBlend;
    float rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float originX = 0.0f, originY = 0.0f;  // added to every drawing position
    Viewport viewport;                     // drawing is clipped to it; the whole screen when a mode opens
    float lineWidth = 1.0f;
    int clsRed = 0, clsGreen = 0, clsBlue = 0;
};

// The drawing state and the open mode's size belong to graphics.cpp; they are declared here only so that the
// calls below that read and set them are inline, as the particles of a busy frame set the state some hundred
// thousand times.
namespace detail {
extern DrawState drawState;
extern int openWidth, openHeight;
}  // namespace detail

// ---- Graphics mode ----

enum class GraphicsDriver {
    OpenGL,     // an SDL2 window with an OpenGL context (the default)
    Recording,  // no display: every drawing call is logged with its state (see recording_backend.h)
};

// Chooses the driver for the next openGraphics; closes an open mode of another driver.
void setGraphicsDriver(GraphicsDriver driver);
GraphicsDriver graphicsDriver();

// The title of the window, and of the message boxes of fatal errors.
void setWindowTitle(const std::string& title);

// From now on a fatal error (runtimeError) also shows in a message box while no window is open, before the
// first window opens and after one closes; an open OpenGL window shows it in a box over itself.
void enableFatalErrorBoxes();

struct ScreenSize {
    int width = 0;
    int height = 0;
};
ScreenSize desktopSize();

// depth 0 asks for a window: it exists when it fits on the desktop. depth 16 or 32 asks for full screen: it
// exists when the display lists that size and depth at that refresh rate (hertz 0: any rate).
bool graphicsModeExists(int width, int height, int depth = 0, int hertz = 60);

// The buffers a graphics mode asks for, or-ed together as openGraphics's flags.
inline constexpr int kGraphicsBackBuffer = 2;
inline constexpr int kGraphicsAlphaBuffer = 4;
inline constexpr int kGraphicsDepthBuffer = 8;
inline constexpr int kGraphicsStencilBuffer = 16;
inline constexpr int kGraphicsAccumBuffer = 32;

// Opens a window (depth 0) or the full screen (depth 16 or 32) with the buffers `flags` asks for. Any open mode
// is closed first. The drawing state is reset, with the viewport covering the screen. False when it cannot be
// opened; graphicsError() says why.
bool openGraphics(int width, int height, int depth = 0, int hertz = 60, int flags = kGraphicsBackBuffer);
void closeGraphics();
bool graphicsOpen();
// The open mode's size; 0 x 0 while none is open.
inline int graphicsWidth() { return detail::openWidth; }
inline int graphicsHeight() { return detail::openHeight; }
int graphicsDepth();
int graphicsHertz();
const std::string& graphicsError();

// Presents the back buffer. sync -1 paces: a window to a deadline of 1000 / hertz ms after the last one, full
// screen to the vertical retrace; 0 presents at once; 1 waits for the vertical retrace.
void flip(int sync = -1);

void showMouse();
void hideMouse();

// Anti-aliased lines (the game's anti-aliasing setting).
void setLineSmoothing(bool on);

// ---- Drawing state ----

inline const DrawState& currentDrawState() { return detail::drawState; }
void resetDrawState();
// Sets the whole drawing state at once (a state read with currentDrawState, set back).
inline void setDrawState(const DrawState& state) { detail::drawState = state; }
// Colours are clamped to 0..255, alpha to 0..1; a blend mode outside 1..5 is ignored.
inline void setColor(int red, int green, int blue) {
    detail::drawState.red = std::clamp(red, 0, 255);
    detail::drawState.green = std::clamp(green, 0, 255);
    detail::drawState.blue = std::clamp(blue, 0, 255);
}
inline void setAlpha(float alpha) { detail::drawState.alpha = std::clamp(alpha, 0.0f, 1.0f); }
inline void setBlend(int mode) {
    if (mode >= kMaskBlend && mode <= kShadeBlend) detail::drawState.blend = mode;
}
inline void setRotation(float degrees) { detail::drawState.rotation = degrees; }
inline void setScale(float x, float y) { detail::drawState.scaleX = x, detail::drawState.scaleY = y; }
inline void setOrigin(float x, float y) { detail::drawState.originX = x, detail::drawState.originY = y; }
inline void setViewport(int x, int y, int width, int height) {
    detail::drawState.viewport = Viewport{x, y, width, height};
}
inline void setLineWidth(float width) { detail::drawState.lineWidth = width; }
inline void setClsColor(int red, int green, int blue) {
    detail::drawState.clsRed = std::clamp(red, 0, 255);
    detail::drawState.clsGreen = std::clamp(green, 0, 255);
    detail::drawState.clsBlue = std::clamp(blue, 0, 255);
}

// ---- Drawing ----
// Shapes and images are scaled and rotated about their drawing position (for images, about their handle).
// Nothing is drawn while no graphics mode is open, nor for a null image or a frame it does not have.

void cls();  // fills the viewport with the clear colour
void plot(float x, float y);
void drawRect(float x, float y, float width, float height);
// A line from (x1, y1) to (x2, y2); its last pixel, at (x2, y2), only when `lastPixel` is set.
void drawLine(float x1, float y1, float x2, float y2, bool lastPixel = false);
void drawOval(float x, float y, float width, float height);
// Bytes drawn as Latin-1 in the current font (font.h), its top-left at (x, y).
void drawText(std::string_view text, float x, float y);

void drawImage(const ImagePtr& image, float x, float y, int frame = 0);
// The frame stretched to width x height; the handle is stretched with it.
void drawImageRect(const ImagePtr& image, float x, float y, float width, float height, int frame = 0);
// The part (sourceX, sourceY, sourceWidth, sourceHeight) of the frame drawn as width x height, with its own
// handle (handleX, handleY) in drawn pixels.
void drawSubImageRect(const ImagePtr& image, float x, float y, float width, float height, float sourceX,
                      float sourceY, float sourceWidth, float sourceHeight, int frame = 0, float handleX = 0,
                      float handleY = 0);
// Fills the viewport with copies of the frame (scaled, not rotated), one of them placed as drawImage would.
void tileImage(const ImagePtr& image, float x, float y, int frame = 0);

// One corner of a textured polygon: position, texture coordinate (0..1 across the frame) and its own colour
// 0xAARRGGBB, blended across the polygon; the drawing state's colour and alpha are not used.
struct PolygonVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    uint32_t argb = 0xFFFFFFFF;
};
// Strip: each vertex after the second makes a triangle with the two before it. Fan: one convex polygon.
enum class PolygonShape { Strip, Fan };
// The frame as the texture of a polygon drawn with the current blend mode, origin and viewport.
void drawTexturedPolygon(const ImagePtr& image, int frame, std::vector<PolygonVertex> vertices, PolygonShape shape);

// Copies the screen area at (x, y) of the image's size into the frame (masked when the image is masked).
void grabImage(const ImagePtr& image, int x, int y, int frame = 0);
// Reads an area of the back buffer; pixels off the screen read as opaque black. Every pixel is opaque.
PixmapPtr grabPixmap(int x, int y, int width, int height);

}  // namespace platform

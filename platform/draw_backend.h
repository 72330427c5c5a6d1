// The interface between the drawing layer (graphics.cpp) and its backends: the OpenGL one and the recording one.
// The layer turns every drawing call into one DrawCall that carries the whole drawing state it was made in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace platform {

class Font;

enum class DrawKind { Clear, Plot, Rect, Line, Oval, Text, Image, Tile, Polygon };

struct DrawCall {
    DrawKind kind = DrawKind::Clear;
    DrawState state;
    // Position as the caller gave it (the origin is in `state`); a line ends at (x2, y2), that pixel drawn only
    // with `lastPixel`.
    float x = 0, y = 0;
    float x2 = 0, y2 = 0;
    bool lastPixel = false;
    // Size drawn: rectangles, ovals and images (images: the frame size, or the size asked for).
    float width = 0, height = 0;
    // Images: the frame, the part of it drawn and the handle in drawn pixels.
    std::shared_ptr<const Image> image;
    int frame = 0;
    float sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    float handleX = 0, handleY = 0;
    // Textured polygons: the vertices (positions as given, the origin is in `state`) and how they join.
    std::vector<PolygonVertex> vertices;
    PolygonShape shape = PolygonShape::Strip;
    // Texts.
    std::string text;
    std::shared_ptr<const Font> font;
};

class DrawBackend {
public:
    virtual ~DrawBackend() = default;

    virtual ScreenSize desktopSize() = 0;
    virtual bool modeExists(int width, int height, int depth, int hertz) = 0;
    // Opens the mode with the buffers `flags` asks for (kGraphics... of graphics.h); false with `error` set when it
    // cannot.
    virtual bool open(int width, int height, int depth, int hertz, int flags, const std::string& title,
                      std::string& error) = 0;
    virtual void close() = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setCursorVisible(bool visible) = 0;
    virtual void setLineSmoothing(bool on) = 0;

    // Takes the call over: a backend that keeps calls keeps this one without copying it.
    virtual void draw(DrawCall&& call) = 0;
    virtual void present(int sync) = 0;
    // The back-buffer area, rows from the top; only called with an area inside the screen.
    virtual Pixmap readPixels(int x, int y, int width, int height) = 0;
};

// Position of a point given relative to a drawing position, after scale and rotation (clockwise on screen).
struct DrawTransform {
    float ix, iy, jx, jy, tx, ty;

    DrawTransform(const DrawState& s, float x, float y);
    float screenX(float lx, float ly) const { return lx * ix + ly * iy + tx; }
    float screenY(float lx, float ly) const { return lx * jx + ly * jy + ty; }
};

std::unique_ptr<DrawBackend> makeOpenGLBackend();

// Shows an error message box with no window under it (game texts break lines with CR); returns when it is
// closed, or at once when there is no display.
void showErrorBoxWithoutWindow(const std::string& title, std::string message);

}  // namespace platform

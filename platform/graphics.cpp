// The drawing layer: graphics mode, the one global drawing state, and the drawing calls, which it hands to the
// active backend (OpenGL or recording) as DrawCalls.
#include "platform/graphics.h"

#include <algorithm>
#include <utility>

#include "platform/draw_backend.h"
#include "platform/font.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/recording_backend.h"

namespace platform {

// Shared by the inline setters in the header and by makeCall, which copies it into every DrawCall.
DrawState detail::drawState;
int detail::openWidth = 0, detail::openHeight = 0;

namespace {

GraphicsDriver g_driver = GraphicsDriver::OpenGL;
// Owned, but never destroyed at program end on purpose: static destructors run after the libraries a window
// needs may have shut down. Switching drivers deletes it.
DrawBackend* g_backend = nullptr;
// True from a successful openGraphics until closeGraphics. The drawing calls test it first, so
// none reaches a backend that has no mode open.
bool g_open = false;
int g_depth = 0, g_hertz = 0;
std::string g_title;
std::string g_error;
// This and the line smoothing are remembered here while no window is open, and openGraphics hands
// both to the backend.
bool g_cursorVisible = true;
bool g_lineSmoothing = false;
bool g_errorBoxes = false;  // fatal errors show in a message box also while no window is open

// Makes the backend on first use, which may be a mere question about the desktop size, long before
// a mode opens. The reference holds until setGraphicsDriver deletes the backend.
DrawBackend& backend() {
    if (!g_backend) {
        if (g_driver == GraphicsDriver::OpenGL)
            g_backend = makeOpenGLBackend().release();
        else
            g_backend = new RecordingBackend;
    }
    return *g_backend;
}

// Copies the drawing state into the call, so later changes to the state do not alter a call that
// has been recorded.
DrawCall makeCall(DrawKind kind, float x, float y) {
    DrawCall call;
    call.kind = kind;
    call.state = detail::drawState;
    call.x = x;
    call.y = y;
    return call;
}

// Must pass before an image is used, as the callers go on to read its size and handle without
// another null check.
bool drawableFrame(const ImagePtr& image, int frame) { return g_open && image && image->hasFrame(frame); }

// While no window is open to show its own box, a fatal error shows in a box of its own.
void showErrorsWithoutWindow() {
    if (!g_errorBoxes) return;
    // g_title is read when the error happens, so the box carries the title as it is then, not as
    // it was when this was installed.
    setFatalErrorDisplay([](const std::string& message) { showErrorBoxWithoutWindow(g_title, message); });
}

}  // namespace

// Scale is applied before rotation, and the origin is added last, so it is neither scaled nor
// turned. At rotation 90 and scale (2, 3) the cosine is 0 and the sine 1, which leaves ix and jy
// at 0, iy at -3 and jx at 2.
DrawTransform::DrawTransform(const DrawState& s, float x, float y) {
    const float c = static_cast<float>(cosDeg(s.rotation));
    const float n = static_cast<float>(sinDeg(s.rotation));
    ix = c * s.scaleX;
    iy = -n * s.scaleY;
    jx = n * s.scaleX;
    jy = c * s.scaleY;
    tx = x + s.originX;
    ty = y + s.originY;
}

// ---- Graphics mode ----

void setGraphicsDriver(GraphicsDriver driver) {
    // Choosing the driver already in use leaves an open mode alone. Otherwise the mode is closed
    // while its backend still exists, and the null pointer makes backend() build one for the new
    // driver when next needed.
    if (driver == g_driver) return;
    closeGraphics();
    delete g_backend;
    g_backend = nullptr;
    g_driver = driver;
}

GraphicsDriver graphicsDriver() { return g_driver; }

RecordingBackend* recordingBackend() {
    // The cast holds because backend() makes nothing but a RecordingBackend under this driver. It
    // is created here if need be, so a caller can get at it before a mode is opened.
    return g_driver == GraphicsDriver::Recording ? static_cast<RecordingBackend*>(&backend()) : nullptr;
}

void setWindowTitle(const std::string& title) {
    g_title = title;
    if (g_open) backend().setTitle(title);
}

void enableFatalErrorBoxes() {
    g_errorBoxes = true;
    // While a window is open the backend's own display stays in place; closeGraphics switches to
    // the windowless one later.
    if (!g_open) showErrorsWithoutWindow();
}

ScreenSize desktopSize() { return backend().desktopSize(); }

bool graphicsModeExists(int width, int height, int depth, int hertz) {
    return backend().modeExists(width, height, depth, hertz);
}

bool openGraphics(int width, int height, int depth, int hertz, int flags) {
    closeGraphics();
    g_error.clear();
    if (!backend().open(width, height, depth, hertz, flags, g_title, g_error)) {
        // A failed open in the OpenGL backend ends in its close(), which removes the error
        // display, so the windowless one has to be put back.
        showErrorsWithoutWindow();
        return false;
    }
    g_open = true;
    // The size must be stored before resetDrawState, which takes the viewport from it.
    detail::openWidth = width, detail::openHeight = height, g_depth = depth, g_hertz = hertz;
    resetDrawState();
    backend().setCursorVisible(g_cursorVisible);
    backend().setLineSmoothing(g_lineSmoothing);
    return true;
}

void closeGraphics() {
    if (!g_open) return;
    backend().close();
    // Comes after the backend's close(), which clears the error display and would otherwise remove
    // this one.
    showErrorsWithoutWindow();
    g_open = false;
    detail::openWidth = detail::openHeight = g_depth = g_hertz = 0;
}

bool graphicsOpen() { return g_open; }
int graphicsDepth() { return g_depth; }
int graphicsHertz() { return g_hertz; }
const std::string& graphicsError() { return g_error; }

void flip(int sync) {
    if (g_open) backend().present(sync);
}

void showMouse() {
    g_cursorVisible = true;
    if (g_open) backend().setCursorVisible(true);
}

void hideMouse() {
    g_cursorVisible = false;
    if (g_open) backend().setCursorVisible(false);
}

void setLineSmoothing(bool on) {
    g_lineSmoothing = on;
    if (g_open) backend().setLineSmoothing(on);
}


// ---- Drawing state ----

void resetDrawState() {
    // While no mode is open the stored size is 0 x 0, and so is the viewport this sets.
    detail::drawState = DrawState{};
    detail::drawState.viewport = Viewport{0, 0, detail::openWidth, detail::openHeight};
}

// ---- Drawing ----

void cls() {
    if (g_open) backend().draw(makeCall(DrawKind::Clear, 0, 0));
}

void plot(float x, float y) {
    if (g_open) backend().draw(makeCall(DrawKind::Plot, x, y));
}

void drawRect(float x, float y, float width, float height) {
    if (!g_open) return;
    DrawCall call = makeCall(DrawKind::Rect, x, y);
    call.width = width, call.height = height;
    backend().draw(std::move(call));
}

void drawLine(float x1, float y1, float x2, float y2, bool lastPixel) {
    if (!g_open) return;
    DrawCall call = makeCall(DrawKind::Line, x1, y1);
    // The end stays an absolute position here; the OpenGL backend turns it into an offset from the
    // start.
    call.x2 = x2, call.y2 = y2;
    call.lastPixel = lastPixel;
    backend().draw(std::move(call));
}

void drawOval(float x, float y, float width, float height) {
    if (!g_open) return;
    DrawCall call = makeCall(DrawKind::Oval, x, y);
    call.width = width, call.height = height;
    backend().draw(std::move(call));
}

void drawText(std::string_view text, float x, float y) {
    if (!g_open) return;
    DrawCall call = makeCall(DrawKind::Text, x, y);
    // The text is copied and the font taken now, so the call stays valid after the caller's
    // characters are gone or another font is chosen.
    call.text = std::string(text);
    call.font = currentFont();
    backend().draw(std::move(call));
}

void drawSubImageRect(const ImagePtr& image, float x, float y, float width, float height, float sourceX,
                      float sourceY, float sourceWidth, float sourceHeight, int frame, float handleX, float handleY) {
    // Every plain or stretched image ends up here: drawImage calls drawImageRect with the frame's
    // own size, and that calls this with the whole frame as source.
    if (!drawableFrame(image, frame)) return;
    DrawCall call = makeCall(DrawKind::Image, x, y);
    call.width = width, call.height = height;
    call.image = image;
    call.frame = frame;
    call.sourceX = sourceX, call.sourceY = sourceY, call.sourceWidth = sourceWidth, call.sourceHeight = sourceHeight;
    call.handleX = handleX, call.handleY = handleY;
    backend().draw(std::move(call));
}

void drawImageRect(const ImagePtr& image, float x, float y, float width, float height, int frame) {
    if (!drawableFrame(image, frame)) return;
    const float w = static_cast<float>(image->width()), h = static_cast<float>(image->height());
    // The handle stretches with the image: a handle of 32 in a frame 64 wide drawn 128 wide
    // becomes 32 * 128 / 64 = 64.
    drawSubImageRect(image, x, y, width, height, 0, 0, w, h, frame, image->handleX() * width / w,
                     image->handleY() * height / h);
}

void drawImage(const ImagePtr& image, float x, float y, int frame) {
    if (!drawableFrame(image, frame)) return;
    drawImageRect(image, x, y, static_cast<float>(image->width()), static_cast<float>(image->height()), frame);
}

void tileImage(const ImagePtr& image, float x, float y, int frame) {
    if (!drawableFrame(image, frame)) return;
    DrawCall call = makeCall(DrawKind::Tile, x, y);
    // The size goes in unscaled; the backend multiplies it by the state's scale to get the spacing
    // of the tiles.
    call.width = static_cast<float>(image->width()), call.height = static_cast<float>(image->height());
    call.image = image;
    call.frame = frame;
    call.sourceWidth = call.width, call.sourceHeight = call.height;
    call.handleX = image->handleX(), call.handleY = image->handleY();
    backend().draw(std::move(call));
}

void drawTexturedPolygon(const ImagePtr& image, int frame, std::vector<PolygonVertex> vertices, PolygonShape shape) {
    if (!drawableFrame(image, frame) || vertices.size() < 3) return;
    // Reads the first vertex before the vector is moved into the call below. The size test above
    // guarantees that there is one.
    DrawCall call = makeCall(DrawKind::Polygon, vertices[0].x, vertices[0].y);
    call.image = image;
    call.frame = frame;
    call.vertices = std::move(vertices);
    call.shape = shape;
    backend().draw(std::move(call));
}

PixmapPtr grabPixmap(int x, int y, int width, int height) {
    if (!g_open || width < 1 || height < 1) return nullptr;
    auto out = std::make_shared<Pixmap>(width, height);
    // The area starts out black, and only the part that lies on the screen is copied over it.
    out->fill(makePixel(0, 0, 0));
    // Clips the area to the screen: with x = -10 and width = 50, columns 0 to 39 are read and land
    // in columns 10 to 49 of the result, left - x = 10 being the shift.
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + width, detail::openWidth), bottom = std::min(y + height, detail::openHeight);
    // An area wholly off the screen is returned black without asking the backend for an empty or
    // negative size.
    if (left >= right || top >= bottom) return out;
    const Pixmap area = backend().readPixels(left, top, right - left, bottom - top);
    for (int row = 0; row < area.height(); ++row)
        std::copy_n(area.data() + static_cast<std::size_t>(row) * area.width(), area.width(),
                    out->data() + static_cast<std::size_t>(top - y + row) * width + (left - x));
    return out;
}

void grabImage(const ImagePtr& image, int x, int y, int frame) {
    if (!drawableFrame(image, frame)) return;
    // grabPixmap gives null while no mode is open; the check above has ruled that out before the
    // result is dereferenced.
    PixmapPtr area = grabPixmap(x, y, image->width(), image->height());
    image->setFramePixels(frame, *area);
}

}  // namespace platform

// The OpenGL backend: an SDL2 window with a compatibility-profile context, drawn with fixed-function OpenGL in
// screen pixels (origin top-left). Image frames become textures the first time they are drawn and again after
// their pixels change.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/clock.h"
#include "platform/draw_backend.h"
#include "platform/font.h"
#include "platform/frame_pacer.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/program.h"

namespace platform {
namespace {

// Textures belong to a context; when it goes, so do they. The generation tells textures of a closed context
// (which must be made again) from live ones. Images may outlive the window's libraries at program end, so a
// texture is deleted only while a context is current.
int g_contextGeneration = 0;
// Set by open() once a context exists and cleared by close(). ~GLTextures tests it before anything
// else, so an image destroyed after the window has closed makes no SDL or OpenGL call.
bool g_contextLive = false;

// The textures of one image, one name per frame, made by bindFrame and then owned by the image as
// its backend data.
struct GLTextures : ImageBackendData {
    int generation = 0;
    std::vector<GLuint> names;
    std::vector<uint64_t> uploaded;  // revision + 1 of what each texture holds; 0: nothing yet

    ~GLTextures() override {
        // The generation must match as well: a new context may give out the same texture numbers
        // again, and deleting by an old number would then destroy another image's texture.
        if (g_contextLive && generation == g_contextGeneration && SDL_GL_GetCurrentContext())
            glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
    }
};

// Turns DrawCalls into immediate-mode OpenGL. open() makes the window and context and sets the
// projection, draw() applies the state each call carries and then issues its vertices, and
// present() paces and swaps. Texture use is switched on only inside the routines that need it and
// off again before they return, which the untextured shapes rely on.
class OpenGLBackend : public DrawBackend {
public:
    ~OpenGLBackend() override { close(); }

    // The size is 0 x 0 when the display cannot be read, so modeExists then finds no window that
    // fits.
    ScreenSize desktopSize() override {
        SDL_DisplayMode mode;
        if (!videoReady() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
        return {mode.w, mode.h};
    }

    bool modeExists(int width, int height, int depth, int hertz) override {
        if (width < 1 || height < 1 || !videoReady()) return false;
        if (depth == 0) {
            const ScreenSize desk = desktopSize();
            return width <= desk.width && height <= desk.height;
        }
        for (int i = 0, n = SDL_GetNumDisplayModes(0); i < n; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
            const int bits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
            // SDL counts only the colour bits of some 32-bit formats and reports 24, so a request
            // for 32 accepts 24 and up, and a request for 16 accepts 15 too.
            const bool depthMatches = depth >= 24 ? bits >= 24 : bits == 15 || bits == 16;
            // SDL gives a refresh rate of 0 when it does not know it; such a mode matches whatever
            // rate is asked for.
            if (mode.w == width && mode.h == height && depthMatches &&
                (hertz == 0 || mode.refresh_rate == 0 || mode.refresh_rate == hertz))
                return true;
        }
        return false;
    }

    // Expects no window to be open, since the handles are simply overwritten; openGraphics closes
    // an open mode first. On failure, what had been created is released again and `error` says
    // why.
    bool open(int width, int height, int depth, int hertz, int flags, const std::string& title,
              std::string& error) override {
        if (!videoReady()) {
            error = std::string("no display: ") + SDL_GetError();
            return false;
        }
        if (width < 1 || height < 1) {
            error = "a graphics mode needs a width and height of at least 1";
            return false;
        }
        fullscreen_ = depth != 0;
        // The attributes must be set before the window is created, as they choose its pixel
        // format. They also persist from one window to the next, so a buffer that is not asked for
        // is set to 0 explicitly; otherwise a stencil buffer from an earlier mode would stay
        // requested.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (flags & kGraphicsBackBuffer) != 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, (flags & kGraphicsAlphaBuffer) != 0 ? 8 : 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, (flags & kGraphicsDepthBuffer) != 0 ? 24 : 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, (flags & kGraphicsStencilBuffer) != 0 ? 8 : 0);
        const int accumulation = (flags & kGraphicsAccumBuffer) != 0 ? 16 : 0;
        for (const SDL_GLattr size : {SDL_GL_ACCUM_RED_SIZE, SDL_GL_ACCUM_GREEN_SIZE, SDL_GL_ACCUM_BLUE_SIZE,
                                      SDL_GL_ACCUM_ALPHA_SIZE})
            SDL_GL_SetAttribute(size, accumulation);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | (fullscreen_ ? SDL_WINDOW_FULLSCREEN : 0));
        if (window_ && fullscreen_) {
            // Format 0 and a null driver pointer leave those choices to SDL. If no listed mode is
            // large enough, the call gives null and the window keeps the mode SDL chose for it.
            SDL_DisplayMode wanted{0, width, height, hertz, nullptr}, closest;
            if (SDL_GetClosestDisplayMode(0, &wanted, &closest)) SDL_SetWindowDisplayMode(window_, &closest);
        }
        if (window_) context_ = SDL_GL_CreateContext(window_);
        // context_ is null on entry, so this one test covers both a window that could not be
        // created and a context that could not. The message is built before close(), whose own SDL
        // calls might change the error text.
        if (!context_) {
            error = std::string("cannot open a ") + std::to_string(width) + " x " + std::to_string(height) +
                    " OpenGL " + (fullscreen_ ? "screen" : "window") + ": " + SDL_GetError();
            close();
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        g_contextLive = true;
        width_ = width, height_ = height;
        // A new pacer has no deadline yet, so the first frame of the new mode is presented at
        // once. A rate of 50 gives a period of 20 ms; a rate of 0 falls back to 60 per second.
        pacer_ = FramePacer(1000.0 / (hertz > 0 ? hertz : 60));
        // present() asks only for 0 or 1, so -2 differs from both and makes the first frame set
        // the interval for the new context.
        swapInterval_ = -2;

        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // With bottom = height and top = 0, y grows downwards and one unit is one pixel. Whole
        // coordinates therefore lie on pixel edges, and pixel centres at .5.
        glOrtho(0, width, height, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        // The texture colour is multiplied by the current colour, which is how the state's colour
        // and alpha tint images and text; white at full alpha leaves them unchanged.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // From here on glClear is clipped too, so a Clear call fills just the viewport that
        // applyState has set as the scissor rectangle.
        glEnable(GL_SCISSOR_TEST);
        SDL_PumpEvents();
        title_ = title;
        setFatalErrorDisplay([this](const std::string& message) { showErrorBox(message); });
        return true;
    }

    // Also runs after a failed open() and from the destructor, so each handle is tested and then
    // set to null, and a second call finds nothing to release. The error display goes first,
    // because it holds `this` and uses window_.
    void close() override {
        setFatalErrorDisplay(nullptr);
        if (context_) {
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
            g_contextLive = false;
            // Marks the textures of this context as gone: bindFrame makes new ones for an image
            // that is drawn again, and ~GLTextures no longer deletes the old names.
            ++g_contextGeneration;
        }
        if (window_) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
    }

    void setTitle(const std::string& title) override {
        title_ = title;
        if (window_) SDL_SetWindowTitle(window_, title.c_str());
    }

    void setCursorVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

    // Does nothing without a context and remembers nothing; openGraphics passes the setting on
    // again after each opening. OpenGL smooths a line by lowering the alpha at its edges, so the
    // effect depends on the blend mode in use.
    void setLineSmoothing(bool on) override {
        if (!context_) return;
        if (on) {
            glEnable(GL_LINE_SMOOTH);
            glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        } else {
            glDisable(GL_LINE_SMOOTH);
        }
    }

    void draw(DrawCall&& call) override {
        if (!context_) return;
        // The whole state is applied for each call, so no call depends on what the one before it
        // left behind.
        applyState(call.state);
        switch (call.kind) {
            case DrawKind::Clear: {
                const DrawState& s = call.state;
                glClearColor(s.clsRed / 255.0f, s.clsGreen / 255.0f, s.clsBlue / 255.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
                break;
            }
            case DrawKind::Plot:
                glBegin(GL_POINTS);
                // Half a pixel more puts the point on the pixel's centre: plot(10, 20) with no
                // origin goes to (10.5, 20.5) and cannot round to a neighbour. Scale and rotation
                // do not apply to a point.
                glVertex2f(call.x + call.state.originX + 0.5f, call.y + call.state.originY + 0.5f);
                glEnd();
                break;
            case DrawKind::Rect:
                drawQuad(DrawTransform(call.state, call.x, call.y), 0, 0, call.width, call.height);
                break;
            case DrawKind::Line: {
                // The transform is anchored at the centre of the first pixel and the end is given
                // as an offset from it, so scale and rotation act about the line's start.
                const DrawTransform t(call.state, call.x + 0.5f, call.y + 0.5f);
                const float dx = call.x2 - call.x, dy = call.y2 - call.y;
                glBegin(GL_LINES);
                glVertex2f(t.screenX(0, 0), t.screenY(0, 0));
                glVertex2f(t.screenX(dx, dy), t.screenY(dx, dy));
                glEnd();
                // A line leaves out the pixel it ends on; the point puts it in.
                if (call.lastPixel) {
                    glBegin(GL_POINTS);
                    glVertex2f(t.screenX(dx, dy), t.screenY(dx, dy));
                    glEnd();
                }
                break;
            }
            case DrawKind::Oval: drawOval(call); break;
            case DrawKind::Text: drawText(call); break;
            case DrawKind::Image: drawImage(call); break;
            case DrawKind::Tile: drawTiles(call); break;
            case DrawKind::Polygon: drawPolygon(call); break;
        }
    }

    void present(int sync) override {
        if (!window_) return;
        // A negative sync means the retrace on a full screen but the pacer in a window; a positive
        // sync means the retrace in both.
        const bool retrace = sync > 0 || (sync < 0 && fullscreen_);
        const int interval = retrace ? 1 : 0;
        if (interval != swapInterval_) {
            // Only a refused request for the retrace counts as not working. The interval is noted
            // even when refused, so the driver is not asked again on every frame.
            retraceWorks_ = SDL_GL_SetSwapInterval(interval) == 0 || !retrace;
            swapInterval_ = interval;
        }
        // A paced frame keeps the deadline itself in a window, and on a screen whose driver cannot wait for the
        // retrace.
        if (sync < 0 && (!fullscreen_ || !retraceWorks_)) {
            // Rounding up keeps the frame from going out before its deadline: a wait of 3.2 ms
            // sleeps 4. The lost 0.8 ms does not add up, as the pacer moves its deadline on by one
            // period and not from the time of waking.
            const double wait = pacer_.waitBeforePresent(millisecs());
            if (wait > 0) sleepMillisecs(static_cast<int32_t>(std::ceil(wait)));
        }
        SDL_GL_SwapWindow(window_);
    }

    Pixmap readPixels(int x, int y, int width, int height) override {
        Pixmap out(width, height);
        if (!context_) return out;
        std::vector<Pixel> rows(static_cast<std::size_t>(width) * height);
        glReadBuffer(GL_BACK);
        // y counts from the top but OpenGL wants the lowest row, counted from the bottom: in a
        // window 600 high, 20 rows from y = 10 start at 600 - 10 - 20 = 570. The caller keeps the
        // area within the window, as grabPixmap does by clipping.
        glReadPixels(x, height_ - y - height, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
        for (int row = 0; row < height; ++row) {  // OpenGL's rows run from the bottom
            const Pixel* src = rows.data() + static_cast<std::size_t>(height - 1 - row) * width;
            Pixel* dst = out.data() + static_cast<std::size_t>(row) * width;
            // Drawing may have left any alpha in the buffer, so it is forced to 255 to make the
            // copy opaque.
            for (int col = 0; col < width; ++col) dst[col] = src[col] | 0xFF000000u;
        }
        return out;
    }

private:
    // The video subsystem, started on first use; why it could not start goes to the error output, since the
    // callers that ask for modes only see no mode.
    static bool videoReady() {
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return false;
    }

    // A fatal error while the window is open also shows in a message box over it; the game's texts break
    // lines with CR.
    void showErrorBox(std::string message) const {
        std::replace(message.begin(), message.end(), '\r', '\n');
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title_.c_str(), message.c_str(), window_);
    }

    void applyState(const DrawState& s) {
        switch (s.blend) {
            case kMaskBlend:
                glDisable(GL_BLEND);
                glEnable(GL_ALPHA_TEST);
                // The alpha tested is the texture's times the state's, so at a state alpha of 0.4
                // even the opaque pixels of an image fail and nothing is drawn.
                glAlphaFunc(GL_GEQUAL, 0.5f);
                break;
            case kSolidBlend:
                glDisable(GL_BLEND);
                glDisable(GL_ALPHA_TEST);
                break;
            default:
                glEnable(GL_BLEND);
                glDisable(GL_ALPHA_TEST);
                // Shade uses the source colour alone, so alpha does not weaken it: a source of 128
                // over a background of 200 gives about 100, and white leaves the background as it
                // is.
                if (s.blend == kLightBlend)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else if (s.blend == kShadeBlend)
                    glBlendFunc(GL_DST_COLOR, GL_ZERO);
                else
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                break;
        }
        glColor4ub(static_cast<GLubyte>(s.red), static_cast<GLubyte>(s.green), static_cast<GLubyte>(s.blue),
                   static_cast<GLubyte>(toInt(s.alpha * 255.0f + 0.5f)));
        const Viewport& v = s.viewport;
        // The scissor rectangle is measured from the bottom: in a window 600 high, a viewport at y
        // = 100 with height 200 starts at 300. OpenGL rejects a negative size and would keep the
        // previous rectangle, so it becomes 0, which clips everything.
        glScissor(v.x, height_ - v.y - std::max(v.height, 0), std::max(v.width, 0), std::max(v.height, 0));
        // OpenGL rejects a width of 0 or less and would keep the width of an earlier call, hence
        // the fallback to 1.
        glLineWidth(s.lineWidth > 0 ? s.lineWidth : 1.0f);
    }

    // The quad (x0, y0)-(x1, y1) in the transform's local coordinates, textured with (u0, v0)-(u1, v1) when a
    // texture is bound.
    static void drawQuad(const DrawTransform& t, float x0, float y0, float x1, float y1, float u0 = 0, float v0 = 0,
                         float u1 = 1, float v1 = 1) {
        // The corners are transformed here and not by OpenGL, whose modelview matrix stays the
        // identity. They run round the quad, each with the texture corner that belongs to it.
        glBegin(GL_QUADS);
        glTexCoord2f(u0, v0);
        glVertex2f(t.screenX(x0, y0), t.screenY(x0, y0));
        glTexCoord2f(u1, v0);
        glVertex2f(t.screenX(x1, y0), t.screenY(x1, y0));
        glTexCoord2f(u1, v1);
        glVertex2f(t.screenX(x1, y1), t.screenY(x1, y1));
        glTexCoord2f(u0, v1);
        glVertex2f(t.screenX(x0, y1), t.screenY(x0, y1));
        glEnd();
    }

    void drawOval(const DrawCall& call) {
        // The anchor is the top-left of the oval's box, so scale and rotation act about that
        // corner and not about the centre.
        const DrawTransform t(call.state, call.x, call.y);
        const float rx = call.width / 2, ry = call.height / 2;
        // The number of segments grows with the unscaled size: radii of 50 and 50 give 75, while
        // radii of 2 and 2 would give 3 and are raised to 12.
        const int segments = std::clamp(static_cast<int>((std::fabs(rx) + std::fabs(ry)) * 0.75f), 12, 360);
        glBegin(GL_TRIANGLE_FAN);
        glVertex2f(t.screenX(rx, ry), t.screenY(rx, ry));
        // The last step, at 360 degrees, repeats the first rim point; without it the fan would
        // lack its closing wedge.
        for (int i = 0; i <= segments; ++i) {
            const double a = 360.0 * i / segments;
            const float lx = rx + rx * static_cast<float>(cosDeg(a)), ly = ry + ry * static_cast<float>(sinDeg(a));
            glVertex2f(t.screenX(lx, ly), t.screenY(lx, ly));
        }
        glEnd();
    }

    // Binds the texture of an image frame, making or refreshing it when needed.
    static void bindFrame(const Image& image, int frame) {
        // The cast gives null both for an image without backend data and for one whose data is of
        // another type; either way, new textures are made.
        auto* textures = dynamic_cast<GLTextures*>(image.backendData());
        if (!textures || textures->generation != g_contextGeneration) {
            auto fresh = std::make_unique<GLTextures>();
            fresh->generation = g_contextGeneration;
            fresh->names.resize(image.frameCount());
            fresh->uploaded.assign(image.frameCount(), 0);
            // Names are made for all frames at once, but pixels are uploaded frame by frame as
            // each is first drawn.
            glGenTextures(image.frameCount(), fresh->names.data());
            textures = fresh.get();
            image.setBackendData(std::move(fresh));
        }
        glBindTexture(GL_TEXTURE_2D, textures->names[frame]);
        // The texture is already bound here, so an unchanged frame is ready to draw. The filter
        // and wrap settings below are kept in the texture and need no repeating.
        if (textures->uploaded[frame] == image.frameRevision(frame) + 1) return;
        const bool filtered = image.flags() & kFilteredImage;
        const bool mipmapped = image.flags() & kMipmappedImage;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        mipmapped ? (filtered ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                  : (filtered ? GL_LINEAR : GL_NEAREST));
        // Without clamping, smooth filtering at an edge would mix in pixels from the opposite side
        // of the frame.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Must come before glTexImage2D, because it is the upload of the base level that builds
        // the smaller ones. A mipmap filter on a texture without those levels would make it
        // unusable.
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, mipmapped ? GL_TRUE : GL_FALSE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     image.framePixels(frame).data());
        textures->uploaded[frame] = image.frameRevision(frame) + 1;
    }

    void drawImage(const DrawCall& call) {
        const Image& image = *call.image;
        const float fw = static_cast<float>(image.width()), fh = static_cast<float>(image.height());
        glEnable(GL_TEXTURE_2D);
        bindFrame(image, call.frame);
        // The quad starts at minus the handle, so the handle lands on the drawing position and is
        // the point of rotation. The source area becomes a fraction of the frame: 32 pixels from x
        // = 16 in a frame 64 wide run from u = 0.25 to 0.75.
        drawQuad(DrawTransform(call.state, call.x, call.y), -call.handleX, -call.handleY, call.width - call.handleX,
                 call.height - call.handleY, call.sourceX / fw, call.sourceY / fh,
                 (call.sourceX + call.sourceWidth) / fw, (call.sourceY + call.sourceHeight) / fh);
        glDisable(GL_TEXTURE_2D);
    }

    // Each vertex carries its colour, shaded smoothly across the polygon (the default shade model).
    void drawPolygon(const DrawCall& call) {
        glEnable(GL_TEXTURE_2D);
        // Binding and uploading have to happen before glBegin, since OpenGL does not allow them
        // between glBegin and glEnd.
        bindFrame(*call.image, call.frame);
        glBegin(call.shape == PolygonShape::Strip ? GL_TRIANGLE_STRIP : GL_POLYGON);
        for (const PolygonVertex& v : call.vertices) {
            // Replaces the colour applyState set; the next call's applyState sets it again. The
            // casts keep the low byte of each shifted value.
            glColor4ub(static_cast<GLubyte>(v.argb >> 16), static_cast<GLubyte>(v.argb >> 8),
                       static_cast<GLubyte>(v.argb), static_cast<GLubyte>(v.argb >> 24));
            glTexCoord2f(v.u, v.v);
            glVertex2f(v.x + call.state.originX, v.y + call.state.originY);
        }
        glEnd();
        glDisable(GL_TEXTURE_2D);
    }

    // Copies of the frame at the scaled size on a grid through the position drawImage would use, covering the
    // viewport.
    void drawTiles(const DrawCall& call) {
        const DrawState& s = call.state;
        const float tw = call.width * s.scaleX, th = call.height * s.scaleY;
        // A step of 0 would divide by zero below and never advance the loops, and steps under a
        // pixel would draw a huge number of tiles.
        if (std::fabs(tw) < 1 || std::fabs(th) < 1) return;
        const float stepX = std::fabs(tw), stepY = std::fabs(th);
        const float px = call.x + s.originX - call.handleX * s.scaleX;
        const float py = call.y + s.originY - call.handleY * s.scaleY;
        const Viewport& v = s.viewport;
        // Moves back by whole steps to the first column at or just left of the viewport's edge:
        // with px = 100, a step of 64 and v.x = 0 it goes back 2 steps to -28, and the columns
        // -28, 36, 100 still pass through px.
        const float startX = px - std::ceil((px - v.x) / stepX) * stepX;
        const float startY = py - std::ceil((py - v.y) / stepY) * stepY;
        DrawState flat = s;
        // The origin is already part of px and py and would otherwise count twice. The scale
        // stays, as the quad below is given in unscaled size.
        flat.rotation = 0, flat.originX = 0, flat.originY = 0;
        glEnable(GL_TEXTURE_2D);
        bindFrame(*call.image, call.frame);
        for (float y = startY; y < v.y + v.height; y += stepY)
            for (float x = startX; x < v.x + v.width; x += stepX)
                drawQuad(DrawTransform(flat, x, y), 0, 0, call.width, call.height);
        glDisable(GL_TEXTURE_2D);
    }

    void drawText(const DrawCall& call) {
        if (!call.font) return;
        // One transform serves the whole text: glyphs are placed in its local coordinates, so the
        // line scales and turns as one piece about its top-left.
        const DrawTransform t(call.state, call.x, call.y);
        glEnable(GL_TEXTURE_2D);
        int pen = 0;
        for (char c : call.text) {
            // char may be signed, and a byte such as 0xE9 would then become a negative glyph
            // number without the cast.
            const Glyph& glyph = call.font->glyph(static_cast<unsigned char>(c));
            if (glyph.image) {
                bindFrame(*glyph.image, 0);
                const float x0 = static_cast<float>(pen + glyph.left), y0 = static_cast<float>(glyph.top);
                drawQuad(t, x0, y0, x0 + glyph.image->width(), y0 + glyph.image->height());
            }
            // A glyph without an image still moves the pen, so it leaves a gap of its width.
            pen += glyph.advance;
        }
        glDisable(GL_TEXTURE_2D);
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string title_;
    bool fullscreen_ = false;
    // height_ is what turns positions from the top into OpenGL's rows from the bottom, in
    // applyState and readPixels.
    int width_ = 0, height_ = 0;
    // The interval last asked for, whether or not the driver took it; -2 until the first present()
    // of a mode.
    int swapInterval_ = -2;
    bool retraceWorks_ = true;
    FramePacer pacer_{1000.0 / 60};
};

}  // namespace

std::unique_ptr<DrawBackend> makeOpenGLBackend() { return std::make_unique<OpenGLBackend>(); }

// Takes the message by value because it changes its line breaks. SDL can show this box without
// having been initialised, so it also works before the first window.
void showErrorBoxWithoutWindow(const std::string& title, std::string message) {
    std::replace(message.begin(), message.end(), '\r', '\n');
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

}  // namespace platform

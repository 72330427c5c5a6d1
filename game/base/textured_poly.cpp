// Textured polygons: vertex arrays turned into textured, per-vertex coloured polygons of the drawing layer.
#include "game/base/textured_poly.h"

#include <array>
#include <bit>
#include <cmath>
#include <utility>

namespace game {

// Drops vertices still open without drawing them, whereas _End draws them first.
void TPoly::Initialise() {
    open_.clear();
    forgetFrame();
}

void TPoly::forgetFrame() {
    image_.reset();
    frame_ = -1;
}

// Leaves open vertices in place, but with no image remembered the next endPrimitive discards them
// undrawn.
void TPoly::_Begin() { forgetFrame(); }

void TPoly::_End() {
    endPrimitive();
    forgetFrame();
}

void TPoly::endPrimitive() {
    if (image_ && !open_.empty() && (mode_ == kStrip || mode_ == kFan))
        platform::drawTexturedPolygon(image_, frame_, std::move(open_),
                                      mode_ == kStrip ? platform::PolygonShape::Strip : platform::PolygonShape::Fan);
    // Needed after the move as well, since a moved-from vector has no guaranteed content; vertices
    // that could not be drawn are dropped here too.
    open_.clear();
}

void TPoly::GetFrame(const platform::ImagePtr& image, int32_t frame, int32_t mode, int32_t flush) {
    // The open polygon must be ended before the fields change, because endPrimitive draws with the
    // old image, frame and mode. With the same image and frame and flush other than 1, the mode
    // argument is ignored and new vertices join the open polygon.
    if (image != image_ || frame != frame_) {
        endPrimitive();
        image_ = image;
        frame_ = frame;
        mode_ = mode;
    } else if (flush == 1) {
        endPrimitive();
        mode_ = mode;
    }
}

// Keeps the bit pattern, not the numeric value; Draw casts it back to the same 32 bits.
float TPoly::colourSlot(uint32_t argb) { return std::bit_cast<float>(argb); }

void TPoly::Draw(const platform::ImagePtr& image, int32_t frame, std::span<const float> vertices, int32_t mode,
                 int32_t flush) {
    if (vertices.size() < kFloatsPerVertex || vertices.size() % 2 != 0) return;
    GetFrame(image, frame, mode, flush);
    for (std::size_t i = 0; i + kFloatsPerVertex <= vertices.size(); i += kFloatsPerVertex) {
        const float* v = vertices.data() + i;
        // Slots 2 to 5 are not used; 6 holds the colour bits, 7 and 8 the texture coordinates.
        open_.push_back({v[0], v[1], v[7], v[8], std::bit_cast<uint32_t>(v[6])});
    }
    if (flush == 1) endPrimitive();
}

void TPoly::Line(const platform::ImagePtr& image, int32_t frame, float x1, float y1, uint32_t colour1, float x2,
                 float y2, uint32_t colour2, float width, int32_t caps, int32_t flip) {
    const float dx = x1 - x2, dy = y1 - y2;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A line without length has no direction, and the division below would be by zero.
    if (length == 0) return;
    // (r, v) points from the second end past the first; (-v, r) is the side offset.
    const float r = dx / length * width, v = dy / length * width;
    const float c1 = colourSlot(colour1), c2 = colourSlot(colour2);
    std::array<float, 8 * kFloatsPerVertex> a;  // room for the eight corners of a line with caps
    std::size_t used = 0;
    auto add = [&a, &used](float x, float y, float colour, float u, float tv) {
        for (const float value : {x, y, 0.0f, 0.0f, 0.0f, 1.0f, colour, u, tv}) a[used++] = value;
    };
    if (caps) {
        // The width counts to each side: from (10,0) to (0,0) with width 2, r is 2 and v is 0, so
        // the line covers y -2 to 2 and the caps stretch it to x 12 and -2. Each cap spans the
        // texture from its edge to about the middle, and the body stretches the thin middle slice.
        add(x1 + r - v, y1 + v + r, c1, 1.0f, 0.0f);
        add(x1 + r + v, y1 + v - r, c1, 1.0f, 1.0f);
        add(x1 - v, y1 + r, c1, 0.4985f, 0.0f);
        add(x1 + v, y1 - r, c1, 0.4985f, 1.0f);
        add(x2 - v, y2 + r, c2, 0.5015f, 0.0f);
        add(x2 + v, y2 - r, c2, 0.5015f, 1.0f);
        add(x2 - r - v, y2 - v + r, c2, 1.0f, 0.0f);
        add(x2 - r + v, y2 - v - r, c2, 1.0f, 1.0f);
    } else {
        add(x1 - v, y1 + r, c1, 0.0f, 0.0f);
        // Flipping exchanges the two texture axes by swapping the coordinates of the second and
        // third corners.
        add(x1 + v, y1 - r, c1, flip ? 1.0f : 0.0f, flip ? 0.0f : 1.0f);
        add(x2 - v, y2 + r, c2, flip ? 0.0f : 1.0f, flip ? 1.0f : 0.0f);
        add(x2 + v, y2 - r, c2, 1.0f, 1.0f);
    }
    // Flush 1 closes the strip at once, so consecutive lines are not joined to each other.
    Draw(image, frame, std::span<const float>(a.data(), used), kStrip, 1);
}

}  // namespace game

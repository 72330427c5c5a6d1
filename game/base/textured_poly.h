// Textured polygons: polygons and thick lines textured with an image frame, each corner in its own colour, so
// that glowing beams fade from one end to the other. Vertices are collected while a primitive is open and drawn
// as one polygon when it ends.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics.h"

namespace game {

class TPoly {
public:
    static constexpr int kFloatsPerVertex = 9;  // x, y, z, normal x, y, z, colour bits, u, v
    static constexpr int kStrip = 5;
    static constexpr int kFan = 6;

    // Prepares drawing after the graphics mode opened: no frame is current and no primitive open.
    static void Initialise();
    // Forget the current frame; _End also draws the open primitive.
    static void _Begin();
    static void _End();
    // Makes the frame current. A new frame ends the open primitive and begins one of `mode`; the current frame
    // begins a new primitive only when `flush` is 1, else the open one goes on.
    static void GetFrame(const platform::ImagePtr& image, int32_t frame, int32_t mode, int32_t flush);
    // Adds the vertices of `vertices` (9 floats each, see kFloatsPerVertex) to the primitive of the frame and
    // draws it when `flush` is 1. Arrays shorter than one vertex or of odd length are ignored; a trailing part
    // shorter than a whole vertex is not read.
    static void Draw(const platform::ImagePtr& image, int32_t frame, std::span<const float> vertices, int32_t mode,
                     int32_t flush);
    // A line `width` pixels either side of (x1, y1)-(x2, y2), colour1 fading to colour2 (0xAARRGGBB). With caps
    // each end reaches one width further and samples the texture's edge; `flip` mirrors the texture of a line
    // without caps. A line whose ends coincide has no direction and draws nothing.
    static void Line(const platform::ImagePtr& image, int32_t frame, float x1, float y1, uint32_t colour1, float x2,
                     float y2, uint32_t colour2, float width, int32_t caps, int32_t flip);

    // The colour slot of a vertex holds the colour's 32 bits unchanged.
    static float colourSlot(uint32_t argb);

private:
    static void endPrimitive();
    static void forgetFrame();

    static inline platform::ImagePtr image_;
    static inline int32_t frame_ = -1;
    static inline int32_t mode_ = kStrip;
    static inline std::vector<platform::PolygonVertex> open_;
};

}  // namespace game

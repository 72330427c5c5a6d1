// Small raster toolkit of the art generator: a premultiplied RGBA float canvas with blending,
// soft shapes, glows, polygons and lines, enough to paint the game's pictures procedurally.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace artgen {

// A colour with straight (not premultiplied) alpha, channels 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

Rgba mix(const Rgba& x, const Rgba& y, float t);
Rgba scaled(const Rgba& c, float k);  // colour channels times k, alpha kept
Rgba withAlpha(const Rgba& c, float a);

enum class Blend { Over, Add };

struct Point {
    float x = 0, y = 0;
};

float clamp01(float v);
float smoothstep(float e0, float e1, float x);

class Canvas {
public:
    Canvas(int width, int height);
    Canvas(int width, int height, const Rgba& fill);

    int width() const { return w_; }
    int height() const { return h_; }

    // Straight-alpha colour of a pixel; transparent outside the canvas.
    Rgba get(int x, int y) const;
    // Replaces a pixel (straight alpha in).
    void set(int x, int y, const Rgba& c);
    // Blends a colour into a pixel with its alpha times `coverage`.
    void plot(int x, int y, const Rgba& c, float coverage = 1.0f, Blend mode = Blend::Over);

    void fill(const Rgba& c);
    // Disc with a one-pixel soft edge.
    void disc(float cx, float cy, float r, const Rgba& c, Blend mode = Blend::Over);
    // Ellipse, axis aligned, soft edge.
    void ellipse(float cx, float cy, float rx, float ry, const Rgba& c, Blend mode = Blend::Over);
    // Ring between two radii, soft edges.
    void ring(float cx, float cy, float r0, float r1, const Rgba& c, Blend mode = Blend::Over);
    // Radial glow: alpha falls from the centre to `r` as (1 - d/r)^power.
    void glow(float cx, float cy, float r, const Rgba& c, float power = 2.0f, Blend mode = Blend::Add);
    // Anti-aliased filled polygon (4x4 coverage samples per pixel).
    void polygon(const std::vector<Point>& pts, const Rgba& c, Blend mode = Blend::Over);
    // Thick anti-aliased line with round ends.
    void line(float x0, float y0, float x1, float y1, float width, const Rgba& c, Blend mode = Blend::Over);
    // Filled axis-aligned rectangle, no anti-aliasing.
    void rect(int x, int y, int w, int h, const Rgba& c, Blend mode = Blend::Over);
    // One-pixel rectangle outline.
    void frame(int x, int y, int w, int h, const Rgba& c);
    // Draws another canvas with its top-left corner at (dx, dy), its alpha times `alpha`.
    void draw(const Canvas& src, int dx, int dy, float alpha = 1.0f, Blend mode = Blend::Over);
    // Draws another canvas rotated by `degrees` (clockwise) and scaled, centred at (cx, cy); bilinear.
    void drawTransformed(const Canvas& src, float cx, float cy, float degrees, float scale, float alpha = 1.0f,
                         Blend mode = Blend::Over);

    // Multiplies every pixel's alpha (and premultiplied colour) by a mask value in 0..1.
    template <class F>
    void maskBy(F f) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                float k = clamp01(f(x, y));
                float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
                for (int i = 0; i < 4; ++i) p[i] *= k;
            }
    }

    // Straight 8-bit RGBA rows, top row first.
    std::vector<uint8_t> toRgba8() const;

private:
    float* at(int x, int y) { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }
    const float* at(int x, int y) const { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }

    int w_, h_;
    std::vector<float> px_;  // premultiplied r, g, b, a
};

// Sets every fully transparent pixel's colour to the mask colour magenta, for pictures the game loads masked.
std::vector<uint8_t> maskedRgba8(const Canvas& c);

// Cuts a strip of `frames` cells of the same size, painted by `cell(frameIndex)`, into one canvas.
template <class F>
Canvas strip(int cellW, int cellH, int frames, F cell) {
    Canvas out(cellW * frames, cellH);
    for (int i = 0; i < frames; ++i) out.draw(cell(i), i * cellW, 0);
    return out;
}

}  // namespace artgen

// Raster toolkit: canvas storage, blending and the soft shapes the painters build on.
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace artgen {

// Interpolates straight-alpha channels; t is not clamped, so values outside 0..1 extrapolate.
Rgba mix(const Rgba& x, const Rgba& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba scaled(const Rgba& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Rgba withAlpha(const Rgba& c, float a) { return {c.r, c.g, c.b, a}; }

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Starts as transparent black. The cast to size_t comes first so the product is not computed in
// int.
Canvas::Canvas(int width, int height) : w_(width), h_(height), px_(static_cast<size_t>(width) * height * 4, 0.0f) {}

Canvas::Canvas(int width, int height, const Rgba& fill) : Canvas(width, height) { this->fill(fill); }

Rgba Canvas::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {0, 0, 0, 0};
    const float* p = at(x, y);
    // Dividing by alpha undoes the premultiplication, so zero alpha has to leave before it.
    if (p[3] <= 0) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Overwrites without blending. Clamping before multiplying keeps the stored colour channels no
// larger than alpha, which the blending code relies on.
void Canvas::set(int x, int y, const Rgba& c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float a = clamp01(c.a);
    float* p = at(x, y);
    p[0] = clamp01(c.r) * a;
    p[1] = clamp01(c.g) * a;
    p[2] = clamp01(c.b) * a;
    p[3] = a;
}

void Canvas::plot(int x, int y, const Rgba& c, float coverage, Blend mode) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float a = clamp01(c.a) * clamp01(coverage);
    if (a <= 0) return;
    float* p = at(x, y);
    float sr = clamp01(c.r) * a, sg = clamp01(c.g) * a, sb = clamp01(c.b) * a;
    // Because stored colour already includes its alpha, one formula serves all four channels.
    // White at 0.5 over opaque black gives colour 0.5 and alpha 0.5 + 0.5 = 1.
    if (mode == Blend::Over) {
        p[0] = sr + p[0] * (1 - a);
        p[1] = sg + p[1] * (1 - a);
        p[2] = sb + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    } else {
        p[0] = std::min(1.0f, p[0] + sr);
        p[1] = std::min(1.0f, p[1] + sg);
        p[2] = std::min(1.0f, p[2] + sb);
        p[3] = std::min(1.0f, p[3] + a);
        // Keep premultiplied colour within alpha.
        p[3] = std::max({p[3], p[0], p[1], p[2]});
    }
}

void Canvas::fill(const Rgba& c) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) set(x, y, c);
}

void Canvas::disc(float cx, float cy, float r, const Rgba& c, Blend mode) { ellipse(cx, cy, r, r, c, mode); }

void Canvas::ellipse(float cx, float cy, float rx, float ry, const Rgba& c, Blend mode) {
    // The box is one pixel larger than the shape to hold the soft edge, then clipped to the
    // canvas; a shape wholly outside leaves an empty loop.
    int x0 = std::max(0, static_cast<int>(std::floor(cx - rx - 1))), x1 = std::min(w_ - 1, static_cast<int>(cx + rx + 1));
    int y0 = std::max(0, static_cast<int>(std::floor(cy - ry - 1))), y1 = std::min(h_ - 1, static_cast<int>(cy + ry + 1));
    float rm = std::min(rx, ry);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            float d = std::sqrt(dx * dx + dy * dy);
            // d is 1 on the outline, and multiplying by the smaller radius turns the distance into
            // pixels. Coverage is 0.5 on the outline. With radii 20 and 5 the ramp runs from d =
            // 0.9 to 1.1: one pixel wide along the short axis, four along the long one.
            float cov = clamp01((1 - d) * rm + 0.5f);
            if (cov > 0) plot(x, y, c, cov, mode);
        }
}

void Canvas::ring(float cx, float cy, float r0, float r1, const Rgba& c, Blend mode) {
    int x0 = std::max(0, static_cast<int>(cx - r1 - 1)), x1 = std::min(w_ - 1, static_cast<int>(cx + r1 + 1));
    int y0 = std::max(0, static_cast<int>(cy - r1 - 1)), y1 = std::min(h_ - 1, static_cast<int>(cy + r1 + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // The smaller of the outer and inner coverage wins. For radii 150 and 172, distances
            // 150 and 172 give 0.5 and 161 gives 1.
            float cov = std::min(clamp01(r1 - d + 0.5f), clamp01(d - r0 + 0.5f));
            if (cov > 0) plot(x, y, c, cov, mode);
        }
}

void Canvas::glow(float cx, float cy, float r, const Rgba& c, float power, Blend mode) {
    int x0 = std::max(0, static_cast<int>(cx - r - 1)), x1 = std::min(w_ - 1, static_cast<int>(cx + r + 1));
    int y0 = std::max(0, static_cast<int>(cy - r - 1)), y1 = std::min(h_ - 1, static_cast<int>(cy + r + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            // Leaving here keeps the base of pow positive; a negative base with a fractional power
            // would give NaN. With power 2, halfway out gives 0.25.
            if (d >= 1) continue;
            plot(x, y, c, std::pow(1 - d, power), mode);
        }
}

void Canvas::polygon(const std::vector<Point>& pts, const Rgba& c, Blend mode) {
    // Fewer than three points enclose no area, and the code below reads pts[0].
    if (pts.size() < 3) return;
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const auto& p : pts) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    int x0 = std::max(0, static_cast<int>(minX)), x1 = std::min(w_ - 1, static_cast<int>(maxX));
    int y0 = std::max(0, static_cast<int>(minY)), y1 = std::min(h_ - 1, static_cast<int>(maxY));
    // Even-odd test: each edge crossed to the right of the point flips the answer, so doubly
    // covered areas become holes. The strict comparison on both ends skips horizontal edges, which
    // also keeps the divisor from being zero.
    auto inside = [&](float px, float py) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Point &a = pts[i], &b = pts[j];
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
            // Four of the sixteen samples inside give a coverage of 0.25.
            if (hits) plot(x, y, c, hits / 16.0f, mode);
        }
}

void Canvas::line(float x0, float y0, float x1, float y1, float width, const Rgba& c, Blend mode) {
    float hw = width / 2;
    int bx0 = std::max(0, static_cast<int>(std::min(x0, x1) - hw - 1));
    int bx1 = std::min(w_ - 1, static_cast<int>(std::max(x0, x1) + hw + 1));
    int by0 = std::max(0, static_cast<int>(std::min(y0, y1) - hw - 1));
    int by1 = std::min(h_ - 1, static_cast<int>(std::max(y0, y1) + hw + 1));
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = by0; y <= by1; ++y)
        for (int x = bx0; x <= bx1; ++x) {
            float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // t is the nearest position along the segment; clamping it to the end points is what
            // rounds the ends. A zero-length line keeps t at 0 and becomes a dot.
            float t = len2 > 0 ? clamp01((px * dx + py * dy) / len2) : 0;
            float d = std::hypot(px - t * dx, py - t * dy);
            float cov = clamp01(hw - d + 0.5f);
            if (cov > 0) plot(x, y, c, cov, mode);
        }
}

void Canvas::rect(int x, int y, int w, int h, const Rgba& c, Blend mode) {
    // The loop bounds do the clipping; a zero or negative size paints nothing.
    for (int j = std::max(0, y); j < std::min(h_, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) plot(i, j, c, 1, mode);
}

void Canvas::frame(int x, int y, int w, int h, const Rgba& c) {
    rect(x, y, w, 1, c);
    rect(x, y + h - 1, w, 1, c);
    // The side columns leave out the corners already painted by the top and bottom rows, so a
    // translucent colour is not blended there twice.
    rect(x, y + 1, 1, h - 2, c);
    rect(x + w - 1, y + 1, 1, h - 2, c);
}

// Both canvases are premultiplied, so scaling all four source channels by alpha fades the picture
// without converting colours. Alpha itself is not clamped here.
void Canvas::draw(const Canvas& src, int dx, int dy, float alpha, Blend mode) {
    for (int y = 0; y < src.h_; ++y)
        for (int x = 0; x < src.w_; ++x) {
            int tx = x + dx, ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
            const float* s = src.at(x, y);
            if (s[3] <= 0 && mode == Blend::Over) continue;
            float* p = at(tx, ty);
            float k = alpha;
            if (mode == Blend::Over) {
                float a = s[3] * k;
                for (int i = 0; i < 4; ++i) p[i] = s[i] * k + p[i] * (1 - a);
            } else {
                for (int i = 0; i < 4; ++i) p[i] = std::min(1.0f, p[i] + s[i] * k);
                p[3] = std::max({p[3], p[0], p[1], p[2]});
            }
        }
}

// Walks the target pixels and looks up where each came from in the source, so enlarging leaves no
// gaps. Scale is a divisor and must not be zero.
void Canvas::drawTransformed(const Canvas& src, float cx, float cy, float degrees, float scale, float alpha,
                             Blend mode) {
    float rad = degrees * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
    // Half the scaled diagonal covers the source at any angle: a 30 x 40 picture at scale 2
    // reaches 50 pixels, plus one for the edge.
    float half = 0.5f * std::hypot(static_cast<float>(src.w_), static_cast<float>(src.h_)) * scale + 1;
    int x0 = std::max(0, static_cast<int>(cx - half)), x1 = std::min(w_ - 1, static_cast<int>(cx + half));
    int y0 = std::max(0, static_cast<int>(cy - half)), y1 = std::min(h_ - 1, static_cast<int>(cy + half));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float px = x + 0.5f - cx, py = y + 0.5f - cy;
            // Inverse rotation back into source space.
            float sx = (px * cs + py * sn) / scale + src.w_ / 2.0f - 0.5f;
            // The half-pixel shift puts whole numbers on source pixel centres, so an unrotated,
            // unscaled copy centred on its own size keeps its pixels unblurred.
            float sy = (-px * sn + py * cs) / scale + src.h_ / 2.0f - 0.5f;
            int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
            // Index -1 is let through because its right or lower neighbour can still be inside the
            // source.
            if (ix < -1 || iy < -1 || ix >= src.w_ || iy >= src.h_) continue;
            float fx = sx - ix, fy = sy - iy;
            float acc[4] = {0, 0, 0, 0};
            // Bit 0 of k picks the column and bit 1 the row. At sx = 2.25, column 2 weighs 0.75
            // and column 3 0.25. Neighbours outside the source add nothing, which softens the
            // picture's border.
            for (int k = 0; k < 4; ++k) {
                int qx = ix + (k & 1), qy = iy + (k >> 1);
                if (qx < 0 || qy < 0 || qx >= src.w_ || qy >= src.h_) continue;
                float wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                const float* s = src.at(qx, qy);
                // Averaging premultiplied values keeps transparent neighbours from tinting the
                // edges.
                for (int i = 0; i < 4; ++i) acc[i] += s[i] * wgt;
            }
            if (acc[3] <= 0) continue;
            float* p = at(x, y);
            if (mode == Blend::Over) {
                float a = acc[3] * alpha;
                for (int i = 0; i < 4; ++i) p[i] = acc[i] * alpha + p[i] * (1 - a);
            } else {
                for (int i = 0; i < 4; ++i) p[i] = std::min(1.0f, p[i] + acc[i] * alpha);
                p[3] = std::max({p[3], p[0], p[1], p[2]});
            }
        }
}

std::vector<uint8_t> Canvas::toRgba8() const {
    std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 4);
    for (size_t i = 0; i < static_cast<size_t>(w_) * h_; ++i) {
        const float* p = &px_[i * 4];
        float a = clamp01(p[3]);
        uint8_t a8 = static_cast<uint8_t>(std::lround(a * 255));
        for (int c = 0; c < 3; ++c) {
            float v = a > 0 ? clamp01(p[c] / a) : 0;
            // The rounded alpha decides: an alpha of 0.001 rounds to 0, and its colour is then
            // written as 0 too.
            out[i * 4 + c] = a8 ? static_cast<uint8_t>(std::lround(v * 255)) : 0;
        }
        out[i * 4 + 3] = a8;
    }
    return out;
}

// Tests the 8-bit alpha, so pixels whose faint alpha rounded to 0 are masked as well. Their alpha
// stays 0; only the colour changes.
std::vector<uint8_t> maskedRgba8(const Canvas& c) {
    std::vector<uint8_t> px = c.toRgba8();
    for (size_t i = 0; i < px.size(); i += 4)
        if (px[i + 3] == 0) px[i] = 255, px[i + 1] = 0, px[i + 2] = 255;
    return px;
}

}  // namespace artgen

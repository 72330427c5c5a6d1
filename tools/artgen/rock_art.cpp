// Rocks, junk and cargo: tumbling asteroid strips, rock fragments, the debris strip, the map's belt icons,
// cargo containers and floating crates.
#include <algorithm>
#include <cmath>

#include "painters.h"

namespace artgen {

namespace {

constexpr float kPi = 3.14159265f;

struct Vec3 {
    float x, y, z;
};

// Rotates a point about the axis (ax, ay, az) (unit length) by `angle` radians.
Vec3 rotate(const Vec3& p, const Vec3& a, float angle) {
    float c = std::cos(angle), s = std::sin(angle), d = p.x * a.x + p.y * a.y + p.z * a.z;
    Vec3 cr = {a.y * p.z - a.z * p.y, a.z * p.x - a.x * p.z, a.x * p.y - a.y * p.x};
    return {p.x * c + cr.x * s + a.x * d * (1 - c), p.y * c + cr.y * s + a.y * d * (1 - c),
            p.z * c + cr.z * s + a.z * d * (1 - c)};
}

struct RockStyle {
    Rgba dark, light;
    float lumpiness;  // how far the outline strays from an ellipse
    float aspect;     // width / height of the base ellipse
};

// One view of a lumpy rock turned by `angle` about a tilted axis, lit from the upper left.
Canvas rockView(int w, int h, float radius, float angle, const RockStyle& st, uint32_t seed) {
    Canvas c(w, h);
    float cx = w / 2.0f, cy = h / 2.0f;
    const Vec3 axis = {0.35f, 0.88f, 0.32f};
    // Height field: the rock's outline radius in each direction, and the surface relief inside.
    std::vector<float> zbuf(static_cast<size_t>(w) * h, -1.0f);
    std::vector<Vec3> body(static_cast<size_t>(w) * h);
    auto shapeAt = [&](const Vec3& q) {
        return 1 + st.lumpiness * (fbm3(q.x * 1.2f + 3, q.y * 1.2f, q.z * 1.2f, seed, 3) - 0.5f) * 2;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (x + 0.5f - cx) / (radius * st.aspect), v = (y + 0.5f - cy) / radius;
            float d = std::sqrt(u * u + v * v);
            if (d > 1.6f) continue;
            // Outline: the shape radius of the rim point in this direction.
            Vec3 rim = rotate({d > 0 ? u / d : 1, d > 0 ? v / d : 0, 0}, axis, -angle);
            float rr = shapeAt(rim);
            if (d >= rr) continue;
            // Height: the unit sphere's, scaled by the shape radius in the point's own direction (smooth across
            // the middle, where a radius by outline angle alone would crease).
            float sNorm = d / rr, z0 = std::sqrt(std::max(0.0f, 1 - sNorm * sNorm));
            Vec3 dir = rotate({d > 0 ? u / d * sNorm : 0, d > 0 ? v / d * sNorm : 0, z0}, axis, -angle);
            float z = z0 * shapeAt(dir) * rr / std::max(0.01f, shapeAt(rim));
            Vec3 q = rotate({u, v, z}, axis, -angle);
            float relief = fbm3(q.x * 3, q.y * 3, q.z * 3, seed + 7, 4);
            zbuf[static_cast<size_t>(y) * w + x] = z + (relief - 0.5f) * 0.25f;
            body[static_cast<size_t>(y) * w + x] = q;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float z = zbuf[static_cast<size_t>(y) * w + x];
            if (z < 0) continue;
            auto zat = [&](int px, int py) {
                if (px < 0 || py < 0 || px >= w || py >= h) return 0.0f;
                float v = zbuf[static_cast<size_t>(py) * w + px];
                return v < 0 ? 0.0f : v;
            };
            float scale = radius * 0.5f;
            float nx = -(zat(x + 1, y) - zat(x - 1, y)) * scale, ny = -(zat(x, y + 1) - zat(x, y - 1)) * scale, nz = 1;
            float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= nl, ny /= nl, nz /= nl;
            float diff = clamp01(nx * -0.55f + ny * -0.55f + nz * 0.63f);
            const Vec3& q = body[static_cast<size_t>(y) * w + x];
            float tone = fbm3(q.x * 5, q.y * 5, q.z * 5, seed + 13, 4);
            float crater = valueNoise3(q.x * 6, q.y * 6, q.z * 6, seed + 17);
            Rgba col = mix(st.dark, st.light, clamp01(tone * 1.2f - 0.1f));
            col = scaled(col, 1 - 0.35f * smoothstep(0.78f, 0.86f, crater));
            col = scaled(col, 0.12f + 0.95f * diff);
            // Soft edge where the rock meets space.
            float edge = clamp01(z * radius * 0.6f);
            c.set(x, y, withAlpha(col, edge));
        }
    return c;
}

const RockStyle kGreyRock = {{0.16f, 0.15f, 0.14f, 1}, {0.62f, 0.58f, 0.52f, 1}, 0.22f, 1.3f};
const RockStyle kBrownRock = {{0.17f, 0.12f, 0.09f, 1}, {0.6f, 0.48f, 0.36f, 1}, 0.28f, 1.2f};

Picture asteroidStrip(const data_manifest::Entry& e, const RockStyle& st, uint32_t seed) {
    int cw = e.cellWidth, ch = e.cellHeight, n = e.frames;
    float radius = std::min(cw / st.aspect, static_cast<float>(ch)) * 0.36f;
    Canvas out = strip(cw, ch, n, [&](int i) { return rockView(cw, ch, radius, 2 * kPi * i / n, st, seed); });
    return Picture(out, true);
}

Picture rockFragment(int index, const data_manifest::Entry& e) {
    RockStyle st = index % 2 ? kBrownRock : kGreyRock;
    st.lumpiness = 0.4f;
    st.aspect = 1.0f + 0.2f * index;
    float radius = e.height() * 0.3f;
    return rockView(e.width(), e.height(), radius, 0.7f * index, st, 900 + index);
}

// A small broken part: a jagged metal plate or a rock chip, lit from the upper left.
Canvas debrisPiece(int w, int h, Rng& rng, int kind) {
    Canvas c(w, h);
    float cx = w / 2.0f, cy = h / 2.0f;
    int corners = 5 + rng.below(5);
    std::vector<Point> pts;
    float base = std::min(w, h) * (0.22f + 0.15f * rng.uniform());
    float turn = rng.range(0, 2 * kPi);
    for (int k = 0; k < corners; ++k) {
        float a = turn + 2 * kPi * k / corners, r = base * rng.range(0.55f, 1.25f);
        pts.push_back({cx + std::cos(a) * r * 1.2f, cy + std::sin(a) * r});
    }
    Rgba metal = kind == 0 ? Rgba{0.55f, 0.57f, 0.6f, 1} : (kind == 1 ? Rgba{0.5f, 0.42f, 0.32f, 1} : Rgba{0.42f, 0.45f, 0.4f, 1});
    c.polygon(pts, scaled(metal, 0.55f));
    // Lit edge towards the upper left, panel line and a scorch.
    std::vector<Point> inner;
    for (const auto& p : pts) inner.push_back({cx + (p.x - cx) * 0.8f - 1, cy + (p.y - cy) * 0.8f - 1});
    c.polygon(inner, metal);
    c.line(pts[0].x, pts[0].y, pts[1].x, pts[1].y, 1.2f, scaled(metal, 1.5f));
    if (kind == 0) c.line(cx - base * 0.5f, cy, cx + base * 0.5f, cy + base * 0.2f, 1, scaled(metal, 0.45f));
    c.glow(cx + rng.range(-3, 3), cy + rng.range(-3, 3), base * 0.7f, Rgba{0.05f, 0.04f, 0.03f, 0.5f}, 1.5f,
           Blend::Over);
    return c;
}

Picture junkStrip(const data_manifest::Entry& e) {
    Rng rng(seedOf(e.path));
    return strip(e.cellWidth, e.cellHeight, e.frames,
                 [&](int i) { return debrisPiece(e.cellWidth, e.cellHeight, rng, i % 3); });
}

// The in-system map's belt icons: a ring of small rocks, a different scatter per frame.
Picture beltIcons(const data_manifest::Entry& e) {
    Rng rng(seedOf(e.path));
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int) {
        Canvas c(e.cellWidth, e.cellHeight);
        float cx = e.cellWidth / 2.0f, cy = e.cellHeight / 2.0f, r = e.cellWidth * 0.36f;
        for (int k = 0; k < 140; ++k) {
            float a = rng.range(0, 2 * kPi), d = r + rng.range(-1, 1) * rng.range(0, 6);
            float size = rng.range(0.4f, 1.3f);
            c.disc(cx + std::cos(a) * d, cy + std::sin(a) * d, size, Rgba{0.75f, 0.72f, 0.65f, rng.range(0.5f, 1)});
        }
        return c;
    });
}

// A cargo container seen from above, in one of several paint schemes.
Canvas container(int w, int h, const Rgba& paint, bool small) {
    Canvas c(w, h);
    float cx = w / 2.0f, cy = h / 2.0f;
    float hw = w * (small ? 0.22f : 0.24f), hh = h * (small ? 0.38f : 0.4f);
    c.rect(static_cast<int>(cx - hw) + 2, static_cast<int>(cy - hh) + 2, static_cast<int>(hw * 2),
           static_cast<int>(hh * 2), Rgba{0, 0, 0, 0.35f});
    c.polygon({{cx - hw, cy - hh}, {cx + hw, cy - hh}, {cx + hw, cy + hh}, {cx - hw, cy + hh}}, scaled(paint, 0.7f));
    c.polygon({{cx - hw + 1, cy - hh + 1}, {cx + hw - 2, cy - hh + 1}, {cx + hw - 2, cy + hh - 2}, {cx - hw + 1, cy + hh - 2}},
              paint);
    int ribs = small ? 3 : 6;
    for (int k = 1; k < ribs; ++k) {
        float y = cy - hh + 2 * hh * k / ribs;
        c.line(cx - hw + 1, y, cx + hw - 2, y, 1, scaled(paint, 0.6f));
    }
    c.line(cx - hw + 1, cy - hh + 1, cx - hw + 1, cy + hh - 2, 1, scaled(paint, 1.35f));
    if (!small) {
        c.rect(static_cast<int>(cx - 3), static_cast<int>(cy - 3), 6, 6, Rgba{0.95f, 0.85f, 0.2f, 1});
        c.frame(static_cast<int>(cx - 3), static_cast<int>(cy - 3), 6, 6, Rgba{0.1f, 0.1f, 0.1f, 1});
    }
    return c;
}

const Rgba kContainerPaints[5] = {{0.75f, 0.3f, 0.15f, 1}, {0.25f, 0.45f, 0.7f, 1}, {0.3f, 0.6f, 0.3f, 1},
                                  {0.7f, 0.65f, 0.2f, 1}, {0.55f, 0.55f, 0.58f, 1}};

Picture containers(const data_manifest::Entry& e) {
    return strip(e.cellWidth, e.cellHeight, e.frames,
                 [&](int i) { return container(e.cellWidth, e.cellHeight, kContainerPaints[i % 5], false); });
}

Picture smallContainers(const data_manifest::Entry& e) {
    return strip(e.cellWidth, e.cellHeight, e.frames,
                 [&](int i) { return container(e.cellWidth, e.cellHeight, kContainerPaints[(i + 1) % 5], true); });
}

// Floating cargo: a strapped crate with a small beacon light.
Picture flotsam(const data_manifest::Entry& e) {
    Canvas c = container(e.width(), e.height(), Rgba{0.55f, 0.45f, 0.3f, 1}, true);
    float cx = e.width() / 2.0f, cy = e.height() / 2.0f;
    c.line(cx - 8, cy - 3, cx + 8, cy - 3, 1.5f, Rgba{0.2f, 0.2f, 0.2f, 1});
    c.line(cx - 8, cy + 4, cx + 8, cy + 4, 1.5f, Rgba{0.2f, 0.2f, 0.2f, 1});
    c.glow(cx, cy - e.height() * 0.32f, 5, Rgba{1, 0.85f, 0.3f, 0.9f}, 1.5f);
    return c;
}

}  // namespace

void addRockArt(PainterMap& p) {
    p["data/images/particles/asteroid1.png"] = [](const auto& e) { return asteroidStrip(e, kGreyRock, 1101); };
    p["data/images/particles/asteroid2.png"] = [](const auto& e) { return asteroidStrip(e, kBrownRock, 1202); };
    for (int i = 1; i <= 3; ++i)
        p["data/images/particles/roid_debris_" + std::to_string(i) + ".png"] = [i](const auto& e) {
            return rockFragment(i, e);
        };
    p["data/images/anim.png"] = junkStrip;
    p["data/images/hud/roids.png"] = beltIcons;
    p["data/images/particles/containers.png"] = containers;
    p["data/images/particles/background_cargo.png"] = smallContainers;
    p["data/images/particles/flotsam.png"] = flotsam;
}

}  // namespace artgen

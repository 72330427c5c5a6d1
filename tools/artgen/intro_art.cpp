// The intro's large pictures: the galaxy of first contact, a decimated planet (and its rare flash of the
// menace), and the crowded edge of the galaxy where its last life gathers.
#include <cmath>
#include <cstdint>

#include "painters.h"

namespace artgen {

namespace {

// Scattered stars, a few of them bright with a small glow.
void starField(Canvas& c, uint32_t seed, int count) {
    for (int i = 0; i < count; ++i) {
        float x = valueNoise2(i * 1.37f, 0.5f, seed) * c.width(), y = valueNoise2(0.5f, i * 1.91f, seed + 1) * c.height();
        float b = 0.3f + 0.7f * valueNoise2(i * 0.77f, i * 0.31f, seed + 2);
        c.plot(static_cast<int>(x), static_cast<int>(y), Rgba{b, b, std::min(1.0f, b * 1.1f), 1});
        if (b > 0.93f) c.glow(x, y, 4, Rgba{0.6f, 0.7f, 1, 0.5f});
    }
}

// A spiral galaxy seen from above: two arms of dust and stars around a bright core.
Picture galaxy(const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    Canvas c(w, h, Rgba{0, 0, 0, 1});
    float cx = w / 2.0f, cy = h / 2.0f, size = std::min(w, h) * 0.48f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (x - cx) / size, v = (y - cy) / size, d = std::sqrt(u * u + v * v);
            if (d > 1.2f) continue;
            float angle = std::atan2(v, u), arm = std::cos(2 * (angle - 4.2f * d));
            float dust = fbm2(u * 6, v * 6, 71, 4);
            float density = std::pow(clamp01(0.5f + 0.5f * arm), 3.0f) * clamp01(1.1f - d) * (0.4f + dust);
            Rgba col = mix(Rgba{0.35f, 0.45f, 0.9f, 1}, Rgba{1, 0.85f, 0.6f, 1}, clamp01(1 - d * 1.6f));
            c.set(x, y, scaled(col, clamp01(density * 0.9f)));
        }
    starField(c, 73, 1200);
    c.glow(cx, cy, size * 0.35f, Rgba{1, 0.9f, 0.7f, 0.9f}, 2.5f);
    return c;
}

// A dead planet filling the lower part of the picture: grey crust split by glowing cracks; with `menace`
// the cracks flare red and a haze of nano swarms lies over it.
Picture deadPlanet(const data_manifest::Entry& e, bool menace) {
    int w = e.width(), h = e.height();
    Canvas c(w, h, Rgba{0, 0, 0, 1});
    starField(c, 91, 900);
    float cx = w * 0.5f, cy = h * 1.35f, r = h * 1.05f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (x - cx) / r, v = (y - cy) / r, d = std::sqrt(u * u + v * v);
            if (d > 1.0f) {
                float halo = std::exp(-std::pow((d - 1) / 0.02f, 2.0f));
                if (halo > 0.01f) c.plot(x, y, menace ? Rgba{0.9f, 0.2f, 0.1f, 1} : Rgba{0.5f, 0.6f, 0.8f, 1}, halo * 0.6f);
                continue;
            }
            float crust = fbm2(u * 9, v * 9, 93, 5);
            float crack = std::abs(fbm2(u * 5, v * 5, 97, 4) - 0.5f);
            float light = clamp01(0.25f - v * 1.6f);
            Rgba col = scaled(Rgba{0.45f, 0.42f, 0.4f, 1}, (0.3f + crust * 0.7f) * light);
            float glowing = smoothstep(0.03f, 0.0f, crack);
            Rgba hot = menace ? Rgba{1, 0.15f, 0.05f, 1} : Rgba{1, 0.55f, 0.2f, 1};
            col = mix(col, hot, glowing * (menace ? 0.95f : 0.6f));
            if (menace) col = mix(col, Rgba{0.5f, 0.05f, 0.1f, 1}, 0.25f * fbm2(u * 30, v * 30, 99, 3));
            c.set(x, y, col);
        }
    return c;
}

// The galaxy's edge: a dim nebula wall, and before it a crowd of ships and a ring station.
Picture galaxyEdge(const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    Canvas c(w, h, Rgba{0, 0, 0, 1});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float n = fbm2(x / 180.0f, y / 180.0f, 113, 5);
            float wall = clamp01((static_cast<float>(x) / w - 0.35f) * 1.6f) * n;
            c.set(x, y, Rgba{0.25f * wall, 0.1f * wall, 0.35f * wall, 1});
        }
    starField(c, 117, 700);
    float sx = w * 0.42f, sy = h * 0.55f;
    c.ring(sx, sy, 150, 172, Rgba{0.55f, 0.58f, 0.62f, 1});
    c.disc(sx, sy, 46, Rgba{0.4f, 0.42f, 0.46f, 1});
    for (int k = 0; k < 4; ++k) {
        float a = k * 1.5708f + 0.4f;
        c.line(sx + std::cos(a) * 46, sy + std::sin(a) * 46, sx + std::cos(a) * 150, sy + std::sin(a) * 150, 8,
               Rgba{0.35f, 0.37f, 0.4f, 1});
    }
    for (int i = 0; i < 40; ++i) {
        float a = i * 2.39996f, r = 220 + 9.0f * (i % 23);
        float x = sx + std::cos(a) * r, y = sy + std::sin(a) * r * 0.7f, s = 5 + (i * 5) % 9;
        c.polygon({{x - s, y - s * 0.4f}, {x + s, y}, {x - s, y + s * 0.4f}}, Rgba{0.5f, 0.52f, 0.56f, 1});
        c.glow(x - s, y, 3, Rgba{0.4f, 0.7f, 1, 0.8f});
    }
    return c;
}

}  // namespace

void addIntroArt(PainterMap& p) {
    const std::string intro = "data/images/introduction/";
    p[intro + "1.png"] = galaxy;
    p[intro + "2.png"] = [](const data_manifest::Entry& e) { return deadPlanet(e, false); };
    p[intro + "2b.png"] = [](const data_manifest::Entry& e) { return deadPlanet(e, true); };
    p[intro + "3.png"] = galaxyEdge;
}

}  // namespace artgen

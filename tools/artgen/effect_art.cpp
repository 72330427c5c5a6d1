// Light and effect pictures: glow blobs, sparks, the police light beam, the split-drive swirl, the explosion
// strips, the derelict launch animation and the tractor-beam trail.
#include <cmath>

#include "painters.h"

namespace artgen {

namespace {

constexpr float kPi = 3.14159265f;

Picture blob(float core, float power, const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height());
    float cx = e.width() / 2.0f, cy = e.height() / 2.0f, r = std::min(e.width(), e.height()) / 2.0f;
    c.glow(cx, cy, r, Rgba{1, 1, 1, 0.85f}, power);
    if (core > 0) c.glow(cx, cy, r * core, Rgba{1, 1, 1, 1}, 1.2f);
    return c;
}

// A small glow on black for the additive particle drawn from a JPEG (which has no alpha).
Picture blackGlow(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height(), Rgba{0, 0, 0, 1});
    float cx = e.width() / 2.0f, cy = e.height() / 2.0f, r = e.width() / 2.0f;
    c.glow(cx, cy, r, Rgba{1, 0.95f, 0.85f, 0.9f}, 2.2f);
    c.glow(cx, cy, r * 0.3f, Rgba{1, 1, 1, 1}, 1.5f);
    return c;
}

Picture starLight(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height());
    float cx = e.width() / 2.0f, cy = e.height() / 2.0f, r = e.width() / 2.0f;
    c.glow(cx, cy, r * 0.6f, Rgba{1, 1, 1, 0.7f}, 2.0f);
    c.line(cx - r, cy, cx + r, cy, 1.5f, Rgba{1, 1, 1, 0.35f}, Blend::Add);
    c.line(cx, cy - r, cx, cy + r, 1.5f, Rgba{1, 1, 1, 0.35f}, Blend::Add);
    c.glow(cx, cy, r * 0.15f, Rgba{1, 1, 1, 1}, 1.0f);
    return c;
}

// Exhaust glow, growing from a spark to a full flame over the cells (the game tints it blue).
Picture thrusterSpark(const data_manifest::Entry& e) {
    int w = e.cellWidth, h = e.cellHeight;
    return strip(w, h, e.frames, [&](int i) {
        Canvas c(w, h);
        float t = (i + 1.0f) / e.frames;
        c.ellipse(w / 2.0f, h / 2.0f, w * 0.45f * t + 1, h * 0.25f * t + 1, Rgba{1, 1, 1, 0.3f}, Blend::Add);
        c.glow(w / 2.0f, h / 2.0f, std::max(w, h) * 0.5f * t + 1.5f, Rgba{1, 1, 1, 0.8f}, 1.6f);
        return c;
    });
}

// A beam of light from its pivot at the left edge's middle, widening to the right (police and buoy lights).
Picture beam(const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    Canvas c(w, h);
    float py = h / 2.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float t = (x + 0.5f) / w, spread = 0.08f + 0.42f * t;
            float off = std::fabs(y + 0.5f - py) / (h * spread);
            float a = std::exp(-off * off * 2.2f) * std::pow(1 - t, 1.3f) * smoothstep(0.0f, 0.05f, t);
            c.set(x, y, Rgba{1, 1, 1, clamp01(a)});
        }
    c.glow(2, py, h * 0.2f, Rgba{1, 1, 1, 1}, 1.5f);
    return c;
}

// The split-drive swirl: a spiral that turns once over the strip, brightest in the middle.
Picture warpSwirl(const data_manifest::Entry& e) {
    int w = e.cellWidth, h = e.cellHeight, n = e.frames;
    return strip(w, h, n, [&](int i) {
        Canvas c(w, h);
        float phase = 2 * kPi * i / n;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, d = std::hypot(dx, dy) / (w / 2.0f);
                if (d >= 1) continue;
                float a = std::atan2(dy, dx) - phase + std::log(d + 0.08f) * 2.2f;
                float arms = std::pow(0.5f + 0.5f * std::sin(a * 3), 2.0f);
                float v = arms * std::pow(1 - d, 1.2f) + std::pow(clamp01(1 - d * 2.5f), 2.0f);
                Rgba col = mix(Rgba{0.55f, 0.75f, 1, 1}, Rgba{1, 1, 1, 1}, clamp01(1 - d * 1.5f));
                c.set(x, y, withAlpha(col, clamp01(v)));
            }
        return c;
    });
}

// An explosion cell at time t (0..1): a white-hot core swelling into orange fire and dark smoke.
Canvas explosionCell(int w, int h, float t, uint32_t seed) {
    Canvas c(w, h);
    float cx = w / 2.0f, cy = h / 2.0f, rmax = std::min(w, h) * 0.48f;
    float r = rmax * (0.3f + 0.7f * std::sqrt(t));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::hypot(dx, dy) / r;
            float n = fbm2(dx / r * 2.2f + 5, dy / r * 2.2f + t * 1.5f, seed, 5);
            float shape = d + (n - 0.5f) * 0.9f;
            if (shape >= 1) continue;
            float heat = clamp01((1 - shape) * (1.4f - t * 1.3f));
            Rgba smoke = {0.18f, 0.16f, 0.15f, 1};
            Rgba fire = mix(Rgba{0.9f, 0.25f, 0.05f, 1}, Rgba{1, 0.8f, 0.3f, 1}, clamp01(heat * 1.3f));
            Rgba col = heat > 0.75f ? mix(fire, Rgba{1, 1, 0.9f, 1}, (heat - 0.75f) * 4) : fire;
            col = mix(smoke, col, smoothstep(0.05f, 0.35f, heat));
            float a = smoothstep(1.0f, 0.75f, shape) * (1 - t * t * 0.85f);
            c.set(x, y, withAlpha(col, a));
        }
    return c;
}

Picture explosion(const data_manifest::Entry& e) {
    uint32_t seed = seedOf(e.path);
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        return explosionCell(e.cellWidth, e.cellHeight, (i + 0.5f) / e.frames, seed);
    });
}

// Leaving a wreck: the view down its airlock as the hatch slides open onto stars and the ship pulls away.
Picture launch(const data_manifest::Entry& e) {
    int w = e.cellWidth, h = e.cellHeight, n = e.frames;
    Rng starsRng(seedOf(e.path));
    std::vector<Point> stars;
    for (int k = 0; k < 70; ++k) stars.push_back({starsRng.range(0, w), starsRng.range(0, h)});
    Canvas out = strip(w, h, n, [&](int i) {
        float t = i / (n - 1.0f);
        float open = smoothstep(0.0f, 0.45f, t);
        Canvas c(w, h);
        // Space seen through the opening.
        float gapHalf = open * h * 0.42f;
        float top = h / 2.0f - gapHalf, bottom = h / 2.0f + gapHalf;
        for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y)
            for (int x = 18; x < w - 18; ++x) c.set(x, y, Rgba{0.01f, 0.01f, 0.04f, 1});
        for (const auto& s : stars)
            if (s.y > top && s.y < bottom && s.x > 18 && s.x < w - 18)
                c.plot(static_cast<int>(s.x), static_cast<int>(s.y), Rgba{1, 1, 1, 1}, 0.8f);
        // The ship leaving: a small hull with two engine glows, shrinking towards the centre.
        if (t > 0.3f) {
            float k = (t - 0.3f) / 0.7f, size = 38 * (1 - k) + 3;
            float sx = w / 2.0f, sy = h / 2.0f + 10 * (1 - k);
            c.polygon({{sx, sy - size * 0.5f}, {sx + size * 0.45f, sy + size * 0.4f}, {sx - size * 0.45f, sy + size * 0.4f}},
                      Rgba{0.55f, 0.58f, 0.62f, 1});
            c.glow(sx - size * 0.2f, sy + size * 0.45f, size * 0.35f + 2, Rgba{0.6f, 0.85f, 1, 1}, 1.4f);
            c.glow(sx + size * 0.2f, sy + size * 0.45f, size * 0.35f + 2, Rgba{0.6f, 0.85f, 1, 1}, 1.4f);
        }
        // Hatch doors: two heavy plates with warning stripes, sliding up and down.
        Rgba plate = {0.32f, 0.33f, 0.36f, 1};
        for (int side = 0; side < 2; ++side) {
            float y0 = side == 0 ? 0 : bottom, y1 = side == 0 ? top : static_cast<float>(h);
            if (y1 - y0 < 1) continue;
            c.rect(0, static_cast<int>(y0), w, static_cast<int>(y1 - y0 + 1), plate);
            float edge = side == 0 ? y1 - 8 : y0;
            for (int s = 0; s < w; s += 16)
                c.polygon({{float(s), edge}, {s + 8.0f, edge}, {s + 16.0f, edge + 8}, {s + 8.0f, edge + 8}},
                          Rgba{0.85f, 0.7f, 0.15f, 1});
            c.rect(0, static_cast<int>(side == 0 ? y1 - 1 : y0), w, 1, Rgba{0.1f, 0.1f, 0.1f, 1});
        }
        // Frame of the airlock and its lamps.
        c.rect(0, 0, 18, h, Rgba{0.22f, 0.23f, 0.25f, 1});
        c.rect(w - 18, 0, 18, h, Rgba{0.22f, 0.23f, 0.25f, 1});
        bool lampOn = (i / 2) % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            float lx = side == 0 ? 9.0f : w - 9.0f;
            c.disc(lx, h / 2.0f, 4, lampOn ? Rgba{1, 0.35f, 0.1f, 1} : Rgba{0.35f, 0.12f, 0.05f, 1});
            if (lampOn) c.glow(lx, h / 2.0f, 14, Rgba{1, 0.4f, 0.1f, 0.6f}, 2.0f);
        }
        return c;
    });
    return Picture(out, true);
}

// The tractor beam's texture: a bright band across the middle, fading to both edges.
Picture trail(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height());
    for (int y = 0; y < e.height(); ++y)
        for (int x = 0; x < e.width(); ++x) {
            float v = std::fabs((y + 0.5f) / e.height() * 2 - 1);
            float ripple = 0.75f + 0.25f * std::sin(x * 2 * kPi / e.width() * 4);
            c.set(x, y, Rgba{1, 1, 1, clamp01(std::pow(1 - v, 2.0f) * ripple + 0.5f * std::pow(1 - v, 8.0f))});
        }
    return c;
}

}  // namespace

void addEffectArt(PainterMap& p) {
    p["data/images/particles/blob.png"] = [](const auto& e) { return blob(0, 2.0f, e); };
    p["data/images/particles/blob2.png"] = [](const auto& e) { return blob(0.3f, 2.6f, e); };
    p["data/images/particles/particle.png"] = [](const auto& e) { return blob(0.25f, 1.8f, e); };
    p["data/images/particles/particle.jpg"] = blackGlow;
    p["data/images/particles/lights/light2.png"] = starLight;
    p["data/images/particles/thruster_spark.png"] = thrusterSpark;
    p["data/images/particles/flashylight.png"] = beam;
    p["data/images/animations/warp.png"] = warpSwirl;
    p["data/images/animations/explosion3.png"] = explosion;
    p["data/images/animations/explosion.png"] = explosion;
    p["data/images/animations/launchA_200x160_17.png"] = launch;
    p["data/images/hud/trail.png"] = trail;
}

}  // namespace artgen

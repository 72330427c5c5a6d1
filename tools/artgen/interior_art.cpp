// The derelict interior: darkness masks, the helmet flare, the wreck's inner hull, crates and floating
// objects, and the side-on figures of the player (space suit and the four station strips) with their shadow.
// Figures face right and stand on the bottom edge of their cell.
#include <cmath>

#include "painters.h"

namespace artgen {

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

Canvas paintFigure(int w, int h, const Pose& p, const Outfit& o) {
    Canvas c(w, h);
    float cx = w / 2.0f, foot = h - 2.0f;
    float legLen = h * 0.23f, torso = h * 0.3f;
    float hip = foot - 2 * legLen + p.bob, shoulder = hip - torso;
    auto limb = [&](float x, float y, float ang, float len, float knee, float width, const Rgba& col) {
        float a1 = (ang) * kPi / 180, a2 = (ang - knee) * kPi / 180;
        float kx = x + std::sin(a1) * len, ky = y + std::cos(a1) * len;
        float fx = kx + std::sin(a2) * len, fy = ky + std::cos(a2) * len;
        c.line(x, y, kx, ky, width, col);
        c.line(kx, ky, fx, fy, width * 0.9f, col);
        return Point{fx, fy};
    };
    Rgba back = scaled(o.legs, 0.7f), backArm = scaled(o.body, 0.7f);
    limb(cx, hip, p.backLeg, legLen, p.backKnee, w * 0.16f, back);
    limb(cx, shoulder + 3, p.backArm, torso * 0.5f, -20, w * 0.12f, backArm);
    Point f = limb(cx, hip, p.frontLeg, legLen, p.frontKnee, w * 0.17f, o.legs);
    c.ellipse(f.x + 2, f.y - 1, w * 0.11f, 2.5f, scaled(o.legs, 0.5f));
    c.polygon({{cx - w * 0.14f, shoulder}, {cx + w * 0.14f, shoulder}, {cx + w * 0.12f, hip + 2}, {cx - w * 0.12f, hip + 2}}, o.body);
    c.line(cx - w * 0.1f, shoulder + 2, cx - w * 0.1f, hip, 1.5f, scaled(o.body, 1.25f));
    if (o.suit) c.rect(static_cast<int>(cx - w * 0.26f), static_cast<int>(shoulder + 4), static_cast<int>(w * 0.14f),
                       static_cast<int>(torso * 0.7f), scaled(o.body, 0.75f));
    float headR = w * (o.suit ? 0.2f : 0.15f), hy = shoulder - headR - 1;
    if (o.suit) {
        c.disc(cx + 1, hy, headR, o.body);
        c.ellipse(cx + headR * 0.45f, hy, headR * 0.5f, headR * 0.6f, Rgba{0.2f, 0.35f, 0.45f, 1});
        c.ellipse(cx + headR * 0.55f, hy - headR * 0.25f, headR * 0.15f, headR * 0.2f, Rgba{0.8f, 0.95f, 1, 0.8f});
    } else {
        c.line(cx, shoulder, cx, hy + headR * 0.6f, w * 0.08f, o.skin);
        c.disc(cx + 1, hy, headR, o.skin);
        c.ellipse(cx - headR * 0.2f, hy - headR * 0.45f, headR * 1.0f, headR * 0.6f, o.hair);
        c.disc(cx + headR * 0.55f, hy - headR * 0.1f, 1, Rgba{0.1f, 0.1f, 0.1f, 1});
        if (p.mouth > 0) c.ellipse(cx + headR * 0.6f, hy + headR * 0.45f, 1.2f, 0.5f + p.mouth, Rgba{0.35f, 0.1f, 0.1f, 1});
    }
    limb(cx + 2, shoulder + 3, p.frontArm, torso * 0.5f, -25, w * 0.12f, o.body);
    return c;
}

namespace {

// Darkness around the player: black, with a ragged clear hole in the middle (the game turns and scales it).
Picture darkness(int index, const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    Canvas c(w, h);
    uint32_t seed = 3000 + index;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1, d = std::hypot(dx, dy);
            float ang = std::atan2(dy, dx);
            float ragged = fbm2(std::cos(ang) * 2 + 3, std::sin(ang) * 2, seed, 4);
            float hole = 0.12f + 0.05f * index + (ragged - 0.5f) * 0.18f;
            c.set(x, y, Rgba{0, 0, 0, smoothstep(hole, hole + 0.25f, d)});
        }
    return c;
}

// The helmet lamp's glow: a warm spot at the visor widening into a beam to the right.
Picture helmetFlare(const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    Canvas c(w, h);
    float hx = w * 0.5f, hy = h * 0.3f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = x + 0.5f - hx, dy = y + 0.5f - hy;
            float spot = std::exp(-(dx * dx + dy * dy) / 30.0f);
            float beam = dx > 0 ? std::exp(-std::pow(dy / (4 + dx * 0.9f), 2.0f)) * (1 - dx / (w - hx)) * 0.6f : 0;
            float halo = std::exp(-(dx * dx + dy * dy) / 500.0f) * 0.3f;
            c.set(x, y, Rgba{1, 1, 1, clamp01(spot + beam + halo)});
        }
    return c;
}

// The inside of a dead hull: ribs, floor grating, pipes and dead light strips in cold darkness. The interior
// centres the picture on design point (600, 300) of its 800 x 600 screen and the player floats from x 126 to 485,
// so the picture reaches past the edges of the largest window (1440 x 960): the wreck is laid out on a 1000 x 600
// design area in the middle, with the ceiling, the wall and the floor going on around it.
Picture hullInterior(int index, const data_manifest::Entry& e) {
    const int w = e.width(), h = e.height();
    constexpr int kDesignHeight = 600;
    const int top = (h - kDesignHeight) / 2;  // the design area's top row
    const auto at = [top](float y) { return y + static_cast<float>(top); };
    uint32_t seed = 3100 + index;
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float n = fbm2(x / 40.0f, y / 40.0f, seed, 5);
            float v = 0.05f + 0.07f * n;
            c.set(x, y, Rgba{v * 0.9f, v, v * 1.15f, 1});
        }
    Rng rng(seed);
    // Wall panels between ribs.
    int ribGap = 110 + index * 20;
    for (int x = 0; x < w; x += ribGap) {
        c.rect(x, top + 60, 18, kDesignHeight - 120, Rgba{0.16f, 0.17f, 0.19f, 1});
        c.rect(x + 2, top + 60, 3, kDesignHeight - 120, Rgba{0.25f, 0.26f, 0.28f, 1});
        for (int y = 90; y < kDesignHeight - 90; y += 40) c.disc(x + 9.0f, at(static_cast<float>(y)), 2, Rgba{0.08f, 0.08f, 0.09f, 1});
        if (rng.uniform() < 0.5f) c.rect(x + 30, top + 140, ribGap - 50, 120, Rgba{0.11f, 0.12f, 0.14f, 1});
    }
    // Ceiling and floor, each to the picture's edge.
    c.rect(0, 0, w, top + 60, Rgba{0.08f, 0.085f, 0.1f, 1});
    c.rect(0, top + 56, w, 4, Rgba{0.2f, 0.21f, 0.23f, 1});
    const int floor = top + kDesignHeight - 230;
    c.rect(0, floor, w, h - floor, Rgba{0.07f, 0.075f, 0.09f, 1});
    c.rect(0, floor - 2, w, 3, Rgba{0.24f, 0.25f, 0.27f, 1});
    for (int x = 0; x < w; x += 12) c.rect(x, floor + 2, 2, 40, Rgba{0.12f, 0.13f, 0.15f, 1});
    // Pipes along the ceiling, one of them broken and sagging.
    for (int k = 0; k < 3; ++k) {
        float y = at(70.0f + k * 14);
        c.line(0, y, static_cast<float>(w), y + (k == 1 ? 10 : 0), 7, Rgba{0.2f + 0.05f * k, 0.19f, 0.17f, 1});
        c.line(0, y - 2, static_cast<float>(w), y - 2 + (k == 1 ? 10 : 0), 1.5f, Rgba{0.35f, 0.33f, 0.3f, 1});
    }
    // Dead light strips with a few flickering survivors.
    for (int x = 40; x < w; x += 160) {
        bool alive = rng.uniform() < 0.3f;
        c.rect(x, top + 40, 60, 6, alive ? Rgba{0.6f, 0.75f, 0.8f, 1} : Rgba{0.15f, 0.16f, 0.17f, 1});
        if (alive) c.glow(x + 30.0f, at(43), 70, Rgba{0.4f, 0.6f, 0.7f, 0.35f}, 2.0f);
    }
    // Hull breaches showing stars, one in each third of the wreck.
    for (int k = 0; k < 3; ++k) {
        float bx = rng.range(100, w / 3 - 100.0f) + static_cast<float>(k * w / 3), by = at(rng.range(150, 300)),
              br = rng.range(25, 45);
        std::vector<Point> hole;
        for (int j = 0; j < 9; ++j) {
            float a = 2 * kPi * j / 9, r = br * rng.range(0.6f, 1.2f);
            hole.push_back({bx + std::cos(a) * r, by + std::sin(a) * r});
        }
        c.polygon(hole, Rgba{0.01f, 0.01f, 0.03f, 1});
        for (int j = 0; j < 12; ++j) c.plot(static_cast<int>(bx + rng.range(-br, br) * 0.6f), static_cast<int>(by + rng.range(-br, br) * 0.6f),
                                            Rgba{0.9f, 0.9f, 1, 1}, rng.uniform());
    }
    return c;
}

// Crates, side on: five kinds, standing on the cell's bottom edge.
Picture crates(const data_manifest::Entry& e) {
    const Rgba paints[5] = {{0.5f, 0.35f, 0.2f, 1}, {0.3f, 0.4f, 0.5f, 1}, {0.55f, 0.5f, 0.2f, 1}, {0.35f, 0.45f, 0.3f, 1},
                            {0.45f, 0.45f, 0.48f, 1}};
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        int w = e.cellWidth, h = e.cellHeight;
        Canvas c(w, h);
        int bw = 100 + (i % 3) * 10, bh = 70 + (i % 2) * 20;
        int x0 = (w - bw) / 2, y0 = h - bh;
        c.rect(x0, y0, bw, bh, scaled(paints[i], 0.6f));
        c.rect(x0 + 3, y0 + 3, bw - 6, bh - 6, paints[i]);
        for (int k = 1; k < 4; ++k) c.rect(x0 + 3, y0 + k * bh / 4, bw - 6, 2, scaled(paints[i], 0.65f));
        c.rect(x0 + bw / 2 - 8, y0 + bh / 2 - 6, 16, 12, Rgba{0.9f, 0.8f, 0.2f, 1});
        c.rect(x0, y0, bw, 2, scaled(paints[i], 1.3f));
        return c;
    });
}

// Floating objects: a canister, a bent panel, a wrench, a cable coil and a helmet.
Picture floats(const data_manifest::Entry& e) {
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        int w = e.cellWidth, h = e.cellHeight;
        Canvas c(w, h);
        float m = w / 2.0f;
        switch (i) {
            case 0:
                c.rect(static_cast<int>(m - 8), 10, 16, 30, Rgba{0.6f, 0.2f, 0.15f, 1});
                c.rect(static_cast<int>(m - 8), 10, 5, 30, Rgba{0.75f, 0.3f, 0.22f, 1});
                c.rect(static_cast<int>(m - 4), 6, 8, 4, Rgba{0.5f, 0.5f, 0.5f, 1});
                break;
            case 1: c.polygon({{8, 14}, {40, 10}, {44, 30}, {20, 38}, {10, 30}}, Rgba{0.45f, 0.47f, 0.5f, 1}); break;
            case 2:
                c.line(12, 38, 36, 14, 4, Rgba{0.65f, 0.66f, 0.7f, 1});
                c.ring(38, 12, 3, 6, Rgba{0.65f, 0.66f, 0.7f, 1});
                break;
            case 3:
                for (int k = 0; k < 3; ++k) c.ring(m + k * 2 - 2, m + k - 1, 9.0f + k, 11.0f + k, Rgba{0.2f, 0.2f, 0.22f, 1});
                break;
            default:
                c.disc(m, m, 14, Rgba{0.85f, 0.85f, 0.82f, 1});
                c.ellipse(m + 5, m, 7, 9, Rgba{0.15f, 0.25f, 0.35f, 1});
                c.ellipse(m + 3, m - 3, 2, 4, Rgba{0.7f, 0.85f, 1, 0.7f});
                break;
        }
        return c;
    });
}

const Outfit kSuit = {{0.85f, 0.55f, 0.2f, 1}, {0.75f, 0.48f, 0.18f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, true};
const Outfit kTamber = {{0.18f, 0.26f, 0.42f, 1}, {0.3f, 0.3f, 0.33f, 1}, {0.85f, 0.66f, 0.52f, 1}, {0.3f, 0.2f, 0.12f, 1}, false};

Picture suitFloat(const data_manifest::Entry& e) {
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        float t = std::sin(2 * kPi * i / e.frames);
        return paintFigure(e.cellWidth, e.cellHeight, {20 + 15 * t, -10 - 10 * t, 10 + 8 * t, -5 - 8 * t, 15, 20, -2 * t, 0}, kSuit);
    });
}

Picture walking(const data_manifest::Entry& e) {
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        float t = std::sin(2 * kPi * i / e.frames);
        float lift = std::fabs(std::cos(2 * kPi * i / e.frames));
        return paintFigure(e.cellWidth, e.cellHeight, {-25 * t, 25 * t, 25 * t, -25 * t, 10 + 20 * (t > 0 ? t : 0), 10 + 20 * (t < 0 ? -t : 0), -lift * 1.5f, 0},
                      kTamber);
    });
}

Picture idle(const data_manifest::Entry& e) {
    return strip(e.cellWidth, e.cellHeight, e.frames,
                 [&](int i) { return paintFigure(e.cellWidth, e.cellHeight, {4, -4, 2, -2, 0, 0, i * 0.8f, 0}, kTamber); });
}

Picture talking(const data_manifest::Entry& e) {
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        float gesture = std::sin(2 * kPi * i / e.frames);
        return paintFigure(e.cellWidth, e.cellHeight, {30 + 25 * gesture, -4, 2, -2, 0, 0, 0, static_cast<float>(i % 3)}, kTamber);
    });
}

Picture shadow(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height());
    for (int y = 0; y < e.height(); ++y)
        for (int x = 0; x < e.width(); ++x) {
            float dx = (x + 0.5f) / e.width() * 2 - 1, dy = (y + 0.5f) / e.height() * 2 - 1;
            c.set(x, y, Rgba{0, 0, 0, clamp01(1 - std::sqrt(dx * dx + dy * dy)) * 0.9f});
        }
    return c;
}

}  // namespace

void addInteriorArt(PainterMap& p) {
    const std::string d = "data/stations/derelicts/";
    for (int i = 1; i <= 3; ++i)
        p[d + "darkness/darkness" + std::to_string(i) + ".png"] = [i](const auto& e) { return darkness(i, e); };
    p[d + "flare_50x108_1.png"] = helmetFlare;
    for (int i = 1; i <= 2; ++i)
        p[d + "backgrounds/hull" + std::to_string(i) + ".png"] = [i](const auto& e) { return hullInterior(i, e); };
    p[d + "derelictCrates_150x120_5.png"] = crates;
    p[d + "derelictfloats_50x50_5.png"] = floats;
    p[d + "player/dravoSuited_50x108_6.player"] = suitFloat;
    p["data/stations/player/tamber4idle3_50x115_2.player"] = idle;
    p["data/stations/player/tamber4talk_50x115_7.player"] = talking;
    p["data/stations/player/tamber4_50x108_6.player"] = walking;
    p["data/stations/player/tamber4_50x115_1.player"] = idle;
    p["data/stations/misc/shadow.png"] = shadow;
}

}  // namespace artgen

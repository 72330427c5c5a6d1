// Pictures of open space: tileable star-field backgrounds, dust clouds, sun flares and glows, planets with
// their clouds, ring and halo, the wormhole, and the galaxy map's nebula overlay and grid picture.
#include <cmath>
#include <fstream>
#include <sstream>

#include "painters.h"

namespace artgen {

namespace {

constexpr float kPi = 3.14159265f;

// Draws a glow on a tileable canvas: copies wrap around every edge.
void wrappedGlow(Canvas& c, float x, float y, float r, const Rgba& col, float power) {
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
            float px = x + ox * c.width(), py = y + oy * c.height();
            if (px + r < 0 || py + r < 0 || px - r > c.width() || py - r > c.height()) continue;
            c.glow(px, py, r, col, power);
        }
}

// Builds the sky in two passes: a noise nebula computed pixel by pixel, then stars added on top.
// The index picks a row of tints, so it must stay within 0 to 5, and also sets the seed. Whatever
// is added here must wrap at the edges, as the noise and the glows do.
Picture background(int index, const data_manifest::Entry& e) {
    static const Rgba tints[6][2] = {
        {{0.10f, 0.22f, 0.55f, 1}, {0.45f, 0.25f, 0.65f, 1}},  // blue and violet
        {{0.45f, 0.12f, 0.40f, 1}, {0.15f, 0.20f, 0.55f, 1}},  // magenta
        {{0.05f, 0.35f, 0.40f, 1}, {0.20f, 0.45f, 0.35f, 1}},  // teal
        {{0.50f, 0.20f, 0.10f, 1}, {0.55f, 0.40f, 0.15f, 1}},  // rust
        {{0.20f, 0.20f, 0.45f, 1}, {0.10f, 0.40f, 0.60f, 1}},  // deep blue
        {{0.45f, 0.35f, 0.12f, 1}, {0.40f, 0.15f, 0.30f, 1}},  // gold and rose
    };
    int w = e.width(), h = e.height();
    Canvas c(w, h);
    uint32_t seed = 1000 + index * 17;
    // The canvas spans this many noise cells in both directions, so u = 0 and u = 4 read the same
    // lattice and opposite edges join.
    const int period = 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = x * period / static_cast<float>(w), v = y * period / static_cast<float>(h);
            // Warping the coordinates by tileable noise breaks up the lattice's squareness; the sum stays
            // tileable because the offsets repeat with the same period.
            float wu = (fbm2(u, v, seed + 51, 4, 0.5f, period) - 0.5f) * 2.5f;
            float wv = (fbm2(u, v, seed + 52, 4, 0.5f, period) - 0.5f) * 2.5f;
            float n1 = fbm2(u + wu, v + wv, seed, 6, 0.55f, period);
            // The second layer uses the same warp with its axes swapped, plus a constant shift, so
            // that its patches don't follow the first layer. A constant shift leaves the repeat
            // length unchanged, so this layer still tiles.
            float n2 = fbm2(u + 7.3f - wv, v + 2.1f + wu, seed + 9, 5, 0.5f, period);
            // Noise below 0.42 adds no colour at all, which leaves dark sky between the clouds;
            // the power then thins their borders further.
            float neb = std::pow(smoothstep(0.42f, 0.85f, n1), 1.6f);
            float neb2 = std::pow(smoothstep(0.5f, 0.9f, n2), 2.0f);
            Rgba col = {0.012f, 0.014f, 0.03f, 1};
            const Rgba& a = tints[index][0];
            const Rgba& b = tints[index][1];
            col.r += a.r * neb * 0.8f + b.r * neb2 * 0.6f;
            col.g += a.g * neb * 0.8f + b.g * neb2 * 0.6f;
            col.b += a.b * neb * 0.8f + b.b * neb2 * 0.6f;
            // Dark dust lanes cut through the glow.
            float lane = fbm2(u * 2, v * 2, seed + 33, 4, 0.5f, period * 2);
            float k = 0.45f + 0.55f * smoothstep(0.35f, 0.6f, lane);
            c.set(x, y, scaled(col, k));
        }
    Rng rng(seed);
    // The random draws are taken in a fixed order: x, y, brightness, colour. Adding or moving a
    // draw changes the stars that follow and the 14 large ones below.
    for (int i = 0; i < 2600; ++i) {
        float x = rng.range(0, w), y = rng.range(0, h);
        // Cubing makes faint stars far more common than bright ones. A draw must exceed about 0.82
        // for b to pass 0.55, so under a fifth of the stars get a glow.
        float b = std::pow(rng.uniform(), 3.0f);
        float t = rng.uniform();
        // Thresholds on t share out the colours: 60 percent bluish white, 25 percent pale yellow
        // and 15 percent orange.
        Rgba col = t < 0.6f ? Rgba{0.85f, 0.9f, 1, 1} : (t < 0.85f ? Rgba{1, 0.95f, 0.8f, 1} : Rgba{1, 0.7f, 0.55f, 1});
        c.plot(static_cast<int>(x), static_cast<int>(y), col, 0.25f + 0.75f * b, Blend::Add);
        if (b > 0.55f) wrappedGlow(c, x, y, 2.5f + 5 * b, withAlpha(col, 0.5f * b), 2.5f);
    }
    // A few large stars, each a wide glow with a full white pixel at its centre.
    for (int i = 0; i < 14; ++i) {
        float x = rng.range(0, w), y = rng.range(0, h);
        wrappedGlow(c, x, y, rng.range(8, 16), Rgba{0.8f, 0.88f, 1, 0.55f}, 3.0f);
        c.plot(static_cast<int>(x), static_cast<int>(y), Rgba{1, 1, 1, 1}, 1, Blend::Add);
    }
    return c;
}

// A soft dust puff, white, its alpha from fractal noise under a round falloff.
Picture dustCloud(int index, const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    Canvas c(w, h);
    uint32_t seed = 200 + index * 31;
    Rng rng(seed);
    // One axis is multiplied by the stretch and the other divided by it, so the puff turns into a
    // rotated ellipse of the same area instead of growing or shrinking.
    float stretch = rng.range(0.75f, 1.25f), turn = rng.range(0, kPi);
    float cs = std::cos(turn), sn = std::sin(turn);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (x + 0.5f) / w * 2 - 1, v = (y + 0.5f) / h * 2 - 1;
            float ru = (u * cs + v * sn) * stretch, rv = (-u * sn + v * cs) / stretch;
            float d = std::sqrt(ru * ru + rv * rv);
            float warp = fbm2(u * 2 + 5, v * 2, seed + 1, 3);
            float n = fbm2(u * 3 + warp * 1.5f, v * 3 - warp, seed, 6, 0.55f);
            // The noise shifts the distance by up to 0.3 either way before the falloff is taken,
            // which makes the outline ragged instead of elliptical.
            float falloff = 1 - smoothstep(0.35f, 1.0f, d + (n - 0.5f) * 0.6f);
            // Noise up to 0.3 is fully transparent. At n = 0.5 the clamped value is 0.32 and the
            // power lowers it to about 0.2, so only the dense parts stand out.
            float a = std::pow(clamp01((n - 0.3f) * 1.6f), 1.4f) * falloff;
            float shade = 0.75f + 0.25f * n;
            c.set(x, y, Rgba{shade, shade, shade, a * 0.9f});
        }
    return c;
}

// Sun and light pictures: white glows that the game tints with a system's colour.
Picture sunFlare(const std::string& kind, const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    float cx = w / 2.0f, cy = h / 2.0f, r = std::min(w, h) / 2.0f;
    Canvas c(w, h);
    const Rgba white = {1, 1, 1, 1};
    if (kind == "glare") {
        c.glow(cx, cy, r, withAlpha(white, 0.8f), 2.6f);
    } else if (kind == "core") {
        c.glow(cx, cy, r, withAlpha(white, 0.7f), 2.0f);
        c.glow(cx, cy, r * 0.35f, white, 1.5f);
    } else if (kind == "sparkle") {
        c.glow(cx, cy, r * 0.5f, withAlpha(white, 0.8f), 2.0f);
        // Four arms at right angles, each a row of 60 overlapping glows that shrink and fade
        // outwards. The added 1 keeps the radius above one pixel near the tip, where the scaled
        // part approaches zero.
        for (int k = 0; k < 4; ++k) {
            float a = k * kPi / 2;
            for (int s = 0; s < 60; ++s) {
                float t = s / 60.0f;
                c.glow(cx + std::cos(a) * r * 0.95f * t, cy + std::sin(a) * r * 0.95f * t, r * 0.08f * (1 - t) + 1,
                       withAlpha(white, 0.25f * (1 - t)), 1.5f);
            }
        }
    } else if (kind == "pulse") {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
                // A soft ring that peaks at 0.62 of the radius, plus a centre glow of at most 0.5.
                // The factor (d < 1) in the next line clears the corners, where the ring's tail
                // has not quite reached zero.
                float ringv = std::exp(-std::pow((d - 0.62f) / 0.16f, 2.0f)) + 0.5f * std::pow(clamp01(1 - d), 3.0f);
                c.set(x, y, withAlpha(white, clamp01(ringv) * (d < 1)));
            }
    } else if (kind == "rays") {
        uint32_t seed = seedOf(e.path);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::hypot(dx, dy) / r;
                // Beyond d = 1 the base of the fractional power below would be negative and the
                // result not a number, so these pixels are left as they are.
                if (d >= 1) continue;
                float ang = (std::atan2(dy, dx) + kPi) / (2 * kPi);
                // The angle, scaled to 0 to 1, is spread over 48 noise cells with a period of 48,
                // so both ends of the circle meet without a seam; the finer layer does the same
                // with 140. A new cell count needs the same number as its period. Cubing narrows
                // the broad rays.
                float ray = std::pow(valueNoise2(ang * 48, 0.5f, seed, 48), 3.0f) * 0.9f +
                            0.3f * valueNoise2(ang * 140, 3.5f, seed + 7, 140);
                float a = ray * std::pow(1 - d, 1.6f) + 0.6f * std::pow(clamp01(1 - d * 2.2f), 2.0f);
                c.set(x, y, withAlpha(white, clamp01(a)));
            }
    } else if (kind == "halo") {
        // The thin ring goes down first, and the loop then adds a wider blur around the same
        // radius and a weak inner glow on top of it.
        c.ring(cx, cy, r * 0.80f, r * 0.84f, withAlpha(white, 0.35f));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
                float v = 0.45f * std::exp(-std::pow((d - 0.82f) / 0.1f, 2.0f)) + 0.15f * std::pow(clamp01(1 - d), 2.0f);
                c.plot(x, y, white, v, Blend::Add);
            }
    } else if (kind == "streak") {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
                // A vertical beam: its brightness falls to about a third at dx = 0.13 and fades to
                // zero at |dy| = 1. The clamp keeps the base of the fractional power from going
                // negative.
                float streak = std::exp(-dx * dx * 60) * std::pow(clamp01(1 - std::fabs(dy)), 1.5f);
                float core = std::pow(clamp01(1 - std::hypot(dx, dy)), 3.0f);
                c.set(x, y, withAlpha(white, clamp01(streak * 0.9f + core * 0.8f)));
            }
    } else if (kind == "moon") {
        // Soft coronas of different reach with a faintly uneven rim.
        uint32_t seed = seedOf(e.path);
        Rng rng(seed);
        float power = rng.range(1.6f, 3.2f), strength = rng.range(0.45f, 0.7f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                float ang = (std::atan2(dy, dx) + kPi) / (2 * kPi);
                // Noise around the circle varies the reach between 85 and 100 percent of r, and
                // its period of 12 closes the seam. The test d < 1 below also keeps a negative
                // base out of the power.
                float d = std::hypot(dx, dy) / (r * (0.85f + 0.15f * valueNoise2(ang * 12, 0.5f, seed, 12)));
                if (d < 1) c.set(x, y, withAlpha(white, strength * std::pow(1 - d, power)));
            }
    } else {  // "big"
        c.glow(cx, cy, r, withAlpha(white, 0.55f), 1.8f);
        c.glow(cx, cy, r * 0.5f, withAlpha(white, 0.5f), 2.0f);
    }
    // The game stacks a sun's flares additively at nearly full alpha and scales them to thousands of pixels,
    // with the glare over the whole inner system: they stay faint, so that the sun shines without whiting out.
    if (kind != "moon" && kind != "big") {
        const float strength = kind == "glare" ? 0.2f : 0.3f;
        c.maskBy([strength](int, int) { return strength; });
    }
    return c;
}

// The look of one planet. Low and high are the two ends of the base colour, while the accent
// depends on the kind: the storm on Gas, high ground on Earth, cracks on Ice, veins on Lava,
// crater floors on Moon and Rocky. The alpha of the atmosphere is its strength, not a coverage.
struct PlanetStyle {
    enum Kind { Rocky, Gas, Earth, Ice, Lava, Moon } kind;
    Rgba low, high, accent;
    Rgba atmosphere;
};

// The position in this table is the number in the picture's file name and also feeds the noise
// seed, so inserting or reordering rows changes existing planets.
const PlanetStyle kPlanets[16] = {
    {PlanetStyle::Rocky, {0.45f, 0.25f, 0.12f, 1}, {0.85f, 0.6f, 0.35f, 1}, {0.3f, 0.15f, 0.08f, 1}, {1, 0.7f, 0.4f, 0.35f}},
    {PlanetStyle::Gas, {0.55f, 0.42f, 0.3f, 1}, {0.92f, 0.82f, 0.62f, 1}, {0.7f, 0.35f, 0.2f, 1}, {1, 0.9f, 0.7f, 0.4f}},
    {PlanetStyle::Gas, {0.15f, 0.3f, 0.6f, 1}, {0.6f, 0.8f, 0.95f, 1}, {0.1f, 0.2f, 0.45f, 1}, {0.5f, 0.75f, 1, 0.5f}},
    {PlanetStyle::Earth, {0.05f, 0.15f, 0.4f, 1}, {0.25f, 0.5f, 0.2f, 1}, {0.75f, 0.65f, 0.45f, 1}, {0.5f, 0.7f, 1, 0.55f}},
    {PlanetStyle::Ice, {0.6f, 0.75f, 0.85f, 1}, {0.95f, 0.97f, 1, 1}, {0.4f, 0.55f, 0.7f, 1}, {0.8f, 0.9f, 1, 0.45f}},
    {PlanetStyle::Moon, {0.35f, 0.35f, 0.36f, 1}, {0.75f, 0.74f, 0.72f, 1}, {0.2f, 0.2f, 0.22f, 1}, {0.8f, 0.8f, 0.8f, 0.1f}},
    {PlanetStyle::Lava, {0.12f, 0.05f, 0.04f, 1}, {0.35f, 0.15f, 0.1f, 1}, {1, 0.45f, 0.1f, 1}, {1, 0.4f, 0.2f, 0.45f}},
    {PlanetStyle::Gas, {0.35f, 0.2f, 0.5f, 1}, {0.8f, 0.65f, 0.9f, 1}, {0.95f, 0.75f, 0.6f, 1}, {0.8f, 0.6f, 1, 0.45f}},
    {PlanetStyle::Earth, {0.1f, 0.25f, 0.2f, 1}, {0.2f, 0.45f, 0.15f, 1}, {0.4f, 0.55f, 0.25f, 1}, {0.6f, 0.9f, 0.7f, 0.5f}},
    {PlanetStyle::Earth, {0.02f, 0.12f, 0.35f, 1}, {0.1f, 0.35f, 0.55f, 1}, {0.85f, 0.85f, 0.75f, 1}, {0.4f, 0.7f, 1, 0.6f}},
    {PlanetStyle::Gas, {0.5f, 0.15f, 0.1f, 1}, {0.95f, 0.6f, 0.4f, 1}, {1, 0.9f, 0.8f, 1}, {1, 0.6f, 0.45f, 0.4f}},
    {PlanetStyle::Moon, {0.3f, 0.22f, 0.16f, 1}, {0.6f, 0.48f, 0.36f, 1}, {0.18f, 0.13f, 0.1f, 1}, {0.9f, 0.7f, 0.5f, 0.15f}},
    {PlanetStyle::Rocky, {0.35f, 0.4f, 0.1f, 1}, {0.8f, 0.85f, 0.35f, 1}, {0.25f, 0.3f, 0.05f, 1}, {0.8f, 1, 0.4f, 0.5f}},
    {PlanetStyle::Ice, {0.45f, 0.6f, 0.8f, 1}, {0.85f, 0.92f, 1, 1}, {0.2f, 0.35f, 0.6f, 1}, {0.6f, 0.8f, 1, 0.45f}},
    {PlanetStyle::Gas, {0.1f, 0.4f, 0.42f, 1}, {0.55f, 0.85f, 0.8f, 1}, {0.05f, 0.25f, 0.3f, 1}, {0.5f, 1, 0.9f, 0.45f}},
    {PlanetStyle::Lava, {0.08f, 0.07f, 0.08f, 1}, {0.3f, 0.28f, 0.3f, 1}, {0.9f, 0.25f, 0.35f, 1}, {0.9f, 0.4f, 0.5f, 0.35f}},
};

// Surface colour of a planet at a point of the unit sphere.
Rgba planetSurface(const PlanetStyle& s, float x, float y, float z, uint32_t seed) {
    switch (s.kind) {
        case PlanetStyle::Gas: {
            float warp = fbm3(x * 2, y * 2, z * 2, seed + 3, 4);
            // The bands follow y: 18 radians per unit gives nearly six light and dark pairs from
            // pole to pole. The warp moves y by up to 0.175, enough to make them wavy. The next
            // noise is sampled far more densely in y than in x and z, which draws it out into thin
            // streaks along the bands.
            float band = std::sin((y + (warp - 0.5f) * 0.35f) * 18) * 0.5f + 0.5f;
            float fine = fbm3(x * 1.5f, y * 24, z * 1.5f, seed, 4);
            Rgba c = mix(s.low, s.high, clamp01(band * 0.7f + fine * 0.5f - 0.1f));
            // A single oval storm, about twice as wide as it is high, at a fixed place right of
            // and below the centre.
            float storm = std::exp(-(std::pow((x - 0.35f) / 0.22f, 2.0f) + std::pow((y - 0.3f) / 0.1f, 2.0f)));
            return mix(c, s.accent, clamp01(storm * 0.9f));
        }
        case PlanetStyle::Earth: {
            float land = fbm3(x * 2.2f, y * 2.2f, z * 2.2f, seed, 6);
            float lat = std::fabs(y);
            // Below 0.52 is sea, which lightens towards the shore; above it is land, plain up to
            // 0.58 and then blending into the accent. The colour jumps at 0.52, which gives a
            // sharp coastline.
            Rgba c = land < 0.52f ? mix(s.low, scaled(s.low, 1.4f), land / 0.52f)
                                  : mix(s.high, s.accent, smoothstep(0.58f, 0.75f, land));
            // Both poles get a cap, since the latitude is the absolute y; it starts at 0.82 and is
            // full at 0.9.
            if (lat > 0.82f) c = mix(c, Rgba{0.95f, 0.97f, 1, 1}, smoothstep(0.82f, 0.9f, lat));
            return c;
        }
        case PlanetStyle::Ice: {
            float n = fbm3(x * 3, y * 3, z * 3, seed, 5);
            // Smooth noise crosses 0.5 along winding lines, so its distance from 0.5 is near zero
            // only there. Blending from the accent over the first 0.04 turns those lines into thin
            // cracks; Lava draws its veins the same way.
            float crack = std::fabs(fbm3(x * 5, y * 5, z * 5, seed + 9, 4) - 0.5f);
            Rgba c = mix(s.low, s.high, n);
            return mix(s.accent, c, smoothstep(0.0f, 0.04f, crack));
        }
        case PlanetStyle::Lava: {
            float n = fbm3(x * 3, y * 3, z * 3, seed, 5);
            float vein = std::fabs(fbm3(x * 4, y * 4, z * 4, seed + 5, 4) - 0.5f);
            Rgba c = mix(s.low, s.high, n);
            return mix(s.accent, c, smoothstep(0.0f, 0.05f, vein));
        }
        case PlanetStyle::Moon:
        case PlanetStyle::Rocky: {
            float n = fbm3(x * 2.5f, y * 2.5f, z * 2.5f, seed, 6);
            Rgba c = mix(s.low, s.high, n);
            // Craters: cells of 3D noise with a dark floor and a bright rim.
            float cr = valueNoise3(x * 7, y * 7, z * 7, seed + 11);
            // The rim peaks at noise 0.78, just before the floor starts at 0.8, so a bright line
            // surrounds each dark patch. The floor is full from 0.86 on.
            float rim = std::exp(-std::pow((cr - 0.78f) / 0.03f, 2.0f));
            float floor = smoothstep(0.8f, 0.86f, cr);
            c = mix(c, s.accent, floor * (s.kind == PlanetStyle::Moon ? 0.6f : 0.35f));
            return mix(c, s.high, rim * 0.35f);
        }
    }
    return s.low;
}

// Treats each pixel inside the disc as a point on the front half of a unit sphere, takes its
// colour from planetSurface and then lights it. The index must be within the 16 rows of kPlanets.
Picture planet(int index, const data_manifest::Entry& e) {
    const PlanetStyle& s = kPlanets[index];
    int w = e.width(), h = e.height();
    // The disc takes 0.46 of the shorter side instead of half, which leaves a margin for the
    // atmosphere. planetClouds uses the same factor so that its layer covers the disc exactly;
    // change both together.
    float cx = w / 2.0f, cy = h / 2.0f, r = std::min(w, h) * 0.46f;
    uint32_t seed = 500 + index * 13;
    Canvas c(w, h);
    // Light from the top of the picture, slightly towards the viewer: the game turns a planet so that its
    // top faces the sun.
    const float lx = 0.0f, ly = -0.82f, lz = 0.57f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (x + 0.5f - cx) / r, v = (y + 0.5f - cy) / r, d2 = u * u + v * v;
            float d = std::sqrt(d2);
            // Atmosphere halo just outside the disc.
            if (d > 1.0f) {
                float halo = std::exp(-std::pow((d - 1) / 0.05f, 2.0f)) * s.atmosphere.a;
                // The halo follows the light: full at the top of the disc, 0.3 at mid height and
                // nothing at the bottom.
                float lit = clamp01(0.3f - v * 0.7f);
                if (halo * lit > 0.003f) c.set(x, y, withAlpha(s.atmosphere, halo * lit));
                continue;
            }
            // Rounding can give d = 1 while d2 is slightly above 1; the maximum keeps the square
            // root from becoming not a number.
            float z = std::sqrt(std::max(0.0f, 1 - d2));
            Rgba surf = planetSurface(s, u, v, z, seed);
            float diff = u * lx + v * ly + z * lz;
            // With this light the centre of the disc has diff = 0.57, which ends up at a
            // brightness of about 0.76. The side facing away gets 0.04, so the night side is
            // almost but not fully black.
            float light = clamp01(diff * 1.1f + 0.05f);
            light = 0.04f + 0.96f * smoothstep(0.0f, 1.0f, light);
            // Since z falls to zero at the edge of the disc, this term is strong only there, and
            // the second factor removes it on the dark side.
            float rim = std::pow(1 - z, 3.0f) * clamp01(diff + 0.4f);
            Rgba col = scaled(surf, light);
            col = mix(col, s.atmosphere, clamp01(rim * s.atmosphere.a * 1.6f));
            // (1 - d) * r is the distance to the edge in pixels, so alpha goes from 0.5 on the
            // edge to 1 half a pixel inside, which smooths the outline. It is set last, replacing
            // whatever alpha the colour mixing left.
            col.a = clamp01((1 - d) * r + 0.5f);
            c.set(x, y, col);
        }
    return c;
}

// Cloud layer of planets: white swirls on black (the game masks black and draws it additively).
Picture planetClouds(const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    float cx = w / 2.0f, cy = h / 2.0f, r = std::min(w, h) * 0.46f;
    Canvas c(w, h, Rgba{0, 0, 0, 1});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (x + 0.5f - cx) / r, v = (y + 0.5f - cy) / r, d2 = u * u + v * v;
            if (d2 >= 1) continue;
            float z = std::sqrt(1 - d2);
            float warp = fbm3(u * 2, v * 2, z * 2, 77, 3);
            // Sampling v twice as densely as u stretches the clouds sideways, and the warp bends
            // them into swirls. The factor with z in the next line thins them to 0.4 at the edge
            // of the disc.
            float n = fbm3(u * 3 + warp * 2, v * 6 + warp, z * 3, 78, 6);
            float k = smoothstep(0.48f, 0.75f, n) * (0.4f + 0.6f * z);
            c.set(x, y, Rgba{k, k, k, 1});
        }
    return c;
}

Picture planetRing(const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    float cx = w / 2.0f, cy = h / 2.0f, r = std::min(w, h) / 2.0f;
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            if (d < 0.55f || d > 0.98f) continue;
            // The noise depends on the radius alone, so its values form concentric circles: broad
            // bands from the first term, fine grooves from the second.
            float bands = valueNoise2(d * 60, 0.5f, 91) * 0.6f + valueNoise2(d * 200, 1.5f, 92) * 0.4f;
            float edge = smoothstep(0.55f, 0.6f, d) * (1 - smoothstep(0.93f, 0.98f, d));
            // A narrow gap at 0.78 of the radius, where the alpha drops to 15 percent of its
            // surroundings.
            float gap = 1 - 0.85f * std::exp(-std::pow((d - 0.78f) / 0.012f, 2.0f));
            Rgba col = mix(Rgba{0.6f, 0.55f, 0.48f, 1}, Rgba{0.95f, 0.9f, 0.8f, 1}, bands);
            c.set(x, y, withAlpha(col, clamp01(bands * 0.9f + 0.1f) * edge * gap * 0.85f));
        }
    return c;
}

Picture planetHalo(const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    float cx = w / 2.0f, cy = h / 2.0f, r = std::min(w, h) / 2.0f;
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            // Peaks at 0.85 near d = 0.8, with a faint fill that rises to 0.25 at the centre. The
            // cut at d = 1 keeps the corners empty.
            float v = std::exp(-std::pow((d - 0.8f) / 0.12f, 2.0f)) * 0.8f + 0.25f * clamp01(1 - d);
            if (d < 1) c.set(x, y, Rgba{1, 1, 1, clamp01(v)});
        }
    return c;
}

Picture wormhole(const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    float cx = w / 2.0f, cy = h / 2.0f, r = std::min(w, h) / 2.0f;
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::hypot(dx, dy) / r;
            if (d >= 1) continue;
            float ang = std::atan2(dy, dx);
            // Adding the logarithm of the distance to the angle winds the arms into a spiral. The
            // 0.05 keeps the logarithm finite at the centre.
            float swirl = ang + std::log(d + 0.05f) * 2.6f;
            // Four arms. The factor must be a whole number, or the sine would break where the
            // angle jumps from pi to -pi; the noise below avoids that break by taking the cosine
            // and sine of the swirl.
            float arms = 0.5f + 0.5f * std::sin(swirl * 4);
            float n = fbm2(std::cos(swirl) * 3 + d * 4, std::sin(swirl) * 3, 404, 4);
            float body = std::pow(arms, 1.5f) * (0.5f + n) * std::pow(1 - d, 0.8f);
            // Zero inside 0.08 and one from 0.2 on. It fades the arms out towards a nearly opaque
            // dark centre, and the colour switches where it passes 0.5, at d = 0.14.
            float eye = smoothstep(0.08f, 0.2f, d);
            Rgba col = mix(Rgba{0.55f, 0.3f, 1, 1}, Rgba{0.6f, 0.95f, 1, 1}, clamp01(1 - d * 1.3f));
            float a = clamp01(body * 1.4f) * eye + (1 - eye) * 0.95f;
            c.set(x, y, withAlpha(eye < 0.5f ? Rgba{0.02f, 0.0f, 0.05f, 1} : col, a));
        }
    // Drawn after the loop so that it lights up the border of the dark centre instead of being
    // overwritten.
    c.ring(cx, cy, r * 0.17f, r * 0.21f, Rgba{0.8f, 0.95f, 1, 0.8f}, Blend::Add);
    return c;
}

// The nebulae of the galaxy map: circles in map pixels, from the data folder's positions file when the
// build has one, else a built-in set.
struct Nebula {
    float x, y, r;
};

// Holds the path shared by setNebulaPositionsFile, which writes it, and nebulaPositions, which
// reads it.
std::string& nebulaFile() {
    static std::string path;
    return path;
}

std::vector<Nebula> nebulaPositions() {
    std::vector<Nebula> out;
    if (!nebulaFile().empty()) {
        std::ifstream in(nebulaFile());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream s(line);
            int x = 0, y = 0, r = 0;
            char c1 = 0, c2 = 0;
            // A row is three whole numbers with one separator character between them, such as
            // 220,170,60. Rows that don't parse are skipped, and so is a radius of zero or less,
            // which nebulaField would divide by.
            if (s >> x >> c1 >> y >> c2 >> r && r > 0) out.push_back({float(x), float(y), float(r)});
        }
    }
    // Also covers a file that can't be opened or has no usable row, so the result is never empty.
    if (out.empty())
        out = {{220, 170, 60}, {560, 140, 45}, {610, 420, 70}, {300, 440, 50}, {430, 300, 35}, {150, 330, 40}};
    return out;
}

// Density and colour of the nebula field at a point of the map.
Rgba nebulaField(float mx, float my, const std::vector<Nebula>& nebulae) {
    static const Rgba palette[4] = {{0.85f, 0.35f, 0.25f, 1}, {0.35f, 0.5f, 1, 1}, {0.75f, 0.35f, 0.9f, 1},
                                    {0.3f, 0.85f, 0.75f, 1}};
    Rgba acc = {0, 0, 0, 0};
    for (size_t i = 0; i < nebulae.size(); ++i) {
        const Nebula& n = nebulae[i];
        float d = std::hypot(mx - n.x, my - n.y) / (n.r * 2.4f);
        // At d = 1.4 the density term below is 1 - 1.4 + 0.4 = 0 even for noise of 1, so nothing
        // visible is cut off. A nebula of radius 60 thus reaches about 202 map pixels. Raising the
        // noise factor of 0.8 would need a larger limit.
        if (d >= 1.4f) continue;
        float warp = fbm2(mx / 60.0f, my / 60.0f, 650 + static_cast<uint32_t>(i), 3);
        float noise = fbm2(mx / 28.0f + warp * 2, my / 28.0f - warp * 2, 700 + static_cast<uint32_t>(i), 5);
        // Highest where the noise is 0.5 and zero at 0 and 1; cubed below, it leaves thin bright
        // threads.
        float wisps = 1 - std::fabs(noise - 0.5f) * 2;
        float dens = clamp01((1 - d + (noise - 0.5f) * 0.8f)) * (0.35f * smoothstep(0.3f, 0.7f, noise) + 0.65f * std::pow(wisps, 3.0f));
        dens += std::pow(clamp01(1 - d * 2.2f), 2.0f) * 0.5f;
        const Rgba& p = palette[i % 4];
        acc.r += p.r * dens, acc.g += p.g * dens, acc.b += p.b * dens, acc.a += dens;
    }
    return acc;
}

Picture nebulaMap(const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    Canvas c(w, h);
    auto nebulae = nebulaPositions();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba f = nebulaField(x + 0.5f, y + 0.5f, nebulae);
            float haze = smoothstep(0.55f, 0.8f, fbm2(x / 120.0f, y / 120.0f, 711, 4)) * 0.06f;
            float a = clamp01(f.a * 0.6f + haze);
            if (a <= 0.002f) continue;
            // Where no nebula reaches, only the haze is left, and it gets a fixed pale blue, which
            // also avoids dividing by zero.
            Rgba col = f.a > 0 ? Rgba{f.r / f.a, f.g / f.a, f.b / f.a, a} : Rgba{0.5f, 0.55f, 0.8f, a};
            c.set(x, y, col);
        }
    return c;
}

// The grid picture shows the same nebulae as scanned cells: cell (0, 0) sits at map point (29, 102).
Picture nebulaGrid(const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    Canvas c(w, h, Rgba{0, 0, 0, 1});
    auto nebulae = nebulaPositions();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Same scale and field as nebulaMap: pixel (0, 0) here samples the point that pixel
            // (29, 102) samples there. The two pictures agree only while both use the same
            // positions and this offset.
            Rgba f = nebulaField(29 + x + 0.5f, 102 + y + 0.5f, nebulae);
            float k = clamp01(f.a);
            float scan = (y % 3 == 0) ? 0.75f : 1.0f;
            Rgba col = f.a > 0 ? Rgba{f.r / f.a, f.g / f.a, f.b / f.a, 1} : Rgba{0, 0, 0, 1};
            c.set(x, y, Rgba{col.r * k * scan, col.g * k * scan, col.b * k * scan + 0.04f, 1});
        }
    // Whole-pixel cells: a width of 410 gives cells of 20 pixels, and the remainder stays outside
    // the grid.
    int cw = w / 20, ch = h / 20;
    for (int i = 0; i <= 20; ++i) {
        c.rect(i * cw, 0, 1, h, Rgba{0.2f, 0.5f, 0.4f, 0.35f});
        c.rect(0, i * ch, w, 1, Rgba{0.2f, 0.5f, 0.4f, 0.35f});
    }
    return c;
}

}  // namespace

// Only stores the path; the file is read each time a nebula picture is painted. Call it before
// painting, or the built-in set is used.
void setNebulaPositionsFile(const std::string& path) { nebulaFile() = path; }

// Registers a painter for each picture path; nothing is drawn until a painter is called with its
// manifest entry, which supplies the size. The lambdas capture the index or kind by value because
// they outlive the loops. The loop limits for backgrounds and planets match their table sizes and
// must change with them.
void addSpaceArt(PainterMap& p) {
    for (int i = 0; i < 6; ++i)
        p["data/images/background/" + std::to_string(i) + ".png"] = [i](const auto& e) { return background(i, e); };
    for (int i = 1; i <= 9; ++i)
        p["data/images/clouds/cloud" + std::to_string(i) + ".tga"] = [i](const auto& e) { return dustCloud(i, e); };
    // The file numbers start at 1, so the first entry only fills position 0.
    const char* sunKinds[8] = {"", "glare", "core", "sparkle", "pulse", "rays", "halo", "streak"};
    for (int i = 1; i <= 7; ++i) {
        std::string kind = sunKinds[i];
        p["data/images/suns/" + std::to_string(i) + ".png"] = [kind](const auto& e) { return sunFlare(kind, e); };
    }
    for (int i = 1; i <= 4; ++i)
        p["data/images/suns/moonglow" + std::to_string(i) + ".png"] = [](const auto& e) { return sunFlare("moon", e); };
    p["data/images/suns/bigglow.png"] = [](const auto& e) { return sunFlare("big", e); };
    for (int i = 0; i < 16; ++i)
        p["data/images/planets/" + std::to_string(i) + ".png"] = [i](const auto& e) { return planet(i, e); };
    p["data/images/planets/cloud.png"] = planetClouds;
    p["data/images/planets/ring.png"] = planetRing;
    p["data/images/planets/glow2.png"] = planetHalo;
    p["data/images/hole/outside.png"] = wormhole;
    p["data/images/hud/nebula_map.png"] = nebulaMap;
    p["data/images/hud/nebulagrid.png"] = nebulaGrid;
}

}  // namespace artgen

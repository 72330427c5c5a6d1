// Hulls seen from above: the ship kinds' roll strips, stations, the rebel base, wrecks, background traffic
// and sentry guns. Ships point up (their nose at the top of the picture).
//
// Running lights are marker pixels that the game finds in the pictures: pure white, pure red and pure green;
// stations also carry pure cyan pixels where sentry guns are mounted. Every other pixel is kept off those
// exact colours, so the game finds exactly the authored markers.
#include <algorithm>
#include <cmath>

#include "painters.h"

namespace artgen {

namespace {

constexpr float kPi = 3.14159265f;

// Each marker is fully opaque with channels at exactly 0 or 1. keepOffMarkerColours bars those two
// values from the rest of the picture, so a new marker colour has to be built from them as well.
const Rgba kWhiteLight = {1, 1, 1, 1}, kRedLight = {1, 0, 0, 1}, kGreenLight = {0, 1, 0, 1}, kSentry = {0, 1, 1, 1};

// Shades painted parts as raised plates: a bevel lit from the upper left, from each pixel's distance to the
// edge of the shape, plus fine grime.
void shadeRelief(Canvas& c, float bevel, uint32_t seed) {
    // Works in three passes: mark inside and outside by alpha, spread the distance to the edge in
    // two opposite scans, then shade each visible pixel from the height that its distance gives.
    int w = c.width(), h = c.height();
    std::vector<float> dist(static_cast<size_t>(w) * h);
    const float far = 1e6f;
    // Pixels more than half opaque count as inside and start at a distance larger than any picture
    // needs. The others are the edge, at distance 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) dist[static_cast<size_t>(y) * w + x] = c.get(x, y).a > 0.5f ? far : 0;
    auto at = [&](int x, int y) -> float& { return dist[static_cast<size_t>(y) * w + x]; };
    // Forward scan: the left and upper neighbours already hold their values from this scan, so
    // distances spread right and down. Straight steps cost 1 and diagonal ones 1.414.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (at(x, y) == 0) continue;
            float v = at(x, y);
            if (x > 0) v = std::min(v, at(x - 1, y) + 1);
            if (y > 0) v = std::min(v, at(x, y - 1) + 1);
            if (x > 0 && y > 0) v = std::min(v, at(x - 1, y - 1) + 1.414f);
            if (x + 1 < w && y > 0) v = std::min(v, at(x + 1, y - 1) + 1.414f);
            // A shape that runs off the picture is treated as ending there, so border pixels get a
            // distance of at most 1. The bottom row gets the same cap in the backward scan.
            if (x == 0 || y == 0 || x == w - 1) v = std::min(v, 1.0f);
            at(x, y) = v;
        }
    // Backward scan over the other four neighbours. It has to run in the opposite order and after
    // the first one, since it lowers the distances left there to account for edges to the right
    // and below.
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            if (at(x, y) == 0) continue;
            float v = at(x, y);
            if (x + 1 < w) v = std::min(v, at(x + 1, y) + 1);
            if (y + 1 < h) v = std::min(v, at(x, y + 1) + 1);
            if (x + 1 < w && y + 1 < h) v = std::min(v, at(x + 1, y + 1) + 1.414f);
            if (x > 0 && y + 1 < h) v = std::min(v, at(x - 1, y + 1) + 1.414f);
            if (y == h - 1) v = std::min(v, 1.0f);
            at(x, y) = v;
        }
    // Colours can be overwritten in place here because the heights come from the distance buffer
    // and not from pixels already shaded.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba p = c.get(x, y);
            if (p.a <= 0) continue;
            // Height rises from 0 at the edge to 1 at `bevel` pixels inside and stays flat from
            // there. With a bevel of 4, distances 1, 2, 4 and 9 give 0.25, 0.5, 1 and 1. The bevel
            // must be above zero because it is the divisor.
            auto height = [&](int px, int py) {
                px = std::clamp(px, 0, w - 1), py = std::clamp(py, 0, h - 1);
                return std::min(at(px, py), bevel) / bevel;
            };
            float gx = height(x + 1, y) - height(x - 1, y), gy = height(x, y + 1) - height(x, y - 1);
            float light = 0.8f + (-gx * 0.7f - gy * 0.7f) * 1.6f;
            float edge = height(x, y);
            // Darkens the rim: a pixel of height 0.25 keeps 0.775 of its light, one on the flat
            // top keeps all of it. A flat area away from the edges therefore ends at 0.8 before
            // grime.
            light *= 0.7f + 0.3f * edge;
            float grime = 0.9f + 0.2f * fbm2(x / 6.0f, y / 6.0f, seed, 3);
            c.set(x, y, withAlpha(scaled(p, clamp01(light * grime) * 1.05f), p.a));
        }
}

// Keeps every channel of every visible pixel away from 0 and 255 so that no pixel equals a marker colour.
void keepOffMarkerColours(Canvas& c) {
    // The limits are three 8-bit steps inside the range, so rounding on export cannot bring a
    // channel back to 0 or 255.
    const float lo = 3 / 255.0f, hi = 252 / 255.0f;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            Rgba p = c.get(x, y);
            if (p.a <= 0) continue;
            p.r = std::clamp(p.r, lo, hi), p.g = std::clamp(p.g, lo, hi), p.b = std::clamp(p.b, lo, hi);
            c.set(x, y, p);
        }
}

// Sets one pixel, with the position cut down to whole numbers. Call it after keepOffMarkerColours,
// which would otherwise shift the colour off its exact value.
void marker(Canvas& c, float x, float y, const Rgba& colour) {
    c.set(static_cast<int>(x), static_cast<int>(y), colour);
}

// Mirror image of the right half's points about the vertical centre line.
std::vector<Point> mirrored(const std::vector<Point>& right, float cx, float cy, float scale) {
    // The right side is walked in the given order and the left side backwards, so the outline
    // closes without crossing itself. The first and last points are joined to their own mirror
    // images: a part that starts and ends at x 0.1 is bridged across the centre line into one
    // solid shape.
    std::vector<Point> out;
    for (const auto& p : right) out.push_back({cx + p.x * scale, cy + p.y * scale});
    for (auto it = right.rbegin(); it != right.rend(); ++it) out.push_back({cx - it->x * scale, cy + it->y * scale});
    return out;
}

// A mirrored ellipse of a hull (unit coordinates like the parts).
struct Lobe {
    // Centre and radii, scaled like the part points. Each lobe is painted on both sides of the
    // centre line.
    float x, y, rx, ry;
};

// The designs below fill this struct by position, so inserting or reordering fields means changing
// all of their initialiser lists.
struct ShipDesign {
    // Painted in list order, later parts over earlier ones. The first is the main body in the full
    // hull colour, the rest are darkened to 0.85 of it.
    std::vector<std::vector<Point>> parts;  // right halves, unit coordinates (x 0..1, y -1 nose .. 1 tail)
    Rgba hull, accent;
    // Centre on the centre line and half length of the canopy, which is drawn 0.6 times as wide as
    // it is long. Organic hulls put a round glow there instead.
    float cockpitY, cockpitSize;
    std::vector<Point> engines;   // right-hand engine positions (x, y); mirrored unless x is 0
    Point wingTip;                // where the red and green lights sit (right side; red goes on the left)
    float tailY;                  // white light on the centre line
    // The defaults here and below let a design leave both out of its positional list and set them
    // by name afterwards.
    std::vector<Lobe> lobes = {};  // rounded hull sections
    bool organic = false;          // grown rather than built: glowing veins instead of plates and seams
};

ShipDesign shuttleDesign() {
    return {{{{0, -0.9f}, {0.3f, -0.75f}, {0.42f, -0.2f}, {0.45f, 0.6f}, {0.3f, 0.85f}, {0, 0.85f}},
             {{0, -0.1f}, {0.8f, 0.3f}, {0.85f, 0.55f}, {0.4f, 0.55f}, {0, 0.5f}}},
            {0.78f, 0.76f, 0.7f, 1}, {0.2f, 0.45f, 0.75f, 1}, -0.5f, 0.22f, {{0.22f, 0.85f}}, {0.8f, 0.45f}, 0.9f};
}

// Declared ahead because the two recoloured designs that follow are built from these before their
// definitions appear.
ShipDesign viperDesign();
ShipDesign corvetteDesign();

// Takes a copy of the viper and changes its colours, so any change to the viper's shape or light
// positions shows up here too.
ShipDesign policeViperDesign() {
    ShipDesign d = viperDesign();
    d.hull = {0.82f, 0.85f, 0.9f, 1};
    d.accent = {0.15f, 0.3f, 0.85f, 1};
    return d;
}

ShipDesign fbillDesign() {
    return {{{{0, -1}, {0.12f, -0.6f}, {0.16f, 0.6f}, {0.1f, 0.9f}, {0, 0.85f}},
             {{0.1f, 0.1f}, {0.7f, 0.45f}, {0.75f, 0.7f}, {0.12f, 0.55f}},
             {{0.1f, -0.55f}, {0.38f, -0.38f}, {0.36f, -0.3f}, {0.1f, -0.32f}}},
            {0.42f, 0.47f, 0.4f, 1}, {0.9f, 0.78f, 0.2f, 1}, -0.7f, 0.13f, {{0.08f, 0.9f}}, {0.73f, 0.62f}, 0.88f};
}

// A recoloured corvette; its outline, engines and lights follow corvetteDesign.
ShipDesign caroliiamDesign() {
    ShipDesign d = corvetteDesign();
    d.hull = {0.32f, 0.22f, 0.22f, 1};
    d.accent = {0.85f, 0.2f, 0.15f, 1};
    return d;
}

// Four equal cargo blocks at a spacing of 0.3, each 0.24 long, which leaves gaps of 0.06. Each
// starts at x 0.1 on both sides, so mirroring turns it into a bar that also covers the spine
// painted before it.
ShipDesign mammothDesign() {
    return {{{{0, -0.95f}, {0.16f, -0.9f}, {0.2f, -0.7f}, {0.1f, -0.62f}, {0.1f, 0.8f}, {0.35f, 0.85f}, {0.35f, 0.97f},
              {0, 0.97f}},
             {{0.1f, -0.58f}, {0.5f, -0.58f}, {0.5f, -0.34f}, {0.1f, -0.34f}},
             {{0.1f, -0.28f}, {0.5f, -0.28f}, {0.5f, -0.04f}, {0.1f, -0.04f}},
             {{0.1f, 0.02f}, {0.5f, 0.02f}, {0.5f, 0.26f}, {0.1f, 0.26f}},
             {{0.1f, 0.32f}, {0.5f, 0.32f}, {0.5f, 0.56f}, {0.1f, 0.56f}},
             {{0.1f, 0.62f}, {0.62f, 0.62f}, {0.7f, 0.78f}, {0.1f, 0.78f}}},
            {0.55f, 0.5f, 0.45f, 1}, {0.8f, 0.5f, 0.15f, 1}, -0.82f, 0.09f, {{0.1f, 0.98f}, {0.25f, 0.98f}, {0.6f, 0.8f}},
            {0.68f, 0.7f}, 0.98f};
}

// The cleaners' grown hulls: lobed shells with glowing veins.
ShipDesign cleanerScoutDesign() {
    ShipDesign d{{{{0, -0.9f}, {0.18f, -0.5f}, {0.12f, 0.5f}, {0, 0.7f}}},
                 {0.3f, 0.22f, 0.4f, 1}, {0.4f, 1, 0.7f, 1}, -0.35f, 0.15f, {{0, 0.72f}}, {0.82f, 0.15f}, 0.68f};
    // The lobes give this hull its width: the first reaches x 0.85, while the central body stops
    // at 0.18.
    d.lobes = {{0.45f, 0.0f, 0.4f, 0.22f}, {0.22f, 0.35f, 0.2f, 0.3f}};
    d.organic = true;
    return d;
}

ShipDesign cleanerCapitalDesign() {
    ShipDesign d{{{{0, -0.95f}, {0.25f, -0.7f}, {0.3f, 0.6f}, {0, 0.9f}}},
                 {0.26f, 0.2f, 0.36f, 1}, {0.45f, 1, 0.75f, 1}, -0.6f, 0.12f, {{0.2f, 0.85f}}, {0.9f, -0.1f}, 0.9f};
    d.lobes = {{0.55f, -0.1f, 0.38f, 0.3f}, {0.35f, 0.45f, 0.3f, 0.35f}, {0.22f, -0.55f, 0.2f, 0.25f}};
    // Switches paintShip to its organic branch, where the accent colours the veins and glows
    // instead of a stripe.
    d.organic = true;
    return d;
}

ShipDesign viperDesign() {
    return {{{{0, -1}, {0.14f, -0.7f}, {0.22f, -0.1f}, {0.25f, 0.5f}, {0.18f, 0.85f}, {0, 0.8f}},
             {{0, -0.2f}, {0.35f, 0.05f}, {0.9f, 0.6f}, {0.92f, 0.78f}, {0.4f, 0.62f}, {0, 0.6f}}},
            {0.6f, 0.64f, 0.7f, 1}, {0.85f, 0.55f, 0.1f, 1}, -0.45f, 0.17f, {{0.1f, 0.86f}}, {0.88f, 0.7f}, 0.88f};
}

// The second engine lies at y 0.6, just behind the side pod that ends at 0.55.
ShipDesign haulerDesign() {
    return {{{{0, -0.85f}, {0.28f, -0.8f}, {0.35f, -0.5f}, {0.35f, 0.75f}, {0.25f, 0.9f}, {0, 0.9f}},
             {{0.3f, -0.35f}, {0.7f, -0.35f}, {0.72f, 0.55f}, {0.3f, 0.55f}}},
            {0.55f, 0.5f, 0.42f, 1}, {0.8f, 0.45f, 0.15f, 1}, -0.65f, 0.2f, {{0.18f, 0.92f}, {0.55f, 0.6f}},
            {0.7f, 0.1f}, 0.93f};
}

// The second part never touches the centre line, so its two booms are joined by a cross-piece
// between y -0.7 and -0.5.
ShipDesign corvetteDesign() {
    return {{{{0, -0.95f}, {0.15f, -0.6f}, {0.18f, 0.7f}, {0, 0.75f}},
             {{0.32f, -0.7f}, {0.45f, -0.6f}, {0.5f, 0.85f}, {0.3f, 0.85f}, {0.28f, -0.5f}},
             {{0.1f, 0.0f}, {0.85f, 0.35f}, {0.85f, 0.5f}, {0.1f, 0.4f}}},
            {0.3f, 0.35f, 0.5f, 1}, {0.9f, 0.9f, 0.95f, 1}, -0.55f, 0.14f, {{0.4f, 0.88f}}, {0.84f, 0.42f}, 0.78f};
}

// Three cargo blocks behind the head of the spine. The side lights sit halfway along the outer
// edge of the first block, which runs from y -0.4 to -0.1.
ShipDesign freighterDesign() {
    return {{{{0, -0.95f}, {0.2f, -0.85f}, {0.22f, -0.55f}, {0.12f, -0.45f}, {0.12f, 0.6f}, {0.3f, 0.7f},
              {0.3f, 0.95f}, {0, 0.95f}},
             {{0.12f, -0.4f}, {0.42f, -0.4f}, {0.42f, -0.1f}, {0.12f, -0.1f}},
             {{0.12f, -0.02f}, {0.42f, -0.02f}, {0.42f, 0.28f}, {0.12f, 0.28f}},
             {{0.12f, 0.36f}, {0.42f, 0.36f}, {0.42f, 0.62f}, {0.12f, 0.62f}}},
            {0.5f, 0.52f, 0.55f, 1}, {0.2f, 0.55f, 0.35f, 1}, -0.78f, 0.12f, {{0.1f, 0.97f}, {0.24f, 0.97f}},
            {0.42f, -0.25f}, 0.97f};
}

// The wings sweep forward: their tips lie at about y -0.5, ahead of the roots at 0.2 to 0.6.
ShipDesign raiderDesign() {
    return {{{{0, -0.95f}, {0.12f, -0.55f}, {0.2f, 0.3f}, {0.15f, 0.8f}, {0, 0.7f}},
             {{0.12f, 0.2f}, {0.85f, -0.55f}, {0.95f, -0.45f}, {0.45f, 0.55f}, {0.15f, 0.6f}}},
            {0.35f, 0.3f, 0.3f, 1}, {0.75f, 0.12f, 0.1f, 1}, -0.4f, 0.15f, {{0.12f, 0.82f}}, {0.9f, -0.48f}, 0.78f};
}

// The player's first ship: a slim courier with canards, swept wings and twin engines.
ShipDesign lochuDetraDesign() {
    return {{{{0, -0.95f}, {0.1f, -0.75f}, {0.16f, -0.3f}, {0.2f, 0.55f}, {0.14f, 0.88f}, {0, 0.82f}},
             {{0.12f, -0.05f}, {0.62f, 0.38f}, {0.66f, 0.62f}, {0.5f, 0.66f}, {0.14f, 0.5f}},
             {{0.1f, -0.6f}, {0.3f, -0.5f}, {0.3f, -0.42f}, {0.12f, -0.42f}}},
            {0.72f, 0.62f, 0.46f, 1}, {0.15f, 0.6f, 0.55f, 1}, -0.5f, 0.15f, {{0.12f, 0.86f}}, {0.64f, 0.58f}, 0.84f};
}

// A stubby skiff with an engine pod on each wing.
ShipDesign skiffDesign() {
    ShipDesign d{{{{0, -0.85f}, {0.22f, -0.6f}, {0.28f, 0.2f}, {0.2f, 0.75f}, {0, 0.7f}},
                  {{0.22f, 0.0f}, {0.55f, 0.15f}, {0.58f, 0.7f}, {0.4f, 0.78f}, {0.24f, 0.55f}}},
                 {0.5f, 0.56f, 0.62f, 1}, {0.85f, 0.3f, 0.45f, 1}, -0.35f, 0.2f, {{0.46f, 0.8f}}, {0.56f, 0.4f}, 0.72f};
    // The pod body ends at y 0.77, right in front of the engine nozzle at 0.8 and on the same x.
    d.lobes = {{0.46f, 0.45f, 0.1f, 0.32f}};
    return d;
}

// Paints a ship level (no roll) into a w x h picture; `lights` adds the running-light markers.
Canvas paintShip(const ShipDesign& d, int w, int h, uint32_t seed, bool lights) {
    Canvas c(w, h);
    // One design unit is 0.46 of the shorter side, so the range -1 to 1 leaves a small margin. In
    // a 48 pixel cell a unit is 22.08 pixels.
    float cx = w / 2.0f, cy = h / 2.0f, s = std::min(w, h) * 0.46f;
    for (size_t i = 0; i < d.parts.size(); ++i) c.polygon(mirrored(d.parts[i], cx, cy, s), i == 0 ? d.hull : scaled(d.hull, 0.85f));
    for (const auto& l : d.lobes)
        for (int side = -1; side <= 1; side += 2) c.ellipse(cx + side * l.x * s, cy + l.y * s, l.rx * s, l.ry * s, scaled(d.hull, 1.1f));
    // Organic hulls are finished inside this branch and return early, so a change to the shared
    // final steps, the clamp and the markers, has to be made in both places.
    if (d.organic) {
        // The bevel is much wider than on built hulls (0.3 against 0.12 of a unit), which makes
        // the body look rounded rather than plated.
        shadeRelief(c, std::max(3.0f, s * 0.3f), seed);
        // Veins along the ridges of a noise field, glowing in the accent colour.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (c.get(x, y).a < 0.9f) continue;
                float u = std::fabs(x + 0.5f - cx) / s, v = (y + 0.5f - cy) / s;  // mirrored pattern
                // The noise crosses 0.5 along winding lines, and the distance from 0.5 serves as
                // the distance from such a line. Strength fades from 0.8 on the line to 0 at 0.04
                // away; at 0.02 it is 0.4.
                float ridge = std::fabs(fbm2(u * 3, v * 3, seed + 21, 4) - 0.5f);
                if (ridge < 0.04f) c.plot(x, y, d.accent, (0.04f - ridge) / 0.04f * 0.8f);
            }
        c.glow(cx, cy + d.cockpitY * s, d.cockpitSize * s * 1.5f, withAlpha(d.accent, 0.9f), 1.5f, Blend::Over);
        for (const auto& e : d.engines)
            for (int side = -1; side <= 1; side += 2) c.glow(cx + side * e.x * s, cy + e.y * s, s * 0.12f, withAlpha(d.accent, 0.9f), 1.4f, Blend::Over);
        // All painting has to be done by now: the clamp covers the glows and veins, and the
        // markers must come after it to stay exact.
        keepOffMarkerColours(c);
        if (lights) {
            marker(c, cx - d.wingTip.x * s + 1, cy + d.wingTip.y * s, kRedLight);
            marker(c, cx + d.wingTip.x * s - 1, cy + d.wingTip.y * s, kGreenLight);
            marker(c, cx, cy + d.tailY * s - 1, kWhiteLight);
        }
        return c;
    }
    // Accent stripe along the wings and a spine.
    Canvas accent(w, h);
    // The stripe spans the full picture width and is cut to the hull's silhouette by the mask
    // below, so it needs no knowledge of the wing shape.
    accent.rect(0, static_cast<int>(cy + s * 0.25f), w, std::max(1, static_cast<int>(s * 0.08f)), d.accent);
    accent.rect(static_cast<int>(cx - s * 0.03f), static_cast<int>(cy - s * 0.3f), std::max(1, static_cast<int>(s * 0.06f)),
                static_cast<int>(s * 0.9f), scaled(d.hull, 0.7f));
    accent.maskBy([&](int x, int y) { return c.get(x, y).a; });
    // Laid on before the relief, so that the stripe and spine are shaded together with the plates
    // beneath them.
    c.draw(accent, 0, 0, 0.85f);
    // Canopy, seams and nozzles are drawn after this call and keep their flat colours. The minimum
    // of 2 pixels keeps the bevel visible on small ships.
    shadeRelief(c, std::max(2.0f, s * 0.12f), seed);
    // Panel seams.
    for (float py = -0.8f; py < 0.9f; py += 0.22f) {
        float y = cy + py * s;
        for (int x = 0; x < w; ++x)
            if (c.get(x, static_cast<int>(y)).a > 0.9f) c.plot(x, static_cast<int>(y), Rgba{0, 0, 0, 0.22f});
    }
    // Cockpit canopy with a highlight.
    float ky = cy + d.cockpitY * s, kr = d.cockpitSize * s;
    // Design sizes are fractions of a unit, so the canopy grows with the cell. The highlight is
    // shifted up and to the left of its centre.
    c.ellipse(cx, ky, kr * 0.6f, kr, Rgba{0.05f, 0.1f, 0.18f, 1});
    c.ellipse(cx - kr * 0.15f, ky - kr * 0.25f, kr * 0.22f, kr * 0.45f, Rgba{0.55f, 0.8f, 1, 0.65f});
    // Engine nozzles with a faint blue glow.
    for (const auto& e : d.engines)
        for (int side = -1; side <= 1; side += 2) {
            // An engine on the centre line is its own mirror image; a second pass would paint the
            // translucent flame over itself.
            if (e.x == 0 && side < 0) continue;
            float ex = cx + side * e.x * s, ey = cy + e.y * s;
            // The added pixel keeps nozzles from vanishing in small cells, where 0.045 of a unit
            // is about one pixel.
            c.ellipse(ex, ey, s * 0.07f + 1, s * 0.045f + 1, Rgba{0.12f, 0.12f, 0.14f, 1});
            c.ellipse(ex, ey, s * 0.045f + 0.5f, s * 0.025f + 0.5f, Rgba{0.4f, 0.7f, 1, 0.9f});
        }
    // Comes after the last paint and before the markers. The canopy highlight and flames have a
    // blue channel of 1, which this pulls down.
    keepOffMarkerColours(c);
    if (lights) {
        // The side lights are moved one pixel towards the centre. For the shuttle in a 48 pixel
        // cell, a tip at x 0.8 puts red in column 7 and green in column 40, both in row 33.
        marker(c, cx - d.wingTip.x * s + 1, cy + d.wingTip.y * s, kRedLight);
        marker(c, cx + d.wingTip.x * s - 1, cy + d.wingTip.y * s, kGreenLight);
        marker(c, cx, cy + d.tailY * s - 1, kWhiteLight);
    }
    return c;
}

// A rolled view: the level ship narrowed by cos(roll) with one side lit and the other in shadow.
Canvas rolled(const Canvas& level, float rollDegrees) {
    int w = level.width(), h = level.height();
    // The cosine is a divisor below, so the roll has to stay short of 90 degrees. At 56 degrees
    // the hull shrinks to about 0.56 of its width.
    float k = std::cos(rollDegrees * kPi / 180), tilt = std::sin(rollDegrees * kPi / 180);
    Canvas c(w, h);
    float cx = w / 2.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Goes backwards from each target pixel to its source column, which leaves no holes.
            // With a width of 48 and a roll of 56 degrees, column 30 reads from about 35.1, a
            // blend of columns 35 and 36. Outer columns map beyond the level picture.
            float sx = cx + (x + 0.5f - cx) / k - 0.5f;
            int ix = static_cast<int>(std::floor(sx));
            float f = sx - ix;
            Rgba a = level.get(ix, y), b = level.get(ix + 1, y);
            // Colours are weighted by alpha before blending and divided by it afterwards, so
            // transparent neighbours do not tint the hull's edge. The early exit also avoids a
            // division by zero.
            float alpha = a.a * (1 - f) + b.a * f;
            if (alpha <= 0) continue;
            Rgba col = {(a.r * a.a * (1 - f) + b.r * b.a * f) / alpha, (a.g * a.a * (1 - f) + b.g * b.a * f) / alpha,
                        (a.b * a.a * (1 - f) + b.b * b.a * f) / alpha, alpha};
            // Runs from about -1 at the left to 1 at the right. A positive roll darkens the right
            // half, down to about 0.34 at 56 degrees, while the left half is clamped and keeps its
            // brightness; a negative roll does the opposite.
            float side = (x + 0.5f - cx) / cx;
            c.set(x, y, withAlpha(scaled(col, clamp01(1 - side * tilt * 0.8f)), alpha));
        }
    // The level picture was clamped already, but darkening can push channels below the lower limit
    // again.
    keepOffMarkerColours(c);
    return c;
}

Picture shipStrip(const ShipDesign& d, const data_manifest::Entry& e) {
    // Derived from the path, so a picture comes out the same on each run while ships sharing a
    // design still differ in grime.
    uint32_t seed = seedOf(e.path);
    // Banked frames are made from the version without lights. Resampling would smear single marker
    // pixels into their neighbours.
    Canvas level = paintShip(d, e.cellWidth, e.cellHeight, seed, false);
    Canvas lit = paintShip(d, e.cellWidth, e.cellHeight, seed, true);
    // Frame 2 is level flight and carries the lights; frames 0, 1 and 3, 4 bank left and right.
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        if (i == e.frames / 2) return lit;
        // With five frames the angles are -56, -28, 28 and 56 degrees around the level frame 2.
        return rolled(level, (i - e.frames / 2) * 28.0f);
    });
}

Picture backgroundShip(const ShipDesign& d, const data_manifest::Entry& e) {
    // Painted without lights, so the picture holds no marker pixels.
    return paintShip(d, e.width(), e.height(), seedOf(e.path), false);
}

// A wreck: a hull torn open, scorched and with pieces missing.
Picture wreck(const ShipDesign& d, const data_manifest::Entry& e) {
    uint32_t seed = seedOf(e.path);
    Canvas hull = paintShip(d, e.width(), e.height(), seed, false);
    int w = e.width(), h = e.height();
    // One generator serves the breach, the turn and the loose plates in that order. An extra draw
    // in between changes everything that follows it.
    Rng rng(seed);
    float bx = rng.range(0.3f, 0.7f) * w, by = rng.range(0.35f, 0.75f) * h;
    hull.maskBy([&](int x, int y) {
        float n = fbm2(x / 9.0f, y / 9.0f, seed + 3, 4);
        // The breach value is 0 at the centre of the hole and 1 at 0.22 of the width away. Near
        // the centre noise decides what survives; from about 0.31 of the width outwards the sum
        // passes 0.5 and the hull stays whole.
        float breach = std::hypot(x - bx, y - by) / (w * 0.22f);
        return smoothstep(0.35f, 0.5f, n + breach * 0.35f);
    });
    Canvas burnt(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba p = hull.get(x, y);
            if (p.a <= 0) continue;
            float scorch = smoothstep(0.45f, 0.75f, fbm2(x / 14.0f, y / 14.0f, seed + 5, 4));
            // Half of the paint is replaced by grey, then scorched areas are darkened to as little
            // as a quarter of their brightness.
            Rgba col = scaled(mix(p, Rgba{0.35f, 0.33f, 0.32f, 1}, 0.5f), 1 - 0.75f * scorch);
            burnt.set(x, y, withAlpha(col, p.a));
        }
    Canvas out(w, h);
    // The hull is turned after burning, so holes and scorch marks turn with it. The plates below
    // are added afterwards in picture coordinates.
    out.drawTransformed(burnt, w / 2.0f, h / 2.0f, rng.range(-40, 40), 1.0f);
    // Loose plates drifting beside the hull.
    for (int k = 0; k < 4; ++k) {
        float px = rng.range(0.15f, 0.85f) * w, py = rng.range(0.15f, 0.85f) * h, r = rng.range(2, 5);
        out.polygon({{px - r, py - r * 0.4f}, {px + r, py - r}, {px + r * 0.6f, py + r}, {px - r * 0.8f, py + r * 0.6f}},
                    Rgba{0.3f, 0.3f, 0.31f, 1});
    }
    // Scorching and turning produce new colours and the plates are new paint, so the clamp of
    // paintShip no longer covers this picture.
    keepOffMarkerColours(out);
    return out;
}

// Stations: a hub with rings, spokes, docking arms and solar wings, lights on the rim and sentry mounts.
struct StationDesign {
    // Besides the number of arms, its parity matters: an odd count turns a square hub by 45
    // degrees.
    int spokes;
    float ringInner, ringOuter;  // fractions of the half size
    bool secondRing, solarWings, dockingArm, squareHub;
    Rgba hull, accent;
};

// A rectangle of size w x h centred on (x, y), turned by `angle` radians.
std::vector<Point> box(float x, float y, float w, float h, float angle) {
    // When the angle is that of a spoke or ring position, `w` runs outwards from the centre and
    // `h` along the ring.
    float c = std::cos(angle), s = std::sin(angle);
    std::vector<Point> pts;
    for (auto [u, v] : {std::pair{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}})
        pts.push_back({x + u * c - v * s, y + u * s + v * c});
    return pts;
}

Picture station(const StationDesign& d, const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    uint32_t seed = seedOf(e.path);
    Rng rng(seed);
    float cx = w / 2.0f, cy = h / 2.0f, R = std::min(w, h) / 2.0f;
    // Centre line and thickness of the ring in pixels. Spokes, modules, windows and gun mounts are
    // placed from these.
    float ringMid = R * (d.ringInner + d.ringOuter) / 2, ringWidth = R * (d.ringOuter - d.ringInner);
    Canvas c(w, h);
    // Drawn first, so that the ring and hub cover the inner part of the beam.
    if (d.solarWings) {
        for (int side = -1; side <= 1; side += 2) {
            float x0 = cx + side * R * 0.2f, x1 = cx + side * R * 0.98f;
            // The rectangle is given by its left edge, which is the outer end on the left side,
            // hence the minimum of the two ends.
            c.rect(static_cast<int>(std::min(x0, x1)), static_cast<int>(cy - R * 0.025f), static_cast<int>(std::fabs(x1 - x0)),
                   static_cast<int>(R * 0.05f) + 1, scaled(d.hull, 0.8f));
            for (int k = 0; k < 3; ++k) {
                float px = cx + side * R * (0.56f + 0.15f * k);
                c.polygon(box(px, cy, R * 0.12f, R * 0.62f, 0), Rgba{0.1f, 0.16f, 0.38f, 1});
            }
        }
    }
    // Spokes, then the ring as a band of modules, then the hub with its docking ports.
    for (int k = 0; k < d.spokes; ++k) {
        float a = 2 * kPi * k / d.spokes + kPi / 4;
        c.line(cx, cy, cx + std::cos(a) * ringMid, cy + std::sin(a) * ringMid, R * 0.09f, scaled(d.hull, 0.85f));
    }
    // The solid band is a fifth narrower on each side than the ring, so the modules placed over it
    // stand out at both edges.
    c.ring(cx, cy, R * d.ringInner + ringWidth * 0.2f, R * d.ringOuter - ringWidth * 0.2f, scaled(d.hull, 0.75f));
    // One module for each 1.6 ring widths of circumference, but at least 8. With ring radii of
    // 0.78 and 0.9 that is 27.
    int modules = std::max(8, static_cast<int>(2 * kPi * ringMid / (ringWidth * 1.6f)));
    for (int k = 0; k < modules; ++k) {
        float a = 2 * kPi * (k + 0.5f) / modules;
        // Accent modules take no random number, so changing this interval also shifts all later
        // draws, down to the number of gun mounts.
        Rgba paint = k % 5 == 0 ? d.accent : scaled(d.hull, 0.9f + 0.2f * rng.uniform());
        // The 0.78 leaves a gap between neighbouring modules, which the relief pass can then shape
        // as a groove.
        c.polygon(box(cx + std::cos(a) * ringMid, cy + std::sin(a) * ringMid, ringWidth * 1.1f,
                      2 * kPi * ringMid / modules * 0.78f, a),
                  paint);
    }
    if (d.secondRing) c.ring(cx, cy, R * d.ringInner * 0.52f, R * d.ringInner * 0.66f, scaled(d.hull, 0.95f));
    if (d.dockingArm) {
        // Runs from near the centre to 0.975 of the half size; the hub drawn later hides its inner
        // end.
        c.polygon(box(cx, cy + R * 0.5f, R * 0.14f, R * 0.95f, 0), scaled(d.hull, 0.95f));
        c.polygon(box(cx, cy + R * 0.93f, R * 0.3f, R * 0.1f, 0), d.accent);
    }
    float hub = R * 0.26f;
    if (d.squareHub)
        c.polygon(box(cx, cy, hub * 1.7f, hub * 1.7f, kPi / 4 * (d.spokes % 2)), d.accent);
    else
        c.disc(cx, cy, hub, d.accent);
    for (int k = 0; k < 4; ++k) {
        float a = k * kPi / 2;
        c.polygon(box(cx + std::cos(a) * hub, cy + std::sin(a) * hub, hub * 0.45f, hub * 0.3f, a), scaled(d.hull, 0.7f));
    }
    c.disc(cx, cy, hub * 0.62f, d.hull);
    c.ring(cx, cy, hub * 0.35f, hub * 0.45f, scaled(d.hull, 0.6f));
    // The relief treats all parts as one silhouette. The cell grid, windows and core glow come
    // later and stay unshaded.
    shadeRelief(c, R * 0.05f, seed);
    // Solar cell grid and lit windows on the ring modules.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba p = c.get(x, y);
            // Solar panels are recognised by colour, with blue more than 1.8 times red. The rule
            // applies to the whole picture, so a strongly blue accent gets the grid too: 0.7
            // against 0.3 passes, since the limit is 0.54.
            if (p.a > 0.5f && p.b > p.r * 1.8f && (x % 4 == 0 || y % 5 == 0)) c.plot(x, y, Rgba{0.5f, 0.6f, 0.8f, 0.35f});
        }
    // About one window position for each 3 pixels of circumference, in two rows either side of the
    // ring's centre line, each lit with a chance of 0.45.
    int windows = static_cast<int>(2 * kPi * ringMid / 3);
    for (int k = 0; k < windows; ++k) {
        float a = 2 * kPi * k / windows;
        for (float off : {-0.22f, 0.22f})
            if (rng.uniform() < 0.45f)
                c.plot(static_cast<int>(cx + std::cos(a) * (ringMid + off * ringWidth)), static_cast<int>(cy + std::sin(a) * (ringMid + off * ringWidth)),
                       Rgba{1, 0.85f, 0.55f, 1}, 0.85f);
    }
    c.glow(cx, cy, hub * 0.4f, Rgba{0.6f, 0.85f, 1, 0.7f}, 1.5f);
    // From here on nothing but markers may be painted; later paint could cover them or create a
    // false one.
    keepOffMarkerColours(c);
    // Running lights round the outer edge: red to the left, green to the right, white above and below.
    const int lightCount = 8;
    for (int k = 0; k < lightCount; ++k) {
        float a = 2 * kPi * k / lightCount;
        float lx = cx + std::cos(a) * (R * d.ringOuter - 1), ly = cy + std::sin(a) * (R * d.ringOuter - 1);
        float side = std::cos(a);
        // Of the eight angles, 0 and 45 degrees to either side are green, the opposite three are
        // red, and straight up and down are white. The margin of 0.3 absorbs the rounding in a
        // cosine that should be zero.
        marker(c, lx, ly, side < -0.3f ? kRedLight : (side > 0.3f ? kGreenLight : kWhiteLight));
    }
    if (d.dockingArm) marker(c, cx, cy + R * 0.97f, kWhiteLight);
    // Sentry gun mounts on the ring, between the lights.
    int guns = 2 + rng.below(3);
    for (int k = 0; k < guns; ++k) {
        // The eighth of pi keeps mounts off the angles of the lights, which are multiples of 45
        // degrees. Four guns start at 67.5 degrees, halfway between two lights.
        float a = 2 * kPi * (k + 0.5f) / guns + kPi / 8;
        marker(c, cx + std::cos(a) * ringMid, cy + std::sin(a) * ringMid, kSentry);
    }
    return c;
}

// Sentry gun base: a round armoured mount.
Picture sentryBase(const Rgba& tint, const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height());
    float cx = e.width() / 2.0f, cy = e.height() / 2.0f, r = e.width() * 0.45f;
    c.disc(cx, cy, r, tint);
    c.disc(cx, cy, r * 0.55f, scaled(tint, 0.7f));
    shadeRelief(c, r * 0.35f, seedOf(e.path));
    // Four bolts near the rim, drawn after the relief so that they stay flat and dark.
    for (int k = 0; k < 4; ++k) {
        float a = kPi / 4 + k * kPi / 2;
        c.disc(cx + std::cos(a) * r * 0.78f, cy + std::sin(a) * r * 0.78f, 1.2f, Rgba{0.15f, 0.15f, 0.16f, 1});
    }
    keepOffMarkerColours(c);
    return c;
}

// Sentry barrel: pivot at the picture's centre, the muzzle pointing up.
Picture sentryGun(int barrels, const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    Canvas c(w, h);
    float cx = w / 2.0f, cy = h / 2.0f;
    // Both radii come from the width, so the mount is round even in a tall picture.
    c.ellipse(cx, cy, w * 0.45f, w * 0.45f, Rgba{0.42f, 0.44f, 0.48f, 1});
    for (int b = 0; b < barrels; ++b) {
        // A single barrel is centred. Otherwise the first goes left and any other goes right, so a
        // third would land on top of the second.
        float bx = barrels == 1 ? cx : cx + (b == 0 ? -w * 0.2f : w * 0.2f);
        // Reaches from row 1 down to the pivot, so the barrel appears to grow out of the mount as
        // the gun turns.
        c.rect(static_cast<int>(bx - 1.5f), 1, 3, static_cast<int>(cy), Rgba{0.3f, 0.31f, 0.34f, 1});
        c.rect(static_cast<int>(bx - 1.5f), 1, 3, 2, Rgba{0.15f, 0.15f, 0.16f, 1});
    }
    shadeRelief(c, 2, seedOf(e.path));
    keepOffMarkerColours(c);
    return c;
}

}  // namespace

// Registers painters by output path and paints nothing yet: each design is built when its entry is
// called. Cell size and frame count come from that entry, not from the numbers in the file name.
void addShipArt(PainterMap& p) {
    p["data/ships/shuttle_48x48_5.png"] = [](const auto& e) { return shipStrip(shuttleDesign(), e); };
    p["data/ships/policeviper_56x56_5.png"] = [](const auto& e) { return shipStrip(policeViperDesign(), e); };
    p["data/ships/fbill_56x56_5.png"] = [](const auto& e) { return shipStrip(fbillDesign(), e); };
    p["data/ships/bacmkiv_64x64_5.png"] = [](const auto& e) { return shipStrip(raiderDesign(), e); };
    p["data/ships/caroliiam_72x72_5.png"] = [](const auto& e) { return shipStrip(caroliiamDesign(), e); };
    p["data/ships/hauler_64x64_5.png"] = [](const auto& e) { return shipStrip(haulerDesign(), e); };
    p["data/ships/freighter_96x96_5.png"] = [](const auto& e) { return shipStrip(freighterDesign(), e); };
    p["data/ships/mammoth_128x128_5.png"] = [](const auto& e) { return shipStrip(mammothDesign(), e); };
    p["data/ships/cleanerscout_64x64_5.png"] = [](const auto& e) { return shipStrip(cleanerScoutDesign(), e); };
    p["data/ships/cleanercapital_128x128_5.png"] = [](const auto& e) { return shipStrip(cleanerCapitalDesign(), e); };
    p["data/ships/lochudetra_56x56_5.png"] = [](const auto& e) { return shipStrip(lochuDetraDesign(), e); };
    p["data/ships/skiff_48x48_5.png"] = [](const auto& e) { return shipStrip(skiffDesign(), e); };

    p["data/backgroundships/bgship1.png"] = [](const auto& e) { return backgroundShip(shuttleDesign(), e); };
    // The plain viper and corvette are used as background ships and wrecks here, while their
    // recoloured versions get roll strips.
    p["data/backgroundships/bgship2.png"] = [](const auto& e) { return backgroundShip(viperDesign(), e); };
    p["data/backgroundships/bgship3.png"] = [](const auto& e) { return backgroundShip(haulerDesign(), e); };
    p["data/backgroundships/bgship4.png"] = [](const auto& e) { return backgroundShip(raiderDesign(), e); };
    p["data/backgroundships/bgship5.png"] = [](const auto& e) { return backgroundShip(freighterDesign(), e); };
    p["data/backgroundships/bgship6.png"] = [](const auto& e) { return backgroundShip(corvetteDesign(), e); };

    p["data/images/junk/wreck1.png"] = [](const auto& e) { return wreck(haulerDesign(), e); };
    p["data/images/junk/wreck2.png"] = [](const auto& e) { return wreck(corvetteDesign(), e); };
    p["data/images/junk/wreck3.png"] = [](const auto& e) { return wreck(freighterDesign(), e); };
    p["data/images/junk/wreck4.png"] = [](const auto& e) { return wreck(viperDesign(), e); };

    const Rgba steel = {0.62f, 0.63f, 0.66f, 1}, sand = {0.66f, 0.6f, 0.5f, 1}, slate = {0.45f, 0.5f, 0.56f, 1};
    // Matched by position with the letters in `names`, so both arrays have to grow together with
    // the loop's limit.
    const StationDesign stations[6] = {
        {4, 0.78f, 0.9f, true, true, true, false, steel, {0.7f, 0.35f, 0.2f, 1}},
        {6, 0.7f, 0.82f, false, false, true, true, sand, {0.3f, 0.45f, 0.7f, 1}},
        {3, 0.8f, 0.92f, true, false, false, false, slate, {0.75f, 0.7f, 0.3f, 1}},
        {8, 0.6f, 0.72f, true, true, false, true, steel, {0.3f, 0.6f, 0.45f, 1}},
        {4, 0.84f, 0.95f, false, false, true, false, sand, {0.32f, 0.5f, 0.52f, 1}},
        {5, 0.74f, 0.86f, true, true, true, true, slate, {0.85f, 0.55f, 0.15f, 1}},
    };
    const char* names[6] = {"a", "b", "c", "d", "e", "f"};
    for (int i = 0; i < 6; ++i) {
        // Copied and captured by value, because the array is gone by the time the painter runs.
        StationDesign d = stations[i];
        p[std::string("data/images/stations/station_") + names[i] + ".png"] = [d](const auto& e) { return station(d, e); };
    }
    p["data/images/rebelBase1.png"] = [](const auto& e) {
        return station({3, 0.55f, 0.68f, false, false, true, true, {0.4f, 0.36f, 0.33f, 1}, {0.7f, 0.15f, 0.12f, 1}}, e);
    };

    p["data/images/sentry/base1.png"] = [](const auto& e) { return sentryBase({0.5f, 0.52f, 0.56f, 1}, e); };
    p["data/images/sentry/base2.png"] = [](const auto& e) { return sentryBase({0.58f, 0.5f, 0.4f, 1}, e); };
    p["data/images/sentry/gun1.png"] = [](const auto& e) { return sentryGun(1, e); };
    p["data/images/sentry/gun2.png"] = [](const auto& e) { return sentryGun(2, e); };
}

}  // namespace artgen

// Pictures of the ball arena mini-game: the ball and its glow (tinted by the game), the car strip of five tilt
// frames, the floor tile sheet and the screen overlay of its menus.
#include <cmath>

#include "painters.h"

namespace artgen {

namespace {

// A white ball lit from the top left; the game tints it with the ball's colour.
Picture ball(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height());
    const float r = e.width() / 2.0f - 1;
    c.disc(e.width() / 2.0f, e.height() / 2.0f, r, Rgba{0.75f, 0.75f, 0.75f, 1});
    c.glow(e.width() * 0.4f, e.height() * 0.4f, r * 0.8f, Rgba{1, 1, 1, 0.9f}, 1.5f);
    return c;
}

Picture glow(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height());
    c.glow(e.width() / 2.0f, e.height() / 2.0f, e.width() / 2.0f, Rgba{1, 1, 1, 0.9f}, 2.0f);
    return c;
}

// A small craft pointing up, seen from above; frame 2 flies level, frames 0-1 and 3-4 bank left and right.
Picture cars(const data_manifest::Entry& e) {
    const int w = e.cellWidth, h = e.cellHeight;
    return strip(w, h, e.frames, [&](int i) {
        Canvas c(w, h);
        const float bank = (i - 2) * 0.12f;  // narrower on the side it banks to
        const float cx = w / 2.0f, top = h * 0.12f, bottom = h * 0.88f;
        const float left = w * (0.2f + std::max(bank, 0.0f)), right = w * (0.8f + std::min(bank, 0.0f));
        c.polygon({{cx, top}, {right, bottom}, {cx, bottom - h * 0.15f}, {left, bottom}}, Rgba{0.9f, 0.9f, 0.9f, 1});
        c.ellipse(cx, h * 0.45f, w * 0.07f, h * 0.12f, Rgba{0.3f, 0.4f, 0.5f, 1});
        c.glow(cx, bottom - h * 0.1f, w * 0.1f, Rgba{1, 0.8f, 0.4f, 0.8f}, 1.5f);
        return c;
    });
}

// Floor tiles: 0 a plain dark floor, 1-8 floor plates in shades, 9 the wall block, the rest floor plates with
// stripes and marks in turning colours.
Picture tiles(const data_manifest::Entry& e) {
    const int s = e.cellWidth;
    return strip(s, e.cellHeight, e.frames, [&](int i) {
        Canvas c(s, s, Rgba{0.08f, 0.09f, 0.12f, 1});
        if (i == 0) return c;
        if (i == 9) {
            c.fill(Rgba{0.35f, 0.36f, 0.42f, 1});
            c.frame(0, 0, s, s, Rgba{0.55f, 0.56f, 0.62f, 1});
            c.line(0, 0, s, s, 2, Rgba{0.25f, 0.26f, 0.3f, 1});
            return c;
        }
        const float shade = 0.12f + 0.02f * (i % 9);
        c.rect(1, 1, s - 2, s - 2, Rgba{shade, shade + 0.01f, shade + 0.04f, 1});
        if (i > 9) {
            const float hue = (i % 6) / 6.0f;
            const Rgba mark{0.4f + 0.5f * hue, 0.3f + 0.4f * (1 - hue), 0.6f, 1};
            if (i % 3 == 0) c.line(0, s / 2.0f, s, s / 2.0f, 3, mark);
            if (i % 3 == 1) c.line(s / 2.0f, 0, s / 2.0f, s, 3, mark);
            if (i % 3 == 2) c.ring(s / 2.0f, s / 2.0f, s * 0.25f, s * 0.3f, mark);
        }
        return c;
    });
}

// Scan lines of an old screen, laid over the menus at low alpha.
Picture tv(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height());
    for (int y = 0; y < e.height(); y += 2) c.rect(0, y, e.width(), 1, Rgba{0.6f, 0.7f, 0.8f, 0.6f});
    return c;
}

}  // namespace

void addRollfrayArt(PainterMap& painters) {
    painters["data/images/rollfray/ball.png"] = ball;
    painters["data/images/rollfray/glow.png"] = glow;
    painters["data/images/rollfray/shuttle_100x100_5.png"] = cars;
    painters["data/images/rollfray/tiles.png"] = tiles;
    painters["data/images/rollfray/tv.png"] = tv;
}

}  // namespace artgen

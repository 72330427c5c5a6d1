// Cockpit and menu pictures: panels, buttons and their icons, warning lamps, markers, the cursor, the screen
// frame corner, ticker pieces, news mastheads, the alien glyphs, the title, the studio logo, the death screen's
// backdrop and the picture shown for a missing image.
#include <algorithm>
#include <cmath>

#include "bitmap_font.h"
#include "painters.h"

namespace artgen {

namespace {

constexpr float kPi = 3.14159265f;
// The near-white shared by the icons, lamps and alien glyphs; fainter strokes take it through
// withAlpha.
const Rgba kInk = {0.92f, 0.95f, 1, 1};

// Draws an arc as a chain of thick segments; angles in degrees, 0 pointing right, clockwise.
void arc(Canvas& c, float cx, float cy, float r, float from, float to, float width, const Rgba& col) {
    // One segment covers about six degrees, with at least six segments: a full circle gets 60 and
    // a 60-degree bracket gets 10. The absolute value lets an arc run backwards too.
    int steps = std::max(6, static_cast<int>(std::fabs(to - from) / 6));
    for (int i = 0; i < steps; ++i) {
        // The end angle of one segment is computed like the start angle of the next, so the chain
        // has no gaps. Positive angles turn clockwise because y grows downwards.
        float a0 = (from + (to - from) * i / steps) * kPi / 180, a1 = (from + (to - from) * (i + 1) / steps) * kPi / 180;
        c.line(cx + std::cos(a0) * r, cy + std::sin(a0) * r, cx + std::cos(a1) * r, cy + std::sin(a1) * r, width, col);
    }
}

// A panel: dark glass with a bevelled border, a header band and notched corners.
Picture panel(const data_manifest::Entry& e, bool header) {
    int w = e.width(), h = e.height();
    Canvas c(w, h);
    // The corners at the top left and bottom right are cut by 12 pixels. The same points serve the
    // fill and the outline, so both change together.
    std::vector<Point> shape = {{12, 0}, {float(w), 0}, {float(w), float(h - 12)}, {float(w - 12), float(h)}, {0, float(h)}, {0, 12}};
    c.polygon(shape, Rgba{0.04f, 0.07f, 0.11f, 0.86f});
    for (int y = 0; y < h; y += 3) c.rect(0, y, w, 1, Rgba{0.3f, 0.5f, 0.7f, 0.025f});
    // The cut from (14, 4) to (4, 14) runs parallel to the panel's own cut corner.
    if (header) c.polygon({{14, 4}, {float(w - 4), 4}, {float(w - 4), 26}, {4, 26}, {4, 14}}, Rgba{0.15f, 0.3f, 0.45f, 0.6f});
    for (size_t i = 0; i < shape.size(); ++i) {
        // The modulo joins the last point to the first and closes the outline.
        const Point &a = shape[i], &b = shape[(i + 1) % shape.size()];
        // Points on the picture's edge move half a pixel inwards; otherwise half of the line's
        // width would fall outside the canvas.
        float ax = std::clamp(a.x, 0.5f, w - 0.5f), ay = std::clamp(a.y, 0.5f, h - 0.5f);
        float bx = std::clamp(b.x, 0.5f, w - 0.5f), by = std::clamp(b.y, 0.5f, h - 0.5f);
        c.line(ax, ay, bx, by, 1.5f, Rgba{0.45f, 0.7f, 0.9f, 0.8f});
    }
    c.rect(w - 60, h - 5, 40, 2, Rgba{0.45f, 0.7f, 0.9f, 0.6f});
    c.rect(20, 2, 60, 2, Rgba{0.45f, 0.7f, 0.9f, 0.6f});
    return c;
}

Picture helpBack(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height(), Rgba{0.02f, 0.04f, 0.07f, 0.8f});
    c.frame(0, 0, e.width(), e.height(), Rgba{0.4f, 0.65f, 0.85f, 0.8f});
    // An inset of 3 on each side takes 6 off both the width and the height.
    c.frame(3, 3, e.width() - 6, e.height() - 6, Rgba{0.4f, 0.65f, 0.85f, 0.25f});
    return c;
}

// Icon buttons: the back plate is a rounded square frame, the overlays a gloss and a glow ring.
Picture buttonBack(const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    Canvas c(w, h);
    c.polygon({{4, 0}, {float(w - 4), 0}, {float(w), 4}, {float(w), float(h - 4)}, {float(w - 4), float(h)}, {4, float(h)},
               {0, float(h - 4)}, {0, 4}},
              Rgba{0.85f, 0.88f, 0.92f, 0.95f});
    // The dark plate lies 3 pixels inside the pale one, and what stays uncovered forms the
    // button's rim.
    c.polygon({{5, 3}, {float(w - 5), 3}, {float(w - 3), 5}, {float(w - 3), float(h - 5)}, {float(w - 5), float(h - 3)},
               {5, float(h - 3)}, {3, float(h - 5)}, {3, 5}},
              Rgba{0.08f, 0.1f, 0.13f, 0.9f});
    return c;
}

Picture buttonGloss(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height());
    // The gloss covers the upper half inside the 3-pixel rim and fades downwards. At a height of
    // 48, row 3 has an alpha of 0.22 * (1 - 3 / 24), about 0.19, and row 23 has about 0.01.
    for (int y = 3; y < e.height() / 2; ++y)
        c.rect(3, y, e.width() - 6, 1, Rgba{1, 1, 1, 0.22f * (1 - y / (e.height() / 2.0f))});
    return c;
}

Picture buttonGlow(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height());
    float cx = e.width() / 2.0f, cy = e.height() / 2.0f;
    for (int y = 0; y < e.height(); ++y)
        for (int x = 0; x < e.width(); ++x) {
            // Taking the larger of the two distances makes the ring square instead of round. Both
            // are divided by half the width, so the picture is expected to be square.
            float d = std::max(std::fabs(x + 0.5f - cx), std::fabs(y + 0.5f - cy)) / cx;
            // The brightness is a bell curve that peaks at 0.85 of the way to the edge. At 0.97 it
            // has dropped to about 0.37, and in the middle it is practically zero.
            c.set(x, y, Rgba{1, 1, 1, clamp01(std::exp(-std::pow((d - 0.85f) / 0.12f, 2.0f)))});
        }
    return c;
}

// Line-art icons of the HUD buttons, drawn in a 48-unit box.
Picture icon(const std::string& name, const data_manifest::Entry& e) {
    // The name selects one branch below, and a name without a branch leaves the canvas without a
    // drawing. Names come from the list in addHudArt, so a new icon needs an entry there and a
    // branch here.
    Canvas c(e.width(), e.height());
    // The scale comes from the width alone: a 96-pixel picture gives s = 2. Coordinates in the box
    // must be multiplied by s, while m is already in pixels.
    float s = e.width() / 48.0f, m = e.width() / 2.0f;
    auto L = [&](float x0, float y0, float x1, float y1, float wd = 2.5f) { c.line(x0 * s, y0 * s, x1 * s, y1 * s, wd * s, kInk); };
    auto circle = [&](float x, float y, float r, float wd = 2.5f) { arc(c, x * s, y * s, r * s, 0, 360, wd * s, kInk); };
    if (name == "split") {
        // Two chevrons, the second 10 units higher, with their tips at y = 20 and y = 10.
        for (int k = 0; k < 2; ++k) L(14, 30 - k * 10.0f, 24, 20 - k * 10.0f), L(24, 20 - k * 10.0f, 34, 30 - k * 10.0f);
        L(24, 22, 24, 38);
    } else if (name == "tractorbutton") {
        circle(14, 34, 5);
        // The waves spread to the upper right with radii 12, 20 and 28, and their alpha falls from
        // 1 over 0.75 to 0.5.
        for (int k = 0; k < 3; ++k) arc(c, 14 * s, 34 * s, (12 + k * 8) * s, -80, -10, 2 * s, withAlpha(kInk, 1 - k * 0.25f));
        c.disc(36 * s, 12 * s, 4 * s, kInk);
    } else if (name == "buoy") {
        c.disc(m, 30 * s, 5 * s, kInk);
        L(24, 25, 24, 14);
        // Angles from 200 to 340 pass through 270, which points up, so the arcs curve over the top
        // of the mast.
        arc(c, m, 14 * s, 7 * s, 200, 340, 2 * s, kInk);
        arc(c, m, 14 * s, 13 * s, 205, 335, 2 * s, withAlpha(kInk, 0.7f));
    } else if (name == "distress") {
        L(24, 8, 40, 38), L(40, 38, 8, 38), L(8, 38, 24, 8);
        L(24, 18, 24, 29, 3);
        c.disc(m, 33.5f * s, 1.8f * s, kInk);
    } else if (name == "make_it_so") {
        c.polygon({{16 * s, 12 * s}, {36 * s, 24 * s}, {16 * s, 36 * s}}, kInk);
    } else if (name == "youinfo" || name == "passengers") {
        // The factor k shrinks the head and shoulders but not their heights in the box, so the two
        // smaller figures stay level with each other.
        auto person = [&](float x, float k) {
            c.disc(x * s, 17 * s, 6 * s * k, kInk);
            arc(c, x * s, 38 * s, 12 * s * k, 180, 360, 3 * s, kInk);
        };
        if (name == "youinfo") person(24, 1);
        else person(17, 0.8f), person(31, 0.8f);
    } else if (name == "missioninfo") {
        L(12, 8, 36, 8), L(36, 8, 36, 40), L(36, 40, 12, 40), L(12, 40, 12, 8);
        for (int k = 0; k < 4; ++k) L(17, 16 + k * 6.0f, 31, 16 + k * 6.0f, 2);
    } else if (name == "shipinfo") {
        c.polygon({{24 * s, 6 * s}, {38 * s, 38 * s}, {24 * s, 32 * s}, {10 * s, 38 * s}}, kInk);
    } else if (name == "radio") {
        L(24, 40, 24, 20);
        c.disc(m, 18 * s, 3 * s, kInk);
        // Radii 12 and 18 are drawn once around 0 degrees and once around 180, giving waves on
        // both sides of the mast.
        for (int k = 1; k <= 2; ++k) {
            arc(c, m, 18 * s, (6 + 6 * k) * s, -50, 50, 2 * s, kInk);
            arc(c, m, 18 * s, (6 + 6 * k) * s, 130, 230, 2 * s, kInk);
        }
    } else if (name == "mapButton") {
        circle(24, 24, 15);
        for (int k = -1; k <= 1; ++k) L(10, 24 + k * 8.0f, 38, 24 + k * 8.0f, 1.5f);
        L(24, 9, 24, 39, 1.5f);
    } else if (name == "camera") {
        L(8, 16, 40, 16), L(40, 16, 40, 36), L(40, 36, 8, 36), L(8, 36, 8, 16);
        L(16, 16, 19, 11), L(19, 11, 29, 11), L(29, 11, 32, 16);
        circle(24, 26, 6);
    } else if (name == "question") {
        // The hook starts at the left, passes over the top and ends at 400 degrees, which is 40
        // degrees below the right-hand side.
        arc(c, m, 18 * s, 8 * s, 180, 400, 3 * s, kInk);
        L(24, 26, 24, 31, 3);
        c.disc(m, 37 * s, 2 * s, kInk);
    } else if (name == "hud") {
        circle(24, 24, 12, 2);
        L(24, 6, 24, 16), L(24, 32, 24, 42), L(6, 24, 16, 24), L(32, 24, 42, 24);
    } else if (name == "expert") {
        std::vector<Point> star;
        // Ten corners, 36 degrees apart, alternate between radius 16 and 7. The first points
        // straight up.
        for (int k = 0; k < 10; ++k) {
            float a = -kPi / 2 + k * kPi / 5, r = (k % 2 ? 7.0f : 16.0f) * s;
            // The upper tip reaches 16 units from the centre but the lower ones only about 13
            // units down, so the star is moved down by one unit to look centred.
            star.push_back({m + std::cos(a) * r, m + 1 * s + std::sin(a) * r});
        }
        c.polygon(star, kInk);
    } else if (name == "hud_system") {
        c.disc(m, m, 4 * s, kInk);
        arc(c, m, m, 10 * s, 0, 360, 1.5f * s, kInk);
        arc(c, m, m, 17 * s, 0, 360, 1.5f * s, kInk);
        // Both small discs sit on the circles: this one 10 units from the centre, the next at
        // (-12, 12), which is about 17 units away. Changing a radius means moving its disc.
        c.disc(m + 10 * s, m, 2.5f * s, kInk);
        c.disc(m - 12 * s, m + 12 * s, 3 * s, kInk);
    } else if (name == "hudautopilot") {
        circle(24, 24, 15, 2);
        // At unit 3 the letter is 15 wide and 21 high, so offsets of 7.5 and 10.5 centre it in the
        // circle.
        drawText(c, "A", m - 7.5f * s, m - 10.5f * s, 3 * s, kInk);
    }
    return c;
}

// Cockpit warning lamps, 32 pixels, white (the lamp colours them).
Picture lamp(const std::string& name, const data_manifest::Entry& e) {
    // Works like icon, but in a 32-unit box. The branches only draw the symbol; the ring after
    // them goes around every lamp.
    Canvas c(e.width(), e.height());
    float s = e.width() / 32.0f, m = e.width() / 2.0f;
    auto L = [&](float x0, float y0, float x1, float y1, float wd = 2) { c.line(x0 * s, y0 * s, x1 * s, y1 * s, wd * s, kInk); };
    if (name == "sun") {
        c.disc(m, m, 6 * s, kInk);
        // Eight rays, 45 degrees apart, run from 9 to 14 units and so leave a gap of 3 to the
        // disc.
        for (int k = 0; k < 8; ++k) {
            float a = k * kPi / 4;
            L(16 + std::cos(a) * 9, 16 + std::sin(a) * 9, 16 + std::cos(a) * 14, 16 + std::sin(a) * 14);
        }
    } else if (name == "heat") {
        L(16, 5, 16, 21, 5);
        c.disc(m, 24 * s, 5 * s, kInk);
        for (int k = 0; k < 3; ++k) L(20, 8 + k * 4.0f, 24, 8 + k * 4.0f, 1.5f);
    } else if (name == "scramble") {
        c.polygon({{18 * s, 3 * s}, {8 * s, 18 * s}, {15 * s, 18 * s}, {12 * s, 29 * s}, {24 * s, 13 * s}, {17 * s, 13 * s}}, kInk);
    } else if (name == "autofly") {
        // The arc covers 270 degrees. It starts at about (21, 7), where the arrowhead drawn next
        // is placed.
        arc(c, m, m, 10 * s, -60, 210, 2.5f * s, kInk);
        c.polygon({{22 * s, 2 * s}, {27 * s, 10 * s}, {18 * s, 10 * s}}, kInk);
    } else if (name == "nebula") {
        c.disc(11 * s, 19 * s, 6 * s, kInk);
        c.disc(18 * s, 14 * s, 8 * s, kInk);
        c.disc(24 * s, 20 * s, 5 * s, kInk);
        // rect takes whole pixels, so the scaled values are truncated. The box fills the space
        // between the puffs and ends at y = 25, level with the bottoms of the two outer discs.
        c.rect(static_cast<int>(10 * s), static_cast<int>(19 * s), static_cast<int>(15 * s), static_cast<int>(6 * s), kInk);
    } else if (name == "scoop") {
        c.polygon({{5 * s, 7 * s}, {27 * s, 7 * s}, {19 * s, 18 * s}, {19 * s, 27 * s}, {13 * s, 27 * s}, {13 * s, 18 * s}}, kInk);
    }
    c.ring(m, m, e.width() * 0.5f - 1.5f, e.width() * 0.5f, withAlpha(kInk, 0.5f));
    return c;
}

Picture tick(bool positive, const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height());
    float s = e.width() / 32.0f;
    Rgba col = positive ? Rgba{0.35f, 1, 0.45f, 1} : Rgba{1, 0.3f, 0.25f, 1};
    // The backing is the sign's own colour at a quarter of its brightness, drawn first so that the
    // ring and strokes stand out from it.
    c.disc(16 * s, 16 * s, 14 * s, withAlpha(scaled(col, 0.25f), 0.7f));
    c.ring(16 * s, 16 * s, 12.5f * s, 14 * s, col);
    if (positive) {
        // Both strokes meet at (14, 22); moving the corner means changing both lines.
        c.line(9 * s, 16 * s, 14 * s, 22 * s, 3 * s, col);
        c.line(14 * s, 22 * s, 23 * s, 10 * s, 3 * s, col);
    } else {
        c.line(10 * s, 10 * s, 22 * s, 22 * s, 3 * s, col);
        c.line(22 * s, 10 * s, 10 * s, 22 * s, 3 * s, col);
    }
    return c;
}

Picture missiles(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height());
    float s = e.width() / 32.0f;
    c.polygon({{16 * s, 2 * s}, {19 * s, 8 * s}, {19 * s, 24 * s}, {13 * s, 24 * s}, {13 * s, 8 * s}}, Rgba{0.85f, 0.87f, 0.9f, 1});
    // The fins share the body's side edges at x = 13 and x = 19, so no gap shows between them.
    c.polygon({{13 * s, 18 * s}, {8 * s, 27 * s}, {13 * s, 25 * s}}, Rgba{0.9f, 0.3f, 0.2f, 1});
    c.polygon({{19 * s, 18 * s}, {24 * s, 27 * s}, {19 * s, 25 * s}}, Rgba{0.9f, 0.3f, 0.2f, 1});
    c.glow(16 * s, 27 * s, 5 * s, Rgba{1, 0.7f, 0.3f, 0.9f}, 1.5f);
    return c;
}

// The rotating target marker: four bracket arcs.
Picture targetMarker(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height());
    float m = e.width() / 2.0f;
    // Each arc spans 60 degrees and leaves a gap of 30 around the four main directions, where the
    // short strokes of the next loop sit. The marker looks the same after every quarter turn.
    for (int k = 0; k < 4; ++k) arc(c, m, m, m - 4, k * 90.0f + 15, k * 90.0f + 75, 2.5f, Rgba{0.6f, 1, 0.7f, 1});
    for (int k = 0; k < 4; ++k) {
        float a = k * kPi / 2;
        c.line(m + std::cos(a) * (m - 10), m + std::sin(a) * (m - 10), m + std::cos(a) * (m - 2), m + std::sin(a) * (m - 2),
               2, Rgba{0.6f, 1, 0.7f, 1});
    }
    return c;
}

// Ten alien glyphs, white strokes on a 10 x 10 cell.
Picture alienGlyphs(const data_manifest::Entry& e) {
    // The seed depends only on the entry's path, so a given path has a fixed seed. One generator
    // serves all cells: an extra draw in one glyph changes whatever is drawn after it.
    Rng rng(seedOf(e.path));
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int) {
        Canvas c(e.cellWidth, e.cellHeight);
        Point nodes[6] = {{2, 2}, {8, 2}, {5, 5}, {2, 8}, {8, 8}, {5, 1}};
        int strokes = 2 + rng.below(2);
        for (int k = 0; k < strokes; ++k) {
            // The two ends are picked independently and may be the same node, in which case the
            // stroke has no length.
            const Point &a = nodes[rng.below(6)], &b = nodes[rng.below(6)];
            c.line(a.x, a.y, b.x, b.y, 1.3f, kInk);
        }
        if (rng.uniform() < 0.5f) c.disc(5, 5, 1.2f, kInk);
        return c;
    });
}

// Small HUD item icons (the derelict marker first).
Picture hudItems(const data_manifest::Entry& e) {
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        Canvas c(e.cellWidth, e.cellHeight);
        const Rgba col = i == 0 ? Rgba{1, 0.7f, 0.3f, 1} : kInk;
        // The shapes are laid out for cells of 10 x 10 and repeat after six: cell 7 shows the ring
        // of cell 1.
        switch (i % 6) {
            case 0: c.polygon({{5, 0.5f}, {9.5f, 5}, {5, 9.5f}, {0.5f, 5}}, col); c.disc(5, 5, 1.5f, Rgba{0, 0, 0, 1}); break;
            case 1: c.ring(5, 5, 2.5f, 4, col); break;
            case 2: c.line(1, 5, 9, 5, 1.5f, col), c.line(5, 1, 5, 9, 1.5f, col); break;
            case 3: c.polygon({{5, 1}, {9, 9}, {1, 9}}, col); break;
            case 4: c.rect(2, 2, 6, 6, col); break;
            default: c.disc(5, 5, 3, col); break;
        }
        // From the seventh cell on a red pixel in the upper right corner tells a repeated shape
        // from its first use.
        if (i >= 6) c.plot(9, 0, Rgba{1, 0.3f, 0.3f, 1});
        return c;
    });
}

Picture newsHeaders(const data_manifest::Entry& e) {
    // The frame number indexes both lists directly, so the entry must not have more than four
    // frames; a fifth masthead needs a name and an ink.
    const char* names[4] = {"GALACTIC HERALD", "FRONTIER WIRE", "CORE DISPATCH", "RIM TRADE POST"};
    const Rgba inks[4] = {{0.1f, 0.1f, 0.12f, 1}, {0.55f, 0.1f, 0.08f, 1}, {0.1f, 0.2f, 0.45f, 1}, {0.15f, 0.35f, 0.2f, 1}};
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        int w = e.cellWidth, h = e.cellHeight;
        Canvas c(w, h, Rgba{0.93f, 0.91f, 0.85f, 1});
        c.rect(0, 2, w, 2, inks[i]);
        c.rect(0, h - 5, w, 1, inks[i]);
        c.rect(0, h - 3, w, 1, inks[i]);
        float unit = 4;
        // Fifteen characters at unit 4 are 356 pixels wide, so in a cell of 450 the text starts at
        // 47. It covers rows 10 to 37, above the two lower rules when the cell is 50 high.
        drawText(c, names[i], (w - textWidth(names[i], unit)) / 2.0f, 10, unit, inks[i]);
        return c;
    });
}

Picture title(const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    Canvas c(w, h);
    float unit = 8;
    std::string name = "VOIDREND";
    // Drawn 1.4 times its size above the title menu's buttons: the year must end above the picture's lower fifth.
    float tx = (w - textWidth(name, unit)) / 2.0f, ty = 14;
    // The glow needs its own layer because it is added three times, each copy 1.5 percent larger
    // than the one before. The sharp letters follow on top, so the halo does not wash them out.
    Canvas glowLayer(w, h);
    drawText(glowLayer, name, tx, ty, unit, Rgba{0.3f, 0.6f, 1, 1});
    for (int k = 0; k < 3; ++k) c.drawTransformed(glowLayer, w / 2.0f, h / 2.0f, 0, 1.0f + 0.015f * (k + 1), 0.25f, Blend::Add);
    drawText(c, name, tx, ty, unit, Rgba{0.88f, 0.93f, 1, 1});
    // The letters are 7 * 8 = 56 pixels high, so the rule starts 6 pixels below them. The year
    // follows at 68 and, at 21 pixels high, ends at ty + 89 = 103; a change of unit has to move
    // both.
    c.rect(static_cast<int>(tx), static_cast<int>(ty + 62), textWidth(name, unit), 2, Rgba{0.4f, 0.7f, 1, 0.8f});
    std::string year = "2961";
    drawText(c, year, (w - textWidth(year, 3)) / 2.0f, ty + 68, 3, Rgba{0.6f, 0.8f, 1, 1});
    return c;
}

Picture logo(const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    Canvas c(w, h);
    // The centre is raised by 12 pixels to make room for the line of text under the ring.
    float cx = w / 2.0f, cy = h / 2.0f - 12;
    c.glow(cx, cy, 150, Rgba{1, 0.6f, 0.25f, 0.3f}, 2.0f);
    c.ring(cx, cy, 98, 104, Rgba{1, 0.75f, 0.4f, 0.9f});
    // The two outer arcs cover 140 degrees each at the top and bottom and leave 40 degrees open at
    // either side, where the wide letters pass through.
    arc(c, cx, cy, 114, 200, 340, 3, Rgba{1, 0.75f, 0.4f, 0.6f});
    arc(c, cx, cy, 114, 20, 160, 3, Rgba{1, 0.75f, 0.4f, 0.6f});
    float unit = 15;
    Canvas letters(w, h);
    // Four letters at unit 15 are 345 pixels wide, more than the ring's 208, so they cross it on
    // purpose of their size alone. Half of the seven rows, 3.5 units, centres them on cy.
    drawText(letters, "TOLV", cx - textWidth("TOLV", unit) / 2.0f, cy - 3.5f * unit, unit, Rgba{1, 0.95f, 0.85f, 1});
    c.drawTransformed(letters, w / 2.0f, h / 2.0f, 0, 1.03f, 0.35f, Blend::Add);
    c.draw(letters, 0, 0);
    // At 116 below the centre the text just clears the outer arc, which reaches 114 plus half its
    // width.
    drawText(c, "INTERACTIVE", cx - textWidth("INTERACTIVE", 3) / 2.0f, cy + 116, 3, Rgba{1, 0.8f, 0.55f, 1});
    return c;
}

Picture cursor(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height());
    // The coordinates are plain pixels and do not follow the entry's size. The tip is at (1, 1),
    // and the shape reaches x = 14 and y = 21.
    std::vector<Point> arrow = {{1, 1}, {1, 18}, {5.5f, 14}, {9, 21}, {12, 19.5f}, {8.5f, 12.5f}, {14, 12.5f}};
    c.polygon(arrow, Rgba{0.05f, 0.1f, 0.15f, 1});
    // The light arrow lies inside the dark one, whose remaining edge keeps the cursor visible on
    // bright backgrounds.
    std::vector<Point> inner = {{2.5f, 4}, {2.5f, 15}, {6, 12}, {9.5f, 18.8f}, {10.5f, 18.3f}, {7, 11.3f}, {11, 11.3f}};
    c.polygon(inner, Rgba{0.7f, 1, 0.8f, 1});
    return c;
}

// The screen frame's corner piece (top-left; the game rotates it into the other corners): a band 3 pixels wide
// along both edges, brighter near the corner, so that the texts the layouts set 4 or 5 pixels from a screen edge
// (the ticker's lines, the speed readout, the menus' version labels) stand whole beside it.
Picture corner(const data_manifest::Entry& e) {
    // The width is used for the vertical arm as well, so the piece is meant to be square, which
    // also lets it be rotated.
    int w = e.width();
    Canvas c(w, e.height());
    Rgba col = {0.35f, 0.55f, 0.7f, 0.85f}, bright = {0.7f, 0.9f, 1, 0.9f};
    // Both arms end in a slant, from (w, 0) to (w - 3, 3) and its mirror image.
    c.polygon({{0, 0}, {float(w), 0}, {float(w - 3), 3}, {3, 3}, {3, float(w - 3)}, {0, float(w)}}, col);
    c.rect(0, 0, 24, 2, withAlpha(bright, 0.6f));
    c.rect(0, 0, 2, 24, withAlpha(bright, 0.6f));
    c.rect(0, 0, w, 1, bright);
    c.rect(0, 0, 1, w, bright);
    return c;
}

// The information ticker's panel and its extension rows.
Picture tickerPiece(bool extension, const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    Canvas c(w, h);
    if (extension) {
        c.rect(0, 0, w - 40, h, Rgba{0.03f, 0.06f, 0.1f, 0.8f});
        // The line takes the last column of the panel, which stops 40 pixels before the right
        // edge.
        c.rect(w - 41, 0, 1, h, Rgba{0.4f, 0.65f, 0.85f, 0.8f});
    } else {
        // The lower edge steps down by 8 pixels between x = 40 and x = 60, and the second line
        // below follows that slant half a pixel higher, inside the panel.
        c.polygon({{0, 0}, {float(w), 0}, {float(w), float(h)}, {60, float(h)}, {40, float(h - 8)}, {0, float(h - 8)}},
                  Rgba{0.03f, 0.06f, 0.1f, 0.85f});
        c.line(0, 0.5f, float(w), 0.5f, 1.5f, Rgba{0.4f, 0.65f, 0.85f, 0.9f});
        c.line(40, h - 8.5f, 60, h - 0.5f, 1.2f, Rgba{0.4f, 0.65f, 0.85f, 0.8f});
        // The six blocks run from right to left, 8 pixels apart, and their alpha rises from 0.5 to
        // 0.9.
        for (int k = 0; k < 6; ++k) c.rect(w - 20 - k * 8, 4, 5, 3, Rgba{0.4f, 0.65f, 0.85f, 0.5f + 0.08f * k});
    }
    return c;
}

// Shown for a picture the data set lacks: a framed grey tile with a magenta slash.
Picture brokenImage(const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    Canvas c(w, h, Rgba{0.18f, 0.18f, 0.2f, 1});
    // Every second row starts 8 pixels further right, and the step of 16 skips a tile, which gives
    // a chequerboard. Row 0 starts at 0, row 8 at 8.
    for (int y = 0; y < h; y += 8)
        for (int x = (y / 8) % 2 * 8; x < w; x += 16) c.rect(x, y, 8, 8, Rgba{0.24f, 0.24f, 0.27f, 1});
    c.frame(0, 0, w, h, Rgba{0.7f, 0.7f, 0.75f, 1});
    c.line(8, h - 8.0f, w - 8.0f, 8, 5, Rgba{1, 0.2f, 0.8f, 1});
    c.line(8, 8, w - 8.0f, h - 8.0f, 5, Rgba{1, 0.2f, 0.8f, 1});
    return c;
}

}  // namespace

// The station computer's monitor: a brushed grey bezel around a clear screen window (76..730 x 44..534 on the
// 800 x 600 design screen), with rounded window corners, an inner shadow and a small power light.
Picture monitorFrame(const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    Canvas c(w, h);
    const float left = 76, top = 44, right = 730, bottom = 534, radius = 14;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // The distance is measured to the window shrunk by its radius, and it is zero between
            // the shrunk sides. At (400, 40.5) qx is 0 and qy is 58 - 40.5 = 17.5, so the point
            // lies 3.5 outside the window.
            float qx = std::max({left + radius - px, px - (right - radius), 0.0f});
            float qy = std::max({top + radius - py, py - (bottom - radius), 0.0f});
            float outside = std::hypot(qx, qy) - radius;  // > 0 outside the rounded window
            // Pixels inside the window are left untouched, which keeps the opening clear.
            if (outside <= 0) continue;
            // The noise changes 40 times more slowly across than down, which stretches it into the
            // horizontal strokes of brushed metal.
            float grain = fbm2(px / 120.0f, py / 3.0f, 4400, 3);
            float v = 0.16f + 0.08f * grain - 0.05f * py / h;
            // The lip is strongest at the window's edge and gone after 6 pixels; at 3.5 it is
            // about 0.21.
            float lip = outside < 6 ? 0.5f * (1 - outside / 6) : 0;
            c.set(x, y, Rgba{v + lip * 0.1f, v + lip * 0.12f, v + lip * 0.16f + 0.02f, 1});
        }
    c.frame(0, 0, w, h, Rgba{0.05f, 0.05f, 0.06f, 1});
    // On an 800 x 600 picture the light lands at (754, 560), on the bezel's lower right corner.
    c.rect(int(right) + 24, int(bottom) + 26, 6, 4, Rgba{0.3f, 0.9f, 0.35f, 1});
    return c;
}

// The death screen's backdrop: dark space with the glow of a fading explosion and the wreck's shards at the
// right, leaving the left half dark for the report.
Picture youDied(const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    Canvas c(w, h, Rgba{0.02f, 0.01f, 0.02f, 1});
    for (int y = 0; y < h; y += 3) c.rect(0, y, w, 1, Rgba{0.5f, 0.1f, 0.05f, 0.03f});
    float cx = w * 0.74f, cy = h * 0.42f;
    c.glow(cx, cy, w * 0.45f, Rgba{0.8f, 0.2f, 0.05f, 0.35f}, 2.0f);
    c.glow(cx, cy, w * 0.16f, Rgba{1, 0.6f, 0.25f, 0.5f}, 2.5f);
    c.ring(cx, cy, w * 0.2f, w * 0.2f + 3, Rgba{1, 0.5f, 0.2f, 0.35f});
    for (int i = 0; i < 14; ++i) {
        // The step is close to the golden angle of 137.5 degrees, so the shards spread around the
        // centre without forming rows. The distance grows from 0.08 to about 0.31 of the width,
        // and the size runs from 4 to 12: shard 1 gets 4 + 7 = 11. No random numbers are involved.
        float a = i * 2.39996f, r = w * (0.08f + 0.018f * i), s = 4 + (i * 7) % 9;
        float x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        c.polygon({{x - s, y - s * 0.4f}, {x + s * 0.6f, y - s}, {x + s, y + s * 0.5f}, {x - s * 0.3f, y + s}},
                  Rgba{0.2f, 0.14f, 0.12f, 1});
        // The bright line follows the shard's first edge, so its ends must match the polygon's
        // first two points.
        c.line(x - s, y - s * 0.4f, x + s * 0.6f, y - s, 1, Rgba{1, 0.55f, 0.25f, 0.8f});
    }
    c.rect(40, 40, 3, 70, Rgba{0.9f, 0.2f, 0.1f, 0.8f});
    c.rect(0, h - 72, w, 1, Rgba{0.9f, 0.25f, 0.1f, 0.5f});
    return c;
}

// The keys are complete picture paths, and assigning a path a second time replaces its painter.
// Functions that need more than the entry are wrapped in lambdas that supply the extra argument.
void addHudArt(PainterMap& p) {
    const std::string hud = "data/images/hud/";
    p[hud + "mediumPanel.png"] = [](const auto& e) { return panel(e, true); };
    p[hud + "bigPanel.png"] = [](const auto& e) { return panel(e, true); };
    p[hud + "helpback.png"] = helpBack;
    p[hud + "buttonback.png"] = buttonBack;
    p[hud + "buttonoverlay.png"] = buttonGloss;
    p[hud + "buttonbackoverlay.png"] = buttonGlow;
    for (const char* name : {"split", "tractorbutton", "buoy", "distress", "make_it_so", "youinfo", "missioninfo", "shipinfo",
                             "radio", "mapButton", "camera", "question", "hud", "expert", "hud_system", "hudautopilot",
                             "passengers"}) {
        // The lambda keeps its own copy of the name, because it runs after this loop has ended.
        std::string n = name;
        p[hud + n + ".png"] = [n](const auto& e) { return icon(n, e); };
    }
    // A name here without a branch in lamp would give a picture with only the outer ring.
    for (const char* name : {"sun", "heat", "scramble", "autofly", "nebula", "scoop"}) {
        std::string n = name;
        p[hud + "warning_" + n + ".png"] = [n](const auto& e) { return lamp(n, e); };
    }
    p[hud + "positive.png"] = [](const auto& e) { return tick(true, e); };
    p[hud + "negative.png"] = [](const auto& e) { return tick(false, e); };
    p[hud + "missiles.png"] = missiles;
    p[hud + "selectedHud.png"] = targetMarker;
    p[hud + "alien.png"] = alienGlyphs;
    p[hud + "huditems.png"] = hudItems;
    p[hud + "paperHeaders_450x50_4.png"] = newsHeaders;
    p[hud + "title.png"] = title;
    p[hud + "cursor.png"] = cursor;
    p[hud + "corner.png"] = corner;
    p[hud + "youdied.png"] = youDied;
    p[hud + "hud_piece1.png"] = [](const auto& e) { return tickerPiece(false, e); };
    p[hud + "monitors/monitor1.png"] = monitorFrame;
    p[hud + "hud_piece1ext.png"] = [](const auto& e) { return tickerPiece(true, e); };
    p["data/images/logos/tolv.png"] = logo;
    p["data/images/brokenImage.png"] = brokenImage;
}

}  // namespace artgen

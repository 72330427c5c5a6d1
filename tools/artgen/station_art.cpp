// The station interior: the corridor and bar layers on the 800 x 600 design screen (floor line near y 310), each
// room going on past that screen as far as the largest window shows it, the blast door, the consoles' screens,
// the bar's news screen, the ticker window, the loading picture, and the station's people and droids as side-on
// strips standing on the bottom edge of their cells.
#include <algorithm>
#include <cmath>
#include <string>

#include "painters.h"

namespace artgen {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kFloor = 300;  // where the back wall meets the floor

const Rgba kClear{0, 0, 0, 0};
const Rgba kSteel{0.32f, 0.34f, 0.38f, 1};
const Rgba kDarkSteel{0.16f, 0.17f, 0.2f, 1};
const Rgba kLight{0.75f, 0.85f, 0.9f, 1};

constexpr int kDesignWidth = 800, kDesignHeight = 600;

// Wall, floor and ceiling of a room seen side on, the design screen's top at row `top` of the canvas: the ceiling
// above design y 43, the floor from design y 300 down to the canvas's bottom.
void room(Canvas& c, const Rgba& wall, uint32_t seed, int top) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            float n = fbm2(x / 60.0f, y / 60.0f, seed, 4);
            c.set(x, y, scaled(wall, 0.85f + 0.3f * n));
        }
    c.rect(0, 0, c.width(), top + 40, kDarkSteel);
    c.rect(0, top + 40, c.width(), 3, kSteel);
    // The floor plates widen toward the viewer and darken into the foreground, darkest from the design screen's
    // bottom on.
    const int floor = top + kFloor;
    for (int y = floor; y < c.height(); ++y) {
        float depth = std::min(1.0f, static_cast<float>(y - floor) / static_cast<float>(kDesignHeight - kFloor));
        c.rect(0, y, c.width(), 1, scaled(Rgba{0.15f, 0.15f, 0.17f, 1}, 1 - 0.75f * depth));
    }
    c.rect(0, floor, c.width(), 4, Rgba{0.4f, 0.42f, 0.45f, 1});
    for (int y = floor + 10, k = 0; y < c.height(); y += 8 + k * 4, ++k) c.rect(0, y, c.width(), 1, Rgba{0.22f, 0.22f, 0.25f, 1});
}

// A room picture: its things painted on the design screen (`paint` draws on a clear 800 x 600 canvas) and set in
// the room, which the picture holds around them. The interior centres a picture on its layer's design position,
// so the design screen stands in the middle of the picture's height, and `left` columns from its left edge;
// the columns left of it are clear, the room of the layer before showing there.
template <class Paint>
Canvas roomPicture(const data_manifest::Entry& e, const Rgba& wall, uint32_t seed, int left, Paint paint) {
    const int top = (e.height() - kDesignHeight) / 2;
    Canvas c(e.width(), e.height());
    room(c, wall, seed, top);
    Canvas things(kDesignWidth, kDesignHeight, kClear);
    paint(things);
    c.draw(things, left, top);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < left; ++x) c.set(x, y, kClear);
    return c;
}

// A console body whose screen (29 x 19) sits with its top-left at (sx, sy).
void consoleBody(Canvas& c, int sx, int sy) {
    c.rect(sx - 8, sy - 8, 45, 34, kDarkSteel);
    c.rect(sx - 6, sy - 6, 41, 30, kSteel);
    c.rect(sx - 1, sy - 1, 31, 21, Rgba{0.02f, 0.05f, 0.03f, 1});
    c.rect(sx + 4, sy + 26, 21, kFloor - sy - 26, kDarkSteel);
    c.rect(sx - 4, kFloor - 6, 37, 6, kSteel);
}

// The corridor, centred on design x 400: the design screen's width, and the floor below it.
Picture corridor(const data_manifest::Entry& e) {
    return roomPicture(e, Rgba{0.26f, 0.28f, 0.32f, 1}, 4100, 0, [](Canvas& c) {
        // Wall panels and light strips.
        for (int x = 0; x < c.width(); x += 100) {
            c.rect(x, 60, 2, kFloor - 60, kDarkSteel);
            c.rect(x + 30, 50, 40, 4, kLight);
            c.glow(x + 50.0f, 52, 60, Rgba{0.5f, 0.6f, 0.7f, 0.25f});
        }
        // The blast door's frame (the door itself is drawn over it from x 204).
        c.rect(196, 0, 226, 300, kDarkSteel);
        c.rect(200, 0, 218, 296, Rgba{0.05f, 0.05f, 0.06f, 1});
        for (int y = 10; y < 290; y += 40) c.rect(196, y, 4, 20, Rgba{0.8f, 0.6f, 0.1f, 1});
        // The trade and job consoles.
        consoleBody(c, 436, 219);
        consoleBody(c, 540, 219);
        // A window onto space.
        c.rect(620, 90, 150, 90, kDarkSteel);
        c.rect(626, 96, 138, 78, Rgba{0.01f, 0.01f, 0.04f, 1});
        Rng rng(4101);
        for (int k = 0; k < 40; ++k)
            c.plot(626 + static_cast<int>(rng.range(0, 137)), 96 + static_cast<int>(rng.range(0, 77)), Rgba{1, 1, 1, 1}, rng.uniform());
    });
}

// The bar, centred on design x 1200 and starting at 800: the player walks to x 785, where the room must reach the
// right edge of the widest window, so it goes on right of the design screen (and, for the picture to be centred,
// the same width of clear columns left of it, over the corridor).
Picture bar(const data_manifest::Entry& e, bool pirate) {
    const int left = (e.width() - kDesignWidth) / 2;
    return roomPicture(e, pirate ? Rgba{0.3f, 0.2f, 0.18f, 1} : Rgba{0.22f, 0.2f, 0.28f, 1}, pirate ? 4200 : 4201, left,
                       [pirate](Canvas& c) {
        // Shelves of bottles behind the counter.
        Rng rng(pirate ? 4202 : 4203);
        for (int shelf = 0; shelf < 3; ++shelf) {
            int y = 110 + shelf * 40;
            c.rect(180, y, 420, 4, kSteel);
            for (int x = 190; x < 590; x += 14) {
                Rgba glass{rng.range(0.2f, 0.9f), rng.range(0.2f, 0.9f), rng.range(0.2f, 0.9f), 0.9f};
                int h = 14 + static_cast<int>(rng.range(0, 12));
                c.rect(x, y - h, 8, h, glass);
                c.rect(x + 2, y - h - 5, 4, 5, glass);
            }
        }
        // The counter: its top at the bar droid's feet.
        c.rect(150, 231, 500, 6, Rgba{0.55f, 0.45f, 0.3f, 1});
        c.rect(150, 237, 500, kFloor - 237, Rgba{0.3f, 0.22f, 0.16f, 1});
        for (int x = 170; x < 650; x += 60) c.rect(x, 245, 30, 40, Rgba{0.36f, 0.27f, 0.2f, 1});
        // The news screen's mount (the screen is drawn at x 547).
        c.rect(541, 76, 132, 132, kDarkSteel);
    });
}

Picture leftWall(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height(), kClear);
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 180; ++x) c.set(x, y, scaled(kSteel, 0.6f + 0.4f * fbm2(x / 30.0f, y / 30.0f, 4300, 3)));
    c.rect(170, 0, 10, 360, kDarkSteel);
    return c;
}

Picture barFront(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height(), kClear);
    // Bar stools in front of the counter.
    for (int x = 230; x < 620; x += 90) {
        c.rect(x - 2, 330, 4, 40, kSteel);
        c.ellipse(static_cast<float>(x), 328, 16, 5, Rgba{0.5f, 0.15f, 0.15f, 1});
        c.ellipse(static_cast<float>(x), 370, 12, 3, kDarkSteel);
    }
    return c;
}

Picture ticketMachine(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height(), kClear);
    const int x = 520, top = 54 + 180;  // stands on the floor once moved 54 up
    c.rect(x, top, 50, kFloor + 54 - top, Rgba{0.45f, 0.2f, 0.15f, 1});
    c.rect(x + 8, top + 10, 34, 20, Rgba{0.2f, 0.6f, 0.8f, 1});
    c.rect(x + 18, top + 45, 14, 4, Rgba{0.05f, 0.05f, 0.05f, 1});
    return c;
}

Picture roofs(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height(), kClear);
    for (int x = 0; x < c.width(); x += 200) c.rect(x, 0, 24, 34, kDarkSteel);
    c.rect(0, 0, c.width(), 14, Rgba{0.08f, 0.08f, 0.1f, 1});
    return c;
}

Picture piping(const data_manifest::Entry& e, int index) {
    Canvas c(e.width(), e.height(), kClear);
    float y = 18.0f + 8 * index;
    c.line(0, y, static_cast<float>(c.width()), y, 5, Rgba{0.35f, 0.3f + 0.05f * index, 0.25f, 1});
    c.line(0, y - 1.5f, static_cast<float>(c.width()), y - 1.5f, 1, Rgba{0.6f, 0.55f, 0.5f, 1});
    for (int x = 60 + index * 30; x < c.width(); x += 180) c.rect(x, static_cast<int>(y) - 5, 6, 10, kDarkSteel);
    return c;
}

Picture barLamps(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height(), kClear);
    for (int x = 200; x < 640; x += 110) {
        c.line(static_cast<float>(x), 0, static_cast<float>(x), 50, 1.5f, kDarkSteel);
        c.ellipse(static_cast<float>(x), 54, 12, 6, Rgba{0.9f, 0.7f, 0.3f, 1});
        c.glow(static_cast<float>(x), 60, 40, Rgba{1, 0.8f, 0.4f, 0.3f});
    }
    return c;
}

Picture neonSign(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height(), kClear);
    const Rgba neon{1, 0.3f, 0.7f, 1};
    // Three letters of tube light over the counter.
    const float x0 = 300, y0 = 150, s = 22;
    const std::vector<std::vector<Point>> strokes = {
        {{x0, y0}, {x0, y0 + s * 2}, {x0 + s, y0 + s * 1.5f}, {x0, y0 + s}, {x0 + s, y0 + s * 0.5f}, {x0, y0}},
        {{x0 + s * 1.6f, y0 + s * 2}, {x0 + s * 2.1f, y0}, {x0 + s * 2.6f, y0 + s * 2}},
        {{x0 + s * 3.2f, y0 + s * 2}, {x0 + s * 3.2f, y0}, {x0 + s * 4, y0 + s * 0.5f}, {x0 + s * 3.2f, y0 + s}, {x0 + s * 4, y0 + s * 2}}};
    for (const auto& stroke : strokes)
        for (std::size_t i = 1; i < stroke.size(); ++i) {
            c.line(stroke[i - 1].x, stroke[i - 1].y, stroke[i].x, stroke[i].y, 6, withAlpha(neon, 0.25f));
            c.line(stroke[i - 1].x, stroke[i - 1].y, stroke[i].x, stroke[i].y, 2, neon);
        }
    return c;
}

Picture tickerFrame(const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height(), kClear);
    c.rect(413, 173, 388, 18, kDarkSteel);
    c.rect(417, 177, 380, 10, Rgba{0.02f, 0.03f, 0.02f, 1});
    return c;
}

Picture loadingPicture(const data_manifest::Entry& e) {
    int w = e.width(), h = e.height();
    Canvas c(w, h, Rgba{0.02f, 0.02f, 0.05f, 1});
    Rng rng(4500);
    for (int k = 0; k < 300; ++k) c.plot(static_cast<int>(rng.range(0, w - 1.0f)), static_cast<int>(rng.range(0, h - 1.0f)), Rgba{1, 1, 1, 1}, rng.uniform());
    // A station ring seen from afar.
    c.ring(w * 0.5f, h * 0.45f, 110, 130, Rgba{0.45f, 0.47f, 0.52f, 1});
    c.disc(w * 0.5f, h * 0.45f, 40, Rgba{0.35f, 0.36f, 0.4f, 1});
    for (int k = 0; k < 4; ++k) {
        float a = k * kPi / 2;
        c.line(w * 0.5f + std::cos(a) * 40, h * 0.45f + std::sin(a) * 40, w * 0.5f + std::cos(a) * 112,
               h * 0.45f + std::sin(a) * 112, 8, Rgba{0.3f, 0.31f, 0.35f, 1});
    }
    c.glow(w * 0.5f, h * 0.45f, 200, Rgba{0.3f, 0.4f, 0.6f, 0.2f});
    return c;
}

// The blast door: two halves sliding apart, frame 0 closed, 4 open.
Picture blastDoor(const data_manifest::Entry& e) {
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        int w = e.cellWidth, h = e.cellHeight;
        Canvas c(w, h, kClear);
        int open = i * (w / 2) / (e.frames - 1);
        int half = w / 2 - open;
        if (half > 0) {
            c.rect(0, 0, half, h, kSteel);
            c.rect(w - half, 0, half, h, kSteel);
            for (int y = 20; y < h; y += 50) {
                c.rect(0, y, half, 6, Rgba{0.7f, 0.55f, 0.1f, 1});
                c.rect(w - half, y, half, 6, Rgba{0.7f, 0.55f, 0.1f, 1});
            }
            c.rect(half - 3, 0, 3, h, kDarkSteel);
            c.rect(w - half, 0, 3, h, kDarkSteel);
        }
        return c;
    });
}

// A console screen: scrolling green bars; screen 5 to 7 tint them differently.
Picture consoleScreen(const data_manifest::Entry& e, int kind) {
    const Rgba ink = kind == 0 ? Rgba{0.2f, 0.9f, 0.3f, 1} : kind == 5 ? Rgba{0.3f, 0.7f, 1, 1} : kind == 6 ? Rgba{1, 0.7f, 0.2f, 1} : Rgba{0.9f, 0.3f, 0.3f, 1};
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        Canvas c(e.cellWidth, e.cellHeight, Rgba{0.01f, 0.04f, 0.02f, 1});
        Rng rng(4600 + kind * 50 + i);
        for (int row = 0; row < 5; ++row) {
            int len = 4 + static_cast<int>(rng.range(0, 20));
            c.rect(2, 2 + row * 3 + (i % 3), len, 2, ink);
        }
        return c;
    });
}

// The news screen: frame 6 is the idle picture; the others show broadcast colours.
Picture newsScreen(const data_manifest::Entry& e, bool black) {
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        Canvas c(e.cellWidth, e.cellHeight, black ? Rgba{0.02f, 0.02f, 0.03f, 1} : Rgba{0.05f, 0.1f, 0.2f, 1});
        if (i == 6) {
            c.rect(10, 55, 100, 10, Rgba{0.3f, 0.3f, 0.35f, 1});
            return c;
        }
        Rng rng(4700 + i + (black ? 100 : 0));
        for (int k = 0; k < 6; ++k)
            c.rect(static_cast<int>(rng.range(5, 80)), static_cast<int>(rng.range(5, 100)), 30, 12,
                   Rgba{rng.range(0.2f, 1), rng.range(0.2f, 1), rng.range(0.2f, 1), 0.8f});
        return c;
    });
}

// Overlays of the news screen: a headline bar or an advert's picture; transparent above the bar.
Picture newsOverlay(const data_manifest::Entry& e, bool wanted) {
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        Canvas c(e.cellWidth, e.cellHeight, kClear);
        if (i == 6) return c;
        Rng rng(4800 + i + (wanted ? 50 : 0));
        Rgba band = wanted ? Rgba{0.8f, 0.1f, 0.1f, 0.9f} : Rgba{rng.range(0.2f, 0.9f), rng.range(0.2f, 0.9f), 0.8f, 0.9f};
        c.rect(0, 96, e.cellWidth, 18, band);
        for (int x = 4; x < e.cellWidth - 10; x += 9) c.rect(x, 101, 6, 8, Rgba{1, 1, 1, 0.9f});
        if (i >= 7) c.disc(60, 50, 22, withAlpha(band, 0.8f));
        return c;
    });
}

// A figure of the station crowd, by a seed: colours and build vary.
Outfit crowdOutfit(uint32_t seed) {
    Rng rng(seed);
    Rgba body{rng.range(0.15f, 0.8f), rng.range(0.15f, 0.8f), rng.range(0.15f, 0.8f), 1};
    Rgba legs{rng.range(0.1f, 0.5f), rng.range(0.1f, 0.5f), rng.range(0.1f, 0.5f), 1};
    float tone = rng.range(0.35f, 0.9f);
    Rgba skin{tone, tone * 0.78f, tone * 0.62f, 1};
    if (rng.uniform() < 0.2f) skin = Rgba{0.4f, 0.7f, 0.5f, 1};  // not every customer is human
    Rgba hair{rng.range(0.05f, 0.6f), rng.range(0.05f, 0.4f), rng.range(0.05f, 0.3f), 1};
    return {body, legs, skin, hair, rng.uniform() < 0.15f};
}

Picture standingFigure(const data_manifest::Entry& e, uint32_t seed) {
    const Outfit outfit = crowdOutfit(seed);
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        float gesture = std::sin(2 * kPi * i / std::max(1, e.frames));
        return paintFigure(e.cellWidth, e.cellHeight, {i == 0 ? 4 : 20 + 20 * gesture, -4, 2, -2, 0, 0, 0, static_cast<float>(i % 3)},
                           outfit);
    });
}

// A seated customer: the legs folded forward on a stool.
Picture sittingFigure(const data_manifest::Entry& e, uint32_t seed) {
    const Outfit outfit = crowdOutfit(seed);
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        return paintFigure(e.cellWidth, e.cellHeight, {30 + 10.0f * i, 10, 80, 70, 80, 80, 6, static_cast<float>(i)}, outfit);
    });
}

Picture policeFigure(const data_manifest::Entry& e) {
    const Outfit police{{0.1f, 0.15f, 0.4f, 1}, {0.08f, 0.1f, 0.25f, 1}, {0.8f, 0.62f, 0.5f, 1}, {0.05f, 0.05f, 0.1f, 1}, false};
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        // Frame 1 raises the hand to stop the player.
        float arm = i == 1 ? 160.0f : 4.0f + 10 * (i % 2);
        return paintFigure(e.cellWidth, e.cellHeight, {arm, -4, 2, -2, 0, 0, 0, static_cast<float>(i >= 2 ? i - 1 : 0)}, police);
    });
}

// A customer seen from behind in the foreground: a dark silhouette.
Picture facingAway(const data_manifest::Entry& e) {
    Canvas c = paintFigure(e.width(), e.height(), {4, -4, 2, -2, 0, 0, 0, 0},
                           Outfit{{0.06f, 0.06f, 0.08f, 1}, {0.05f, 0.05f, 0.06f, 1}, {0.07f, 0.06f, 0.06f, 1}, {0.03f, 0.03f, 0.03f, 1}, false});
    return c;
}

Picture sloucher(const data_manifest::Entry& e) {
    return paintFigure(e.width(), e.height(), {40, 30, 50, 40, 40, 50, 10, 0}, crowdOutfit(4900));
}

// The bar droid: a round body on a column, its arm waving through the frames.
Picture barDroid(const data_manifest::Entry& e) {
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        int w = e.cellWidth, h = e.cellHeight;
        Canvas c(w, h, kClear);
        float cx = w / 2.0f;
        c.rect(static_cast<int>(cx) - 3, h - 22, 6, 22, kDarkSteel);
        c.disc(cx, h - 32.0f, 14, Rgba{0.7f, 0.72f, 0.78f, 1});
        c.ellipse(cx + 6, h - 35.0f, 5, 3, Rgba{0.2f, 0.8f, 1, 1});
        float a = std::sin(2 * kPi * i / e.frames) * 0.8f;
        c.line(cx + 10, h - 30.0f, cx + 10 + std::cos(a) * 12, h - 30.0f - std::sin(a) * 12, 2.5f, kSteel);
        return c;
    });
}

Picture drinkDroid(const data_manifest::Entry& e) {
    return strip(e.cellWidth, e.cellHeight, e.frames, [&](int i) {
        int w = e.cellWidth, h = e.cellHeight;
        Canvas c(w, h, kClear);
        c.rect(w / 2 - 2, 14, 4, h - 22, kSteel);
        c.ellipse(w / 2.0f, h - 5.0f, 10, 5, kDarkSteel);
        c.rect(w / 2 - 12, 10, 24, 4, Rgba{0.8f, 0.8f, 0.85f, 1});
        c.rect(w / 2 - 8, 2, 5, 8, Rgba{0.9f, 0.6f, 0.2f, 0.9f});
        c.disc(w / 2.0f, 20, 2, i == 0 ? Rgba{1, 0.2f, 0.2f, 1} : Rgba{0.2f, 1, 0.2f, 1});
        return c;
    });
}

}  // namespace

void addStationArt(PainterMap& p) {
    const std::string b = "data/stations/backgrounds/";
    p[b + "corridor/corridor1.png"] = corridor;
    p[b + "bar/bar1.png"] = [](const auto& e) { return bar(e, false); };
    p[b + "pirate.png"] = [](const auto& e) { return bar(e, true); };
    p[b + "leftwall/leftwall1.png"] = leftWall;
    p[b + "barfore/barfore1.png"] = barFront;
    p[b + "roofs/roofs1.png"] = roofs;
    for (int i = 1; i <= 2; ++i)
        p[b + "corridorpiping/piping" + std::to_string(i) + ".png"] = [i](const auto& e) { return piping(e, i); };
    p[b + "barfore2/lamps1.png"] = barLamps;
    p[b + "ticker.png"] = tickerFrame;
    p["data/stations/bar_neon_signs/neon1.png"] = neonSign;
    p["data/stations/misc/ticket machines/ticket1.png"] = ticketMachine;
    p["data/images/loading/loading1.png"] = loadingPicture;

    const std::string m = "data/stations/misc/";
    p[m + "blastDoor_210x294_5.png"] = blastDoor;
    for (int kind : {0, 5, 6, 7})
        p[m + "con" + std::to_string(kind) + "_29x19_19.png"] = [kind](const auto& e) { return consoleScreen(e, kind); };
    p[m + "barTvNews 120X120_8.png"] = [](const auto& e) { return newsScreen(e, false); };
    p[m + "barTvNewsBlack 120X120_8.png"] = [](const auto& e) { return newsScreen(e, true); };
    p[m + "barTVovers 120x120_16.png"] = [](const auto& e) { return newsOverlay(e, false); };
    p[m + "wantedbarTVovers 120x120_12.png"] = [](const auto& e) { return newsOverlay(e, true); };

    const std::string stand = "data/stations/standing_at_bar/";
    for (int i = 1; i <= 12; ++i)
        p[stand + "drinker" + std::to_string(i) + "_50x108_4.person"] = [i](const auto& e) { return standingFigure(e, 5000 + i); };
    for (const char* special : {"hood1_50x108_4.person", "visorX_50x108_4.person", "suitBighead2_50x108_4.person",
                                "mobilebeastX_50x130_4.person"})
        p[stand + special] = [special](const auto& e) { return standingFigure(e, 5100 + static_cast<uint32_t>(special[0])); };
    for (int i = 1; i <= 2; ++i)
        p["data/stations/sitting_at_bar/sitter" + std::to_string(i) + "_50x100_2.person"] = [i](const auto& e) {
            return sittingFigure(e, 5200 + i);
        };
    p["data/stations/foreground_facing_away/back1.png"] = facingAway;
    p["data/stations/sloucher_right/slouch1.png"] = sloucher;
    p["data/stations/bardroids/bardroid1.png"] = barDroid;
    p["data/stations/drinkdroids/drinkdroid1.png"] = drinkDroid;
    p["data/stations/police/officer1_50x108_5.png"] = policeFigure;
    const std::string special = "data/stations/special characters/";
    p[special + "PlotPasswordGuy_50x108_4.person"] = [](const auto& e) { return standingFigure(e, 5300); };
    for (const char* fixed : {"marlo", "iska", "tobin"})
        p[special + fixed + "_50x108_1.person"] = [fixed](const auto& e) {
            return standingFigure(e, 5400 + static_cast<uint32_t>(fixed[0]));
        };
}

}  // namespace artgen

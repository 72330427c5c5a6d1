// The pictures of the station arcade games under data/games/: each game's title picture, as its getInfo names
// it.
#include "painters.h"

namespace artgen {

namespace {

// Star Dodger: the player's ship under a shower of rocks on a night sky.
Picture starDodger(const data_manifest::Entry& e) {
    const int w = e.width(), h = e.height();
    Canvas c(w, h, Rgba{0.0f, 0.0f, 0.1f, 1.0f});
    for (int i = 0; i < 40; ++i)
        c.rect((i * 37) % w, (i * 23) % h, 1, 1, Rgba{1, 1, 1, 0.4f + 0.015f * static_cast<float>(i)});
    const float rocks[][3] = {{12, 10, 5}, {40, 18, 6}, {22, 30, 4}, {52, 6, 4}};
    for (const auto& r : rocks) c.disc(r[0] * w / 64.0f, r[1] * h / 64.0f, r[2], Rgba{0.78f, 0.63f, 0.35f, 1.0f});
    c.rect(w / 2 - 9, h - 12, 18, 5, Rgba{0.47f, 0.78f, 1.0f, 1.0f});
    c.rect(w / 2 - 2, h - 18, 4, 6, Rgba{0.47f, 0.78f, 1.0f, 1.0f});
    return c;
}

}  // namespace

void addStationGameArt(PainterMap& p) { p["data/games/star_dodger.png"] = starDodger; }

}  // namespace artgen

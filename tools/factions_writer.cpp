// Writes the factions file of the default data set from the galaxy generated from the fixed seed. Regions follow
// the galaxy map: the systems farthest from the middle of the galaxy form the outer region, and the others are
// split by their bearing from the middle into four sectors of nearly equal size. Each inner region's label stands
// at the middle of its systems; the outer region's label stands by its outermost system.
// Usage: factions_writer <data folder> <output file>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/ships/galaxy_generation.h"
#include "game/universe/factions.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"

namespace {

constexpr std::size_t kOuterSystems = 8;
constexpr int32_t kLabelRise = 14;  // labels stand this many pixels above their point
const char* const kLabels[6] = {"", "Shou De", "Jia Kun", "Taoist", "Colonial", "Pirate/Outer"};

// Assigns every system its faction and builds the five labels.
void assignRegions(game::Tuniverse& u) {
    std::vector<std::shared_ptr<game::system>> all(u.systems.begin(), u.systems.end());
    float cx = 0, cy = 0;
    for (const auto& s : all) {
        cx += s->map_x / static_cast<float>(all.size());
        cy += s->map_y / static_cast<float>(all.size());
    }
    auto distance = [&](const std::shared_ptr<game::system>& s) { return std::hypot(s->map_x - cx, s->map_y - cy); };
    std::stable_sort(all.begin(), all.end(), [&](const auto& a, const auto& b) { return distance(a) > distance(b); });

    const std::vector<std::shared_ptr<game::system>> outer(all.begin(), all.begin() + kOuterSystems);
    std::vector<std::shared_ptr<game::system>> inner(all.begin() + kOuterSystems, all.end());
    for (const auto& s : outer) s->factionID = 5;
    auto bearing = [&](const std::shared_ptr<game::system>& s) { return std::atan2(s->map_y - cy, s->map_x - cx); };
    std::stable_sort(inner.begin(), inner.end(), [&](const auto& a, const auto& b) { return bearing(a) < bearing(b); });

    u.regionLabels.clear();
    std::size_t first = 0;
    for (int32_t f = 1; f <= 4; ++f) {
        const std::size_t size = (inner.size() + static_cast<std::size_t>(4 - f)) / 4;
        float sx = 0, sy = 0;
        for (std::size_t i = first; i < first + size; ++i) {
            inner[i]->factionID = f;
            sx += inner[i]->map_x;
            sy += inner[i]->map_y;
        }
        auto label = std::make_shared<game::regionLabel>();
        label->txt = kLabels[f];
        label->x = static_cast<int32_t>(sx / static_cast<float>(size));
        label->y = static_cast<int32_t>(sy / static_cast<float>(size)) - kLabelRise;
        u.regionLabels.add(label);
        first += size;
    }
    auto outerLabel = std::make_shared<game::regionLabel>();
    outerLabel->txt = kLabels[5];
    outerLabel->x = static_cast<int32_t>(outer.front()->map_x);
    outerLabel->y = static_cast<int32_t>(outer.front()->map_y) - kLabelRise;
    u.regionLabels.add(outerLabel);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: factions_writer <data folder> <output file>\n");
        return 2;
    }
    try {
        game::universe = std::make_shared<game::Tuniverse>();
        game::universe->screenHeight = 600;  // map positions in the 800 x 600 frame of the labels
        game::universe->initUniverse(argv[1]);
        game::universe->setSeed(game::kGalaxySeed);
        game::createSystemsInGalaxy(*game::universe);
    } catch (const game::GalaxyError& e) {
        std::fprintf(stderr, "factions_writer: %s\n", e.what());
        return 1;
    }
    assignRegions(*game::universe);
    if (!game::saveFactions(*game::universe, argv[2])) {
        std::fprintf(stderr, "factions_writer: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

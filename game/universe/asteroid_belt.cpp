// Asteroid belt records, the nearest-system search they use and the ore an asteroid yields.
#include "game/universe/asteroid_belt.h"

#include <array>
#include <string_view>

#include "game/shell/geometry.h"
#include "game/stations/goods.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

platform::ObjectList<asteroidPosition> asteroidBelts;

namespace {

// The ores by roll: each row covers the rolls up to `highestRoll`; rolls past the table give "Ore".
struct OreRoll {
    int32_t highestRoll;
    std::string_view ore;
};
constexpr std::array<OreRoll, 10> kOreRolls = {{
    {1, "Hemingstone"},
    {2, "Jeffscredium"},
    {3, "Gold"},
    {5, "Crystal"},
    {8, "Silver"},
    {12, "Mercury Silk"},
    {23, "Aluminium"},
    {25, "Crystal"},
    {28, "Lanthanium"},
    {30, "Titanium"},
}};

}  // namespace

int32_t getRandomOreName(int32_t rare) {
    const int32_t roll = rare != 0 ? platform::Rand(1, 30) : platform::Rand(1, 150);
    for (const OreRoll& row : kOreRolls)
        if (roll <= row.highestRoll) return getGoodIndex(row.ore);
    return getGoodIndex("Ore");
}

void asteroidPosition::Create(int32_t x, int32_t y, int32_t radius, int32_t number, int32_t innerRadius) {
    auto belt = std::make_shared<asteroidPosition>();
    belt->x = static_cast<float>(x);
    belt->y = static_cast<float>(y);
    belt->radius = radius;
    belt->number = number;
    belt->innerRadius = innerRadius;
    belt->closestSystem = getClosestSystemToPoint(platform::toInt(belt->x), platform::toInt(belt->y));
    asteroidBelts.add(belt);
}

std::shared_ptr<system> getClosestSystemToPoint(int32_t x, int32_t y) {
    std::shared_ptr<system> best;
    int32_t bestDistance = 999999999;
    for (const auto& s : universe->systems) {
        const int32_t d = platform::toInt(getDistance(s->x, s->y, x, y));
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return best;
}

}  // namespace game

// Asteroid belt records and the nearest-system search they use.
#include "game/universe/asteroid_belt.h"

#include "game/shell/geometry.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/maths.h"

namespace game {

platform::ObjectList<asteroidPosition> asteroidBelts;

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

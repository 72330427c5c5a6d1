// Body updates that generation relies on: a planet takes its orbital position.
#include "game/universe/body.h"

#include "game/shell/geometry.h"
#include "game/stations/station.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

void body::update() {
    gridX = worldToMap(platform::toInt(x));
    gridY = worldToMap(platform::toInt(y));
    x += vx;
    y += vy;
}

void planet::update() {
    body::update();
    if (parent) {
        x = parent->x + platform::cosDeg(angle) * orbitRadius;
        y = parent->y + platform::sinDeg(angle) * orbitRadius;
    }
    orbitAngleSpeed += 0.003f;
}

int32_t planet::hasOrbiters() const { return stats && !stats->empty() ? 1 : 0; }

void sun::loadFlares() {
    actual_flares = platform::Rand(4, 6);
    for (int32_t i = 1; i <= actual_flares; ++i) flare[static_cast<std::size_t>(i)] = platform::Rand(1, 7);
    actual_flares += 1;
    flare[static_cast<std::size_t>(actual_flares)] = 1;
}

}  // namespace game

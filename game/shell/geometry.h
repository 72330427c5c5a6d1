// Geometry helpers shared by the game: distances in the galaxy and the conversion to galaxy-map pixels.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/maths.h"

namespace game {

// Euclidean distance, in the single precision the game keeps positions in.
inline float getDistance(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// Integer approximation of the length of (dx, dy).
inline int32_t fastDistance(int32_t dx, int32_t dy) {
    const uint32_t ax = static_cast<uint32_t>(std::abs(static_cast<int64_t>(dx)));
    const uint32_t ay = static_cast<uint32_t>(std::abs(static_cast<int64_t>(dy)));
    const uint32_t mx = ax > ay ? ax : ay, mn = ax > ay ? ay : ax;
    const uint32_t sum = mx < 4 * mn ? mx * 896 + mn * 441 + 512 : mx * 1007 + 512;
    return static_cast<int32_t>(sum >> 10);
}

// Galaxy position to galaxy-map pixels: 25 pixels per 124000 units, truncated.
inline int32_t worldToMap(double v) { return platform::toInt(v / 124000.0 * 25.0); }

}  // namespace game

// Geometry helpers shared by the game: distances in the galaxy and the conversion to galaxy-map pixels.
#pragma once

#include <algorithm>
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

// Integer approximation of the length of (dx, dy), worked in 64 bits so that long distances do not wrap.
inline int32_t fastDistance(int32_t dx, int32_t dy) {
    const int64_t ax = std::abs(static_cast<int64_t>(dx)), ay = std::abs(static_cast<int64_t>(dy));
    const int64_t mx = std::max(ax, ay), mn = std::min(ax, ay);
    const int64_t length = (mx < 4 * mn ? mx * 896 + mn * 441 + 512 : mx * 1007 + 512) >> 10;
    return static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX));
}

// Galaxy position to galaxy-map pixels: 25 pixels per 124000 units, truncated.
inline int32_t worldToMap(double v) { return platform::toInt(v / 124000.0 * 25.0); }

}  // namespace game

// Geometry and maths helpers shared by the game: distances, angles in the game's screen orientation (0 points
// down the screen, 90 left, 180 up, -90 right), angle and value easing, the point-in-triangle test, screen tests,
// the screen origin of the camera, the conversion to galaxy-map pixels and colour packing.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "game/base/camera.h"
#include "platform/graphics.h"
#include "platform/maths.h"

namespace game {

// Galaxy units in an astronomical unit and in a light year, as the HUD shows distances.
inline constexpr int32_t kUnitsPerAu = 12000;
inline constexpr int32_t kUnitsPerLy = 124000;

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

// Direction from point 1 to point 2, in [-90, 270).
inline float getAngle(double x1, double y1, double x2, double y2) {
    const double a = platform::modFloat(platform::atan2Deg(y2 - y1, x2 - x1) + 360.0, 360.0);
    return static_cast<float>(a + 90.0 - 180.0);
}

// The step (+step, -step or 0) that turns `current` toward `target`, taking the short way round.
inline float angleTurnStep(float current, float target, float step) {
    if (std::fabs(current) > 180.0f) current -= 360.0f * static_cast<float>(platform::sgn(current));
    if (std::fabs(target) > 180.0f) target -= 360.0f * static_cast<float>(platform::sgn(target));
    const float factor = std::fabs(current - target) >= 180.0f ? -1.0f : 1.0f;
    if (target > current) return step * factor;
    if (target < current) return -step * factor;
    return 0.0f;
}

// `current` moved a 1/divisor part of the short way toward `target`.
inline float easeAngle(float current, float target, float divisor) {
    float d = target - current;
    if (std::fabs(d) > 180.0f) d -= 360.0f * static_cast<float>(platform::sgn(d));
    return current + d / divisor;
}

// `value` moved a 1/divisor part of the way toward `target`; capped at `limit` unless limit is -1.
inline float easeValue(float value, float target, float divisor, float limit) {
    const float v = value + (target - value) / divisor;
    return limit != -1.0f && limit < v ? limit : v;
}

// The angle brought into [-180, 180).
inline float wrapAngle(float angle) {
    if (!std::isfinite(angle)) return angle;
    angle = static_cast<float>(std::fmod(angle, 360.0f));  // far-off angles come back without looping for ever
    while (angle >= 180.0f) angle -= 360.0f;
    while (angle < -180.0f) angle += 360.0f;
    return angle;
}

// 1 when the angles a and b lie within `tolerance` of each other on the circle (b may be negative).
inline int32_t angleWithin(float a, float b, float tolerance) {
    if (b < 0.0f) b += 360.0f;
    const float d = std::fabs(a - b);
    return d < tolerance || d > 360.0f - tolerance ? 1 : 0;
}

// 1 when (px, py) lies strictly inside the triangle, whichever way round its corners go; 0 on an edge or corner
// and for any point of a degenerate (flat) triangle.
inline int32_t pointInTriangle(double px, double py, double x1, double y1, double x2, double y2, double x3,
                               double y3) {
    const int32_t turn = platform::sgn((x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1));
    if (turn == 0) return 0;
    const auto leftOf = [&](double ax, double ay, double bx, double by) {
        return platform::sgn((bx - ax) * (py - ay) - (by - ay) * (px - ax)) == turn;
    };
    return leftOf(x1, y1, x2, y2) && leftOf(x2, y2, x3, y3) && leftOf(x3, y3, x1, y1) ? 1 : 0;
}

// 1 when (x, y) lies on the screen or within `margin` pixels of it (strictly).
inline int32_t isOnScreen(float x, float y, float margin) {
    const auto width = static_cast<float>(platform::graphicsWidth());
    const auto height = static_cast<float>(platform::graphicsHeight());
    return -margin < x && x < width + margin && -margin < y && y < height + margin ? 1 : 0;
}

// Galaxy position to galaxy-map pixels: 25 pixels per light year, truncated.
inline int32_t worldToMap(double v) { return platform::toInt(v / kUnitsPerLy * 25.0); }

// The galaxy position drawn at the screen's top-left corner, in zoomed units: the camera minus half a screen.
inline double getScreenOriginX() { return globalX * zoom - platform::graphicsWidth() / 2; }
inline double getScreenOriginY() { return globalY * zoom - platform::graphicsHeight() / 2; }

// Where a galaxy point is drawn on the screen at the camera's zoom, and the same truncated to whole pixels.
struct ScreenPoint {
    float x, y;
};
inline ScreenPoint toScreen(double x, double y) {
    return {static_cast<float>(x * zoom - getScreenOriginX()), static_cast<float>(y * zoom - getScreenOriginY())};
}
inline ScreenPoint toScreenPixel(double x, double y) {
    return {static_cast<float>(platform::toInt(x * zoom - getScreenOriginX())),
            static_cast<float>(platform::toInt(y * zoom - getScreenOriginY()))};
}

// Colours packed as 0xRRGGBB.
inline int32_t getRed(int32_t c) { return (c >> 16) & 255; }
inline int32_t getGreen(int32_t c) { return (c >> 8) & 255; }
inline int32_t getBlue(int32_t c) { return c & 255; }
inline int32_t packRGB(int32_t r, int32_t g, int32_t b) {
    return static_cast<int32_t>((static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
                                static_cast<uint32_t>(b));
}

}  // namespace game

// Maths as the game uses it: trigonometry in degrees, truncation toward zero, the remainder that keeps the
// dividend's sign, and 32-bit wrapping arithmetic where the game relies on it.
#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDegToRad = kPi / 180.0;
inline constexpr double kRadToDeg = 180.0 / kPi;

inline double sinDeg(double deg) { return std::sin(deg * kDegToRad); }
inline double cosDeg(double deg) { return std::cos(deg * kDegToRad); }
inline double tanDeg(double deg) { return std::tan(deg * kDegToRad); }
inline double asinDeg(double v) { return std::asin(v) * kRadToDeg; }
inline double acosDeg(double v) { return std::acos(v) * kRadToDeg; }
inline double atanDeg(double v) { return std::atan(v) * kRadToDeg; }
inline double atan2Deg(double y, double x) { return std::atan2(y, x) * kRadToDeg; }

// Float to int truncates toward zero; out-of-range values (and NaN) saturate instead of being undefined.
inline int32_t toInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Remainders keep the dividend's sign (as C++ does); a zero divisor gives 0 instead of a fault.
inline int32_t modInt(int32_t a, int32_t b) {
    if (b == 0 || b == -1) return 0;  // x % -1 is 0, and INT32_MIN % -1 would trap
    return a % b;
}
inline double modFloat(double a, double b) { return b == 0.0 ? 0.0 : std::fmod(a, b); }

// 32-bit wrapping arithmetic (two's complement), for sums and products the game lets overflow.
inline int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t wrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Shift right that brings in zero bits (the game's unsigned shift); counts outside 0..31 give 0.
inline int32_t shrLogical(int32_t a, int32_t count) {
    if (count < 0 || count > 31) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(a) >> count);
}

// The sign of a value: -1, 0 or 1.
inline int32_t sgn(double v) { return (v > 0.0) - (v < 0.0); }

}  // namespace platform

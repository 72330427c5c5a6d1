// Degree trigonometry, truncation toward zero, dividend-sign remainders and 32-bit wrapping.
#include "platform/maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace platform;

// Checks the numeric helpers against tables of inputs and expected results, so a new case is one
// more row. The edge rows pin down results where plain C++ leaves the operation undefined or gives
// NaN.
TEST(MathsTest, TrigonometryWorksInDegrees) {
    struct Case { double got, expected; };
    const Case cases[] = {
        {sinDeg(90), 1},        {sinDeg(-30), -0.5},   {cosDeg(180), -1},     {cosDeg(60), 0.5},
        {tanDeg(45), 1},        {asinDeg(1), 90},      {acosDeg(-1), 180},    {atanDeg(1), 45},
        {atan2Deg(1, 0), 90},   {atan2Deg(0, -1), 180}, {atan2Deg(-1, 0), -90}, {atan2Deg(10, 10), 45},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-12);
}

TEST(MathsTest, FloatToIntTruncatesTowardZeroAndSaturates) {
    struct Case { double in; int32_t out; };
    // 2147483647.5 truncates to INT32_MAX exactly, while 1e12 has to be clamped; NaN has no
    // nearest integer and gives 0.
    const Case cases[] = {{2.9, 2},           {-2.9, -2},        {-0.5, 0},          {0.99999, 0},
                          {1e12, INT32_MAX},  {-1e12, INT32_MIN}, {2147483647.5, INT32_MAX},
                          {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(toInt(c.in), c.out) << c.in;
}

TEST(MathsTest, RemainderKeepsTheDividendsSign) {
    struct Case { int32_t a, b, out; };
    // -7 is -2 * 3 - 1, hence -1. A divisor of 0 gives 0, and INT32_MIN by -1 needs its own care
    // because the quotient overflows.
    const Case cases[] = {{7, 3, 1}, {-7, 3, -1}, {7, -3, 1}, {-7, -3, -1}, {5, 0, 0}, {INT32_MIN, -1, 0}};
    for (const Case& c : cases) EXPECT_EQ(modInt(c.a, c.b), c.out) << c.a << " mod " << c.b;
    EXPECT_DOUBLE_EQ(modFloat(-7.5, 2), -1.5);
    EXPECT_DOUBLE_EQ(modFloat(370, 360), 10);
    EXPECT_DOUBLE_EQ(modFloat(1, 0), 0);
}

TEST(MathsTest, WrappingArithmeticAndShifts) {
    EXPECT_EQ(wrapAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(wrapSub(INT32_MIN, 1), INT32_MAX);
    EXPECT_EQ(wrapMul(0x10000, 0x10000), 0);
    EXPECT_EQ(wrapMul(255, 16843009), -1);  // 0xFF * 0x01010101 = 0xFFFFFFFF
    // -1 is 0xFFFFFFFF; zeros shifted in from the left leave 0xF, where an arithmetic shift would
    // leave -1.
    EXPECT_EQ(shrLogical(-1, 28), 15);
    EXPECT_EQ(shrLogical(5120 + 512, 10), 5);
    EXPECT_EQ(shrLogical(1, 32), 0);
    EXPECT_EQ(sgn(-0.1), -1);
    EXPECT_EQ(sgn(0.0), 0);
    EXPECT_EQ(sgn(3.0), 1);
}

}  // namespace

// Angles in the game's orientation, easing and wrapping, and colour packing.
#include <gtest/gtest.h>

#include "game/base/geometry.h"
#include "platform/graphics.h"

namespace game {
namespace {

TEST(Geometry, GetAngleForTheFourAxisDirections) {
    EXPECT_FLOAT_EQ(getAngle(0, 0, 0, 10), 0.0f);     // down the screen
    EXPECT_FLOAT_EQ(getAngle(0, 0, 0, -10), 180.0f);  // up
    EXPECT_FLOAT_EQ(getAngle(0, 0, 10, 0), -90.0f);   // right
    EXPECT_FLOAT_EQ(getAngle(0, 0, -10, 0), 90.0f);   // left
    EXPECT_FLOAT_EQ(getAngle(5, 5, 15, 15), -45.0f);
    // The range is [-90, 270): just right of "up" gives close to 270.
    EXPECT_NEAR(getAngle(0, 0, -0.001, -10), 180.0f, 0.01f);
    EXPECT_NEAR(getAngle(0, 0, 0.001, -10), 180.0f, 0.01f);
    const float upRight = getAngle(0, 0, 10, -10);
    EXPECT_FLOAT_EQ(upRight, 225.0f);
}

TEST(Geometry, WrapAngle) {
    const struct {
        float in, out;
    } cases[] = {{190, -170}, {-180, -180}, {540, -180}, {180, -180}, {179.5f, 179.5f},
                 {-181, 179}, {0, 0},       {720, 0},    {-540, -180}, {1e7f, 1e7f - 27778 * 360.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(wrapAngle(c.in), c.out) << c.in;
}

TEST(Geometry, AngleWithin) {
    EXPECT_EQ(angleWithin(350, -10, 5), 1);
    EXPECT_EQ(angleWithin(2, 358, 5), 1);
    EXPECT_EQ(angleWithin(10, 20, 5), 0);
    EXPECT_EQ(angleWithin(10, 14, 5), 1);
    EXPECT_EQ(angleWithin(10, 15, 5), 0);  // the tolerance itself is outside
}

TEST(Geometry, Easing) {
    EXPECT_FLOAT_EQ(easeValue(0, 100, 4, -1), 25.0f);
    EXPECT_FLOAT_EQ(easeValue(0, 100, 4, 10), 10.0f);
    EXPECT_FLOAT_EQ(easeValue(100, 0, 4, 10), 10.0f);  // below the limit: the eased value, not the limit
    EXPECT_FLOAT_EQ(easeValue(100, 0, 4, 80), 75.0f);
    // Easing an angle takes the short way across the wrap.
    EXPECT_FLOAT_EQ(easeAngle(170, -170, 2), 180.0f);
    EXPECT_FLOAT_EQ(easeAngle(10, 30, 2), 20.0f);
    EXPECT_FLOAT_EQ(easeAngle(-170, 170, 4), -175.0f);
}

TEST(Geometry, AngleTurnStepTakesTheShortWayRound) {
    EXPECT_FLOAT_EQ(angleTurnStep(10, 20, 2), 2.0f);
    EXPECT_FLOAT_EQ(angleTurnStep(20, 10, 2), -2.0f);
    EXPECT_FLOAT_EQ(angleTurnStep(20, 20, 2), 0.0f);
    EXPECT_FLOAT_EQ(angleTurnStep(170, -170, 2), 2.0f);   // across 180: keep turning up
    EXPECT_FLOAT_EQ(angleTurnStep(-170, 170, 2), -2.0f);  // and down
    EXPECT_FLOAT_EQ(angleTurnStep(350, 10, 2), 2.0f);     // 350 counts as -10
}

TEST(Geometry, PointInTriangleIsStrictlyInsideEitherWayRound) {
    const struct {
        double px, py;
        int32_t inside;
    } points[] = {{2, 1, 1}, {0, 0, 0}, {2, 0, 0}, {4, 4, 0}, {-1, 1, 0}, {3.9, 0.05, 1}};
    for (const auto& p : points) {
        EXPECT_EQ(pointInTriangle(p.px, p.py, 0, 0, 4, 0, 0, 4), p.inside) << p.px << ", " << p.py;
        EXPECT_EQ(pointInTriangle(p.px, p.py, 0, 0, 0, 4, 4, 0), p.inside) << "clockwise " << p.px << ", " << p.py;
    }
    EXPECT_EQ(pointInTriangle(1, 1, 0, 0, 2, 2, 4, 4), 0) << "a flat triangle has no inside";
}

TEST(Geometry, ColourPacking) {
    const int32_t c = packRGB(12, 200, 255);
    EXPECT_EQ(c, 0x0CC8FF);
    EXPECT_EQ(getRed(c), 12);
    EXPECT_EQ(getGreen(c), 200);
    EXPECT_EQ(getBlue(c), 255);
    EXPECT_EQ(getRed(static_cast<int32_t>(0xFF336699u)), 0x33);
}

TEST(Geometry, IsOnScreenAndTheScreenOrigin) {
    platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
    ASSERT_TRUE(platform::openGraphics(800, 600));
    const struct {
        float x, y, margin;
        int32_t on;
    } cases[] = {{0, 0, 0, 0},     {1, 1, 0, 1},      {799, 599, 0, 1}, {800, 300, 0, 0},
                 {-49, 300, 50, 1}, {-50, 300, 50, 0}, {400, 649, 50, 1}, {400, 650, 50, 0}};
    for (const auto& c : cases) EXPECT_EQ(isOnScreen(c.x, c.y, c.margin), c.on) << c.x << "," << c.y;
    // The camera's screen origin: the zoomed camera position less half a screen.
    globalX = 1000, globalY = -2000, zoom = 0.5;
    EXPECT_DOUBLE_EQ(getScreenOriginX(), 500 - 400);
    EXPECT_DOUBLE_EQ(getScreenOriginY(), -1000 - 300);
    globalX = globalY = 0, zoom = 1;
    platform::closeGraphics();
}

}  // namespace
}  // namespace game

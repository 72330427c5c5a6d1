// An asteroid field drawn in a real window (the test run provides a virtual display) with the game's asteroid
// pictures, lit by its system's sun: the rocks show around the player's ship. With VOIDREND_SCENE_SHOTS naming a
// folder the frame is also saved there as a PNG picture.
#include <gtest/gtest.h>

#include "game/ships/asteroid_fields.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/star_system.h"
#include "platform/graphics.h"
#include "tests/game/scene_shots.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

using testing::kSceneHeight;
using testing::kSceneWidth;

class AsteroidFieldSceneTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        testing::openSceneWindow({"images/particles"}, kSceneWidth, kSceneHeight);
        for (int k = 0; k < 2; ++k) {
            const int w = k == 0 ? 150 : 160, h = k == 0 ? 100 : 120, frames = k == 0 ? 21 : 31;
            const std::string path = "data/images/particles/asteroid" + std::to_string(k + 1) + ".png";
            asteroidParticleImages[static_cast<std::size_t>(k)] = platform::loadAnimImage(path, w, h, 0, frames);
            ASSERT_TRUE(asteroidParticleImages[static_cast<std::size_t>(k)]) << path;
            asteroidParticleImages[static_cast<std::size_t>(k)]->midHandle();
        }
    }
    void TearDown() override {
        asteroidPool.clear();
        asteroidParticleImages = {};
        yourShip = nullptr;
        testing::closeSceneWindow();
        ShipTest::TearDown();
    }
};

TEST_F(AsteroidFieldSceneTest, TheRocksOfABeltShowAroundThePlayer) {
    const auto sun = system::New();
    sun->r = 255, sun->g = 180, sun->b = 120;
    createAsteroidPool(50);
    asteroidPosition::Create(0, 0, 700, 60, 1);
    makePlayer()->sys = sun;
    yourShip->x = 300;
    globalX = 300;
    zoom = 0.7;

    platform::setClsColor(0, 0, 0);
    for (int frame = 0; frame < 3; ++frame) {
        platform::cls();
        updateAndDrawAsteroids();
    }
    const auto lit = [](int r, int g, int b) { return r + g + b > 90; };
    EXPECT_GT(testing::countPixels(0, 0, kSceneWidth, kSceneHeight, lit), 3000) << "rocks are drawn";
    EXPECT_EQ(platform::currentDrawState().rotation, 0) << "the pass leaves the drawing state clean";
    testing::saveSceneShot("asteroid_field.png", kSceneWidth, kSceneHeight);
}

}  // namespace
}  // namespace game

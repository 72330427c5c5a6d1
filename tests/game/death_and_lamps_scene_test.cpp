// The death screen's report and the lit warning lamps drawn in a real window (the test run provides a virtual
// display) with the game's fonts and pictures. The frames are checked by reading the back buffer; with
// VOIDREND_SCENE_SHOTS naming a folder they are also saved there as PNG pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/frontend/death_screen.h"
#include "game/frontend/warning_lamps.h"
#include "game/base/graphics_mode.h"
#include "game/base/resources.h"
#include "game/ships/player_ship.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "tests/game/scene_shots.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

using testing::kSceneHeight;
using testing::kSceneWidth;

class DeathAndLampsSceneTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        testing::openSceneWindow({"images/hud"}, kSceneWidth, kSceneHeight);
    }
    void TearDown() override {
        starProximityLamp = cabinTemperatureLamp = autoflyLamp = splitScrambledLamp = nebulaProximityLamp =
            fuelScoopLamp = nullptr;
        warningLampImages = {};
        buttonBackImage = nullptr;
        yourShip = nullptr;
        testing::closeSceneWindow();
        ShipTest::TearDown();
    }

    static int pixels(int x, int y, int w, int h, bool (*test)(int, int, int)) {
        return testing::countPixels(x, y, w, h, test);
    }
    static void save(const std::string& name) { testing::saveSceneShot(name, kSceneWidth, kSceneHeight); }
};

TEST_F(DeathAndLampsSceneTest, TheReportShowsOverThePictureAndALitLampShowsInItsColour) {
    makePlayer();
    yourShip->shipLoaderName = "Lochu Detra";
    yourShip->upgrades = {"SHIELD BOOSTER"};
    yourShip->record.bulletsFired = 3, yourShip->record.bulletsHit = 1;

    const auto picture = platform::loadImage("data/images/hud/youdied.png");
    ASSERT_TRUE(picture) << "the death screen's picture is in the data set";
    platform::setClsColor(0, 0, 0);
    platform::cls();
    platform::drawImage(picture, 0, 0);
    drawDeathReport(nullptr, 1, deathQuip(14));
    EXPECT_GT(pixels(50, 50, 400, 200, testing::nearWhite), 500) << "the report is legible over the picture";
    save("death_screen.png");

    buttonBackImage = platform::loadImage("data/images/hud/buttonback.png");
    const char* const names[6] = {"sun", "heat", "scramble", "autofly", "nebula", "scoop"};
    for (size_t i = 0; i < warningLampImages.size(); ++i)
        warningLampImages[i] = loadCentredImage(std::string("data/images/hud/warning_") + names[i] + ".png");
    setupWarningLights();
    platform::cls();
    enableStarProximityLight(1);
    enableFuelScoopLight(1);
    updateWarningLights();
    // Each lamp's 32-pixel picture is centred on its 20-pixel frame, so it reaches 6 pixels beyond it.
    const auto red = [](int r, int g, int b) { return r > 100 && r > 2 * g && r > 2 * b; };
    const auto green = [](int r, int g, int b) { return g > 100 && g > 2 * r && g > 2 * b; };
    EXPECT_GT(pixels(84, 14, 32, 32, red), 20) << "the star lamp is red";
    EXPECT_GT(pixels(209, 14, 32, 32, green), 20) << "the fuel scoop lamp is green";
    EXPECT_EQ(pixels(118, 14, 88, 32, [](int r, int g, int b) { return r + g + b > 60; }), 0)
        << "the lamps between are dark";
    save("warning_lamps.png");
}

}  // namespace
}  // namespace game

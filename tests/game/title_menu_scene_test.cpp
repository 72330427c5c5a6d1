// The title menu drawn in a real window (the test run provides a virtual display) with the game's fonts and
// pictures: one frame of the menu is read back from the window. With VOIDREND_SCENE_SHOTS naming a folder the
// frame is also saved there as a PNG picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/frontend/menus.h"
#include "game/frontend/title_menu.h"
#include "game/base/resources.h"
#include "game/base/settings.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "tests/game/scene_shots.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

using testing::kSceneHeight;
using testing::kSceneWidth;

// Draws the title menu in a real window and judges the result by counting pixels of certain
// colours in fixed rectangles. SetUp opens the window with the needed pictures, connects scripted
// input and sets the options; the test then feeds one input frame for each menu step and reads the
// last picture back. TearDown disconnects the input and drops the shared ring picture before the
// window closes. Without a display the test is skipped.
class TitleMenuSceneTest : public TempFolderTest {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test run provides a virtual one)";
        TempFolderTest::SetUp();
        std::filesystem::create_directories("data/images");
        testing::openSceneWindow({"images/hud", "images/planets"}, kSceneWidth, kSceneHeight);
        input_ = std::make_shared<platform::ScriptedInputSource>();
        platform::setInputSource(input_);
        defaultSettings();
        settingsInts[kSettingMusic] = 0;
    }
    void TearDown() override {
        // TearDown runs even after a skip in SetUp, so the same check is repeated: without a
        // display nothing was opened that could be closed.
        if (!std::getenv("DISPLAY")) return;
        platform::setInputSource(nullptr);
        ringImage = nullptr;
        titleMenuOpen = 0;
        testing::closeSceneWindow();
        TempFolderTest::TearDown();
    }

    platform::FakeClock clock_;
    std::shared_ptr<platform::ScriptedInputSource> input_;
};

TEST_F(TitleMenuSceneTest, TheTitleThePlanetAndTheButtonsShow) {
    ringImage = loadCentredImage("data/images/planets/ring.png");
    TitleMenu menu;
    ASSERT_TRUE(menu.backdrop.title) << "the title picture is in the data set";
    // Planet and ring are set by hand, so that the pixel counts below refer to a known picture.
    menu.backdrop.planet = loadCentredImage("data/images/planets/2.png");
    menu.backdrop.ringShown = true;
    for (int frame = 0; frame < 15; ++frame) {  // past the fade-in
        input_->addFrame({});
        // A step returns true while the menu goes on; a false here would mean that it had ended
        // before the picture was complete.
        ASSERT_TRUE(menu.step());
    }
    const auto bright = [](int r, int g, int b) { return r + g + b > 450; };
    const auto lit = [](int r, int g, int b) { return r + g + b > 60; };
    // Grey means three equal channels from 41 to 109, which leaves out both the dark background
    // and bright lettering.
    const auto grey = [](int r, int g, int b) { return r > 40 && r < 110 && r == g && g == b; };
    const auto red = [](int r, int g, int b) { return r > 150 && g < 60 && b < 60; };
    EXPECT_GT(testing::countPixels(150, 180, 500, 140, bright), 1500) << "the title over the centre";
    // The three grey buttons are counted up to x 545, and QUIT from 547 on, so neither count takes
    // in the other's colour.
    EXPECT_GT(testing::countPixels(157, 330, 388, 16, grey), 2000) << "NEW GAME, LOAD GAME and OPTIONS";
    EXPECT_GT(testing::countPixels(547, 330, 128, 16, red), 1000) << "QUIT in red";
    EXPECT_GT(testing::countPixels(0, 400, 300, 200, lit), 10000) << "the planet in the lower left corner";
    // This dark area is the counter-check: a picture that was bright all over would pass the
    // minimum counts above.
    EXPECT_EQ(testing::countPixels(500, 400, 300, 150, bright), 0) << "nothing bright away from it";
    testing::saveSceneShot("title_menu.png", kSceneWidth, kSceneHeight);
}

}  // namespace
}  // namespace game

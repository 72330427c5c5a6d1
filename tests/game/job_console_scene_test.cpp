// The job console drawn in a real window (the test run provides a virtual display) with the game's fonts and HUD
// pictures: the summary row and three mission cards, the first taken. The console's own F12 screenshot is
// checked; with VOIDREND_SCENE_SHOTS naming a folder it is also copied there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/base/graphics_mode.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "game/frontend/job_console.h"
#include "game/stations/missions.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/universe/star_system.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "tests/game/scripted_input.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

class JobConsoleSceneTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path data = fs::path(std::getenv("GAME_DIR")) / "data";
        for (const char* folder : {"fonts", "images/hud", "images/upgrades", "images/stations"})
            fs::copy(data / folder, fs::path("data") / folder, fs::copy_options::recursive);
        platform::setGraphicsDriver(platform::GraphicsDriver::OpenGL);
        ASSERT_TRUE(platform::openGraphics(800, 600)) << platform::graphicsError();
        bigFont = platform::loadFont("data/fonts/times.ttf", 18, true);
        smallFont = platform::loadFont("data/fonts/font8.ttf", 10, true);
        platform::setFont(smallFont);
        buttonBackImage = platform::loadImage("data/images/hud/buttonback.png");
        buttonOverlayImage = platform::loadImage("data/images/hud/buttonoverlay.png");
        buttonBackOverlayImage = platform::loadImage("data/images/hud/buttonbackoverlay.png");
        cursorImage = platform::loadImage("data/images/hud/cursor.png");
        input_ = std::make_shared<platform::ScriptedInputSource>();
        platform::setInputSource(input_);
    }
    void TearDown() override {
        missionBoard.clear();
        playerMissions.clear();
        you = nullptr;
        platform::setInputSource(nullptr);
        buttonBackImage = buttonOverlayImage = buttonBackOverlayImage = cursorImage = nullptr;
        platform::setFont(nullptr);
        bigFont.reset();
        smallFont.reset();
        platform::closeGraphics();
        platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
        ShipTest::TearDown();
    }
    static void addOffer(const std::string& title, const std::string& text, const std::string& where, int32_t prize) {
        auto m = std::make_shared<LUAMission>();
        m->small = title;
        m->big = text;
        m->destination = where;
        m->prize = prize;
        m->imageFile = "data/images/upgrades/show mission in map.png";
        missionBoard.add(m);
    }
    // The number of pixels in the rectangle brighter than grey in any channel.
    static int brightPixels(const platform::Pixmap& shot, int x, int y, int w, int h) {
        int count = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) {
                const platform::Pixel p = shot.readPixel(i, j);
                if (platform::pixelRed(p) > 150 || platform::pixelGreen(p) > 150 || platform::pixelBlue(p) > 150)
                    ++count;
            }
        return count;
    }

    std::shared_ptr<platform::ScriptedInputSource> input_;
};

TEST_F(JobConsoleSceneTest, TheSummaryAndTheCardsAreDrawn) {
    auto home = system::New();
    home->name = "Andinti";
    auto korva = station::Create<station>("data/images/stations/station_a.png", "Korva", 0, 0, home);
    auto player = makePlayer();
    player->sys = home;
    player->nearestStation = korva;
    player->docked = 1;
    player->money = 12500;
    you = std::make_shared<man>();
    you->name = "Ada Quell";
    addOffer("Ore to the yards", "Carry twenty tonnes of ore to the shipyards of Tolv before the week is out.",
             "Tolv [3, 4]", 4200);
    addOffer("Escort a freighter", "A slow freighter needs a gun beside it on the run through the belt.",
             "Andinti [1, 2]", 2500);
    addOffer("Find the lost buoy", "A survey buoy stopped calling home. Find it and bring back its log.",
             "Unknown", 900);
    playerMissions.add(missionBoard.first());

    JobConsole console;
    for (int i = 0; i < 60; ++i) {
        input_->addFrame(testing::mouseAtFrame(5, 5));
        clock_.advance(20);
        ASSERT_FALSE(console.step());
    }
    platform::ScriptedFrame shotFrame = testing::mouseAtFrame(5, 5);
    shotFrame.hits = {platform::key::kF12};
    input_->addFrame(shotFrame);
    ASSERT_FALSE(console.step());
    console.finish();

    const std::string path = "screenshots/mission000.png";
    ASSERT_TRUE(std::filesystem::exists(path));
    const auto shot = platform::loadPixmap(path);
    ASSERT_TRUE(shot);
    EXPECT_GT(brightPixels(*shot, 120, 90, 540, 16), 50) << "the summary row";
    EXPECT_GT(brightPixels(*shot, 230, 228, 420, 60), 50) << "the second card's title and description";
    EXPECT_LT(brightPixels(*shot, 230, 114, 420, 100), brightPixels(*shot, 230, 228, 420, 100))
        << "the taken card is darkened";
    if (const char* folder = std::getenv("VOIDREND_SCENE_SHOTS"))
        std::filesystem::copy_file(path, std::filesystem::path(folder) / "job-console.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace game

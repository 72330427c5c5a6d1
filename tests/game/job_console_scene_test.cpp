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
#include "tests/game/terminal_scene_fixture.h"

namespace game {
namespace {

class JobConsoleSceneTest : public testing::TerminalSceneTest {
protected:
    JobConsoleSceneTest() : TerminalSceneTest({"images/upgrades", "images/stations"}) {}
    void TearDown() override {
        missionBoard.clear();
        playerMissions.clear();
        you = nullptr;
        TerminalSceneTest::TearDown();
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
        return pixels(shot, x, y, w, h, [](int r, int g, int b) { return r > 150 || g > 150 || b > 150; });
    }
};

TEST_F(JobConsoleSceneTest, TheSummaryAndTheCardsAreDrawn) {
    const auto player = dockAtKorva();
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
    input_->addFrame(screenshotFrame());
    ASSERT_FALSE(console.step());
    console.finish();

    const auto shot = savedScreenshot("screenshots/mission000.png", "job-console.png");
    ASSERT_TRUE(shot);
    EXPECT_GT(brightPixels(*shot, 120, 90, 540, 16), 50) << "the summary row";
    EXPECT_GT(brightPixels(*shot, 230, 228, 420, 60), 50) << "the second card's title and description";
    EXPECT_LT(brightPixels(*shot, 230, 114, 420, 100), brightPixels(*shot, 230, 228, 420, 100))
        << "the taken card is darkened";
}

}  // namespace
}  // namespace game

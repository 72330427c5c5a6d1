// The station games list and the authored game drawn in a real window (the test run provides a virtual display)
// with the game's fonts; with VOIDREND_SCENE_SHOTS naming a folder the frames are saved there.
#include <gtest/gtest.h>

#include "game/scripthost/station_games.h"
#include "game/base/resources.h"
#include "game/ships/player_ship.h"
#include "platform/graphics.h"
#include "tests/game/scene_shots.h"
#include "tests/game/script_host_fixture.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

class StationGamesScene : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        testing::openSceneWindow({"games"}, 800, 600);
        testing::bindTestEngine();
        makePlayer()->money = 1000;
    }
    void TearDown() override {
        KRLGame::clearAvailableGames();
        testing::endScriptContexts();
        testing::closeSceneWindow();
        ShipTest::TearDown();
    }
};

bool red(int r, int g, int b) { return r > 120 && g < 40 && b < 40; }
bool shipBlue(int r, int g, int b) { return r > 100 && r < 140 && g > 180 && g < 220 && b > 235; }

TEST_F(StationGamesScene, TheListAndAFrameOfTheAuthoredGameShow) {
    KRLGame::refresh("data/games/", yourShip->money);
    ASSERT_EQ(KRLGame::availableGames.size(), 1u);

    platform::cls();
    KRLGame::drawStationGames(nullptr, 100, 100);
    // The red REFRESH and PLAY buttons, one under the other, and the grey name cell beside PLAY.
    EXPECT_GT(testing::countPixels(602, 100, 64, 16, red), 400);
    EXPECT_GT(testing::countPixels(602, 120, 64, 16, red), 400);
    EXPECT_GT(testing::countPixels(140, 120, 224, 16, [](int r, int g, int b) { return r == g && g == b && r > 100; }),
              2000);
    testing::saveSceneShot("station_games_list.png", 800, 600);
    platform::flip(0);

    KRLGame& game = *KRLGame::availableGames[0];
    game.beginRun();
    ASSERT_TRUE(game.runFrame());
    // The game drew its frame and presented it; the ship sits at the bottom of the game area.
    EXPECT_GT(testing::countPixels(86 + 280, 54 + 425, 60, 25, shipBlue), 100);
    testing::saveSceneShot("station_game_frame.png", 800, 600);
    game.endRun();
}

}  // namespace
}  // namespace game

// The mini-games drawn in a real window, read back from its own pixels: the ball arena in play and its menu in the
// bitmap font, the line puzzle with a tangle, and a textured line fading from one colour to another.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/minigames/line_puzzle.h"
#include "game/minigames/rollfray_arena.h"
#include "game/base/textured_poly.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "scene_shots.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

constexpr int kWidth = 800, kHeight = 600;

class MinigameSceneTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        std::filesystem::create_directories("data/images");
        testing::openSceneWindow({"images/rollfray"}, kWidth, kHeight);
    }
    void TearDown() override {
        testing::closeSceneWindow();
        TempFolderTest::TearDown();
    }
    static void save(const std::string& name) { testing::saveSceneShot(name, kWidth, kHeight); }
};

TEST_F(MinigameSceneTest, TheArenaShowsItsFloorRingCarsAndBalls) {
    rollfray::rollfray_arena arena;
    ASSERT_TRUE(arena.loadAssets());
    arena.buildGame("normal", 2, 0, 0);
    arena.gameHasStarted = 1;
    arena.highestChain = 12;
    const auto cars = arena.getPlayers();
    ASSERT_EQ(cars.size(), 3u);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        cars[i]->score = 125;
        cars[i]->scoreX = i == 0 ? 50 : kWidth - 50;
        cars[i]->scoreY = i == 2 ? 20 : kHeight - 50;
    }
    const char* colours[] = {"red", "green", "yellow", "blue", "white"};
    for (int i = 0; i < 10; ++i) {
        auto ball = arena.addBallAt(150 + 55 * i, 150 + (i % 3) * 40, 0, 0);
        ball->setColour(colours[i % 5]);
    }
    platform::cls();
    arena.Draw();
    save("rollfray_arena.png");

    // The floor fills the arena with lit tiles; the capture ring tints the middle red.
    const int floor = testing::countPixels(100, 400, 200, 100, [](int r, int g, int b) { return r + g + b > 60; });
    EXPECT_GT(floor, 15000);
    const int ring = testing::countPixels(kWidth / 2 - 30, kHeight / 2 - 30, 60, 60,
                                          [](int r, int g, int b) { return r > g + 25 && r > b + 25; });
    EXPECT_GT(ring, 1000);
    // Bright balls along their row, the white cars near the middle.
    const int balls = testing::countPixels(130, 130, 560, 110, [](int r, int g, int b) {
        return std::max({r, g, b}) > 200;
    });
    EXPECT_GT(balls, 300);
    EXPECT_GT(testing::countPixels(kWidth / 2 - 60, kHeight / 2 - 20, 40, 40, testing::nearWhite), 30);
    arena.releaseAssets();
}

TEST_F(MinigameSceneTest, TheArenasMenuIsWrittenInItsBitmapFont) {
    rollfray::rollfray_arena arena;
    ASSERT_TRUE(arena.loadAssets());
    int32_t money = 30000;
    std::string screen = "main", item = "two player";
    ASSERT_TRUE(arena.menuStep(money, screen, item));
    save("rollfray_menu.png");

    // The title in white across the top, the selected item in red, the money at the bottom.
    const auto white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    EXPECT_GT(testing::countPixels(kWidth / 2 - 200, 55, 400, 40, white), 300);
    EXPECT_GT(testing::countPixels(kWidth / 2 - 120, kHeight / 2 - 15, 240, 30,
                                   [](int r, int g, int b) { return r > 200 && g < 80 && b < 80; }),
              100);
    EXPECT_GT(testing::countPixels(kWidth / 2 - 150, kHeight - 40, 300, 25, white), 100);
    arena.releaseAssets();
}

TEST_F(MinigameSceneTest, TheLinePuzzleGlowsRedWhereLinesCrossAndGreenElsewhere) {
    task_linegame::Puzzle puzzle;
    std::vector<task_linegame::PointPtr> points;
    for (auto [x, y] : {std::pair{150, 150}, {550, 450}, {550, 150}, {150, 450}}) {
        auto p = std::make_shared<task_linegame::task_linegame_point>();
        p->x = x, p->y = y, p->radius = 10;
        points.push_back(p);
    }
    for (std::size_t i = 0; i < points.size(); ++i) puzzle.lines.push_back({points[i], points[(i + 1) % 4]});
    puzzle.active = 1;
    platform::cls();
    puzzle.update();
    save("line_puzzle.png");
    const int red =
        testing::countPixels(0, 0, kWidth, kHeight, [](int r, int g, int b) { return r > 150 && g < 80 && b < 80; });
    const int green =
        testing::countPixels(0, 0, kWidth, kHeight, [](int r, int g, int b) { return g > 150 && r < 80 && b < 80; });
    EXPECT_GT(red, 1500);                                                       // the two diagonals
    EXPECT_GT(green, 1500);                                                     // the two upright sides
    EXPECT_GT(testing::countPixels(545, 145, 10, 10, testing::nearWhite), 10);  // a point
}

TEST_F(MinigameSceneTest, ATexturedLineFadesFromItsFirstColourToItsSecond) {
    platform::Pixmap white(8, 8);
    white.fill(platform::makePixel(255, 255, 255));
    const auto texture = platform::imageFromPixmap(white);
    TPoly::Initialise();
    platform::cls();
    TPoly::Line(texture, 0, 100, 300, 0xFFFF0000, 700, 300, 0xFF0000FF, 10, 0, 0);
    save("textured_line.png");
    const platform::PixmapPtr shot = platform::grabPixmap(0, 0, kWidth, kHeight);
    const platform::Pixel nearFirst = shot->readPixel(110, 300), nearSecond = shot->readPixel(690, 300);
    EXPECT_GT(platform::pixelRed(nearFirst), 200);
    EXPECT_LT(platform::pixelBlue(nearFirst), 60);
    EXPECT_GT(platform::pixelBlue(nearSecond), 200);
    EXPECT_LT(platform::pixelRed(nearSecond), 60);
    // Ten pixels either side of the line, nothing beyond.
    EXPECT_GT(platform::pixelRed(shot->readPixel(400, 292)) + platform::pixelBlue(shot->readPixel(400, 292)), 200);
    EXPECT_EQ(shot->readPixel(400, 315) & 0xFFFFFF, 0u);
}

}  // namespace
}  // namespace game

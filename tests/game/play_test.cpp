// The built game played as a new player plays it: started in a virtual display of its own, a new game begins;
// holding the thrust key (synthetic key events) moves the ship against the stars, as the game's own screenshots
// (F12) show: the ship stays at the screen centre under the camera while the scene around it moves.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <utility>
#include <vector>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/pixmap.h"
#include "tests/game/program_runner.h"

namespace game {
namespace {

using testing::commandOutput;

constexpr int kWidth = 1024, kHeight = 768;

// The bright points of the scene (asteroids, junk, wrecks and stations), without the ship at the centre and the
// screen frame at the edges.
std::vector<std::pair<int, int>> brightPoints(const platform::Pixmap& shot) {
    std::vector<std::pair<int, int>> points;
    for (int y = 40; y < kHeight - 40; ++y)
        for (int x = 40; x < kWidth - 40; ++x) {
            if (std::abs(x - kWidth / 2) < 48 && std::abs(y - kHeight / 2) < 48) continue;
            const platform::Pixel p = shot.readPixel(x, y);
            if (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) > 300) points.emplace_back(x, y);
        }
    return points;
}

// How the scene moved between two shots: the shift that lays the most bright points of the first onto bright
// points of the second, with the share of points it matches, against the share matched where they were.
struct SceneShift {
    int dx = 0, dy = 0;
    double matched = 0, matchedInPlace = 0;
};
SceneShift sceneShift(const platform::Pixmap& from, const platform::Pixmap& to) {
    const auto points = brightPoints(from);
    std::vector<char> lit(static_cast<size_t>(kWidth * kHeight), 0);
    for (const auto& [x, y] : brightPoints(to)) lit[static_cast<size_t>(y * kWidth + x)] = 1;
    const auto matches = [&](int dx, int dy) {
        int count = 0;
        for (const auto& [x, y] : points) {
            const int sx = x + dx, sy = y + dy;
            if (sx >= 0 && sx < kWidth && sy >= 0 && sy < kHeight && lit[static_cast<size_t>(sy * kWidth + sx)]) ++count;
        }
        return count;
    };
    SceneShift best;
    int bestCount = -1;
    for (int dy = -120; dy <= 120; ++dy)
        for (int dx = -120; dx <= 120; ++dx)
            if (const int count = matches(dx, dy); count > bestCount) bestCount = count, best.dx = dx, best.dy = dy;
    const double total = points.empty() ? 1.0 : static_cast<double>(points.size());
    best.matched = bestCount / total;
    best.matchedInPlace = matches(0, 0) / total;
    return best;
}

// The pixels of the square of side `side` about the screen centre that are brighter than the dark of space.
int brightPixelsAtTheCentre(const platform::Pixmap& shot, int side) {
    int bright = 0;
    for (int y = (kHeight - side) / 2; y < (kHeight + side) / 2; ++y)
        for (int x = (kWidth - side) / 2; x < (kWidth + side) / 2; ++x) {
            const platform::Pixel p = shot.readPixel(x, y);
            if (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) > 240) ++bright;
        }
    return bright;
}

class PlayTest : public testing::GameProgramTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(commandOutput("command -v xdotool").empty()) << "xdotool is needed (scripts/setup.sh installs it)";
        GameProgramTest::SetUp();
        ASSERT_TRUE(display_.start(kWidth, kHeight)) << "Xvfb could not start";
    }

    // An xdotool command on the game's display.
    std::string xdotool(const std::string& arguments) {
        return commandOutput("DISPLAY=" + display_.name() + " timeout 20 xdotool " + arguments + " 2>&1");
    }

    // F12 makes the game save a numbered screenshot of the frame; it is read back once written whole.
    platform::PixmapPtr screenshot() {
        char name[64];
        std::snprintf(name, sizeof name, "screenshots/ingame%03d.png", shots_++);
        xdotool("key F12");
        for (int attempt = 0; attempt < 300; ++attempt) {
            if (std::filesystem::exists(name)) {
                if (auto shot = platform::loadPixmap(name); shot && shot->width() == kWidth) return shot;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "no screenshot " << name << "; the program wrote:\n" << get("run.log");
        return nullptr;
    }

    testing::OwnDisplay display_;
    int shots_ = 0;
};

TEST_F(PlayTest, HoldingTheThrustKeyMovesTheShipAgainstTheStars) {
    start({"-kenzdebug"}, display_.name());  // the first new game begins at once, without the logo fades
    const Window window = waitForWindow(display_.name());
    ASSERT_FALSE(window.id.empty());
    EXPECT_EQ(window.width, kWidth);
    xdotool("windowfocus --sync " + window.id);
    xdotool("mousemove 4 4");

    // The screen fades in from black and the view zooms out to its flying zoom; then, idle, nothing moves.
    platform::PixmapPtr idle, stillIdle;
    const auto settled = [&] {
        if (!idle || !stillIdle || brightPixelsAtTheCentre(*stillIdle, 64) <= 40) return false;
        const SceneShift resting = sceneShift(*idle, *stillIdle);
        return std::abs(resting.dx) + std::abs(resting.dy) <= 2;
    };
    for (int attempt = 0; attempt < 40 && !settled(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        idle = stillIdle;
        stillIdle = screenshot();
        ASSERT_TRUE(stillIdle);
    }
    ASSERT_TRUE(settled()) << "the player's ship never showed at the centre of a still scene";

    // Thrust for four seconds: the ship stays at the centre under the camera, the scene moves the other way.
    xdotool("keydown Up");
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const platform::PixmapPtr moving = screenshot();
    xdotool("keyup Up");
    ASSERT_TRUE(moving);
    EXPECT_GT(brightPixelsAtTheCentre(*moving, 64), 40) << "the ship stays at the centre";
    const SceneShift flown = sceneShift(*stillIdle, *moving);
    EXPECT_GE(std::abs(flown.dx) + std::abs(flown.dy), 10)
        << "the scene moved by (" << flown.dx << ", " << flown.dy << ")";
    EXPECT_GT(flown.matched, 2 * flown.matchedInPlace)
        << "one shift carries the scene: " << flown.matched << " of its bright points against " << flown.matchedInPlace
        << " where they were";
    EXPECT_EQ(game_.terminate(), 0);

    // VOIDREND_PLAY_SHOTS names a folder that keeps the screenshots, to look at.
    if (const char* keep = std::getenv("VOIDREND_PLAY_SHOTS"))
        std::filesystem::copy("screenshots", keep,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace game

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

// How the scene changed between two shots: its bright points, those of the first no longer lit in the second
// (moved), and the shift that lays the most moved points onto bright points of the second, with the share of the
// moved points it carries there. The screen's fixed overlays (the HUD) never count as moved.
struct SceneChange {
    size_t points = 0, pointsAfter = 0, moved = 0;
    int dx = 0, dy = 0;
    double carried = 0;
};
SceneChange sceneChange(const platform::Pixmap& from, const platform::Pixmap& to) {
    SceneChange change;
    const auto before = brightPoints(from), after = brightPoints(to);
    change.points = before.size();
    change.pointsAfter = after.size();
    std::vector<char> lit(static_cast<size_t>(kWidth * kHeight), 0);
    for (const auto& [x, y] : after) lit[static_cast<size_t>(y * kWidth + x)] = 1;
    const auto litAt = [&](int x, int y) {
        return x >= 0 && x < kWidth && y >= 0 && y < kHeight && lit[static_cast<size_t>(y * kWidth + x)] != 0;
    };
    std::vector<std::pair<int, int>> moved;
    for (const auto& [x, y] : before)
        if (!litAt(x, y)) moved.emplace_back(x, y);
    change.moved = moved.size();
    int best = 0;
    for (int dy = -120; dy <= 120; ++dy)
        for (int dx = -120; dx <= 120; ++dx) {
            int count = 0;
            for (const auto& [x, y] : moved) count += litAt(x + dx, y + dy) ? 1 : 0;
            if (count > best) best = count, change.dx = dx, change.dy = dy;
        }
    change.carried = moved.empty() ? 0 : static_cast<double>(best) / static_cast<double>(moved.size());
    return change;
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

    // The screen fades in from black and the view zooms out to its flying zoom; then, idle, the scene stays: as
    // bright as a second before, with nearly every bright point where it was.
    platform::PixmapPtr idle, stillIdle;
    const auto settled = [&] {
        if (!idle || !stillIdle || brightPixelsAtTheCentre(*stillIdle, 64) <= 40) return false;
        const SceneChange resting = sceneChange(*idle, *stillIdle);
        const double grown = static_cast<double>(resting.pointsAfter) - static_cast<double>(resting.points);
        return resting.points > 50 && std::abs(grown) <= 0.05 * static_cast<double>(resting.points) &&
               resting.moved * 10 <= resting.points;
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
    const SceneChange flown = sceneChange(*stillIdle, *moving);
    EXPECT_GE(flown.moved * 10, flown.points * 3)
        << flown.moved << " of " << flown.points << " bright points of the scene moved";
    EXPECT_GE(std::abs(flown.dx) + std::abs(flown.dy), 10)
        << "the scene moved by (" << flown.dx << ", " << flown.dy << ")";
    EXPECT_GE(flown.carried, 0.3) << "one shift carries the moved points: " << flown.carried;
    EXPECT_EQ(game_.terminate(), 0);

    // VOIDREND_PLAY_SHOTS names a folder that keeps the screenshots, to look at.
    if (const char* keep = std::getenv("VOIDREND_PLAY_SHOTS"))
        std::filesystem::copy("screenshots", keep,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace game

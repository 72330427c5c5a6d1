// The built game played with a gun. A new game's ship has no gun, and its money buys none, so the game is first
// played on in-process through the game's own code: a new game begins, the ship docks at a station of Andinti,
// money is given, the equipment shop's FRONT button fits the cheapest gun, and the game is saved. The built program
// then loads that save from its title menu, the player walks out of the station and launches, and Space fires the
// gun: its screenshots show the bullets flying out from the ship along its heading.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "game/frontend/equipment_shop.h"
#include "game/frontend/station_computer.h"
#include "game/ships/weapons.h"
#include "tests/game/docked_save.h"
#include "tests/game/play_fixture.h"
#include "tests/game/scripted_input.h"

namespace game {
namespace {

using testing::brightness;
using testing::kPlayHeight;
using testing::kPlayWidth;

constexpr const char* kGun = "basic responder";  // the cheapest gun
constexpr const char* kSaveName = "armed";
constexpr const char* kStation = "Ajeothar Station 3";

// The game played on in-process from a new game to a save with a gun fitted: money is given, and the gun is
// bought at the equipment shop, which offers it as every station does (no technology is too low for it): the
// shop's tab, then FRONT on the gun's row once the page has typed itself in.
void playToAnArmedSave() {
    testing::writeDockedSave(std::string("save/") + kSaveName + ".2961", kStation,
                             [](station& home, playerControlled& ship, platform::ScriptedInputSource& input) {
        const auto gun = getWeaponByName(kGun);
        ASSERT_TRUE(gun);
        ASSERT_EQ(gun->avail, 0);
        home.weaponsAvailable.add(gun);
        ship.changeMoney(gun->cost, "TRANSFER");
        constexpr int kShopX = 120, kFirstShopRow = 118 + 20 + 17 + 17, kTabY = 105;
        const int rowY = kFirstShopRow + 17 * (static_cast<int>(home.weaponsAvailable.size()) - 1);
        computerExit = 0;
        computerPage = "news";
        restartEquipmentShop();
        StationComputer computer;
        // The terminal is laid out on 800 x 600 at the window's top left.
        input.addFrame(testing::clickFrame(100 + 66 * 2 + 32, kTabY));
        for (int i = 0; i < 60; ++i) input.addFrame(testing::mouseAtFrame(5, 5));
        input.addFrame(testing::clickFrame(kShopX + 337 + 10, rowY + 8));
        for (int i = 0; i < 62; ++i) computer.step();
        computer.finish();
        ASSERT_EQ(ship.currentWeapon, gun) << "FRONT fitted the gun";
    });
}

// A pixel in the orange of the gun's streak, as over the dark of space (not the station's beige).
bool gunColoured(platform::Pixel p) {
    const int r = platform::pixelRed(p), g = platform::pixelGreen(p), b = platform::pixelBlue(p);
    return r >= 200 && g >= 120 && g <= 235 && b <= 160 && r - b >= 100 && r - g >= 20;
}

// Where the bullets of a shot lie: the gun-coloured pixels between 12 and 160 pixels from the ship at the screen
// centre with none such within 4 pixels in the shot before the firing (the station turns its lights a little
// between shots), as directions (degrees) and distances.
struct Streaks {
    std::vector<double> angles, distances;
};
Streaks newStreaks(const platform::Pixmap& before, const platform::Pixmap& shot) {
    Streaks found;
    for (int y = 40; y < kPlayHeight - 40; ++y)
        for (int x = 40; x < kPlayWidth - 40; ++x) {
            const double dx = x - kPlayWidth / 2, dy = y - kPlayHeight / 2, d = std::hypot(dx, dy);
            if (d < 12 || d > 160 || !gunColoured(shot.readPixel(x, y))) continue;
            bool seenBefore = false;
            for (int by = y - 4; by <= y + 4 && !seenBefore; ++by)
                for (int bx = x - 4; bx <= x + 4 && !seenBefore; ++bx) seenBefore = gunColoured(before.readPixel(bx, by));
            if (seenBefore) continue;
            found.angles.push_back(std::atan2(dy, dx) * 180 / 3.14159265358979);
            found.distances.push_back(d);
        }
    return found;
}

// The share of the angles within `spread` degrees of `heading`.
double shareAlong(const std::vector<double>& angles, double heading, double spread) {
    if (angles.empty()) return 0;
    const auto near = std::count_if(angles.begin(), angles.end(), [&](double a) {
        return std::abs(std::remainder(a - heading, 360.0)) <= spread;
    });
    return static_cast<double>(near) / static_cast<double>(angles.size());
}

using CombatPlayTest = testing::PlayFixture;

TEST_F(CombatPlayTest, AGunBoughtWithTheSavedGameFiresBulletsAlongTheShipsHeading) {
    ASSERT_NO_FATAL_FAILURE(playToAnArmedSave());
    ASSERT_NO_FATAL_FAILURE(loadTheFirstSaveFromTheTitleMenu());
    platform::PixmapPtr before = launch();
    ASSERT_TRUE(before);

    // Space held: the gun fires every few frames, and shots taken while it is held show its bullets: short
    // streaks in the gun's colour, new since the shot before, lying out along the ship's one heading. The ship
    // sits inside the station's ring, which stops the bullets that reach it, and a busy machine draws few frames
    // between shots, so a burst may catch none over the dark of space: up to five bursts are fired.
    bool seen = false;
    for (int burst = 0; burst < 5 && !seen; ++burst) {
        std::string keys = "keydown space sleep 0.2 key F12";
        for (int i = 0; i < 10; ++i) keys += " sleep 0.1 key F12";
        keys += " keyup space";
        const auto firing = screenshotsOf(keys);
        std::vector<double> angles;
        int showing = 0;
        for (const auto& shot : firing) {
            const Streaks streaks = newStreaks(*before, *shot);
            if (streaks.angles.size() >= 4) ++showing;
            angles.insert(angles.end(), streaks.angles.begin(), streaks.angles.end());
        }
        // The heading: the direction that most of the streak pixels lie along.
        double best = 0;
        for (int a = -180; a < 180; a += 2) best = std::max(best, shareAlong(angles, a, 15));
        seen = showing >= 1 && best >= 0.7;
        if (!seen && !firing.empty()) before = firing.back();
    }
    EXPECT_TRUE(seen) << "no burst showed bullets flying out along one heading";
    EXPECT_EQ(game_.terminate(), 0) << "the game wrote:\n" << get("run.log");
}

}  // namespace
}  // namespace game

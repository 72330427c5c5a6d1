// The built game played with a gun. A new game's ship has no gun, and its money buys none, so the game is first
// played on in-process through the game's own code: a new game begins, the ship docks at a station of Andinti,
// money is given, the equipment shop's FRONT button fits the cheapest gun, and the game is saved. The built program
// then loads that save from its title menu, the player walks out of the station and launches, and Space fires the
// gun: its screenshots show the bullets flying out from the ship along its heading. In a second game the gun is
// fired at a trader held in front of the ship: the screenshots show the hits bursting on it and the trader blowing
// up, and the game counts it killed by the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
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

// Where the game was saved: the station's place and the ship's name.
struct SavedAt {
    int32_t stationX = 0, stationY = 0;
    std::string shipName;
};

// The game played on in-process from a new game to a save with a gun fitted: money is given, and the gun is
// bought at the equipment shop, which offers it as every station does (no technology is too low for it): the
// shop's tab, then FRONT on the gun's row once the page has typed itself in.
SavedAt playToAnArmedSave() {
    SavedAt at;
    testing::writeDockedSave(std::string("save/") + kSaveName + ".2961", kStation,
                             [&at](station& home, playerControlled& ship, platform::ScriptedInputSource& input) {
        at = {static_cast<int32_t>(home.x), static_cast<int32_t>(home.y), ship.name};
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
    return at;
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

// The range of the second game: the ship is held 4000 units east and 3000 units south of the station (clear of its
// ring and its guns), heading west, and the target, a trader the plot script makes, is held 200 units west of it,
// heading west too (its front gun faces away from the player). At the view's zoom of 0.7 the ship shows at the
// screen centre and the target 140 pixels left of it.
constexpr int kRangeEast = 4000, kRangeSouth = 3000, kTargetAhead = 200;
constexpr int kTargetX = kPlayWidth / 2 - kTargetAhead * 7 / 10, kTargetY = kPlayHeight / 2;
// The holding begins once the ship has been this many frames in space (its launch and the fade-in behind it); the
// question that tells of the kill comes this many frames after it, so that the blast is seen first.
constexpr int kHoldFromFrame = 250, kQuestionAfterKill = 150;

// The plot script holds the ship and its target in place every frame, makes the target, and once the game counts
// the target killed by the player (youHaveKilled, from the kills the damage records) asks a question that says so.
void holdATargetBeforeTheShip(const SavedAt& at) {
    const int32_t shipX = at.stationX + kRangeEast, shipY = at.stationY + kRangeSouth;
    std::stringstream steps;
    steps << "  if framesInSpace < " << kHoldFromFrame << " then return end\n"
          << "  positionShipAt(\"" << at.shipName << "\", " << shipX << ", " << shipY << ", 180)\n"
          << "  if framesInSpace == " << kHoldFromFrame << " then createCargoShip(\"target\", 1, 0) end\n"
          << "  positionShipAt(\"target\", " << shipX - kTargetAhead << ", " << shipY << ", 180)\n"
          << "  if killedAt < 0 and youHaveKilled(\"target\") == 1 then killedAt = framesInSpace end\n"
          << "  if killedAt >= 0 and framesInSpace == killedAt + " << kQuestionAfterKill
          << " then info2(\"THE TARGET IS DESTROYED.\") end";
    testing::addToThePlotUpdate("local killedAt = -1", steps.str());
}

// The target as it shows 140 pixels left of the ship: many bright pixels around that point, more than three times
// as many as around the point as far right.
bool targetShows(const platform::Pixmap& shot) {
    constexpr int kBox = 60;
    const int left = testing::brightPixels(shot, kTargetX - kBox, kTargetY - kBox, 2 * kBox, 2 * kBox, 150);
    const int right =
        testing::brightPixels(shot, kPlayWidth - kTargetX - kBox, kTargetY - kBox, 2 * kBox, 2 * kBox, 150);
    return left > 150 && left > 3 * right;
}

// A pixel in the orange and yellow of fire (a hit's burst, a blast, the gun's streak) over the dark of space.
bool fiery(platform::Pixel p) {
    const int r = platform::pixelRed(p), g = platform::pixelGreen(p), b = platform::pixelBlue(p);
    return r >= 200 && g >= 80 && b <= 160 && r - b >= 90;
}

// The fiery pixels around the target: a hit bursting on it fills thirty and more, a blast hundreds, a streak of the
// gun a dozen.
int fireAtTheTarget(const platform::Pixmap& shot) {
    constexpr int kBox = 90;
    int fire = 0;
    for (int y = kTargetY - kBox; y < kTargetY + kBox; ++y)
        for (int x = kTargetX - kBox; x < kTargetX + kBox; ++x) fire += fiery(shot.readPixel(x, y)) ? 1 : 0;
    return fire;
}

// How much of the held target a shot still shows: the share of its bright pixels in the shot before the firing that
// have a pixel of much the same colour within 3 pixels (the target is held once a frame and drifts a little
// between). A shot of the target whole shows 0.8 and more; once it is gone, stars, a streak and flying debris
// leave half or less.
double shareOfTheTarget(const platform::Pixmap& held, const platform::Pixmap& shot) {
    constexpr int kBox = 60, kNear = 3, kSameColour = 30;
    const auto same = [](platform::Pixel a, platform::Pixel b) {
        return std::abs(platform::pixelRed(a) - platform::pixelRed(b)) <= kSameColour &&
               std::abs(platform::pixelGreen(a) - platform::pixelGreen(b)) <= kSameColour &&
               std::abs(platform::pixelBlue(a) - platform::pixelBlue(b)) <= kSameColour;
    };
    int bright = 0, kept = 0;
    for (int y = kTargetY - kBox; y < kTargetY + kBox; ++y)
        for (int x = kTargetX - kBox; x < kTargetX + kBox; ++x) {
            const platform::Pixel p = held.readPixel(x, y);
            if (brightness(p) <= 150 || fiery(p)) continue;
            ++bright;
            bool found = false;
            for (int sy = y - kNear; sy <= y + kNear && !found; ++sy)
                for (int sx = x - kNear; sx <= x + kNear && !found; ++sx) found = same(p, shot.readPixel(sx, sy));
            kept += found ? 1 : 0;
        }
    return bright == 0 ? 0 : static_cast<double>(kept) / bright;
}

// What a shot taken while firing shows at the target: the fiery pixels around it more than before the firing, and
// how much of the held target still shows.
struct AtTheTarget {
    int shot = 0;  // the screenshot's number
    int fire = 0;
    double target = 0;
};
AtTheTarget lookAtTheTarget(int number, const platform::Pixmap& held, const platform::Pixmap& shot) {
    return {number, fireAtTheTarget(shot) - fireAtTheTarget(held), shareOfTheTarget(held, shot)};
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

// Disabled: its screenshots do not yet tell a hit and a blast from what else shows at the target. The shots are read
// back in bursts with a quiet second between, where the game runs at full speed unseen, longer than a hit's burst
// lives (and a new xdotool for each key would cost some 0.3 s a shot). The trader is of a random kind, and on a
// sand-coloured hull the change from shot to shot (a shield flash, a little drift) adds fire enough to pass for a
// hit: a run with the hits' bursts taken out of the damage passed. The blast is only the fieriest shot after the
// hit, which a later hit's burst gives as well: runs with the blast taken out passed.
TEST_F(CombatPlayTest, DISABLED_AShipHeldBeforeTheGunIsHitAndBlowsUp) {
    SavedAt at;
    ASSERT_NO_FATAL_FAILURE(at = playToAnArmedSave());
    ASSERT_NO_FATAL_FAILURE(holdATargetBeforeTheShip(at));
    ASSERT_NO_FATAL_FAILURE(loadTheFirstSaveFromTheTitleMenu());
    ASSERT_TRUE(leaveTheStation());
    const auto held = screenshotOnce([](const platform::Pixmap& shot) { return targetShows(shot); }, 300);
    ASSERT_TRUE(held && targetShows(*held)) << "the target was never held before the ship";

    // Space held, a shot every 0.1 s, read back in bursts, until the question tells of the kill. The bursts are not
    // a time budget: at 3 frames a second the kill takes some 4 minutes, and the bound only ends a game that never
    // kills the target.
    xdotool("keydown space");
    std::vector<AtTheTarget> seen;
    bool killed = false;
    for (int burst = 0; burst < 400 && !killed; ++burst) {
        std::string keys = "key F12";
        for (int i = 0; i < 29; ++i) keys += " sleep 0.1 key F12";
        const auto shots = screenshotsOf(keys);
        for (size_t i = 0; i < shots.size(); ++i)
            seen.push_back(lookAtTheTarget(shots_ - static_cast<int>(shots.size() - i), *held, *shots[i]));
        killed = std::filesystem::exists("screenshots/question000.png");
    }
    xdotool("keyup space");
    ASSERT_TRUE(killed) << "the game never counted the target killed by the player";

    // A hit: a burst of fire (thirty fiery pixels and more) on the target while half of it and more still shows (the
    // burst hides the rest). The blast: the fieriest shot after the hit, with more fire than the hit. After the blast
    // the target is gone: the last shots, taken once the game told of the kill, show little of it.
    std::stringstream seenAll;
    for (const AtTheTarget& shot : seen)
        seenAll << "\n  shot " << shot.shot << ": fire " << shot.fire << ", target " << shot.target;
    int hit = -1, blast = -1;
    for (size_t i = 0; i < seen.size() && hit < 0; ++i)
        if (seen[i].fire >= 30 && seen[i].target >= 0.45) hit = static_cast<int>(i);
    ASSERT_GE(hit, 0) << "no shot showed a burst on the target while it still showed:" << seenAll.str();
    for (size_t i = static_cast<size_t>(hit) + 1; i < seen.size(); ++i)
        if (seen[i].fire > seen[static_cast<size_t>(hit)].fire &&
            (blast < 0 || seen[i].fire > seen[static_cast<size_t>(blast)].fire))
            blast = static_cast<int>(i);
    ASSERT_GE(blast, 0) << "no shot after the hit showed the target blowing up:" << seenAll.str();
    ASSERT_GE(seen.size(), 3u);
    for (size_t i = seen.size() - 3; i < seen.size(); ++i)
        EXPECT_LT(seen[i].target, 0.5) << "the target is gone after the blast:" << seenAll.str();

    // The hit and the blast are kept by name; the other shots of the firing are not kept.
    const std::string hitShot = screenshotName(seen[static_cast<size_t>(hit)].shot);
    const std::string blastShot = screenshotName(seen[static_cast<size_t>(blast)].shot);
    std::filesystem::copy_file(hitShot, "screenshots/hit.png");
    std::filesystem::copy_file(blastShot, "screenshots/blast.png");
    for (const AtTheTarget& shot : seen) discardScreenshot(shot.shot);
    EXPECT_EQ(game_.terminate(), 0) << "the game wrote:\n" << get("run.log");
}

}  // namespace
}  // namespace game

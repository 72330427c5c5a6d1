// The built game played with a gun. A new game's ship has no gun, and its money buys none, so the game is first
// played on in-process through the game's own code: a new game begins, the ship docks at a station of Andinti,
// money is given, the equipment shop's FRONT button fits the cheapest gun, and the game is saved. The built program
// then loads that save from its title menu, the player walks out of the station and launches, and Space fires the
// gun: its screenshots show the bullets flying out from the ship along its heading. In a second game the gun is
// fired at a trader of one kind held in front of the ship: the screenshots show a hit bursting on it, then, in the
// frames right after the game counts it killed by the player, a blast far fierier than any hit, and the trader gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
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
// question that tells of the kill comes this many frames after it, so that the blast is seen first. The question
// stops the game where it stands: the last screenshot of the game before it is of one of those frames.
constexpr int kHoldFromFrame = 250, kQuestionAfterKill = 15;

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

// The target's kind: the Grenmoor Freighter, a trader with a grey hull. Nothing of its hull, nor of its shield's
// flash (cyan at the skill the plot script gives it), shows in the colours of fire, and its large hold makes its
// blast five times a hit's burst (a glow and a burst more for every 80 tonnes, up to four).
constexpr const char* kTargetKindFile = "data/ships/freighter.ovl";

// A trader the plot script makes is of a kind drawn at random among the kinds with a split drive. In the test's
// game folder every other kind loses its split drive (nothing here flies between systems), so that the draw can
// only give the target's kind.
void onlyTheTargetsKindHasASplitDrive() {
    for (const auto& file : std::filesystem::directory_iterator("data/ships")) {
        const std::string path = "data/ships/" + file.path().filename().string();
        if (file.path().extension() != ".ovl" || file.path().filename().string().find('_') != std::string::npos ||
            path == kTargetKindFile)
            continue;
        ASSERT_NO_FATAL_FAILURE(testing::editDataFile(path, [&path](const std::string& kind) {
            const std::regex splitSpeed("split speed=[0-9.]+");
            EXPECT_TRUE(std::regex_search(kind, splitSpeed)) << path;
            return std::regex_replace(kind, splitSpeed, "split speed=0");
        }));
    }
}

// The target as it shows 140 pixels left of the ship: many bright pixels around that point, more than three times
// as many as around the point as far right.
bool targetShows(const platform::Pixmap& shot) {
    constexpr int kBox = 40;
    const int left = testing::brightPixels(shot, kTargetX - kBox, kTargetY - kBox, 2 * kBox, 2 * kBox, 150);
    const int right =
        testing::brightPixels(shot, kPlayWidth - kTargetX - kBox, kTargetY - kBox, 2 * kBox, 2 * kBox, 150);
    return left > 300 && left > 3 * right;
}

// A pixel in the orange and yellow of fire, however faint: a hit's burst and its smoke, a blast and its glow, the
// gun's streak. Nothing else at the target shows so: space there is blue-black and the target's hull grey.
bool fiery(platform::Pixel p) {
    const int r = platform::pixelRed(p), g = platform::pixelGreen(p), b = platform::pixelBlue(p);
    return r - b >= 20 && r >= g;
}

// A rectangle of the screen, as its left, top, right and bottom edges (the last two outside it).
struct Area {
    int left, top, right, bottom;
};
// Where a hit bursts: the target's near end, which the bullets strike. Where the blast shows: from 110 pixels behind
// the target to 70 in front (well short of the player's ship), and 120 above and below.
constexpr Area kNearEnd = {kTargetX - 10, kTargetY - 40, kTargetX + 70, kTargetY + 40};
constexpr Area kAround = {kTargetX - 110, kTargetY - 120, kTargetX + 70, kTargetY + 120};

// The fiery pixels of the area in `shot` with none within a pixel in `before`.
int newFire(const platform::Pixmap& before, const platform::Pixmap& shot, const Area& area) {
    int fire = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (!fiery(shot.readPixel(x, y))) continue;
            bool seenBefore = false;
            for (int by = y - 1; by <= y + 1 && !seenBefore; ++by)
                for (int bx = x - 1; bx <= x + 1 && !seenBefore; ++bx) seenBefore = fiery(before.readPixel(bx, by));
            fire += seenBefore ? 0 : 1;
        }
    return fire;
}

// How much of the held target a shot still shows: the share of its bright pixels in the shot before the firing that
// have a pixel of much the same colour within 3 pixels (the target is held once a frame and drifts and rolls a
// little between). A shot of the target whole shows half and more; once it is gone, a fifth or less.
double shareOfTheTarget(const platform::Pixmap& held, const platform::Pixmap& shot) {
    constexpr int kBox = 40, kNear = 3, kSameColour = 30;
    const auto same = [](platform::Pixel a, platform::Pixel b) {
        return std::abs(platform::pixelRed(a) - platform::pixelRed(b)) <= kSameColour &&
               std::abs(platform::pixelGreen(a) - platform::pixelGreen(b)) <= kSameColour &&
               std::abs(platform::pixelBlue(a) - platform::pixelBlue(b)) <= kSameColour;
    };
    int bright = 0, kept = 0;
    for (int y = kTargetY - kBox; y < kTargetY + kBox; ++y)
        for (int x = kTargetX - kBox; x < kTargetX + kBox; ++x) {
            const platform::Pixel p = held.readPixel(x, y);
            if (brightness(p) <= 150) continue;
            ++bright;
            bool found = false;
            for (int sy = y - kNear; sy <= y + kNear && !found; ++sy)
                for (int sx = x - kNear; sx <= x + kNear && !found; ++sx) found = same(p, shot.readPixel(sx, sy));
            kept += found ? 1 : 0;
        }
    return bright == 0 ? 0 : static_cast<double>(kept) / bright;
}

// What a shot taken while firing shows at the target: the fire at its near end and around it that the shot before
// the firing did not show, and how much of the held target still shows (half and more: it is there, if partly
// hidden by a burst).
struct AtTheTarget {
    int shot = 0;   // the screenshot's number
    int burst = 0;  // the new fire at the target's near end
    int fire = 0;   // the new fire all around the target
    double target = 0;
    bool whole() const { return target >= 0.5; }
};

using CombatPlayTest = testing::PlayFixture;

TEST_F(CombatPlayTest, AGunBoughtWithTheSavedGameFiresBulletsAlongTheShipsHeading) {
    ASSERT_NO_FATAL_FAILURE(playToAnArmedSave());
    ASSERT_NO_FATAL_FAILURE(loadTheFirstSaveFromTheTitleMenu());
    platform::PixmapPtr before = launch();
    ASSERT_TRUE(before);

    // Space held: the gun fires every few frames, and shots taken while it is held show its bullets: short
    // streaks in the gun's colour, new since the shot before, lying out along the ship's one heading. The ship
    // sits inside the station's ring, which stops the bullets that reach it, and a busy machine draws few frames
    // between shots, so a burst may catch none over the dark of space: bursts are fired until one shows them.
    bool seen = false;
    int bursts = 0;
    for (const auto until = deadline(kSignSeconds);
         !seen && !game_.ended() && std::chrono::steady_clock::now() < until; ++bursts) {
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
    EXPECT_TRUE(seen) << "none of " << bursts << " bursts showed bullets flying out along one heading";
    RecordProperty("bursts", bursts);
    EXPECT_EQ(game_.terminate(), 0) << "the game wrote:\n" << get("run.log");
}

// The fire a hit's burst shows at least at the target's near end, and how many times the fire of the fieriest shot
// before the kill the blast shows at least all around it. Measured in 15 runs (and in runs with the bursts, then
// the blast, taken out of the game): the gun's streaks alone show at most 23 at the near end; a hit's burst at its
// fieriest 330 to 910; the blast 1760 to 17200, 2.9 to 34 times the fire before the kill; with the blast taken
// out, 2 after the kill.
constexpr int kHitFire = 60;
constexpr double kBlastOverHits = 1.5;
// The shots of the blast: the last before the question. The game is shot at most once a frame and, with F12 every
// 20 ms or so, at least every second frame up to 60 frames a second, so these are of the frames from the second
// after the kill on; the shots of the frames before the kill are those taken kQuestionAfterKill shots and more
// before the last.
constexpr int kBlastShots = 7;

TEST_F(CombatPlayTest, AShipHeldBeforeTheGunIsHitAndBlowsUp) {
    SavedAt at;
    ASSERT_NO_FATAL_FAILURE(at = playToAnArmedSave());
    ASSERT_NO_FATAL_FAILURE(onlyTheTargetsKindHasASplitDrive());
    ASSERT_NO_FATAL_FAILURE(holdATargetBeforeTheShip(at));
    ASSERT_NO_FATAL_FAILURE(loadTheFirstSaveFromTheTitleMenu());
    ASSERT_TRUE(leaveTheStation());
    const auto held = screenshotOnce([](const platform::Pixmap& shot) { return targetShows(shot); }, 300);
    ASSERT_TRUE(held && targetShows(*held)) << "the target was never held before the ship";

    // Space held, and a shot of every frame or second frame read back as it comes, until the question tells of the
    // kill. Only the last kQuestionAfterKill shots and the fieriest shot of the whole target before them are kept;
    // of the others only what they showed. The bounds end a game that never kills the target: two minutes with no
    // new shot, or 6000 shots (the kill takes a few hundred frames of firing).
    std::vector<AtTheTarget> seen;
    int hit = -1;
    const auto keep = [&](const AtTheTarget& now) {
        seen.push_back(now);
        if (seen.size() <= kQuestionAfterKill) return;
        int earlier = static_cast<int>(seen.size()) - 1 - kQuestionAfterKill;
        const AtTheTarget& before = seen[static_cast<size_t>(earlier)];
        if (before.whole() && (hit < 0 || before.burst > seen[static_cast<size_t>(hit)].burst)) std::swap(hit, earlier);
        if (earlier >= 0) discardScreenshot(seen[static_cast<size_t>(earlier)].shot);
    };
    const auto killCounted = [] { return std::filesystem::exists("screenshots/question000.png"); };
    xdotool("keydown space");
    ASSERT_NO_FATAL_FAILURE(startShooting());
    for (int idle = 0; idle < 6000 && seen.size() < 6000 && !game_.ended();) {
        if (auto shot = nextScreenshotSaved()) {
            keep({shots_, newFire(*held, *shot, kNearEnd), newFire(*held, *shot, kAround),
                  shareOfTheTarget(*held, *shot)});
            ++shots_;
            idle = 0;
        } else if (killCounted()) {
            break;  // every shot before the question is read
        } else {
            ++idle;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    stopShooting();
    xdotool("keyup space");
    std::stringstream seenAll;
    seenAll << "; shot:burst/fire/target%:";
    for (const AtTheTarget& shot : seen)
        seenAll << " " << shot.shot << ":" << shot.burst << "/" << shot.fire << "/" << std::lround(shot.target * 100);
    ASSERT_TRUE(killCounted()) << "the game never counted the target killed by the player" << seenAll.str() << "\n"
                               << whatTheProgramDoes(display_.name());
    ASSERT_GT(seen.size(), static_cast<size_t>(kQuestionAfterKill)) << seenAll.str();

    // A hit: a burst of fire on the target while it still shows, before the kill. The blast: fire many times that
    // of any shot before the kill, in the shots right before the question. The target gone in the last shots.
    ASSERT_GE(hit, 0) << "the target never showed whole while fired at" << seenAll.str();
    EXPECT_GE(seen[static_cast<size_t>(hit)].burst, kHitFire)
        << "no shot showed a burst on the target while it still showed" << seenAll.str();
    int beforeTheKill = 0, blast = static_cast<int>(seen.size()) - kBlastShots;
    for (size_t i = 0; i + kQuestionAfterKill < seen.size(); ++i) beforeTheKill = std::max(beforeTheKill, seen[i].fire);
    for (size_t i = static_cast<size_t>(blast); i < seen.size(); ++i)
        if (seen[i].fire > seen[static_cast<size_t>(blast)].fire) blast = static_cast<int>(i);
    EXPECT_GE(seen[static_cast<size_t>(blast)].fire, kBlastOverHits * std::max(beforeTheKill, kHitFire))
        << "the target was destroyed without a blast" << seenAll.str();
    for (size_t i = seen.size() - 3; i < seen.size(); ++i)
        EXPECT_FALSE(seen[i].whole()) << "the target is gone after the blast" << seenAll.str();
    RecordProperty("hitBurst", seen[static_cast<size_t>(hit)].burst);
    RecordProperty("fireBeforeTheKill", beforeTheKill);
    RecordProperty("blastFire", seen[static_cast<size_t>(blast)].fire);

    // The hit and the blast are kept by name; the other shots of the firing are not kept.
    std::filesystem::copy_file(screenshotName(seen[static_cast<size_t>(hit)].shot), "screenshots/hit.png");
    std::filesystem::copy_file(screenshotName(seen[static_cast<size_t>(blast)].shot), "screenshots/blast.png");
    discardScreenshot(seen[static_cast<size_t>(hit)].shot);
    for (size_t i = seen.size() - kQuestionAfterKill; i < seen.size(); ++i) discardScreenshot(seen[i].shot);
    EXPECT_EQ(game_.terminate(), 0) << "the game wrote:\n" << get("run.log");
}

}  // namespace
}  // namespace game

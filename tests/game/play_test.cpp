// The built game played as a new player plays it: started in a virtual display of its own, a new game begins
// and the player's keys are synthetic key events. What happens is read from the game's own screenshots (F12).
// Holding the thrust key moves the ship against the stars: the ship stays at the screen centre under the camera
// while the scene around it moves. Targeting, arming and firing the ship's one missile sends it flying away from the
// ship. The split drive carries the ship out of Andinti into a neighbouring system once the tutorial has had it fail
// once. The galaxy map opens the view of a clicked system. The ship and personal keys open their information pages.
// A new game's tutorial shows its hint boxes at the left below the screen's middle; the scene is measured
// outside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/pixmap.h"
#include "tests/game/play_fixture.h"

namespace game {
namespace {

using testing::brightness;
using testing::brightPixels;

constexpr int kWidth = testing::kPlayWidth, kHeight = testing::kPlayHeight;

// Where the tutorial's hint boxes of a flight stand: from 100 pixels below the screen's middle at the left edge,
// four lines at most, typed out to the right.
constexpr int kHintBoxTop = kHeight / 2 + 100;
bool inHintBoxArea(int x, int y) { return x < 390 && y >= kHintBoxTop - 6 && y < kHintBoxTop + 86; }

// The bright points of the scene (asteroids, junk, wrecks and stations), without the ship at the centre, the
// screen frame at the edges and the hint boxes.
std::vector<std::pair<int, int>> brightPoints(const platform::Pixmap& shot) {
    std::vector<std::pair<int, int>> points;
    for (int y = 40; y < kHeight - 40; ++y)
        for (int x = 40; x < kWidth - 40; ++x) {
            if (std::abs(x - kWidth / 2) < 48 && std::abs(y - kHeight / 2) < 48) continue;
            if (inHintBoxArea(x, y)) continue;
            if (brightness(shot.readPixel(x, y)) > 300) points.emplace_back(x, y);
        }
    return points;
}

// How the scene changed between two shots: its bright points, those of the first no longer lit in the second
// (moved), and the shift that lays the most moved points onto bright points of the second, with the share of the
// moved points it carries there. The screen's fixed overlays (the HUD) never count as moved. With `turned`, the
// second shot's points are turned half a turn about the screen centre first: what a shift carries by chance in a
// scene of that many points and blobs.
struct SceneChange {
    size_t points = 0, pointsAfter = 0, moved = 0;
    int dx = 0, dy = 0;
    double carried = 0;
};
SceneChange sceneChange(const platform::Pixmap& from, const platform::Pixmap& to, bool turned = false) {
    SceneChange change;
    const auto before = brightPoints(from);
    auto after = brightPoints(to);
    if (turned)
        for (auto& [x, y] : after) x = kWidth - 1 - x, y = kHeight - 1 - y;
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
    // Every pair of a moved point and a bright point of the second shot votes for the shift between them: the shift
    // with the most votes carries the most moved points, however far the scene moved while the shot was waited for.
    std::vector<int> votes(static_cast<size_t>(4 * kWidth * kHeight), 0);
    int best = 0;
    for (const auto& [x, y] : moved)
        for (const auto& [ax, ay] : after) {
            const int dx = ax - x, dy = ay - y;
            int& count = votes[static_cast<size_t>((dy + kHeight) * 2 * kWidth + dx + kWidth)];
            if (++count > best) best = count, change.dx = dx, change.dy = dy;
        }
    change.carried = moved.empty() ? 0 : static_cast<double>(best) / static_cast<double>(moved.size());
    return change;
}

// The brightness of the screen frame where it runs down the left edge from the top-left corner. It rises while the
// screen fades in from black, which takes some 200 frames however long they take, and then holds within a fraction
// of a percent (the scene shows a little through the frame).
double frameCornerBrightness(const platform::Pixmap& shot) {
    double sum = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 8; ++x) sum += brightness(shot.readPixel(x, y));
    return sum;
}

// The pixels of the square of side `side` about the screen centre that are brighter than the dark of space.
int brightPixelsAtTheCentre(const platform::Pixmap& shot, int side) {
    return brightPixels(shot, (kWidth - side) / 2, (kHeight - side) / 2, side, side, 240);
}

// The text pixels of the information ticker's line in the foot rows of the screen, below the speed readout's box:
// the small font's white strokes, thinner than a pixel, show light grey over the dark panel, where the HUD's frame
// beside them is blue. None while no message shows.
int tickerTextPixels(const platform::Pixmap& shot) {
    int text = 0;
    for (int y = kHeight - 9; y < kHeight; ++y)
        for (int x = 8; x < 400; ++x) {
            const platform::Pixel p = shot.readPixel(x, y);
            const int r = platform::pixelRed(p), g = platform::pixelGreen(p), b = platform::pixelBlue(p);
            if (r + g + b >= 390 && std::max({r, g, b}) - std::min({r, g, b}) <= 12) ++text;
        }
    return text;
}

// True while the HUD's speed readout has its wide box "<EXTRA-SOLAR, TIME DILATION IN EFFECT...>" over it: the
// split drive runs beyond every planet of the ship's system. (Its right edge lies right of the narrower box
// shown inside the planets' orbits.)
bool extraSolarBoxShown(const platform::Pixmap& shot) {
    return brightPixels(shot, 270, kHeight - 100, 25, 60, 450) >= 5;
}

// What lit up near the ship between two shots: of the pixels within 220 of the screen centre (inside the HUD's
// ring, away from its texts and the hint boxes) that are bright now and were dark before, the largest patch of
// touching ones, and where its middle lies. A missile's glow is one compact patch; it starts dim (about 530 of 765,
// the sun's light on it) and brightens as it flies. The asteroids drift and turn meanwhile, lighting thin slivers
// along their edges, which the largest patch leaves out.
struct NewLight {
    int pixels = 0;
    double x = 0, y = 0;  // its middle, from the screen centre
};
NewLight newLightNearTheShip(const platform::Pixmap& before, const platform::Pixmap& after) {
    constexpr int kRadius = 220, kSide = 2 * kRadius;
    std::vector<char> lit(static_cast<size_t>(kSide * kSide), 0);
    const auto at = [&](int x, int y) -> char& { return lit[static_cast<size_t>(y * kSide + x)]; };
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int dx = x - kRadius, dy = y - kRadius, sx = kWidth / 2 + dx, sy = kHeight / 2 + dy;
            if (dx * dx + dy * dy >= kRadius * kRadius || inHintBoxArea(sx, sy)) continue;
            at(x, y) = brightness(after.readPixel(sx, sy)) > 450 && brightness(before.readPixel(sx, sy)) < 400;
        }
    NewLight largest;
    std::vector<std::pair<int, int>> patch;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (!at(x, y)) continue;
            at(x, y) = 0;
            patch.assign(1, {x, y});
            double sumX = 0, sumY = 0;
            for (size_t next = 0; next < patch.size(); ++next) {
                const auto [px, py] = patch[next];
                sumX += px - kRadius, sumY += py - kRadius;
                for (const auto& [nx, ny] : {std::pair{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}})
                    if (nx >= 0 && nx < kSide && ny >= 0 && ny < kSide && at(nx, ny))
                        at(nx, ny) = 0, patch.emplace_back(nx, ny);
            }
            if (static_cast<int>(patch.size()) > largest.pixels) {
                largest.pixels = static_cast<int>(patch.size());
                largest.x = sumX / largest.pixels, largest.y = sumY / largest.pixels;
            }
        }
    return largest;
}

// The share of the hint box's white in the band of its second line and in the band of a fourth line (28 pixels
// below the third): the welcome box has four lines, the box of the failed split drive three.
struct HintBoxLines {
    double second = 0, fourth = 0;
};
HintBoxLines hintBoxLines(const platform::Pixmap& shot) {
    const auto whiteShare = [&](int top, int height) {
        return static_cast<double>(brightPixels(shot, 22, top, 128, height, 600)) / (height * 128);
    };
    return {whiteShare(kHintBoxTop + 30, 6), whiteShare(kHintBoxTop + 70, 6)};
}

class PlayTest : public testing::PlayFixture {
protected:
    // The game started without the logo fades, and NEW GAME chosen on its title menu: the first new game begins
    // without the intro; the window focused and the mouse out of the way. Done once the game is in flight (the
    // frame loop saves its shots).
    void startNewGame() {
        start({"-kenzdebug"}, display_.name());
        ASSERT_NO_FATAL_FAILURE(focusTheWindow());
        ASSERT_TRUE(screenShows("screenshots/menu"));
        // NEW GAME, the first button of the row at 1024 x 768.
        ASSERT_TRUE(clickUntilShown(333, 422, "screenshots/menu", "screenshots/ingame"))
            << "the new game never showed in flight; the program wrote:\n" << get("run.log");
    }

    // Waits until the player's ship of a new game shows at the centre of a settled scene: the screen fades in from
    // black and the view zooms out to its flying zoom, each of its last steps adding a fifth or more to the scene's
    // bright points; then, idle, the scene keeps as many over two seconds. Settled, the count still varies by up
    // to 5% from shot to shot as the asteroids turn, so 8% is allowed. On a busy machine, whose frames come
    // slowly, the fade brightens the scene by less than that from shot to shot, so the screen frame must also
    // have stopped brightening. A ship that arrives or leaves by split drive nearby opens a swirl of blue particles
    // for some seconds: blue points are not counted. The last screenshot of the wait; none when the wait failed.
    platform::PixmapPtr waitForTheShipAtRest() {
        platform::PixmapPtr first, second, third;
        const auto sceneCount = [](const platform::PixmapPtr& shot) {
            const auto points = brightPoints(*shot);
            return std::count_if(points.begin(), points.end(), [&](const std::pair<int, int>& point) {
                const platform::Pixel p = shot->readPixel(point.first, point.second);
                return platform::pixelBlue(p) <= platform::pixelRed(p) + 60;
            });
        };
        const auto steady = [&](const platform::PixmapPtr& a, const platform::PixmapPtr& b) {
            const auto before = static_cast<double>(sceneCount(a)), after = static_cast<double>(sceneCount(b));
            return before > 50 && std::abs(after - before) <= 0.08 * before;
        };
        const auto fadedIn = [&] {
            const double before = frameCornerBrightness(*first), after = frameCornerBrightness(*third);
            return before > 0 && std::abs(after - before) <= 0.01 * before;
        };
        const auto settled = [&] {
            return first && second && third && brightPixelsAtTheCentre(*third, 64) > 40 && steady(first, second) &&
                   steady(second, third) && steady(first, third) && fadedIn();
        };
        for (const auto until = deadline(kSignSeconds); !settled() && std::chrono::steady_clock::now() < until;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            first = second;
            second = third;
            third = screenshot();
            if (!third) return nullptr;
        }
        if (!settled()) {
            ADD_FAILURE() << "the player's ship never showed at the centre of a settled scene";
            return nullptr;
        }
        return third;
    }
};

TEST_F(PlayTest, HoldingTheThrustKeyMovesTheShipAgainstTheStars) {
    ASSERT_NO_FATAL_FAILURE(startNewGame());
    const platform::PixmapPtr stillIdle = waitForTheShipAtRest();
    ASSERT_TRUE(stillIdle);

    // Thrust: the ship stays at the centre under the camera, the scene moves the other way. Four seconds carry it
    // well past ten pixels; a busy machine draws fewer frames in that time, so the key stays down (up to 60 s)
    // until the scene has moved that far, a third of its points have moved and one shift carries them (below).
    //
    // The stars lie in layers that each shift by their own amount and the asteroids turn and drift, so one shift
    // carries only part of the moved points; the asteroids' blobs let a shift carry many by chance too. The shift
    // of the flight carries more than any shift onto the same scene turned about, where nothing moved together. In
    // a shot where the asteroids' drift and blobs outweigh the flight's shift, the key stays down for the next one.
    xdotool("keydown Up");
    platform::PixmapPtr moving;
    SceneChange flown, chance;
    for (int held = 4; held <= 60; held += 2) {
        std::this_thread::sleep_for(std::chrono::seconds(held == 4 ? 4 : 2));
        moving = screenshot();
        if (!moving) break;
        flown = sceneChange(*stillIdle, *moving);
        chance = sceneChange(*stillIdle, *moving, true);
        if (flown.moved * 10 >= flown.points * 3 && std::abs(flown.dx) + std::abs(flown.dy) >= 10 &&
            flown.carried > chance.carried)
            break;
    }
    xdotool("keyup Up");
    ASSERT_TRUE(moving);
    EXPECT_GT(brightPixelsAtTheCentre(*moving, 64), 40) << "the ship stays at the centre";
    EXPECT_GE(flown.moved * 10, flown.points * 3)
        << flown.moved << " of " << flown.points << " bright points of the scene moved";
    EXPECT_GE(std::abs(flown.dx) + std::abs(flown.dy), 10)
        << "the scene moved by (" << flown.dx << ", " << flown.dy << ")";
    EXPECT_GT(flown.carried, chance.carried)
        << "one shift carries " << flown.carried << " of the moved points, " << chance.carried << " by chance";
    EXPECT_EQ(game_.terminate(), 0) << "the game wrote:\n" << get("run.log");
}

// A new game's ship carries one homing missile and no gun. The player targets the nearest trader or police ship (O),
// arms the missile (R) and fires it (Enter): shot after shot, a light near the ship flies away from it, and a
// few seconds later it has gone from where it was last seen. (The ships of a new game lie thousands of units beyond
// the missile's reach, so what it does on arrival is a scene of its own, played through the game's frame loop in the
// missile scenario test.) The ship starts among the belt's asteroids, placed at random: now and then one lies over
// the ship or just in the missile's way and the missile strikes it at once, so the launch is played again in a new
// game, up to three games.
TEST_F(PlayTest, AFiredMissileFliesAwayFromTheShip) {
    platform::PixmapPtr armed;
    std::vector<NewLight> seen;
    const auto flown = [&](const NewLight& light) { return std::hypot(light.x - seen[0].x, light.y - seen[0].y); };
    int shots = 0;
    const auto farthest = [&] {
        double most = 0;
        for (const NewLight& light : seen) most = std::max(most, flown(light));
        return most;
    };
    for (int game = 0; game < 3 && !(seen.size() >= 2 && farthest() >= 15); ++game) {
        if (game > 0) {
            game_.kill();
            std::filesystem::remove("screenshots/menu000.png");
        }
        ASSERT_NO_FATAL_FAILURE(startNewGame());
        ASSERT_TRUE(waitForTheShipAtRest());
        xdotool("key o r");
        armed = screenshot();
        ASSERT_TRUE(armed);

        // Enter launches it; then one screenshot after another, each of a later frame than the last however slowly
        // a busy machine draws them (F12 hits within one frame would make one shot), while the light flies on: the
        // sightings end when it has left, or when three shots in a row bring it no farther (it struck something,
        // or its glow's middle wavers while it gathers speed).
        xdotool("key Return");
        seen.clear();
        for (int stalled = 0, shot = 0; shot < 30 && stalled < 3; ++shot) {
            const platform::PixmapPtr picture = screenshot();
            ASSERT_TRUE(picture);
            shots = shot + 1;
            const NewLight light = newLightNearTheShip(*armed, *picture);
            if (light.pixels < 10) {
                if (seen.empty()) continue;
                break;
            }
            stalled = !seen.empty() && flown(light) <= farthest() ? stalled + 1 : 0;
            seen.push_back(light);
        }
    }
    ASSERT_GE(seen.size(), 2u) << "the missile showed in " << seen.size() << " of " << shots << " shots";
    // The first sighting may come a few frames after the launch, the missile already some way out; from there it
    // flies on, and away from the ship.
    EXPECT_GE(farthest(), 15) << "it flies on from where it was first seen";
    const auto fromTheShip = [](const NewLight& light) { return std::hypot(light.x, light.y); };
    EXPECT_GT(fromTheShip(seen.back()), fromTheShip(seen.front())) << "it ends farther from the ship than it began";

    // A few seconds later the light has gone from where it was last seen: flown on, or burnt out where it struck.
    // A busy machine draws fewer frames, so the missile may take longer.
    const NewLight last = seen.back();
    const auto goneFromThere = [&](const platform::Pixmap& shot) {
        const NewLight light = newLightNearTheShip(*armed, shot);
        return light.pixels < 10 || std::hypot(light.x - last.x, light.y - last.y) > 40;
    };
    const platform::PixmapPtr later = screenshotOnce(goneFromThere);
    ASSERT_TRUE(later);
    EXPECT_TRUE(goneFromThere(*later)) << "the missile's light stays where it was last seen";
    EXPECT_EQ(game_.terminate(), 0) << "the game wrote:\n" << get("run.log");
}

TEST_F(PlayTest, TheSplitDriveCarriesTheShipFromAndintiIntoANeighbouringSystem) {
    ASSERT_NO_FATAL_FAILURE(startNewGame());
    platform::PixmapPtr before;
    for (const auto until = deadline(kSignSeconds);
         !(before && brightPixelsAtTheCentre(*before, 64) > 40) && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        before = screenshot();
        ASSERT_TRUE(before);
    }
    ASSERT_GT(brightPixelsAtTheCentre(*before, 64), 40) << "the player's ship never showed at the centre";

    // The tutorial welcomes the player; half a second after the split drive first engages it switches the drive
    // off with the box "Damaged split drive detected", and the player presses W again.
    const platform::PixmapPtr welcome = screenshotOnce([](const platform::Pixmap& shot) {
        const HintBoxLines box = hintBoxLines(shot);
        return box.second > 0.5 && box.fourth > 0.5;
    });
    ASSERT_TRUE(welcome);
    ASSERT_GT(hintBoxLines(*welcome).fourth, 0.5) << "the tutorial's welcome box never showed";
    xdotool("key w");
    const platform::PixmapPtr failed = screenshotOnce([](const platform::Pixmap& shot) {
        const HintBoxLines box = hintBoxLines(shot);
        return box.second > 0.5 && box.fourth < 0.05;
    });
    ASSERT_TRUE(failed);
    ASSERT_LT(hintBoxLines(*failed).fourth, 0.05) << "the tutorial never stopped the split drive";

    // W: the drive builds up for 4 s, climbs out of Andinti's gravity well and speeds up beyond it. The ticker's
    // "SCANNING CURRENT SYSTEM..." of the new game goes, and comes back when the ship enters the first system
    // on its way, whichever way it heads (Andinti's neighbours surround it), while the ship is still beyond
    // every planet. A message shows for some 6 s, and every screenshot holds the game up a little, so one is
    // taken every 2 s; those taken while waiting go.
    xdotool("key w");
    const int beforeShot = shots_ - 1;
    bool tickerCleared = false, arrived = false;
    // A busy machine slows the game's frames, and with them the flight: over 5 minutes on 2 loaded cores.
    const auto giveUp = deadline(900);
    while (!arrived && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const platform::PixmapPtr shot = screenshot();
        ASSERT_TRUE(shot);
        const int text = tickerTextPixels(*shot);
        if (!tickerCleared) tickerCleared = text < 5;
        else arrived = text >= 15 && extraSolarBoxShown(*shot);
        if (!arrived && shots_ - 1 != beforeShot) discardScreenshot(shots_ - 1);
    }
    ASSERT_TRUE(tickerCleared) << "the new game's message never left the ticker";
    ASSERT_TRUE(arrived) << "the ship never entered another system (" << shots_ << " screenshots)";

    // W again: the ship drops out in the new system's space (the speed readout loses its box), at the centre of a
    // scene without Andinti's belt.
    xdotool("key w");
    const platform::PixmapPtr after =
        screenshotOnce([](const platform::Pixmap& shot) { return !extraSolarBoxShown(shot); });
    ASSERT_TRUE(after);
    EXPECT_FALSE(extraSolarBoxShown(*after)) << "the split drive never stopped";
    EXPECT_GT(brightPixelsAtTheCentre(*after, 64), 40) << "the ship stays at the centre";
    EXPECT_EQ(game_.terminate(), 0) << "the game wrote:\n" << get("run.log");
}

// The pixels of (x, y, w, h) in the grey (140, 140, 140) of the galaxy map's caption boxes.
int captionGreyPixels(const platform::Pixmap& shot, int x, int y, int w, int h) {
    int grey = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            const platform::Pixel p = shot.readPixel(px, py);
            const int r = static_cast<int>((p >> 16) & 255), g = static_cast<int>((p >> 8) & 255),
                      b = static_cast<int>(p & 255);
            if (std::abs(r - 140) <= 8 && std::abs(g - 140) <= 8 && std::abs(b - 140) <= 8) ++grey;
        }
    return grey;
}

// True while the galaxy map page shows the row of its buttons ("SHOW NEBULA" to "X") along its top at 1024 x 768:
// most of the band there is in their grey (a system's view puts its BACK button there instead).
bool mapButtonsShown(const platform::Pixmap& shot) {
    constexpr int kX = 130, kY = 164, kW = 500, kH = 13;
    int grey = 0;
    for (int y = kY; y < kY + kH; ++y)
        for (int x = kX; x < kX + kW; ++x) {
            const platform::Pixel p = shot.readPixel(x, y);
            const auto inGrey = [](int c) { return c >= 75 && c <= 115; };
            grey += inGrey(platform::pixelRed(p)) && inGrey(platform::pixelGreen(p)) && inGrey(platform::pixelBlue(p));
        }
    return grey > kW * kH / 2;
}

// M opens the galaxy map; a click on the glow of the player's system, Andinti, opens its view: the side panel
// slides in with its "PLANETS" box, and a right click closes the view again.
TEST_F(PlayTest, TheMapOpensTheViewOfAClickedSystem) {
    ASSERT_NO_FATAL_FAILURE(startNewGame());
    ASSERT_TRUE(waitForTheShipAtRest());
    constexpr int kAndintiX = 249, kAndintiY = 316;  // its glow on the map page at 1024 x 768
    constexpr int kBoxX = 490, kBoxY = 223, kBoxW = 140, kBoxH = 12;  // inside the "PLANETS" box
    const auto panelGrey = [&](const platform::Pixmap& shot) {
        return captionGreyPixels(shot, kBoxX, kBoxY, kBoxW, kBoxH);
    };
    // The click waits for the map: M toggles it, and a click that came before it shows would land in space.
    xdotool("key m");
    xdotool("mousemove " + std::to_string(kAndintiX) + " " + std::to_string(kAndintiY));
    const platform::PixmapPtr map = screenshotOnce(mapButtonsShown);
    ASSERT_TRUE(map);
    ASSERT_TRUE(mapButtonsShown(*map)) << "M never opened the galaxy map";
    EXPECT_LT(panelGrey(*map), kBoxW * kBoxH / 4) << "no view is open yet";

    xdotool("click 1");
    xdotool("mousemove 600 560");  // clear of every system
    // The panel slides in over some thirty frames, slower on a busy machine.
    const platform::PixmapPtr view =
        screenshotOnce([&](const platform::Pixmap& shot) { return panelGrey(shot) > kBoxW * kBoxH / 2; });
    ASSERT_TRUE(view);
    EXPECT_GT(panelGrey(*view), kBoxW * kBoxH / 2) << "the panel slid in";

    xdotool("click 3");
    const platform::PixmapPtr closed =
        screenshotOnce([&](const platform::Pixmap& shot) { return panelGrey(shot) < kBoxW * kBoxH / 4; });
    ASSERT_TRUE(closed);
    EXPECT_LT(panelGrey(*closed), kBoxW * kBoxH / 4) << "the view closed";
    EXPECT_EQ(game_.terminate(), 0) << "the game wrote:\n" << get("run.log");
}

// The near-white pixels of the label column of a medium page at 1024 x 768 (its top at 384 - 175), where the
// ship page lists its figures and the personal page its profile; none while no page is open.
int pageLabelPixels(const platform::Pixmap& shot) { return brightPixels(shot, 10, 209 + 30, 110, 220, 600); }

// S opens the ship information page over the flight, P switches to the personal page and P again closes it.
TEST_F(PlayTest, TheShipAndPersonalKeysOpenTheirPages) {
    ASSERT_NO_FATAL_FAILURE(startNewGame());
    ASSERT_TRUE(waitForTheShipAtRest());
    const platform::PixmapPtr flying = screenshot();
    ASSERT_TRUE(flying);
    const int before = pageLabelPixels(*flying);

    xdotool("key s");
    const platform::PixmapPtr ship =
        screenshotOnce([&](const platform::Pixmap& shot) { return pageLabelPixels(shot) > before + 300; });
    ASSERT_TRUE(ship);
    EXPECT_GT(pageLabelPixels(*ship), before + 300) << "the ship page lists its figures";

    xdotool("key p");
    const platform::PixmapPtr personal = screenshotOnce([&](const platform::Pixmap& shot) {
        return pageLabelPixels(shot) > before + 100 && pageLabelPixels(shot) != pageLabelPixels(*ship);
    });
    ASSERT_TRUE(personal);
    EXPECT_NE(pageLabelPixels(*personal), pageLabelPixels(*ship)) << "the personal page replaced the ship page";

    xdotool("key p");
    const platform::PixmapPtr closed =
        screenshotOnce([&](const platform::Pixmap& shot) { return pageLabelPixels(shot) < before + 50; });
    ASSERT_TRUE(closed);
    EXPECT_LT(pageLabelPixels(*closed), before + 50) << "P closed the personal page again";
    EXPECT_EQ(game_.terminate(), 0) << "the game wrote:\n" << get("run.log");
}

}  // namespace
}  // namespace game

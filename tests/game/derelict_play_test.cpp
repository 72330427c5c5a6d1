// The built game played to a derelict. A new game has no short way to a wreck (they lie up to 60,000 units out),
// so the game is first played on in-process: a new game docks at a station of Andinti and is saved, and the wreck
// of Andinti whose interior holds a crate is found there (wrecks and their interiors come from the system's seed,
// so the built program lays out the same ones). The game folder's plot script then puts the ship 200 units east
// of that wreck, heading for it, once the drift of its launch from the station has died down. The built program loads the save from
// its title menu, the player walks out and launches, and, once the ship is placed, flies to the wreck with thrust
// held, looking every second where the wreck shows, and boards it. Aboard, the player floats to the crate and opens it, opens the options menu (it offers
// no LOAD or NEW GAME), floats back to the door and leaves: the launch animation plays and the ship is back in
// space, where the options menu offers LOAD and NEW GAME again. It is played in a 1024 x 768 and a 1280 x 720
// window; in both the wreck's hull fills the window to its right edge wherever the player floats.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/frontend/derelict_interior.h"
#include "game/ships/derelict.h"
#include "game/ships/ship_load_queue.h"
#include "platform/pixmap.h"
#include "tests/game/docked_save.h"
#include "tests/game/play_fixture.h"

namespace game {
namespace {

using testing::brightness;
using testing::brightPixels;

constexpr const char* kStation = "Ajeothar Station 3";
constexpr int kPlacedEast = 200;  // units between the placed ship and the wreck
// The launch sends the ship off at 4 units an update, and the speed falls by 1.6 % an update: after 250 the drift
// left (0.1 a frame) cannot carry the ship out of the wreck's 75-unit reach on the way there.
constexpr int kFramesBeforePlacing = 250;
// The pushes that may float the player from the door to the crate: a few suffice at a steady frame rate, while on a
// busy machine, whose frames come slowly, each push carries the player only a few pixels. A push is short: at a
// steady frame rate one of 0.4 s, or longer when the key's release comes late, carries the player further than
// the crate's reach is wide.
constexpr int kPushesToTheCrate = 150;
constexpr const char* kPush = "0.2";

// The wreck of Andinti whose interior holds a crate, as the in-process game found it.
struct Wreck {
    std::string shipName;
    int x = 0, y = 0;
};

// A new game saved docked at a station of Andinti, and the first wreck of Andinti whose interior holds a crate.
Wreck playToASaveInAndinti() {
    Wreck found;
    testing::writeDockedSave("save/wreck.2961", kStation, [&](station&, playerControlled& ship,
                                                               platform::ScriptedInputSource&) {
        shipToLoadFromPipe::loadAllShipsInPipe();
        for (const auto& wreck : shipsOfClass<derelict>(currentShips)) {
            DerelictInterior inside(wreck);
            const bool crate = inside.crate() != nullptr;
            inside.leave();
            if (!crate) continue;
            found = {ship.name, static_cast<int>(wreck->x), static_cast<int>(wreck->y)};
            break;
        }
        ASSERT_FALSE(found.shipName.empty()) << "no wreck of Andinti holds a crate";
    });
    return found;
}

// The label over the interior ("UNDOCK", "OPEN CRATE"), as the display shows it under the scene's half darkness
// (the interior's own screenshots are taken before it is drawn): the width of the grey text at the top of the
// screen, 0 without one. The ceiling lamp there is blue.
int labelWidth(const platform::Pixmap& shot) {
    int left = shot.width(), right = -1;
    for (int y = 36; y < 62; ++y)
        for (int x = 150; x < shot.width() - 150; ++x) {
            const auto p = shot.readPixel(x, y);
            const int r = platform::pixelRed(p), g = platform::pixelGreen(p), b = platform::pixelBlue(p);
            if (r > 90 && std::abs(r - g) < 16 && std::abs(g - b) < 16) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return right < 0 ? 0 : right - left + 1;
}

// The information ticker along the bottom of the screen: its lit pixels.
int tickerPixels(const platform::Pixmap& shot) { return brightPixels(shot, 0, shot.height() - 14, 600, 12, 150); }

// The wreck as it shows 200 units west of the ship at the screen centre: many more bright pixels around that
// point than around the point as far east, and few elsewhere. Before the ship is placed, the station it launched
// from can show west of it too, but the station fills much of the screen (some five times the pixels around that
// point, where the wreck and the HUD show about twice them).
bool wreckShowsWest(const platform::Pixmap& shot) {
    constexpr int kOffset = kPlacedEast * 7 / 10, kBox = 90;  // the view's zoom is 0.7
    const int middleX = shot.width() / 2, middleY = shot.height() / 2;
    const int west = brightPixels(shot, middleX - kOffset - kBox, middleY - kBox, 2 * kBox, 2 * kBox, 150);
    const int east = brightPixels(shot, middleX + kOffset - kBox, middleY - kBox, 2 * kBox, 2 * kBox, 150);
    const int all = brightPixels(shot, 0, 0, shot.width(), shot.height(), 150);
    return west > 400 && west > 3 * east && all < 3 * west;
}

// Where the wreck shows along the ship's line of flight, in pixels from the screen centre (west negative): the
// middle column of the bright pixels in the band across the centre, the ship itself left out. The wreck fills
// hundreds of them; the stars add a few, spread evenly. kNoWreck when too few show for a wreck.
constexpr int kNoWreck = 1 << 16;
int wreckColumn(const platform::Pixmap& shot) {
    constexpr int kBand = 90, kShip = 40;
    const int middleX = shot.width() / 2, middleY = shot.height() / 2;
    std::vector<int> columns;
    for (int y = middleY - kBand; y < middleY + kBand; ++y)
        for (int x = kShip; x < shot.width() - kShip; ++x) {
            if (std::abs(x - middleX) < kShip && std::abs(y - middleY) < kShip) continue;
            if (brightness(shot.readPixel(x, y)) > 150) columns.push_back(x - middleX);
        }
    if (columns.size() < 400) return kNoWreck;
    const auto middle = columns.begin() + static_cast<std::ptrdiff_t>(columns.size() / 2);
    std::nth_element(columns.begin(), middle, columns.end());
    return *middle;
}

// The options menu's buttons right of its row, which stands 30 below the window's middle: BACK, and LOAD and NEW
// GAME below it (their lit pixels).
int menuColumn(const platform::Pixmap& shot) { return shot.width() / 2 - 388 + 520; }
int menuRow(const platform::Pixmap& shot) { return shot.height() / 2 + 30; }
int backButton(const platform::Pixmap& shot) { return brightPixels(shot, menuColumn(shot), menuRow(shot), 128, 16, 150); }
int loadAndNewGameButtons(const platform::Pixmap& shot) {
    return brightPixels(shot, menuColumn(shot), menuRow(shot) + 20, 128, 36, 150);
}

// The wreck's inner hull reaches the window's right edge: in a strip left of the frame's corner pieces, from below
// the ceiling's lamps to the window's middle, nearly every pixel shows some of the dark hull (a room picture that
// ends short of the edge leaves black there).
bool hullFillsTheRightEdge(const platform::Pixmap& shot) {
    constexpr int kStrip = 64, kFrame = 32, kTop = 64;
    const int rows = shot.height() / 2 - kTop;
    return brightPixels(shot, shot.width() - kFrame - kStrip, kTop, kStrip, rows, 4) > kStrip * rows * 9 / 10;
}

// The launch animation as the display shows it: a picture in the middle of the screen over black.
bool launchShows(const platform::Pixmap& shot) {
    const int middle = brightPixels(shot, shot.width() / 2 - 100, shot.height() / 2 - 80, 200, 160, 100);
    const int all = brightPixels(shot, 0, 0, shot.width(), shot.height(), 100);
    return middle > 500 && all - middle < middle / 10;
}

// The window's width and height.
using WindowSize = std::pair<int, int>;

class DerelictPlayTest : public testing::PlayFixture, public ::testing::WithParamInterface<WindowSize> {
protected:
    DerelictPlayTest() : PlayFixture(GetParam().first, GetParam().second) {}

    // Escape opens the options menu over the screen that saves its shots as `here` ("screenshots/derelict" aboard,
    // "screenshots/ingame" in space), F12 takes its picture and Escape closes it again: that picture. Escape toggles
    // the menu, so it is pressed again only while the screen below still draws frames after it (or, to close it,
    // while the menu does).
    platform::PixmapPtr optionsMenuShot(const std::string& here) {
        int number = 0;
        while (std::filesystem::exists(screenshotName(number, "screenshots/options"))) ++number;
        const std::string name = screenshotName(number, "screenshots/options");
        platform::PixmapPtr shot;
        const auto saved = [&] {
            if (!shot && std::filesystem::exists(name)) shot = platform::loadPixmap(name);
            if (shot && shot->width() != width_) shot = nullptr;
            return shot != nullptr;
        };
        if (!actUntil("key Escape", here, saved)) {
            ADD_FAILURE() << "no screenshot " << name << "; the program wrote:\n" << get("run.log");
            return nullptr;
        }
        const int below = shotsOf(here);
        EXPECT_TRUE(actUntil("key Escape", "screenshots/options", [&] { return shotsOf(here) > below; }))
            << "Escape never closed the options menu; the program wrote:\n" << get("run.log");
        return shot;
    }

    // The display itself, captured from outside the game, kept as "display" + a number + ".png". On a busy machine
    // the capture may be cut off by its time limit, leaving a picture that does not load: it is taken again.
    platform::PixmapPtr captureDisplay() {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::string name = "screenshots/display" + std::to_string(captures_++) + ".png";
            testing::commandOutput("DISPLAY=" + display_.name() + " timeout 10 import -window root " + name + " 2>&1");
            if (auto shot = std::filesystem::exists(name) ? platform::loadPixmap(name) : nullptr) return shot;
        }
        return nullptr;
    }

    // Captures of the display every so often until one shows what `shown` looks for (up to `seconds`); the one
    // that does, or null.
    platform::PixmapPtr captureUntil(const std::function<bool(const platform::Pixmap&)>& shown, int seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            auto shot = captureDisplay();
            if (shot && shown(*shot)) return shot;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return nullptr;
    }

    // Floats the player along the wreck in pushes of that arrow key, held `hold` (as "0.2" seconds), until the
    // label shows what `wanted` looks for once the float has died down; that capture, or null when it never does.
    // The float dies down over about a second at a steady frame rate and longer when frames are slow, so the
    // player waits until two looks a moment apart show the same label before reading it. With `turnWhenPassed` (a
    // place away from the walls, which the float can carry the player past), a look that shows the wanted label on
    // the way, where the float did not stop, turns the pushes.
    platform::PixmapPtr floatUntil(const char* arrow, const char* hold, int pushes,
                                   const std::function<bool(int)>& wanted, bool turnWhenPassed) {
        std::string key = arrow;
        for (int push = 0; push < pushes; ++push) {
            auto shot = captureDisplay();
            if (!shot) return nullptr;
            int width = labelWidth(*shot);
            bool passed = false;
            for (int look = 0; look < 4; ++look) {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                auto again = captureDisplay();
                if (!again) return nullptr;
                const int againWidth = labelWidth(*again);
                passed = passed || wanted(width);
                const bool settled = againWidth == width;
                shot = std::move(again);
                width = againWidth;
                if (settled) break;
            }
            if (wanted(width)) return shot;
            if (turnWhenPassed && passed) key = key == "Left" ? "Right" : "Left";
            xdotool("keydown " + key + " sleep " + hold + " keyup " + key);
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // the float dies down
        }
        return nullptr;
    }

    // Flies the placed ship, heading west, into the wreck as a player does: thrust held toward the wreck, and a look
    // each second at where it shows in the game's own shot, over and again while the wreck keeps coming nearer.
    // Frames may be slow (the flight takes some 215 of them), so the flight is not timed: it goes on while it makes
    // headway. On a busy machine a look may come only a few frames after the last, and the ship, slow to gather
    // speed from rest, gains a pixel every few looks. A look that finds the wreck behind the ship turns the thrust
    // to reverse, which brings it back. True once the ship has boarded (F12 then makes the wreck interior's shots,
    // no longer the frame loop's).
    bool flyIntoTheWreck() {
        constexpr int kLooksWithoutHeadway = 30;
        int nearest = kNoWreck, withoutHeadway = 0;
        std::string held;
        const auto release = [&] {
            if (!held.empty()) xdotool("keyup " + held);
        };
        for (int look = 0; look < 300 && withoutHeadway < kLooksWithoutHeadway; ++look) {
            catchUpWithTheShots();
            const int interiorShots = shotsOf("screenshots/derelict");
            const auto boarded = [&] { return shotsOf("screenshots/derelict") > interiorShots; };
            platform::PixmapPtr shot;
            pressUntil("key F12", [&] { return boarded() || (shot = nextScreenshotSaved()) != nullptr; },
                       deadline(kSignSeconds), std::chrono::seconds(5));
            if (boarded()) {
                release();
                return true;
            }
            if (!shot) break;
            discardScreenshot(shots_++);
            const int column = wreckColumn(*shot);
            const std::string key = column != kNoWreck && column > 0 ? "Down" : "Up";
            if (key != held) {
                release();
                xdotool("keydown " + key);
                held = key;
            }
            if (column != kNoWreck && std::abs(column) < nearest) {
                nearest = std::abs(column);
                withoutHeadway = 0;
            } else {
                ++withoutHeadway;
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        release();
        ADD_FAILURE() << "the ship never boarded the wreck; it came within " << nearest
                      << " pixels of it on the screen; the program wrote:\n" << get("run.log");
        return false;
    }

    int captures_ = 0;
};

TEST_P(DerelictPlayTest, AShipFliesToAWreckBoardsItTakesTheCrateAndLeavesWithTheLaunch) {
    Wreck wreck;
    ASSERT_NO_FATAL_FAILURE(wreck = playToASaveInAndinti());
    ASSERT_NO_FATAL_FAILURE(testing::putTheShipInSpaceAfter(
        wreck.shipName, kFramesBeforePlacing, {wreck.x + kPlacedEast, wreck.y, 180}));
    ASSERT_NO_FATAL_FAILURE(loadTheFirstSaveFromTheTitleMenu());
    ASSERT_TRUE(leaveTheStation());

    // The plot script puts the ship east of the wreck (after 250 frames, which take longer on a busy machine);
    // thrust then flies it there, and it boards. Thrust held before then would carry the ship's speed into the
    // placing and off the wreck's line, so the flight waits for the wreck itself.
    const auto placed = screenshotOnce([](const platform::Pixmap& shot) { return wreckShowsWest(shot); }, 180);
    ASSERT_TRUE(placed && wreckShowsWest(*placed)) << "the ship was never put beside the wreck";
    ASSERT_TRUE(flyIntoTheWreck());

    // Aboard: the door's UNDOCK where the player starts, then the crate further in, opened with Enter. The wreck
    // fades in from black over 25 frames, and the label's dimmed letters show narrower meanwhile: its width is taken
    // once it has held for two seconds, or a slow fade would make the full-width UNDOCK pass for the crate's label.
    int heldWidth = 0;
    auto heldSince = std::chrono::steady_clock::now();
    const auto atDoor = captureUntil(
        [&](const platform::Pixmap& shot) {
            const int width = labelWidth(shot);
            const auto now = std::chrono::steady_clock::now();
            if (width != heldWidth) {
                heldWidth = width;
                heldSince = now;
            }
            return width > 0 && now - heldSince >= std::chrono::seconds(2);
        },
        kSignSeconds);
    ASSERT_TRUE(atDoor) << "UNDOCK is offered at the door";
    const int undockWidth = labelWidth(*atDoor);
    EXPECT_TRUE(hullFillsTheRightEdge(*atDoor)) << "the hull at the door reaches the window's right edge";
    const auto crateOffered = [&](int width) { return width > undockWidth + 12; };
    const auto atCrate = floatUntil("Right", kPush, kPushesToTheCrate, crateOffered, true);
    ASSERT_TRUE(atCrate) << "OPEN CRATE never showed; " << whatTheProgramDoes(display_.name());
    EXPECT_TRUE(hullFillsTheRightEdge(*atCrate)) << "the hull further in reaches the window's right edge";
    // Enter opens the crate: now empty, it is no longer offered where the player floats, and the ticker types in what
    // it held. On a busy machine the float may carry the player off the crate before Enter comes, so while the
    // ticker stays still the player looks for the crate again (back first, as the float ran on) and presses again.
    const int tickerBefore = tickerPixels(*atCrate);
    const auto crateOpened = [&](const platform::Pixmap& shot) {
        return labelWidth(shot) == 0 && tickerPixels(shot) > tickerBefore + 50;
    };
    bool opened = false;
    for (int press = 0; press < 3 && !opened; ++press) {
        if (press > 0 && !floatUntil("Left", kPush, 8, crateOffered, true) &&
            !floatUntil("Right", kPush, 16, crateOffered, true)) {
            // The crate is offered nowhere near: it may have opened with the ticker slow to type.
            opened = captureUntil(crateOpened, 10) != nullptr;
            break;
        }
        xdotool("key Return");
        opened = captureUntil(crateOpened, 10) != nullptr;
    }
    EXPECT_TRUE(opened) << "the crate was not opened";

    // The options menu aboard offers BACK but no LOAD or NEW GAME.
    const auto menuAboard = optionsMenuShot("screenshots/derelict");
    ASSERT_TRUE(menuAboard);
    EXPECT_GT(backButton(*menuAboard), 20);
    EXPECT_LT(loadAndNewGameButtons(*menuAboard), 10);

    // Back to the door (the player floats against the wall and settles just inside the door zone), and out: the
    // launch animation plays over black, then space shows again. On a busy machine the float may still carry the
    // player out of the door zone as Enter comes, so the player floats back and presses it again while still aboard
    // (only the frame loop in space saves in-game shots).
    const auto doorOffered = [&](int width) { return width > 0 && width < undockWidth + 12; };
    bool launched = false;
    for (int press = 0; press < 3 && !launched; ++press) {
        ASSERT_TRUE(floatUntil("Left", "2", 12, doorOffered, false)) << "UNDOCK never showed again";
        xdotool("key Return");
        launched = captureUntil(launchShows, 20) != nullptr;
        if (!launched && screenShowsWithin("screenshots/ingame", 3)) break;
    }
    EXPECT_TRUE(launched) << "no capture of the display showed the launch animation";
    // Only the frame loop saves in-game shots; the last shows space faded in again.
    const auto inSpace = screenshotOnce([](const platform::Pixmap& shot) {
        return brightPixels(shot, 0, 0, shot.width(), shot.height(), 150) > 2000;
    });
    ASSERT_TRUE(inSpace) << "the frame loop runs again in space";

    // In space the options menu offers LOAD and NEW GAME again.
    const auto menuInSpace = optionsMenuShot("screenshots/ingame");
    ASSERT_TRUE(menuInSpace);
    EXPECT_GT(loadAndNewGameButtons(*menuInSpace), 20);
    EXPECT_EQ(game_.terminate(), 0) << "the game wrote:\n" << get("run.log");
}

// The game's default window, and a wider one of another shape.
INSTANTIATE_TEST_SUITE_P(Windows, DerelictPlayTest, ::testing::Values(WindowSize{1024, 768}, WindowSize{1280, 720}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace game

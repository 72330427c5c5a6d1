// Test support for playing the built game: the program runs in a virtual display of the test's own, in a window of
// 1024 x 768 or another size of the game's settings, synthetic key and mouse events reach it through xdotool, and what it shows is read back from its own numbered screenshots
// (F12), kept in a folder after the test when VOIDREND_PLAY_SHOTS names one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/base/settings.h"
#include "platform/pixmap.h"
#include "tests/game/program_runner.h"

namespace game::testing {

constexpr int kPlayWidth = 1024, kPlayHeight = 768;

// The sum of a pixel's red, green and blue.
inline int brightness(platform::Pixel p) {
    return platform::pixelRed(p) + platform::pixelGreen(p) + platform::pixelBlue(p);
}

// The pixels of the w x h rectangle at (x, y) of a shot whose brightness is above `above`.
inline int brightPixels(const platform::Pixmap& shot, int x, int y, int w, int h, int above) {
    int bright = 0;
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            if (brightness(shot.readPixel(column, row)) > above) ++bright;
    return bright;
}

class PlayFixture : public GameProgramTest {
protected:
    // How long a test waits for a sign from the game (a screenshot, a screen, a file) before it fails: far longer
    // than a busy machine takes.
    static constexpr int kSignSeconds = 180;

    // The game's window and the display are this size; the game folder's settings choose it when it is not the
    // default 1024 x 768.
    explicit PlayFixture(int width = kPlayWidth, int height = kPlayHeight) : width_(width), height_(height) {}

    void SetUp() override {
        ASSERT_FALSE(commandOutput("command -v xdotool").empty()) << "xdotool is needed (scripts/setup.sh installs it)";
        GameProgramTest::SetUp();
        ASSERT_TRUE(display_.start(width_, height_)) << "Xvfb could not start";
        if (width_ != kPlayWidth || height_ != kPlayHeight)
            writeSettings([this] { settingsInts[kSettingResolution] = width_ * 1000 + height_; });
    }

    // The game folder's settings file: the defaults as `change` leaves them. This process's settings are kept.
    template <class Change>
    static void writeSettings(Change change) {
        const auto ints = settingsInts;
        const auto texts = settingsTexts;
        defaultSettings();
        change();
        EXPECT_TRUE(saveSettings(kSettingsFile));
        settingsInts = ints;
        settingsTexts = texts;
    }

    // An xdotool command on the game's display.
    std::string xdotool(const std::string& arguments) {
        return commandOutput("DISPLAY=" + display_.name() + " timeout 20 xdotool " + arguments + " 2>&1");
    }

    // The game's window, once shown, focused and with the mouse out of the way.
    void focusTheWindow() {
        const Window window = waitForWindow(display_.name());
        ASSERT_FALSE(window.id.empty());
        EXPECT_EQ(window.width, width_);
        EXPECT_EQ(window.height, height_);
        xdotool("windowfocus --sync " + window.id);
        xdotool("mousemove 4 4");
    }

    // The time `seconds` from now.
    static std::chrono::steady_clock::time_point deadline(int seconds) {
        return std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    }

    // The path of the game's screenshot of that number, of the screen that saves its shots as `prefix`.
    static std::string screenshotName(int number, const std::string& prefix = "screenshots/ingame") {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%03d", number);
        return prefix + digits + ".png";
    }

    // The game's next numbered screenshot, once written whole; null while it is not.
    platform::PixmapPtr nextScreenshotSaved() const {
        const std::string name = screenshotName(shots_);
        if (!std::filesystem::exists(name)) return nullptr;
        auto shot = platform::loadPixmap(name);
        return shot && shot->width() == width_ ? shot : nullptr;
    }

    // Passes over the in-game shots saved so far: those of F12 presses that reached the game late, after the
    // press that was waited for, are of frames before what the test waits for next.
    void catchUpWithTheShots() {
        while (std::filesystem::exists(screenshotName(shots_))) ++shots_;
    }

    // The shots one screen of the game has saved: `prefix` names the screen ("screenshots/menu", "screenshots/load",
    // "screenshots/station", "screenshots/ingame"), whose shots are numbered on their own.
    static int shotsOf(const std::string& prefix) {
        const std::filesystem::path path(prefix);
        int shots = 0;
        if (std::filesystem::is_directory(path.parent_path()))
            for (const auto& file : std::filesystem::directory_iterator(path.parent_path()))
                if (file.path().filename().string().rfind(path.filename().string(), 0) == 0) ++shots;
        return shots;
    }

    // Sends `keys` (xdotool commands; none when empty) and waits for `sign` from the game, looked for every 100 ms;
    // while it does not come, the keys are sent again every `every`: they must be keys that may safely reach the
    // game twice (F12). True once the sign has come; false when it has not `until` then, or the game has ended. A
    // busy machine may take long to get to a key, and a key may reach a screen that does not take it (the title
    // menu saves its own shots, a new game's reset flushes every key), so the limit is generous: only a failure
    // reaches it.
    template <class Sign>
    bool pressUntil(const std::string& keys, Sign sign, std::chrono::steady_clock::time_point until,
                    std::chrono::milliseconds every) {
        using Clock = std::chrono::steady_clock;
        for (auto sent = Clock::now() - every; Clock::now() < until;) {
            if (!keys.empty() && Clock::now() - sent >= every) {
                xdotool(keys);
                sent = Clock::now();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (sign()) return true;
            if (game_.ended()) return sign();
        }
        return false;
    }

    // F12 makes the game save a numbered screenshot of the frame; it is read back once written whole. Shots of
    // earlier presses are passed over. In flight every F12 makes a shot: the key is pressed again only when none
    // has come for some seconds (the game may not be in flight yet).
    platform::PixmapPtr screenshot() {
        catchUpWithTheShots();
        platform::PixmapPtr shot;
        if (pressUntil("key F12", [&] { return (shot = nextScreenshotSaved()) != nullptr; }, deadline(kSignSeconds),
                       std::chrono::seconds(5))) {
            ++shots_;
            return shot;
        }
        ADD_FAILURE() << "no screenshot " << screenshotName(shots_) << "; the program wrote:\n" << get("run.log");
        return nullptr;
    }

    // Runs these xdotool commands (keys with F12 among them) and reads back every screenshot the game saves for
    // them, once a second has passed without a new one: F12 hits that reach the game within one frame make one shot.
    std::vector<platform::PixmapPtr> screenshotsOf(const std::string& commands) {
        catchUpWithTheShots();
        xdotool(commands);
        std::vector<platform::PixmapPtr> shots;
        for (int quiet = 0, attempt = 0; quiet < 10 && attempt < 300; ++attempt) {
            if (auto shot = nextScreenshotSaved()) {
                shots.push_back(std::move(shot));
                ++shots_;
                quiet = 0;
            } else {
                ++quiet;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        return shots;
    }

    // F12 pressed over and over, some 20 ms apart, by one xdotool left running until stopShooting: the game shots
    // every frame or second frame it draws meanwhile, with no pause between (a new xdotool for each key would cost
    // some 0.3 s). The shots are read back with nextScreenshotSaved while it runs.
    void startShooting() {
        catchUpWithTheShots();
        ASSERT_TRUE(shooter_.start({"xdotool", "key", "--repeat", "100000000", "--repeat-delay", "10", "F12"},
                                   {"DISPLAY=" + display_.name()}))
            << "xdotool could not start";
    }
    void stopShooting() {
        shooter_.kill();
        xdotool("keyup F12");
    }

    // A screenshot a second until one shows what `shown` looks for (for up to `seconds`), keeping only the last;
    // null when a screenshot could not be read.
    template <class Shown>
    platform::PixmapPtr screenshotOnce(Shown shown, int seconds = 60) {
        const auto until = deadline(seconds);
        platform::PixmapPtr shot;
        do {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (shot) discardScreenshot(shots_ - 1);
            shot = screenshot();
        } while (shot && !shown(*shot) && std::chrono::steady_clock::now() < until);
        return shot;
    }

    // True once the screen that numbers its shots with `prefix` has saved a new one, pressing F12 every second
    // (for up to `seconds`).
    bool screenShows(const std::string& prefix, int seconds = kSignSeconds) {
        if (screenShowsWithin(prefix, seconds)) return true;
        ADD_FAILURE() << prefix << " never showed; the program wrote:\n" << get("run.log");
        return false;
    }
    // The same, without a failure when it does not.
    bool screenShowsWithin(const std::string& prefix, int seconds) {
        const int before = shotsOf(prefix);
        return pressUntil("key F12", [&] { return shotsOf(prefix) > before; }, deadline(seconds),
                          std::chrono::seconds(1));
    }

    // Gives `action` (xdotool commands: a click, a key) to the screen that saves its shots as `here` until the game
    // shows what `done` looks for, pressing F12 every second meanwhile. A screen saves at most one shot a frame, at
    // the frame's end, so once it has saved three shots since the action (one may be of an earlier press), it has
    // drawn a frame after the one that could take the action, which was thus lost (it came before the screen took
    // input, or was flushed), and the action is given again. True once done; false when not within `seconds`.
    template <class Done>
    bool actUntil(const std::string& action, const std::string& here, Done done, int seconds = kSignSeconds) {
        const auto until = deadline(seconds);
        while (!done() && !game_.ended() && std::chrono::steady_clock::now() < until) {
            xdotool(action);
            const int before = shotsOf(here);
            pressUntil("key F12", [&] { return done() || shotsOf(here) >= before + 3; }, until,
                       std::chrono::seconds(1));
        }
        return done();
    }
    // A click at (x, y) given to the screen that saves its shots as `here` until the screen that saves them as
    // `there` shows; the mouse then moves out of the way. True once it shows.
    bool clickUntilShown(int x, int y, const std::string& here, const std::string& there) {
        const int before = shotsOf(there);
        const bool shown = actUntil("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1", here,
                                    [&] { return shotsOf(there) > before; });
        xdotool("mousemove 4 4");
        return shown;
    }

    // The game started, then the title menu's LOAD GAME, then LOAD on the first row of the load page: that saved
    // game, docked at its station, whose interior then shows.
    void loadTheFirstSaveFromTheTitleMenu() {
        start({}, display_.name());
        ASSERT_NO_FATAL_FAILURE(focusTheWindow());
        ASSERT_TRUE(screenShows("screenshots/menu"));
        // LOAD GAME, the second button of the row below the window's middle (463, 422 at 1024 x 768).
        ASSERT_TRUE(clickUntilShown(width_ / 2 - 49, height_ / 2 + 38, "screenshots/menu", "screenshots/load"))
            << "the load page never showed; the program wrote:\n" << get("run.log");
        // LOAD on the first row (121 above the window's middle).
        ASSERT_TRUE(clickUntilShown(576, height_ / 2 - 121, "screenshots/load", "screenshots/station"))
            << "the saved game never showed its station; the program wrote:\n" << get("run.log");
    }

    // Enter at the interior's door leaves the station: the launch animation plays, then the frame loop runs in
    // space and saves an in-game shot, which is read back. Enter is pressed again while the station still draws
    // frames after it (the interior takes no Enter until it has settled). Null (with a failure) when the ship
    // never left.
    platform::PixmapPtr leaveTheStation() {
        catchUpWithTheShots();
        platform::PixmapPtr shot;
        const auto inSpace = [&] {
            if (!shot) shot = nextScreenshotSaved();
            return shot != nullptr;
        };
        if (!actUntil("key Return", "screenshots/station", inSpace)) {
            ADD_FAILURE() << "the ship never left the station; the program wrote:\n" << get("run.log");
            return nullptr;
        }
        ++shots_;
        return shot;
    }

    // The station left, and the ship shown in space once the screen has faded in (the station lit, and two shots
    // a second apart as bright as each other). The last shot; none on failure.
    platform::PixmapPtr launch() {
        platform::PixmapPtr previous = leaveTheStation();
        if (!previous) return nullptr;
        int previousNumber = shots_ - 1;
        // The total brightness of a shot, and how many of its points are as bright as the lit station.
        const auto total = [](const platform::Pixmap& shot) {
            double sum = 0;
            for (int y = 0; y < shot.height(); y += 4)
                for (int x = 0; x < shot.width(); x += 4) sum += brightness(shot.readPixel(x, y));
            return sum;
        };
        const auto lit = [](const platform::Pixmap& shot) {
            int count = 0;
            for (int y = 0; y < shot.height(); y += 4)
                for (int x = 0; x < shot.width(); x += 4) count += brightness(shot.readPixel(x, y)) > 450 ? 1 : 0;
            return count;
        };
        for (const auto until = deadline(kSignSeconds); std::chrono::steady_clock::now() < until;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            platform::PixmapPtr shot = screenshot();
            if (!shot) return nullptr;
            if (lit(*shot) >= 100 && std::abs(total(*shot) / std::max(total(*previous), 1.0) - 1) < 0.02) return shot;
            discardScreenshot(previousNumber);
            previous = shot;
            previousNumber = shots_ - 1;
        }
        ADD_FAILURE() << "the ship never showed in space";
        return nullptr;
    }

    // Empties a screenshot no longer wanted. The file stays, as the game numbers each new one after the last.
    static void discardScreenshot(int number) { std::filesystem::resize_file(screenshotName(number), 0); }

    // VOIDREND_PLAY_SHOTS names a folder that keeps the screenshots not discarded, to look at, whether the test
    // passed or not: each test's in a folder named after it.
    void TearDown() override {
        const char* keep = std::getenv("VOIDREND_PLAY_SHOTS");
        if (keep && std::filesystem::is_directory("screenshots")) {
            const std::filesystem::path folder =
                std::filesystem::path(keep) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::filesystem::create_directories(folder);
            for (const auto& shot : std::filesystem::directory_iterator("screenshots"))
                if (shot.file_size() > 0)
                    std::filesystem::copy(shot.path(), folder / shot.path().filename(),
                                          std::filesystem::copy_options::overwrite_existing);
        }
        GameProgramTest::TearDown();
    }

    const int width_, height_;
    OwnDisplay display_;
    ChildProcess shooter_;  // ended before the display goes
    int shots_ = 0;
};

}  // namespace game::testing

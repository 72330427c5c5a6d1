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

    // The path of the game's screenshot of that number.
    static std::string screenshotName(int number) {
        char name[64];
        std::snprintf(name, sizeof name, "screenshots/ingame%03d.png", number);
        return name;
    }

    // The game's next numbered screenshot, once written whole; null while it is not.
    platform::PixmapPtr nextScreenshotSaved() const {
        const std::string name = screenshotName(shots_);
        if (!std::filesystem::exists(name)) return nullptr;
        auto shot = platform::loadPixmap(name);
        return shot && shot->width() == width_ ? shot : nullptr;
    }

    // F12 makes the game save a numbered screenshot of the frame; it is read back once written whole.
    platform::PixmapPtr screenshot() {
        xdotool("key F12");
        for (int attempt = 0; attempt < 300; ++attempt) {
            if (auto shot = nextScreenshotSaved()) {
                ++shots_;
                return shot;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "no screenshot " << screenshotName(shots_) << "; the program wrote:\n" << get("run.log");
        return nullptr;
    }

    // Runs these xdotool commands (keys with F12 among them) and reads back every screenshot the game saves for
    // them, once a second has passed without a new one: F12 hits that reach the game within one frame make one shot.
    std::vector<platform::PixmapPtr> screenshotsOf(const std::string& commands) {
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
        ASSERT_TRUE(shooter_.start({"xdotool", "key", "--repeat", "100000000", "--repeat-delay", "10", "F12"},
                                   {"DISPLAY=" + display_.name()}))
            << "xdotool could not start";
    }
    void stopShooting() {
        shooter_.kill();
        xdotool("keyup F12");
    }

    // A screenshot a second until one shows what `shown` looks for (up to `seconds`), keeping only the last;
    // null when a screenshot could not be read.
    template <class Shown>
    platform::PixmapPtr screenshotOnce(Shown shown, int seconds = 20) {
        platform::PixmapPtr shot;
        for (int attempt = 0; attempt < seconds; ++attempt) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (shot) discardScreenshot(shots_ - 1);
            shot = screenshot();
            if (!shot || shown(*shot)) break;
        }
        return shot;
    }

    // The screenshots of one screen of the game are numbered on their own: `prefix` names the screen
    // ("screenshots/menu", "screenshots/load", "screenshots/station"). True once the game has saved a new one
    // there, pressing F12 every second for up to `seconds`.
    bool screenShows(const std::string& prefix, int seconds) {
        if (screenShowsWithin(prefix, seconds)) return true;
        ADD_FAILURE() << prefix << " never showed; the program wrote:\n" << get("run.log");
        return false;
    }
    // The same, without a failure when it does not.
    bool screenShowsWithin(const std::string& prefix, int seconds) {
        const auto count = [&prefix] {
            const std::filesystem::path path(prefix);
            int shots = 0;
            if (std::filesystem::is_directory(path.parent_path()))
                for (const auto& file : std::filesystem::directory_iterator(path.parent_path()))
                    if (file.path().filename().string().rfind(path.filename().string(), 0) == 0) ++shots;
            return shots;
        };
        const int before = count();
        for (int waited = 0; waited < seconds; ++waited) {
            xdotool("key F12");
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (count() > before) return true;
            if (game_.ended()) break;
        }
        return false;
    }

    // The game started, then the title menu's LOAD GAME, then LOAD on the first row of the load page: that saved
    // game, docked at its station, whose interior then shows.
    void loadTheFirstSaveFromTheTitleMenu() {
        start({}, display_.name());
        ASSERT_NO_FATAL_FAILURE(focusTheWindow());
        ASSERT_TRUE(screenShows("screenshots/menu", 90));
        // LOAD GAME, the second button of the row below the window's middle (463, 422 at 1024 x 768).
        xdotool("mousemove " + std::to_string(width_ / 2 - 49) + " " + std::to_string(height_ / 2 + 38) + " click 1");
        ASSERT_TRUE(screenShows("screenshots/load", 20));
        // LOAD on the first row (121 above the window's middle); a click that comes while the busy program is
        // still laying out the page is lost, and is given again.
        bool docked = false;
        for (int click = 0; click < 3 && !docked; ++click) {
            xdotool("mousemove 576 " + std::to_string(height_ / 2 - 121) + " click 1");
            xdotool("mousemove 4 4");
            docked = screenShowsWithin("screenshots/station", 30);
        }
        ASSERT_TRUE(docked) << "the saved game never showed its station; the program wrote:\n" << get("run.log");
    }

    // Enter at the interior's exit leaves the station once the interior has settled (it is pressed again while
    // the station still shows): true once the frame loop runs in space again and has saved a screenshot, which
    // is read back; false (with a failure) when the ship never left.
    platform::PixmapPtr leaveTheStation() {
        for (int attempt = 0; attempt < 20; ++attempt) {
            xdotool("key Return");
            for (int wait = 0; wait < 6; ++wait) {  // the launch animation plays for about two seconds
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                xdotool("key F12");
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                if (auto shot = nextScreenshotSaved()) {
                    ++shots_;
                    return shot;
                }
            }
        }
        ADD_FAILURE() << "the ship never left the station; the program wrote:\n" << get("run.log");
        return nullptr;
    }

    // The station left, and the ship shown in space once the screen has faded in (the station lit, and two shots
    // a second apart as bright as each other). The last shot; none on failure.
    platform::PixmapPtr launch() {
        platform::PixmapPtr previous = leaveTheStation();
        if (!previous) return nullptr;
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
        for (int attempt = 0; attempt < 60; ++attempt) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            platform::PixmapPtr shot = screenshot();
            if (!shot) return nullptr;
            if (lit(*shot) >= 100 && std::abs(total(*shot) / std::max(total(*previous), 1.0) - 1) < 0.02) return shot;
            discardScreenshot(shots_ - 2);
            previous = shot;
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

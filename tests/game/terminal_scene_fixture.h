// Test support for the station's terminals drawn in a real window (the test run provides a virtual display): the
// game's fonts, HUD buttons and cursor loaded from the built data, scripted input, and everything closed again.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/base/graphics_mode.h"
#include "game/base/resources.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "game/ships/station.h"
#include "game/universe/star_system.h"
#include "tests/game/program_runner.h"
#include "tests/game/ship_fixture.h"

namespace game::testing {

class TerminalSceneTest : public ShipTest {
protected:
    // The data folders the scene needs besides the fonts and the HUD pictures, and the window's size.
    explicit TerminalSceneTest(std::initializer_list<const char*> folders, int width = 800, int height = 600)
        : folders_(folders), width_(width), height_(height) {}

    void SetUp() override {
        ShipTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path data = fs::path(std::getenv("GAME_DIR")) / "data";
        for (const char* folder : {"fonts", "images/hud"})
            fs::copy(data / folder, fs::path("data") / folder, fs::copy_options::recursive);
        for (const char* folder : folders_)
            fs::copy(data / folder, fs::path("data") / folder, fs::copy_options::recursive);
        platform::setGraphicsDriver(platform::GraphicsDriver::OpenGL);
        ASSERT_TRUE(platform::openGraphics(width_, height_)) << platform::graphicsError();
        loadGameFonts();
        buttonBackImage = platform::loadImage("data/images/hud/buttonback.png");
        buttonOverlayImage = platform::loadImage("data/images/hud/buttonoverlay.png");
        buttonBackOverlayImage = platform::loadImage("data/images/hud/buttonbackoverlay.png");
        cursorImage = platform::loadImage("data/images/hud/cursor.png");
        input_ = std::make_shared<platform::ScriptedInputSource>();
        platform::setInputSource(input_);
    }
    void TearDown() override {
        platform::setInputSource(nullptr);
        buttonBackImage = buttonOverlayImage = buttonBackOverlayImage = cursorImage = nullptr;
        platform::setFont(nullptr);
        bigFont.reset();
        smallFont.reset();
        platform::closeGraphics();
        platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
        ShipTest::TearDown();
    }

    // The pixels in the rectangle whose red, green and blue pass the test.
    template <class Test>
    static int pixels(const platform::Pixmap& shot, int x, int y, int w, int h, Test test) {
        int count = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) {
                const platform::Pixel p = shot.readPixel(i, j);
                if (test(platform::pixelRed(p), platform::pixelGreen(p), platform::pixelBlue(p))) ++count;
            }
        return count;
    }

    // The player docked at the station Korva of the system Andinti.
    std::shared_ptr<playerControlled> dockAtKorva() {
        auto home = system::New();
        home->name = "Andinti";
        auto player = makePlayer();
        player->sys = home;
        player->nearestStation = station::Create<station>("data/images/stations/station_a.png", "Korva", 0, 0, home);
        player->docked = 1;
        return player;
    }
    // A frame with the mouse out of the way and F12 hit: the terminal saves its screenshot.
    static platform::ScriptedFrame screenshotFrame() {
        platform::ScriptedFrame frame;
        frame.mouseX = 5, frame.mouseY = 5;
        frame.hits = {platform::key::kF12};
        return frame;
    }
    // The screenshot the terminal saved at `path`, also copied as `keptAs` into the folder VOIDREND_SCENE_SHOTS
    // names; nullptr (with a failure) when there is none.
    static platform::PixmapPtr savedScreenshot(const std::string& path, const std::string& keptAs) {
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        if (!std::filesystem::exists(path)) return nullptr;
        if (const char* folder = std::getenv("VOIDREND_SCENE_SHOTS"))
            std::filesystem::copy_file(path, std::filesystem::path(folder) / keptAs,
                                       std::filesystem::copy_options::overwrite_existing);
        auto shot = platform::loadPixmap(path);
        EXPECT_TRUE(shot) << platform::imageError();
        return shot;
    }
    // The last frame as the display shows the window, captured from outside (xdotool finds this process's window
    // of the scene's size, ImageMagick's import reads it), for screens that take no screenshot of their own; kept
    // like savedScreenshot's. nullptr (with a failure) when no such window shows.
    platform::PixmapPtr capturedWindow(const std::string& keptAs) const {
        const std::string path = "screenshots/" + keptAs;
        std::filesystem::create_directories("screenshots");
        std::istringstream windows(commandOutput("timeout 20 xdotool search --pid " + std::to_string(getpid())));
        for (std::string id; windows >> id;) {
            // Tests of other processes share the virtual display: what lies over the window would be read instead.
            commandOutput("timeout 20 xdotool windowraise " + id + " 2>&1");
            commandOutput("timeout 20 import -window " + id + " " + path + " 2>&1");
            auto shot = std::filesystem::exists(path) ? platform::loadPixmap(path) : nullptr;
            if (!shot || shot->width() != width_ || shot->height() != height_) continue;
            if (const char* folder = std::getenv("VOIDREND_SCENE_SHOTS"))
                std::filesystem::copy_file(path, std::filesystem::path(folder) / keptAs,
                                           std::filesystem::copy_options::overwrite_existing);
            return shot;
        }
        ADD_FAILURE() << "no window of this process showed";
        return nullptr;
    }

    std::shared_ptr<platform::ScriptedInputSource> input_;

private:
    std::vector<const char*> folders_;
    int width_, height_;
};

}  // namespace game::testing

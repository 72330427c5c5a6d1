// Test support for scenes drawn in a real window: opening it with the game's fonts and closing it, counting the pixels of the back buffer that pass a test, and
// saving the whole frame as a PNG picture into the folder VOIDREND_SCENE_SHOTS names (nothing without it).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "game/base/graphics_mode.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"

namespace game::testing {

// The size of the window a scene test opens.
inline constexpr int kSceneWidth = 800, kSceneHeight = 600;

// Copies the game's fonts and the named data folders into the test folder, opens a real window of that size and
// loads the game's fonts, the small one current.
inline void openSceneWindow(std::initializer_list<const char*> folders, int width, int height) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(std::getenv("GAME_DIR")) / "data";
    fs::copy(data / "fonts", fs::path("data") / "fonts", fs::copy_options::recursive);
    for (const char* folder : folders) fs::copy(data / folder, fs::path("data") / folder, fs::copy_options::recursive);
    platform::setGraphicsDriver(platform::GraphicsDriver::OpenGL);
    ASSERT_TRUE(platform::openGraphics(width, height)) << platform::graphicsError();
    loadGameFonts();
}
// Drops the fonts and closes the window; later drawing goes to the recording screen.
inline void closeSceneWindow() {
    platform::setFont(nullptr);
    bigFont.reset();
    smallFont.reset();
    platform::closeGraphics();
    platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
}

// The pixels in the rectangle whose red, green and blue pass the test.
template <class Test>
int countPixels(int x, int y, int w, int h, Test test) {
    const auto shot = platform::grabPixmap(x, y, w, h);
    int count = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const platform::Pixel p = shot->readPixel(i, j);
            if (test(platform::pixelRed(p), platform::pixelGreen(p), platform::pixelBlue(p))) ++count;
        }
    return count;
}

inline bool nearWhite(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }

// Saves the frame (width x height from the top left) under `name` when VOIDREND_SCENE_SHOTS is set.
inline void saveSceneShot(const std::string& name, int width, int height) {
    const char* folder = std::getenv("VOIDREND_SCENE_SHOTS");
    if (!folder) return;
    const auto shot = platform::grabPixmap(0, 0, width, height);
    EXPECT_TRUE(platform::savePixmapPNG(*shot, (std::filesystem::path(folder) / name).string()));
}

}  // namespace game::testing

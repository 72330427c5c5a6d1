// Test support: an 800 x 600 recording screen with monospaced fonts (the small font: every character 10 pixels
// wide, 16 high, current; the big font 20 by 24), so that tests of drawing helpers can say exactly where texts
// break and what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/base/graphics_mode.h"
#include "platform/draw_backend.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/recording_backend.h"

namespace game::testing {

inline platform::FontPtr monospacedFont(int advance = 10, int height = 16) {
    auto font = std::make_shared<platform::Font>(height, height);
    for (int c = 0; c < 256; ++c) font->glyph(static_cast<unsigned char>(c)).advance = advance;
    return font;
}

// The game's fonts made monospaced (small: 10 by 16, big: 20 by 24), the small one current; and dropped again.
inline void useMonospacedFonts() {
    smallFont = monospacedFont();
    bigFont = monospacedFont(20, 24);
    platform::setFont(smallFont);
}
// The game's own fonts (loadGameFonts), read from the built game folder (GAME_DIR), the small one current.
inline void useGameFonts() {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(std::getenv("GAME_DIR"));
    loadGameFonts();
    std::filesystem::current_path(previous);
    ASSERT_TRUE(smallFont && bigFont);
}
inline void dropFonts() {
    platform::setFont(nullptr);
    smallFont.reset();
    bigFont.reset();
}

// The calls of that kind the recording screen has logged, in order.
inline std::vector<platform::DrawCall> recordedCallsOf(platform::DrawKind kind) {
    std::vector<platform::DrawCall> found;
    for (const auto& call : platform::recordingBackend()->calls())
        if (call.kind == kind) found.push_back(call);
    return found;
}

// The texts the recording screen has drawn, in order, and whether one of them is `text`.
inline std::vector<std::string> recordedTexts() {
    std::vector<std::string> found;
    for (const auto& call : recordedCallsOf(platform::DrawKind::Text)) found.push_back(call.text);
    return found;
}
inline bool drewRecordedText(const std::string& text) {
    const auto all = recordedTexts();
    return std::find(all.begin(), all.end(), text) != all.end();
}

// The draws of one image the recording screen has logged, in order.
inline std::vector<platform::DrawCall> recordedDrawsOf(const platform::ImagePtr& image) {
    auto draws = recordedCallsOf(platform::DrawKind::Image);
    std::erase_if(draws, [&image](const platform::DrawCall& call) { return call.image != image; });
    return draws;
}

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
        ASSERT_TRUE(platform::openGraphics(800, 600));
        useMonospacedFonts();
        platform::recordingBackend()->clearCalls();
    }
    void TearDown() override {
        dropFonts();
        platform::closeGraphics();
    }

    static const std::vector<platform::DrawCall>& calls() { return platform::recordingBackend()->calls(); }
    static std::vector<platform::DrawCall> callsOf(platform::DrawKind kind) { return recordedCallsOf(kind); }
    static std::vector<platform::DrawCall> drawsOf(const platform::ImagePtr& image) { return recordedDrawsOf(image); }
    static std::vector<std::string> texts() { return recordedTexts(); }
};

}  // namespace game::testing

// Test support for the station's terminals (the station computer and the job console): ShipTest with scripted
// input, the monospaced test fonts, blank button pictures and a cursor, all restored afterwards.
#pragma once

#include <memory>

#include "game/base/graphics_mode.h"
#include "game/base/resources.h"
#include "platform/input.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/ship_fixture.h"

namespace game::testing {

class TerminalTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        input_ = std::make_shared<platform::ScriptedInputSource>();
        platform::setInputSource(input_);
        useMonospacedFonts();
        for (auto* image : {&buttonBackImage, &buttonOverlayImage, &buttonBackOverlayImage, &questionImage})
            *image = std::make_shared<platform::Image>(48, 48, 1, 0);
        cursorImage = std::make_shared<platform::Image>(8, 8, 1, 0);
    }
    void TearDown() override {
        platform::setInputSource(nullptr);
        buttonBackImage = buttonOverlayImage = buttonBackOverlayImage = questionImage = cursorImage = nullptr;
        dropFonts();
        ShipTest::TearDown();
    }

    static platform::ScriptedFrame clickAt(int x, int y) {
        platform::ScriptedFrame f;
        f.mouseX = x, f.mouseY = y;
        f.mouseHits = {1};
        return f;
    }

    std::shared_ptr<platform::ScriptedInputSource> input_;
};

}  // namespace game::testing

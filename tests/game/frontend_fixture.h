// Test support for the front end: the 800 x 600 recording screen with monospaced fonts, scripted input, a fake
// clock, and small stand-ins for the pictures widgets and dialogs draw.
#pragma once

#include <memory>

#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/scripted_input.h"

namespace game::testing {

class FrontEndTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        input_ = std::make_shared<platform::ScriptedInputSource>();
        platform::setInputSource(input_);
        buttonBackImage = std::make_shared<platform::Image>(48, 48, 1, 0);
        buttonOverlayImage = std::make_shared<platform::Image>(48, 48, 1, 0);
        buttonBackOverlayImage = std::make_shared<platform::Image>(48, 48, 1, 0);
        questionImage = std::make_shared<platform::Image>(48, 48, 1, 0);
        cursorImage = std::make_shared<platform::Image>(8, 8, 1, 0);
        mouseHit1 = mouseHit2 = mouseHit3 = 0;
        clearKeyHits();
    }
    void TearDown() override {
        platform::setInputSource(nullptr);
        buttonBackImage = buttonOverlayImage = buttonBackOverlayImage = questionImage = cursorImage = nullptr;
        DrawingTest::TearDown();
    }

    // Plays one frame of input into the platform's input state, as a frame's sampling does.
    void sample(platform::ScriptedFrame frame = {}) {
        input_->addFrame(std::move(frame));
        platform::sampleInput();
    }
    // Queues a frame for a loop that samples input itself (the dialogs).
    void queue(platform::ScriptedFrame frame = {}) { input_->addFrame(std::move(frame)); }
    void mouseAt(int x, int y) {
        platform::ScriptedFrame frame;
        frame.mouseX = x, frame.mouseY = y;
        sample(frame);
    }

    platform::FakeClock clock_;
    std::shared_ptr<platform::ScriptedInputSource> input_;
};

}  // namespace game::testing

// The scroll bar driven frame by frame with scripted mouse input on the recording screen.
#include "game/ui_kit/scroll_bar.h"

#include <gtest/gtest.h>

#include "tests/game/frontend_fixture.h"

namespace game {
namespace {

using platform::DrawKind;

class ScrollBar : public testing::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        mouseWheelDelta();  // the wheel's last position is shared: start from where it is now
        bar_.SetShape(600, 100, 17, 204);  // a track of 200 pixels
        bar_.SetRange(100, 20);            // 2 pixels a unit; the thumb is 40 long
        bar_.setDownColour(120, 255, 120);
    }
    // One frame with the mouse at (x, y), the left button held or not, and wheel notches.
    void frame(int x, int y, bool held, int wheel = 0) {
        platform::ScriptedFrame f;
        f.mouseX = x, f.mouseY = y, f.wheel = wheel;
        if (held) f.mouseHeld = {1};
        sample(f);
        platform::recordingBackend()->clearCalls();
        bar_.Render();
    }

    TScrollBar bar_;
};

TEST_F(ScrollBar, RangesFromContentHeightAndPositionsAreClamped) {
    bar_.autoRange(1000, 10, 20);
    EXPECT_EQ(bar_.Total, (1000 - 204) + 50 + 10);
    EXPECT_EQ(bar_.Visible, 50);
    EXPECT_EQ(bar_.scrollAmount, 10);
    bar_.autoRange(1000, 10, 0);  // a line height of 0 does not divide by zero
    EXPECT_EQ(bar_.Visible, 1000);

    bar_.SetRange(100, 20);
    bar_.Pos = 500;
    frame(0, 0, false);
    EXPECT_EQ(bar_.Pos, 80);
    bar_.Pos = -5;
    frame(0, 0, false);
    EXPECT_EQ(bar_.Pos, 0);
    EXPECT_EQ(bar_.gettingDragged(), 0);
}

TEST_F(ScrollBar, NothingToScrollDrawsAFaintFrameAndIgnoresTheMouse) {
    bar_.SetRange(10, 20);
    platform::setAlpha(0.5f);
    frame(608, 150, true);
    EXPECT_EQ(bar_.Pos, 0);
    EXPECT_EQ(bar_.Drag, 0);
    const auto rects = callsOf(DrawKind::Rect);
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_FLOAT_EQ(rects[0].state.alpha, 0.05f);
    EXPECT_EQ(rects[0].state.red, 120);
    EXPECT_TRUE(callsOf(DrawKind::Image).empty());
    EXPECT_FLOAT_EQ(platform::currentDrawState().alpha, 0.5f);

    // As much to show as there is room for: the thumb fills the track and stays at the top.
    bar_.SetRange(20, 20);
    bar_.setViewP(100, 100, 400, 200);
    frame(608, 290, true);
    frame(300, 200, false, -3);
    EXPECT_EQ(bar_.Pos, 0);
    const auto thumb = callsOf(DrawKind::Rect).back();
    EXPECT_EQ(thumb.y, 102);
    EXPECT_EQ(thumb.height, 203);
}

TEST_F(ScrollBar, HoldingOnTheTrackStepsTowardThePointerThenDrags) {
    // The thumb's bottom (142 + 2 x Pos) reaches the pointer at 200 when Pos is 29.
    for (int i = 1; i <= 29; ++i) {
        frame(608, 200, true);
        ASSERT_EQ(bar_.Pos, i);
    }
    EXPECT_EQ(bar_.Drag, 0);
    frame(608, 200, true);
    EXPECT_EQ(bar_.Drag, 1) << "the pointer is on the thumb now";
    EXPECT_EQ(bar_.Pos, 30) << "the drag takes over, its offset counting the track's 2-pixel margin";

    frame(608, 110, false);
    EXPECT_EQ(bar_.Drag, 0);
    frame(608, 110, true);
    EXPECT_EQ(bar_.Pos, 29) << "above the thumb: one step up";
}

TEST_F(ScrollBar, DraggingTheThumbFollowsThePointer) {
    frame(608, 120, true);  // on the thumb (102 to 142)
    ASSERT_EQ(bar_.Drag, 1);
    EXPECT_EQ(bar_.Difference, 102 - 120);
    frame(608, 170, true);
    EXPECT_EQ(bar_.Pos, (170 - 100 - 18) / 2);
    const auto thumb = callsOf(DrawKind::Rect).back();
    EXPECT_EQ(thumb.state.green, 255) << "in the pressed colour";
    EXPECT_EQ(thumb.state.red, 120);
    frame(608, 590, true);
    EXPECT_EQ(bar_.Pos, 80) << "dragged past the end";
    frame(608, 590, false);
    EXPECT_EQ(bar_.Drag, 0);
    EXPECT_EQ(callsOf(DrawKind::Rect).back().state.red, 200);
}

TEST_F(ScrollBar, TheWheelScrollsOnlyOverTheViewportWithTheButtonUp) {
    bar_.Pos = 50;
    frame(300, 200, false, 1);
    EXPECT_EQ(bar_.Pos, 50) << "no viewport yet";
    bar_.setViewP(100, 100, 400, 200);
    mouseWheelDelta();
    frame(300, 200, false, 1);
    EXPECT_EQ(bar_.Pos, 45) << "a notch up scrolls toward the start";
    EXPECT_EQ(bar_.hoverOver, 1);
    frame(515, 200, false, -2);
    EXPECT_EQ(bar_.Pos, 55) << "over the bar beside the viewport too";
    frame(300, 200, true, 1);
    EXPECT_EQ(bar_.Pos, 55) << "not while the button is held";
    EXPECT_EQ(bar_.hoverOver, 0);
    frame(300, 350, false, 1);
    EXPECT_EQ(bar_.Pos, 55) << "not below the viewport";
    EXPECT_EQ(bar_.hoverOver, 0);
}

TEST_F(ScrollBar, TheViewportClipsTheListAndIsOutlined) {
    bar_.setViewP(100, 100, 400, 200);
    platform::setColor(0, 255, 0);
    bar_.beginViewP();
    EXPECT_EQ(platform::currentDrawState().viewport, (platform::Viewport{100, 103, 400, 196}));
    const auto outline = callsOf(DrawKind::Rect);
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_EQ(outline[0].state.green, 255);
    EXPECT_FLOAT_EQ(outline[0].state.alpha, 0.4f);
    EXPECT_EQ(outline[0].y, 102);
    bar_.endViewP();
    EXPECT_EQ(platform::currentDrawState().viewport, (platform::Viewport{0, 0, 800, 600}));
}

}  // namespace
}  // namespace game

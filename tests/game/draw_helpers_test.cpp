// Boxes, bars, curves, clipped and tiled images, the saved drawing state and the screen shake, on the
// recording screen.
#include <gtest/gtest.h>

#include <tuple>

#include <cmath>

#include "game/base/draw_helpers.h"
#include "game/base/screen_shake.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "tests/game/scripted_input.h"
#include "platform/random.h"
#include "tests/game/drawing_fixture.h"

namespace game {
namespace {

using platform::DrawKind;
using DrawHelpers = testing::DrawingTest;

// A rectangle a test expects: its top left corner and its size. The values are compared exactly,
// so the expected lists hold the whole pixels the drawing code must arrive at.
struct Box {
    float x, y, w, h;
};
// Compares position and size in drawing order, so a test also fixes which piece is painted over
// which. The count is asserted first because the loop indexes `drawn` by the places in `boxes`.
// Colour and alpha are left to the caller.
void expectRects(const std::vector<platform::DrawCall>& drawn, const std::vector<Box>& boxes) {
    ASSERT_EQ(drawn.size(), boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(drawn[i].x, boxes[i].x) << i;
        EXPECT_EQ(drawn[i].y, boxes[i].y) << i;
        EXPECT_EQ(drawn[i].width, boxes[i].w) << i;
        EXPECT_EQ(drawn[i].height, boxes[i].h) << i;
    }
}

// The outline's strips come in the order top, left, right, bottom. The right one starts at 10 +
// 100 = 110 and the lower one at 20 + 50 = 70, just past the given size, and the lower one is 101
// long to reach under the right one. The cross is two bars of 3 pixels centred on its point.
TEST_F(DrawHelpers, RectOutlineAndCross) {
    drawRectOutline(10, 20, 100, 50, 2);
    drawCross(5, 6);
    expectRects(callsOf(DrawKind::Rect),
                {{10, 20, 100, 2}, {10, 20, 2, 50}, {110, 20, 2, 50}, {10, 70, 101, 2}, {4, 6, 3, 1}, {5, 5, 1, 3}});
}

TEST_F(DrawHelpers, RoundedBoxWithAPercentageBar) {
    platform::setColor(10, 20, 30);
    platform::setAlpha(0.8f);
    // A rounded box is two overlapping rectangles, one a pixel short at top and bottom, the other
    // at left and right, which leaves the four corner pixels empty. The 50 % bar is a second such
    // pair: 150 x 50 / 100 = 75 wide, and 75 - 2 = 73.
    drawRoundedBox(0, 0, 150, 20, 50);
    const auto drawn = callsOf(DrawKind::Rect);
    expectRects(drawn, {{0, 1, 150, 18}, {1, 0, 148, 20}, {0, 1, 75, 18}, {1, 0, 73, 20}});
    EXPECT_EQ(drawn[0].state.red, 10);
    EXPECT_FLOAT_EQ(drawn[2].state.alpha, 0.4f);
    EXPECT_EQ(drawn[2].state.red, 155);
    EXPECT_EQ(drawn[2].state.green, 100);
    EXPECT_EQ(platform::currentDrawState().red, 10);  // colour and alpha restored
    EXPECT_FLOAT_EQ(platform::currentDrawState().alpha, 0.8f);

    platform::recordingBackend()->clearCalls();
    // The tinted form shows the percentage by colour instead of length: at 0 its second pair still
    // covers the full width, in red without green.
    drawRoundedBoxTinted(0, 0, 150, 20, 0);
    const auto tinted = callsOf(DrawKind::Rect);
    expectRects(tinted, {{0, 1, 150, 18}, {1, 0, 148, 20}, {0, 1, 150, 18}, {1, 0, 148, 20}});
    EXPECT_EQ(tinted[2].state.red, 255);
    EXPECT_EQ(tinted[2].state.green, 0);

    platform::recordingBackend()->clearCalls();
    // A percentage of -1 means no bar, unlike 0 above, so only the box's own pair is drawn.
    drawRoundedBox(0, 0, 150, 20, -1);
    EXPECT_EQ(callsOf(DrawKind::Rect).size(), 2u);
}

TEST_F(DrawHelpers, ValueBar) {
    platform::setColor(1, 2, 3);
    // After the bar's colour come the value and its maximum: 30 of 60 fills half of the 100
    // pixels. The filling is a rounded pair like the frame, but one pixel lower in height, 5 and 7
    // against 6 and 8.
    drawValueBar(10, 10, 100, 8, 0, 255, 0, 30, 60);
    const auto drawn = callsOf(DrawKind::Rect);
    expectRects(drawn, {{10, 11, 100, 6}, {11, 10, 98, 8}, {10, 11, 50, 5}, {11, 10, 48, 7}});
    EXPECT_EQ(drawn[2].state.green, 255);
    EXPECT_EQ(platform::currentDrawState().blue, 3);
    // An empty value, and a maximum of 0, draw the frame only.
    platform::recordingBackend()->clearCalls();
    drawValueBar(10, 10, 100, 8, 0, 255, 0, 0, 60);
    drawValueBar(10, 10, 100, 8, 0, 255, 0, 5, 0);
    // Each frame is two rectangles, so 4 for the two calls means that neither added a filling.
    EXPECT_EQ(callsOf(DrawKind::Rect).size(), 4u);
}

// Each channel of the current colour loses 60 for the box: 100 gives 40, 200 gives 140, and 50
// stops at 0. The caption is put in capitals at 4 right of and 1 above the box's corner, in white,
// and the caller's font and colour are back afterwards.
TEST_F(DrawHelpers, LabelBoxDarkensTheColourAndCaptionsInTheBigFont) {
    platform::setColor(100, 50, 200);
    drawLabelBox(10, 20, 300, 30, "cargo");
    const auto rects = callsOf(DrawKind::Rect);
    expectRects(rects, {{10, 20, 300, 30}});
    EXPECT_EQ(rects[0].state.red, 40);
    EXPECT_EQ(rects[0].state.green, 0);  // darkened no further than black
    EXPECT_EQ(rects[0].state.blue, 140);
    const auto drawn = callsOf(DrawKind::Text);
    ASSERT_EQ(drawn.size(), 2u);  // the shadow, then the caption
    EXPECT_EQ(drawn[1].text, "CARGO");
    EXPECT_EQ(drawn[1].x, 14);
    EXPECT_EQ(drawn[1].y, 19);
    EXPECT_EQ(drawn[1].font, bigFont);
    EXPECT_EQ(drawn[1].state.red + drawn[1].state.green + drawn[1].state.blue, 765);
    EXPECT_EQ(platform::currentFont(), smallFont);
    EXPECT_EQ(platform::currentDrawState().blue, 200);
}

TEST_F(DrawHelpers, ButtonFitsItsCaptionAndReportsTheMouse) {
    auto source = std::make_shared<platform::ScriptedInputSource>();
    platform::setInputSource(source);
    // The scripted frame counts only once it is sampled. Nothing samples again in this test, so
    // the mouse stays at (50, 100) for every button below.
    source->addFrame(testing::mouseAtFrame(50, 100));
    platform::sampleInput();
    platform::setColor(250, 240, 230);
    platform::setAlpha(1);
    // Width -1: the caption's width + 8 = 38; height -1: 16 + 8 = 24. The box is (38, 93, 38, 24).
    EXPECT_EQ(drawButton(40, 110, "buy", -1, -1, 50, "$5"), 1);
    const auto rects = callsOf(DrawKind::Rect);
    ASSERT_EQ(rects.size(), 6u);  // fill, four border pieces, the bar
    EXPECT_EQ(rects[0].x, 38);
    EXPECT_EQ(rects[0].y, 93);
    EXPECT_EQ(rects[0].width, 38);
    EXPECT_EQ(rects[0].height, 24);
    EXPECT_EQ(rects[0].state.red, 30);
    EXPECT_FLOAT_EQ(rects[0].state.alpha, 0.7f);
    EXPECT_EQ(rects[1].state.red, 190);
    EXPECT_EQ(rects[5].width, 19);  // 50 % of the box
    EXPECT_EQ(rects[5].state.green, 255);
    EXPECT_FLOAT_EQ(rects[5].state.alpha, 0.4f);
    const auto drawn = callsOf(DrawKind::Text);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].text, "BUY");
    EXPECT_EQ(drawn[0].x, 43);
    EXPECT_EQ(drawn[0].y, 98);
    EXPECT_EQ(drawn[0].state.red, 250);  // the caption in the caller's colour
    EXPECT_EQ(drawn[1].text, "$5");
    // The second text is set against the right side: the button's x plus the width 38, less the
    // text's own 20 and a margin of 4.
    EXPECT_EQ(drawn[1].x, 40 + 38 - 20 - 4);
    // Outside, on the edge, or too faint to press: 0.
    EXPECT_EQ(drawButton(51, 110, "buy", -1, -1, -1, ""), 0);  // the mouse on the left edge x - 1
    EXPECT_EQ(drawButton(40, 127, "buy", -1, -1, -1, ""), 0);  // the mouse on the top edge y - 17
    // The earlier buttons' calls have to go, or index 0 below would be the fill of the first one.
    platform::recordingBackend()->clearCalls();
    EXPECT_EQ(drawButton(40, 110, "", 30, 20, -1, ""), 1);
    EXPECT_EQ(callsOf(DrawKind::Rect)[0].state.red, 60);  // an empty caption gets a lighter box
    // The same button at the same place answered 1 at full alpha, so the alpha alone makes the
    // difference here.
    platform::setAlpha(0.2f);
    EXPECT_EQ(drawButton(40, 110, "buy", -1, -1, -1, ""), 0);
    platform::setAlpha(1);
    platform::setInputSource(nullptr);
}

TEST_F(DrawHelpers, ArcAndCircle) {
    platform::setAlpha(0.7f);
    platform::setRotation(33);
    // Five points make four lines. The rotation of 33 set above must not turn them, so they are
    // recorded with rotation 0.
    drawArc(100, 100, 47, 0, 2.9f, 0.25f);  // five points from -2 to +2 degrees at radius 50
    const auto arc = callsOf(DrawKind::Line);
    ASSERT_EQ(arc.size(), 4u);
    EXPECT_EQ(arc[0].x, 149);  // truncated: 100 + cos(-2) x 50 = 149.97
    EXPECT_EQ(arc[0].y, 98);   // 100 - 1.745
    EXPECT_EQ(arc[1].x2, 150);  // the point at the angle itself
    EXPECT_EQ(arc[1].y2, 100);
    EXPECT_FLOAT_EQ(arc[0].state.alpha, 0.25f);
    EXPECT_FLOAT_EQ(arc[0].state.rotation, 0);
    EXPECT_FLOAT_EQ(platform::currentDrawState().alpha, 0.7f);

    platform::recordingBackend()->clearCalls();
    drawCircle(0, 0, 10);
    const auto circle = callsOf(DrawKind::Line);
    ASSERT_EQ(circle.size(), 37u);  // 36 segments and the closing line
    EXPECT_FLOAT_EQ(circle[0].x, 10);
    EXPECT_NEAR(circle[8].x2, 0, 1e-4);
    EXPECT_NEAR(circle[8].y2, 10, 1e-4);  // 90 degrees is down the screen
}

// The two strokes of length 10 end at 10 x cos 30 = 8.660 to either side and 10 x sin 30 = 5
// further down the screen, so a heading of 0 points up.
TEST_F(DrawHelpers, ArrowHead) {
    drawArrowHead(0, 0, 0, 10);
    const auto lines = callsOf(DrawKind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].x2, 8.660f, 1e-3);
    EXPECT_NEAR(lines[0].y2, 5.0f, 1e-3);
    EXPECT_NEAR(lines[1].x2, -8.660f, 1e-3);
    EXPECT_NEAR(lines[1].y2, 5.0f, 1e-3);
}

TEST_F(DrawHelpers, ImagesClippedTiledAndScaledToSize) {
    auto image = platform::createImage(40, 20);
    ASSERT_TRUE(image);
    platform::setViewport(5, 5, 700, 500);
    // The clip's offset (10, 4) is taken from the position, giving (90, 46), while the viewport
    // stays at (100, 50) with the clip's size. Only the wanted part of the image shows, and the
    // caller's viewport must return afterwards.
    drawImageClipped(image, 100, 50, 10, 4, 30, 12, 0);
    auto drawn = callsOf(DrawKind::Image);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, 90);
    EXPECT_EQ(drawn[0].y, 46);
    EXPECT_EQ(drawn[0].state.viewport, (platform::Viewport{100, 50, 30, 12}));
    EXPECT_EQ(platform::currentDrawState().viewport, (platform::Viewport{5, 5, 700, 500}));

    // For the 40 x 20 image the handle becomes 20 x 30 / 40 = 15 and 10 x 12 / 20 = 6, which moves
    // the clip from (100, 50) to (85, 44).
    image->setHandle(20, 10);  // the clip moves by the handle scaled to the clip size
    drawImageClipped(image, 100, 50, 0, 0, 30, 12, 0);
    EXPECT_EQ(callsOf(DrawKind::Image)[1].state.viewport, (platform::Viewport{85, 44, 30, 12}));

    // The origin is added to the tile's offset, 7 + 3 = 10 and 9 + 4 = 13, and set to 0 for the
    // call itself so that it does not count twice.
    platform::setOrigin(7, 9);
    tileImageOverViewport(image, 3, 4, 0);
    const auto tiles = callsOf(DrawKind::Tile);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].x, 10);
    EXPECT_EQ(tiles[0].y, 13);
    EXPECT_EQ(tiles[0].state.originX, 0);
    EXPECT_EQ(platform::currentDrawState().originY, 9);

    // The scale is the wanted size over the image's own, 80 / 40 and 5 / 20, and it stays in the
    // drawing state for the next draw.
    setScaleToSize(image, 80, 5);
    EXPECT_FLOAT_EQ(platform::currentDrawState().scaleX, 2.0f);
    EXPECT_FLOAT_EQ(platform::currentDrawState().scaleY, 0.25f);
}

TEST_F(DrawHelpers, ScreenFrameTurnsTheCornerIntoEachCorner) {
    screenFrameImage = platform::createImage(32, 32);
    platform::setOrigin(4, 5);
    drawScreenFrame();
    const auto drawn = callsOf(DrawKind::Image);
    // One image serves all four corners of the 800 x 600 screen. It reaches right and down from
    // its point, so each corner needs the turn that makes it reach inward: at (800, 0), 90 degrees
    // turns right into down and down into left.
    const struct {
        float x, y, rotation;
    } expected[] = {{0, 0, 0}, {0, 600, -90}, {800, 600, 180}, {800, 0, 90}};
    ASSERT_EQ(drawn.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(drawn[i].x, expected[i].x) << i;
        EXPECT_EQ(drawn[i].y, expected[i].y) << i;
        EXPECT_EQ(drawn[i].state.rotation, expected[i].rotation) << i;
        EXPECT_EQ(drawn[i].state.originX, 0) << i;
    }
    EXPECT_EQ(platform::currentDrawState().rotation, 0);
    screenFrameImage.reset();
}

// Each kept scope sets back the whole state it found, the inner one first.
TEST_F(DrawHelpers, AKeptDrawStateComesBackWholeAndScopesNest) {
    // The x and y of scale and origin differ by 1, so a restore that swaps them is noticed.
    const auto set = [](int red, float alpha, int blend, float scale, float degrees, float origin, int view) {
        setColorAlpha(red, 22, 33, alpha);
        platform::setBlend(blend);
        platform::setScale(scale, scale + 1);
        platform::setRotation(degrees);
        platform::setOrigin(origin, origin + 1);
        platform::setViewport(view, view, 100, 50);
        platform::setLineWidth(scale * 2);
        platform::setClsColor(red, 0, 0);
    };
    const auto same = [](const platform::DrawState& a, const platform::DrawState& b) {
        return std::tie(a.red, a.green, a.blue, a.alpha, a.blend, a.rotation, a.scaleX, a.scaleY, a.originX,
                        a.originY, a.viewport, a.lineWidth, a.clsRed) ==
               std::tie(b.red, b.green, b.blue, b.alpha, b.blend, b.rotation, b.scaleX, b.scaleY, b.originX,
                        b.originY, b.viewport, b.lineWidth, b.clsRed);
    };
    set(11, 0.5f, platform::kLightBlend, 2, 45, 7, 3);
    const platform::DrawState outer = platform::currentDrawState();
    {
        // The guard needs a name: a temporary would end, and set the state back, before the next
        // line ran.
        const KeepDrawState keptOuter;
        set(99, 0.25f, platform::kShadeBlend, 4, 90, 9, 5);
        const platform::DrawState inner = platform::currentDrawState();
        {
            const KeepDrawState keptInner;
            platform::resetDrawState();
        }
        EXPECT_TRUE(same(platform::currentDrawState(), inner));
    }
    EXPECT_TRUE(same(platform::currentDrawState(), outer));
}

TEST_F(DrawHelpers, ScreenShakeEndsAfterItsDurationWithTheOriginBack) {
    platform::FakeClock clock;
    platform::seedRandom(5);
    startScreenShake(10, 20, 500);
    float amplitudeX = 10, amplitudeY = 20;
    // The expected offsets come from the generator itself: its state is noted, the update runs,
    // the state is put back and the same two numbers are drawn again. Ending in the same state
    // proves that the update drew exactly two, and lets the next frame carry on from there.
    for (int frame = 0; frame <= 25; ++frame) {  // 0 to 500 ms: still shaking
        const int32_t before = platform::randomState();
        updateScreenShake(0);
        const int32_t after = platform::randomState();
        platform::setRandomState(before);
        const double y = platform::Rnd(-amplitudeY, amplitudeY);  // y is drawn first
        const double x = platform::Rnd(-amplitudeX, amplitudeX);
        EXPECT_EQ(platform::randomState(), after);
        EXPECT_NEAR(platform::currentDrawState().originX, x, 1e-4) << frame;
        EXPECT_NEAR(platform::currentDrawState().originY, y, 1e-4) << frame;
        // The shrinking comes after the offset is drawn, so the first frame shakes with the full
        // 10 and 20 and the second with 9.8 and 19.6.
        amplitudeX *= 0.98f, amplitudeY *= 0.98f;  // 2 % less each frame
        EXPECT_FLOAT_EQ(screenShake.amplitudeX, amplitudeX);
        EXPECT_FLOAT_EQ(screenShake.amplitudeY, amplitudeY);
        clock.advance(20);
    }
    // The loop's last advance left the clock at 520 ms, so this sets it to the first millisecond
    // past the duration; at exactly 500 the shake was still running.
    clock.set(clock.now() - 20 + 1);  // 501 ms after the start
    const int32_t state = platform::randomState();
    updateScreenShake(0);
    EXPECT_EQ(platform::currentDrawState().originX, 0);
    EXPECT_EQ(platform::currentDrawState().originY, 0);
    EXPECT_EQ(screenShake.start, 0);
    EXPECT_EQ(platform::randomState(), state);  // no shake, no draws
    platform::setOrigin(3, 3);
    updateScreenShake(0);
    EXPECT_EQ(platform::currentDrawState().originX, 3);  // with no shake running the origin is left alone
    // The argument 1 asks for a reset, which clears the origin even when no shake is running.
    updateScreenShake(1);
    EXPECT_EQ(platform::currentDrawState().originX, 0);
}

// A reset used to put the origin back but leave the shake running, so the next frame shook again.
TEST_F(DrawHelpers, ScreenShakeResetEndsTheShake) {
    platform::FakeClock clock;
    startScreenShake(10, 20, 500);
    // The clock has not moved since the start, so only the reset can have ended this shake, not
    // its duration.
    updateScreenShake(1);
    EXPECT_EQ(screenShake.start, 0);
    const int32_t state = platform::randomState();
    updateScreenShake(0);
    EXPECT_EQ(platform::currentDrawState().originX, 0);
    EXPECT_EQ(platform::currentDrawState().originY, 0);
    // An origin of 0 could also be left over from the reset; the untouched generator shows that
    // the second update did not shake.
    EXPECT_EQ(platform::randomState(), state);
}

}  // namespace
}  // namespace game

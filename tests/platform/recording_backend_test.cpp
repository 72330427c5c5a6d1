// The recording backend: every drawing call is logged with the drawing state it was made in.
#include <gtest/gtest.h>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/recording_backend.h"

using namespace platform;

namespace {

// Runs the public drawing functions against a backend that stores calls, then inspects the stored
// entries. The fixture selects the recording driver, opens an 800 by 600 mode and only then takes
// the log. Tests change the global drawing state, draw, and compare the state kept in each entry.
// TearDown shows the cursor again, closes the mode and selects OpenGL, so these global changes do
// not reach later tests.
class RecordingTest : public testing::Test {
protected:
    void SetUp() override {
        setGraphicsDriver(GraphicsDriver::Recording);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use log
        // without a null check.
        ASSERT_TRUE(openGraphics(800, 600)) << graphicsError();
        log = recordingBackend();
        ASSERT_NE(log, nullptr);
    }
    void TearDown() override {
        showMouse();
        closeGraphics();
        setGraphicsDriver(GraphicsDriver::OpenGL);
    }
    RecordingBackend* log = nullptr;
};

}  // namespace

TEST_F(RecordingTest, EachCallKeepsTheStateItWasMadeIn) {
    ImagePtr ship = createImage(40, 20, 3);
    ship->setHandle(20, 10);

    setColor(10, 20, 30);
    setAlpha(0.25f);
    setBlend(kLightBlend);
    setRotation(90);
    setScale(2, 3);
    drawImage(ship, 100, 50, 2);

    // These changes come after the image was drawn; calls[0] must still hold alpha 0.25 and
    // rotation 90, which a log that pointed at the live state would lose.
    setAlpha(1);
    setBlend(kAlphaBlend);
    setRotation(-45);
    setScale(1, 1);
    drawRect(1, 2, 3, 4);

    setOrigin(5, 6);
    setViewport(10, 20, 30, 40);
    setLineWidth(3);
    drawLine(0, 0, 7, 8);
    drawText("HELLO", 9, 10);

    const auto& calls = log->calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, DrawKind::Image);
    EXPECT_EQ(calls[0].image, ship);
    EXPECT_EQ(calls[0].frame, 2);
    EXPECT_EQ(calls[0].x, 100);
    EXPECT_EQ(calls[0].width, 40);
    EXPECT_EQ(calls[0].handleX, 20);
    EXPECT_EQ(calls[0].state.alpha, 0.25f);
    EXPECT_EQ(calls[0].state.blend, kLightBlend);
    EXPECT_EQ(calls[0].state.rotation, 90);
    EXPECT_EQ(calls[0].state.scaleY, 3);
    EXPECT_EQ(calls[0].state.green, 20);

    EXPECT_EQ(calls[1].kind, DrawKind::Rect);
    EXPECT_EQ(calls[1].state.alpha, 1);
    EXPECT_EQ(calls[1].state.blend, kAlphaBlend);
    EXPECT_EQ(calls[1].state.rotation, -45);
    EXPECT_EQ(calls[1].height, 4);

    EXPECT_EQ(calls[2].kind, DrawKind::Line);
    EXPECT_EQ(calls[2].x2, 7);
    EXPECT_EQ(calls[2].state.lineWidth, 3);
    EXPECT_EQ(calls[2].state.originX, 5);
    EXPECT_EQ(calls[2].state.viewport, (Viewport{10, 20, 30, 40}));

    EXPECT_EQ(calls[3].kind, DrawKind::Text);
    EXPECT_EQ(calls[3].text, "HELLO");
    EXPECT_EQ(calls[3].state.rotation, -45);
}

TEST_F(RecordingTest, ImageVariantsCarryTheirPartAndHandle) {
    ImagePtr image = createImage(10, 20);
    image->setHandle(5, 10);
    // Drawn at 30 by 40 from 10 by 20, the handle becomes 5 * 30 / 10 = 15 and 10 * 40 / 20 = 20.
    drawImageRect(image, 0, 0, 30, 40);
    // Destination 1, 2, 3, 4, then source part 5, 6, 7, 8, frame 0 and an explicit handle, which
    // is recorded instead of the image's own 5, 10.
    drawSubImageRect(image, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1.5f, 2.5f);
    tileImage(image, 3, 4);
    const auto& calls = log->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].handleX, 15);  // the handle stretches with the image
    EXPECT_EQ(calls[0].handleY, 20);
    EXPECT_EQ(calls[0].sourceWidth, 10);
    EXPECT_EQ(calls[1].sourceX, 5);
    EXPECT_EQ(calls[1].sourceHeight, 8);
    EXPECT_EQ(calls[1].handleY, 2.5f);
    EXPECT_EQ(calls[2].kind, DrawKind::Tile);
    EXPECT_EQ(calls[2].handleX, 5);
}

TEST_F(RecordingTest, NothingIsDrawnForNullImagesMissingFramesOrWithoutAMode) {
    drawImage(nullptr, 1, 1);
    drawImage(createImage(2, 2, 1), 1, 1, 1);
    tileImage(nullptr, 0, 0);
    grabImage(nullptr, 0, 0);
    EXPECT_TRUE(log->calls().empty());
    // The log is still read after closing, and TearDown closes a second time, so closeGraphics has
    // to accept a call with no mode open.
    closeGraphics();
    drawRect(0, 0, 5, 5);
    cls();
    flip();
    EXPECT_EQ(grabPixmap(0, 0, 4, 4), nullptr);
    EXPECT_TRUE(log->calls().empty());
    EXPECT_EQ(log->framesPresented(), 0);
}

TEST_F(RecordingTest, ModeStateAndTheStateResetOnOpening) {
    EXPECT_EQ(graphicsWidth(), 800);
    EXPECT_EQ(currentDrawState().viewport, (Viewport{0, 0, 800, 600}));
    setAlpha(7);  // clamped to 0..1
    EXPECT_EQ(currentDrawState().alpha, 1);
    setBlend(9);  // not a mode: ignored
    EXPECT_EQ(currentDrawState().blend, kAlphaBlend);
    setColor(300, -4, 12);
    EXPECT_EQ(currentDrawState().red, 255);
    EXPECT_EQ(currentDrawState().green, 0);
    setRotation(30);
    hideMouse();
    setWindowTitle("2961 Voidrend");
    flip();
    flip(0);
    EXPECT_EQ(log->framesPresented(), 2);
    EXPECT_FALSE(log->cursorVisible());
    EXPECT_EQ(log->title(), "2961 Voidrend");

    // Opened over the running mode: the rotation of 30 set above must be gone, and the viewport
    // must follow the new size.
    ASSERT_TRUE(openGraphics(1024, 768));
    EXPECT_EQ(currentDrawState().rotation, 0);
    EXPECT_EQ(currentDrawState().viewport, (Viewport{0, 0, 1024, 768}));
    // A refused size also ends the mode that was open, so graphicsOpen turns false.
    EXPECT_FALSE(openGraphics(0, 768));
    EXPECT_FALSE(graphicsError().empty());
    EXPECT_FALSE(graphicsOpen());
}

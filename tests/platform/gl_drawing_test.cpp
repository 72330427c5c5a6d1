// The OpenGL backend in a real window (the test run provides a virtual display): drawing is checked by reading
// the back buffer.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "tests/platform/temp_folder.h"

using namespace platform;

namespace {

constexpr int kWidth = 160, kHeight = 120;

// Each test opens a window and runs in a fresh folder of its own.
class GLDrawingTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        setGraphicsDriver(GraphicsDriver::OpenGL);
        ASSERT_TRUE(openGraphics(kWidth, kHeight)) << graphicsError();
    }
    void TearDown() override {
        setFont(nullptr);
        closeGraphics();
        TempFolderTest::TearDown();
    }

    static Pixel at(int x, int y) { return grabPixmap(x, y, 1, 1)->readPixel(0, 0); }

    static void expectColour(int x, int y, int r, int g, int b, int tolerance = 1) {
        const Pixel p = at(x, y);
        EXPECT_NEAR(pixelRed(p), r, tolerance) << "red at " << x << "," << y;
        EXPECT_NEAR(pixelGreen(p), g, tolerance) << "green at " << x << "," << y;
        EXPECT_NEAR(pixelBlue(p), b, tolerance) << "blue at " << x << "," << y;
    }

    static void clearTo(int r, int g, int b) {
        setClsColor(r, g, b);
        cls();
    }
};

// 4 x 2 pixels, a different colour in each 2 x 1 quarter, sampled without filtering.
ImagePtr quarters() {
    ImagePtr image = createImage(4, 2, 1, 0);
    Pixmap& p = image->framePixels(0);
    const Pixel colours[2][2] = {{makePixel(200, 0, 0), makePixel(0, 200, 0)},
                                 {makePixel(0, 0, 200), makePixel(100, 100, 100)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) p.writePixel(x, y, colours[y][x / 2]);
    image->frameChanged(0);
    image->midHandle();
    return image;
}

}  // namespace

TEST_F(GLDrawingTest, RotatedScaledImageAroundItsCentreAddsOverTheBackground) {
    clearTo(20, 30, 40);
    setBlend(kLightBlend);
    setRotation(90);
    setScale(2, 2);
    drawImage(quarters(), 50, 50);
    // Turned a quarter clockwise: the picture's top edge now faces right, its left edge faces up. Scaled twice,
    // it covers x 48..52 and y 46..54 around (50, 50).
    expectColour(51, 47, 220, 30, 40);   // top-left quarter: right of centre, above it
    expectColour(51, 52, 20, 230, 40);   // top-right quarter: right, below
    expectColour(49, 47, 20, 30, 240);   // bottom-left quarter: left, above
    expectColour(49, 52, 120, 130, 140); // bottom-right quarter: left, below
    expectColour(53, 50, 20, 30, 40);    // outside the picture
    expectColour(50, 45, 20, 30, 40);

    clearTo(20, 30, 40);
    setBlend(kAlphaBlend);
    setAlpha(0.5f);
    drawImage(quarters(), 50, 50);
    expectColour(51, 47, 110, 15, 20, 2);  // half picture, half background
    expectColour(49, 52, 60, 65, 70, 2);
}

TEST_F(GLDrawingTest, BlendModesViewportAndOrigin) {
    clearTo(200, 100, 50);
    setBlend(kShadeBlend);
    setColor(128, 255, 0);
    drawRect(0, 0, 20, 20);
    expectColour(5, 5, 100, 100, 0, 2);  // multiplied

    setBlend(kSolidBlend);
    setColor(255, 255, 255);
    setAlpha(0.1f);  // solid ignores alpha
    setViewport(30, 30, 20, 10);
    drawRect(0, 0, kWidth, kHeight);
    expectColour(35, 35, 255, 255, 255);
    expectColour(35, 45, 200, 100, 50);  // below the viewport
    expectColour(25, 35, 200, 100, 50);  // left of it

    setViewport(0, 0, kWidth, kHeight);
    setOrigin(100, 60);
    setColor(0, 0, 255);
    drawRect(0, 0, 4, 4);
    expectColour(101, 61, 0, 0, 255);
    expectColour(99, 59, 200, 100, 50);
}

TEST_F(GLDrawingTest, MaskBlendSkipsTransparentPixels) {
    clearTo(0, 0, 0);
    ImagePtr image = createImage(2, 1, 1, kMaskedImage);
    Pixmap source(2, 1);
    source.writePixel(0, 0, makePixel(255, 0, 255));  // the mask colour
    source.writePixel(1, 0, makePixel(0, 255, 0));
    image->setFramePixels(0, source);
    setBlend(kMaskBlend);
    setScale(4, 4);
    drawImage(image, 10, 10);
    expectColour(11, 11, 0, 0, 0);
    expectColour(15, 11, 0, 255, 0);
}

TEST_F(GLDrawingTest, GrabbedBackBufferSavedAsPngReloadsBitIdentical) {
    clearTo(3, 60, 90);
    setColor(250, 10, 128);
    drawOval(20, 20, 60, 40);
    setColor(10, 200, 30);
    drawLine(0, 0, kWidth, kHeight);
    PixmapPtr screen = grabPixmap(0, 0, kWidth, kHeight);
    ASSERT_TRUE(screen);
    EXPECT_EQ(pixelAlpha(screen->readPixel(0, kHeight - 1)), 255);
    const std::string path = "screen.png";
    ASSERT_TRUE(savePixmapPNG(*screen, path)) << imageError();
    PixmapPtr reloaded = loadPixmap(path);
    ASSERT_TRUE(reloaded) << imageError();
    EXPECT_EQ(*reloaded, *screen);

    // The oval's centre is filled; the grab of an area matches the same part of the whole screen, and pixels
    // off the screen read as opaque black.
    EXPECT_EQ(screen->readPixel(50, 40), makePixel(250, 10, 128));
    PixmapPtr corner = grabPixmap(kWidth - 2, kHeight - 2, 4, 4);
    EXPECT_EQ(corner->readPixel(1, 1), screen->readPixel(kWidth - 1, kHeight - 1));
    EXPECT_EQ(corner->readPixel(3, 3), makePixel(0, 0, 0));

    ImagePtr grabbed = createImage(30, 20, 1, 0);
    grabImage(grabbed, 40, 30);
    EXPECT_EQ(grabbed->framePixels(0), screen->window(40, 30, 30, 20));
}

TEST_F(GLDrawingTest, ChangedPixelsAreDrawnAgainAndImagesOutliveTheMode) {
    ImagePtr image = createImage(4, 4, 1, 0);
    image->framePixels(0).fill(makePixel(255, 0, 0));
    image->frameChanged(0);
    clearTo(0, 0, 0);
    drawImage(image, 10, 10);
    expectColour(12, 12, 255, 0, 0);

    image->framePixels(0).fill(makePixel(0, 0, 255));
    image->frameChanged(0);
    drawImage(image, 10, 10);
    expectColour(12, 12, 0, 0, 255);

    closeGraphics();
    ASSERT_TRUE(openGraphics(kWidth, kHeight)) << graphicsError();
    clearTo(0, 0, 0);
    drawImage(image, 10, 10);
    expectColour(12, 12, 0, 0, 255);
}

TEST_F(GLDrawingTest, TextWithBytesAboveAsciiDraws) {
    FontPtr font = loadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20);
    ASSERT_TRUE(font) << fontError();
    setFont(font);
    clearTo(0, 0, 0);
    drawText("\xC9\xE8\xFF\x80", 10, 10);  // the last byte has no character and draws nothing
    PixmapPtr area = grabPixmap(10, 10, textWidth("\xC9\xE8\xFF"), textHeight(""));
    int lit = 0;
    for (int i = 0; i < area->width() * area->height(); ++i) lit += pixelRed(area->data()[i]) > 128;
    EXPECT_GT(lit, 20);
    EXPECT_EQ(textWidth("\x80"), 0);
}

TEST_F(GLDrawingTest, TileImageCoversTheViewport) {
    ImagePtr tile = createImage(8, 8, 1, 0);
    tile->framePixels(0).fill(makePixel(0, 255, 0));
    tile->framePixels(0).writePixel(0, 0, makePixel(255, 0, 0));
    tile->frameChanged(0);
    clearTo(0, 0, 0);
    setViewport(20, 20, 40, 30);
    tileImage(tile, 3, 5);
    // Tiles lie on the grid through (3, 5): their top-left pixels are red.
    expectColour(27, 21, 255, 0, 0);
    expectColour(59, 49, 0, 255, 0);
    expectColour(19, 25, 0, 0, 0);
    expectColour(43, 45, 255, 0, 0);
}

TEST_F(GLDrawingTest, PrimitivesLandWhereDrawn) {
    clearTo(0, 0, 0);
    setColor(255, 255, 255);
    plot(5, 6);
    drawLine(10, 100, 50, 100);
    setRotation(90);
    drawRect(80, 80, 10, 4);  // turned clockwise about (80, 80): it hangs down, left of x 80
    expectColour(5, 6, 255, 255, 255);
    expectColour(6, 6, 0, 0, 0);
    expectColour(30, 100, 255, 255, 255);
    expectColour(30, 102, 0, 0, 0);
    expectColour(78, 85, 255, 255, 255);
    expectColour(85, 82, 0, 0, 0);
}

TEST_F(GLDrawingTest, MipmappedImageDrawsSmallerThanItsPicture) {
    // An incomplete mipmap chain would draw untextured (white); a complete one keeps the picture's colour.
    ImagePtr image = createImage(64, 64, 1, kMipmappedImage | kFilteredImage);
    image->framePixels(0).fill(makePixel(0, 200, 0));
    image->frameChanged(0);
    clearTo(0, 0, 0);
    setScale(0.125f, 0.125f);
    drawImage(image, 20, 20);
    expectColour(24, 24, 0, 200, 0, 2);
}

TEST_F(GLDrawingTest, WindowFramesArePacedOnTheGameClock) {
    FakeClock clock;
    const int32_t start = clock.now();
    flip();  // the first frame starts the deadlines: no wait
    EXPECT_EQ(clock.now(), start);
    clock.advance(5);
    flip();  // waits to 1000 / 60 ms after the first
    EXPECT_EQ(clock.now(), start + 17);
    flip();  // the next deadline is 33.3 ms after the first
    EXPECT_EQ(clock.now(), start + 34);
    flip(0);  // no pacing asked for
    EXPECT_EQ(clock.now(), start + 34);
}

TEST_F(GLDrawingTest, AWindowModeExistsWhenItFitsTheDesktop) {
    const ScreenSize desk = desktopSize();
    ASSERT_GT(desk.width, 0);
    EXPECT_TRUE(graphicsModeExists(desk.width, desk.height, 0, 60));
    EXPECT_TRUE(graphicsModeExists(kWidth, kHeight, 0, 60));
    EXPECT_FALSE(graphicsModeExists(desk.width + 1, desk.height, 0, 60));
    EXPECT_FALSE(graphicsModeExists(0, kHeight, 0, 60));
}

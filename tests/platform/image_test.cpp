// Images: masking, strips cut into frames, handles, and load failures.
#include <gtest/gtest.h>

#include "platform/image.h"
#include "tests/platform/temp_folder.h"

using namespace platform;

namespace {

// Each test runs in a fresh folder of its own and restores the layer's image settings.
class ImageTest : public TempFolderTest {
protected:
    // The mask colour, default flags and auto mid handle belong to the whole layer, not to one
    // image, so a value left changed here would shape the images that later tests load in the same
    // process.
    void TearDown() override {
        TempFolderTest::TearDown();
        setMaskColor(255, 0, 255);
        setDefaultImageFlags(kDefaultImageFlags);
        setAutoMidHandle(false);
    }
};

// A failed save is only recorded, not fatal, and the name still comes back, so callers check the
// image they load from it. The name is relative and lands in the test's own folder.
std::string savedPicture(const std::string& name, const Pixmap& pixmap) {
    EXPECT_TRUE(savePixmapPNG(pixmap, name)) << imageError();
    return name;
}

}  // namespace

// The second pixel differs from the mask colour by one step of blue, 254 against 255, so a
// comparison with any tolerance would wrongly hide it.
TEST_F(ImageTest, MagentaVanishesOnlyWithTheMaskFlag) {
    Pixmap picture(2, 1);
    picture.writePixel(0, 0, makePixel(255, 0, 255));
    picture.writePixel(1, 0, makePixel(255, 0, 254));
    const std::string path = savedPicture("mask.png", picture);

    ImagePtr masked = loadImage(path, kMaskedImage);
    ASSERT_TRUE(masked) << imageError();
    EXPECT_EQ(masked->frame(0).alphaAt(0, 0), 0);
    EXPECT_EQ(masked->frame(0).alphaAt(1, 0), 255);  // only the exact colour is masked

    // Flags given to a load replace the defaults: with the filter flag alone, the magenta pixel
    // keeps its colour as well as its alpha.
    ImagePtr plain = loadImage(path, kFilteredImage);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->frame(0).alphaAt(0, 0), 255);
    EXPECT_EQ(plain->framePixels(0).readPixel(0, 0), makePixel(255, 0, 255));

    // Another mask colour: magenta stays, the new colour goes.
    setMaskColor(255, 0, 254);
    // The same file is read again because the mask colour in force during the load decides which
    // pixel vanishes.
    ImagePtr other = loadImage(path, kMaskedImage);
    EXPECT_EQ(other->frame(0).alphaAt(0, 0), 255);
    EXPECT_EQ(other->frame(0).alphaAt(1, 0), 0);

    // The default flags include the mask flag until changed.
    setMaskColor(255, 0, 255);
    EXPECT_EQ(loadImage(path)->frame(0).alphaAt(0, 0), 0);
    setDefaultImageFlags(kFilteredImage);
    EXPECT_EQ(loadImage(path)->frame(0).alphaAt(0, 0), 255);
}

TEST_F(ImageTest, StripOfSixteenCellsGivesSixteenFramesOfTheRightCells) {
    // 4 x 4 cells of 64 x 64; each cell's pixels carry its index and their position within the cell.
    Pixmap strip(256, 256);
    // Red holds the cell index and green and blue the place inside the cell. Pixel (70, 130) lies
    // in column 1, row 2, so it gets red 2 * 4 + 1 = 9, green 6 and blue 2.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) strip.writePixel(x, y, makePixel((y / 64) * 4 + x / 64, x % 64, y % 64));
    const std::string path = savedPicture("strip.png", strip);

    ImagePtr image = loadAnimImage(path, 64, 64, 0, 16, 0);
    ASSERT_TRUE(image) << imageError();
    ASSERT_EQ(image->frameCount(), 16);
    EXPECT_EQ(image->width(), 64);
    EXPECT_EQ(image->height(), 64);
    for (int f = 0; f < 16; ++f) {
        const FrameView view = image->frame(f);
        // The lookup below uses 64 as the row length, so a frame of another width has to stop the
        // test before pixels are read at wrong offsets.
        ASSERT_EQ(view.width, 64);
        // The corners reveal a cut that is one pixel off, and (17, 41) adds a point inside, at
        // index 41 * 64 + 17 = 2641.
        for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {17, 41}})
            EXPECT_EQ(view.pixels[y * 64 + x], makePixel(f, x, y)) << "frame " << f << " at " << x << "," << y;
    }

    // A window of the strip: cells 5 to 7.
    ImagePtr part = loadAnimImage(path, 64, 64, 5, 3, 0);
    ASSERT_TRUE(part);
    // Frames count from the first cell asked for: frame 2 of a window starting at cell 5 is cell
    // 7.
    EXPECT_EQ(part->frame(2).pixels[0], makePixel(7, 0, 0));
    EXPECT_FALSE(part->hasFrame(3));
    EXPECT_EQ(part->frame(3).pixels, nullptr);

    // Asking for more cells than the picture holds is an error, not a read past the strip.
    EXPECT_EQ(loadAnimImage(path, 64, 64, 10, 7, 0), nullptr);
    // Cells 10 to 16 would be needed, but a 256 x 256 picture holds only 0 to 15. The message must
    // state how many there are.
    EXPECT_NE(imageError().find("16 cells"), std::string::npos) << imageError();
    EXPECT_EQ(loadAnimImage(path, 0, 64, 0, 1, 0), nullptr);
}

TEST_F(ImageTest, HandlesAndAutoMidHandle) {
    const std::string path = savedPicture("handle.png", Pixmap(30, 20));
    ImagePtr topLeft = loadImage(path);
    EXPECT_EQ(topLeft->handleX(), 0);
    setAutoMidHandle(true);
    ImagePtr centred = loadImage(path);
    EXPECT_EQ(centred->handleX(), 15);
    EXPECT_EQ(centred->handleY(), 10);
    EXPECT_EQ(centred->frame(0).handleX, 15);
    // The handle comes from the cell, not the whole picture: 10 / 2 = 5, where the full width
    // would give 15.
    ImagePtr cells = loadAnimImage(path, 10, 10, 0, 6);
    EXPECT_EQ(cells->handleX(), 5);
    EXPECT_EQ(createImage(9, 4)->handleY(), 2);
    centred->setHandle(0, 64);
    // A handle may lie outside the picture: 64 is kept although the image is 20 high.
    EXPECT_EQ(centred->frame(0).handleY, 64);
}

TEST_F(ImageTest, MissingOrCorruptFilesGiveNull) {
    EXPECT_EQ(loadImage("none.png"), nullptr);
    EXPECT_FALSE(imageError().empty());
    const std::string junk = "junk.png";
    // The eight-byte PNG signature is intact and only two bytes follow, so the file looks like a
    // PNG at first and fails later in decoding.
    put(junk, std::string("\x89PNG\r\n\x1a\n\x01\x02", 10));
    EXPECT_EQ(loadImage(junk), nullptr);
    EXPECT_EQ(loadAnimImage(junk, 4, 4, 0, 1), nullptr);
    EXPECT_NE(imageError().find(junk), std::string::npos);
    EXPECT_EQ(createImage(0, 5), nullptr);
    // This asks for 100,000,000,000 pixels, more than 32 bits can count, and must be refused
    // rather than wrap to a small size.
    EXPECT_EQ(createImage(1000, 1000, 100000), nullptr);
}

TEST_F(ImageTest, GamePathsFindFilesWhateverTheCaseOfTheName) {
    const std::string path = savedPicture("Mixed.png", Pixmap(3, 2));
    ASSERT_EQ(path, "Mixed.png");
    ImagePtr image = loadImage("MIXED.PNG");
    ASSERT_TRUE(image) << imageError();
    EXPECT_EQ(image->width(), 3);
}

TEST_F(ImageTest, ChangedFramePixelsAreMaskedAndCounted) {
    ImagePtr image = createImage(2, 2, 2, kMaskedImage);
    const uint64_t before = image->frameRevision(1);
    Pixmap source(3, 3);
    source.fill(makePixel(255, 0, 255));
    source.writePixel(1, 1, makePixel(1, 2, 3));
    // The source is 3 x 3 and the frame 2 x 2, yet pixel (1, 1) keeps its place. Masking happens
    // within this call, with no separate frameChanged.
    image->setFramePixels(1, source);
    EXPECT_GT(image->frameRevision(1), before);
    EXPECT_EQ(image->frame(1).alphaAt(0, 0), 0);
    EXPECT_EQ(image->framePixels(1).readPixel(1, 1), makePixel(1, 2, 3));
}

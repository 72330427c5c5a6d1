// Pixel buffers: pixel access, PNG round trips, and reading every supported file format by its content.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdlib>

#include "platform/pixmap.h"
#include "tests/platform/temp_folder.h"

using namespace platform;

namespace {

// Builds small BMP, TGA and JPEG files in memory, writes them to the test's folder and compares
// the pixels loadPixmap returns with values worked out by hand. The header builders take raw field
// values, so a test can also claim a size its data does not have. A pixel is 32 bits with alpha on
// top, then red, green and blue, and (0, 0) is the top left pixel whatever row order the file
// uses. Loading or creating that fails gives null and leaves a reason in imageError().
void put16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(v & 255), b.push_back((v >> 8) & 255); }
// The low half goes first, so the bytes are little-endian: 0x00FF0000 is stored as 00 00 FF 00.
void put32(std::vector<uint8_t>& b, uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }

// A BMP with a 40-byte header; `rows` are the stored pixel rows (bottom row first unless height < 0).
std::vector<uint8_t> bmp(int width, int height, int bits, uint32_t compression, const std::vector<uint8_t>& extra,
                         const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> b = {'B', 'M'};
    // Pixels start after the 14-byte file header, the 40-byte info header and the palette or
    // masks: 54 without extra bytes, 62 with a two-colour palette.
    const uint32_t offset = 14 + 40 + static_cast<uint32_t>(extra.size());
    put32(b, offset + static_cast<uint32_t>(rows.size()));
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(width));
    // The cast keeps the two's complement bits, so -2 is stored as FE FF FF FF and a reader taking
    // the field as signed sees a top-down picture.
    put32(b, static_cast<uint32_t>(height));
    put16(b, 1);
    put16(b, bits);
    put32(b, compression);
    put32(b, static_cast<uint32_t>(rows.size()));
    put32(b, 2835), put32(b, 2835);
    // A palette entry takes 4 bytes, so 8 bytes are 2 entries. Above 8 bits the extra bytes are
    // colour masks, not a palette, and the count is 0.
    put32(b, bits <= 8 ? static_cast<uint32_t>(extra.size() / 4) : 0);  // palette entries
    put32(b, 0);
    b.insert(b.end(), extra.begin(), extra.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// Gives the 18 header bytes. The first byte, the length of an ID field, is 0, so the caller
// appends the colour map or the pixels directly.
std::vector<uint8_t> tgaHeader(int mapType, int type, int mapLength, int mapBits, int width, int height, int bits,
                               int descriptor) {
    std::vector<uint8_t> b = {0, static_cast<uint8_t>(mapType), static_cast<uint8_t>(type)};
    put16(b, 0), put16(b, mapLength), b.push_back(static_cast<uint8_t>(mapBits));
    put16(b, 0), put16(b, 0), put16(b, width), put16(b, height);
    b.push_back(static_cast<uint8_t>(bits)), b.push_back(static_cast<uint8_t>(descriptor));
    return b;
}

std::vector<uint8_t> jpegOf(int width, int height, int r, int g, int b) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // The error manager must be in place before jpeg_create_compress, which already reports its
    // errors through it.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer makes libjpeg allocate the memory. The pointer and size are
    // final only after jpeg_finish_compress, so they are read after that call.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width, info.image_height = height, info.input_components = 3, info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, which therefore has to be set first; the quality
    // comes after them or it would be overwritten.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x) row.insert(row.end(), {uint8_t(r), uint8_t(g), uint8_t(b)});
    // The library advances next_scanline with each row written; the same row is given each time,
    // as the picture has one colour.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    // jpeg_destroy_compress does not release the output buffer; it belongs to the caller.
    std::free(buffer);
    return out;
}

// Each test runs in a fresh folder of its own.
class PixmapTest : public TempFolderTest {
protected:
    // Returns the name so that the call can stand inside loadPixmap(...).
    static std::string writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        put(name, std::string(bytes.begin(), bytes.end()));
        return name;
    }
    static std::vector<uint8_t> readBytes(const std::string& name) {
        const std::string bytes = get(name);
        return {bytes.begin(), bytes.end()};
    }
};

// A pixel buffer with every channel varying, alpha included.
Pixmap patterned(int w, int h) {
    // At 37 x 23, the largest size used, red reaches 36 * 7 = 252 and green 22 * 11 = 242, so both
    // fit a byte unmasked. Pixel (12, 20) gets alpha 156 + 100 = 256, masked to 0, while its red
    // is 84.
    Pixmap p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.writePixel(x, y, makePixel(x * 7, y * 11, (x * y) & 255, (x * 13 + y * 5) & 255));
    return p;
}

}  // namespace

TEST_F(PixmapTest, ReadsWhatWasWrittenAndIgnoresPixelsOutside) {
    PixmapPtr p = createPixmap(4, 3);
    EXPECT_EQ(p->readPixel(3, 2), 0u);
    p->writePixel(3, 2, 0x80112233u);
    EXPECT_EQ(p->readPixel(3, 2), 0x80112233u);
    // With rows of 4 stored one after another, an unchecked x = 4 in row 0 would hit the first
    // pixel of row 1.
    p->writePixel(4, 0, 0xFFFFFFFFu);
    p->writePixel(-1, 0, 0xFFFFFFFFu);
    p->writePixel(0, 3, 0xFFFFFFFFu);
    EXPECT_EQ(p->readPixel(4, 0), 0u);
    EXPECT_EQ(p->readPixel(0, -1), 0u);
    EXPECT_EQ(p->data()[0], 0u);  // the writes outside did not land on a neighbouring row
    // Window pixel (1, 1) is source pixel (2 + 1, 1 + 1), the one written above.
    EXPECT_EQ(p->window(2, 1, 3, 3).readPixel(1, 1), 0x80112233u);
    EXPECT_EQ(p->window(2, 1, 3, 3).readPixel(2, 1), 0u);  // beyond the source
}

// A window is the part of the buffer under the rectangle, and 0 wherever the rectangle overhangs the buffer: across
// each edge, around the whole buffer, or wholly beside it.
TEST_F(PixmapTest, AWindowCopiesThePixelsUnderItAndZeroesWhatOverhangs) {
    Pixmap source(5, 4);
    // The values run from 1 to 53 under a full alpha, so each pixel is distinct and none is 0; a 0
    // in a window can only come from overhang.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) source.writePixel(x, y, 0xFF000000u | static_cast<Pixel>(y * 16 + x + 1));
    const struct {
        int x, y, w, h;
    } rectangles[] = {{0, 0, 5, 4}, {1, 1, 3, 2}, {-2, 0, 4, 4}, {3, 0, 4, 4}, {0, -3, 5, 5},
                      {0, 2, 5, 6}, {-1, -1, 7, 6}, {6, 0, 2, 2},  {0, 5, 3, 1}, {-4, -4, 3, 3}};
    for (const auto& r : rectangles) {
        const Pixmap window = source.window(r.x, r.y, r.w, r.h);
        ASSERT_EQ(window.width(), r.w);
        ASSERT_EQ(window.height(), r.h);
        // The source gives the expected value itself, since readPixel returns 0 outside the
        // buffer. For {-2, 0, 4, 4}, columns 0 and 1 are 0 and columns 2 and 3 are source columns
        // 0 and 1.
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                EXPECT_EQ(window.readPixel(x, y), source.readPixel(r.x + x, r.y + y))
                    << "window " << r.x << ", " << r.y << ", " << r.w << " x " << r.h << " at " << x << ", " << y;
    }
}

TEST_F(PixmapTest, ImpossibleSizesGiveNullNotAnAllocationFailure) {
    // 100000 x 10 is only a million pixels, so its long side is what rules it out. A width of
    // 16384 is allowed, but 16384 x 16384 would take 1 GiB at 4 bytes a pixel. Two negative sides
    // have a positive product, so checking the product alone would miss them.
    for (auto [w, h] : {std::pair{0, 5}, {5, -1}, {100000, 10}, {16384, 16384}, {-2147483647, -2147483647}}) {
        EXPECT_EQ(createPixmap(w, h), nullptr) << w << " x " << h;
        EXPECT_FALSE(imageError().empty());
    }
    EXPECT_TRUE(createPixmap(16384, 1));
}

TEST_F(PixmapTest, PngRoundTripIsBitIdentical) {
    const Pixmap original = patterned(37, 23);
    const std::string path = "round.png";
    ASSERT_TRUE(savePixmapPNG(original, path)) << imageError();
    const std::vector<uint8_t> bytes = readBytes(path);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    PixmapPtr loaded = loadPixmap(path);
    ASSERT_TRUE(loaded) << imageError();
    // Equality covers pixels with alpha 0 too, so saving must keep the colour under full
    // transparency and not premultiply it.
    EXPECT_EQ(*loaded, original);
}

TEST_F(PixmapTest, SavingToAnUnwritablePlaceFailsWithAReason) {
    EXPECT_FALSE(savePixmapPNG(patterned(2, 2), "/nonexistent-folder/x.png"));
    EXPECT_NE(imageError().find("/nonexistent-folder/x.png"), std::string::npos);
    EXPECT_FALSE(savePixmapPNG(Pixmap(0, 0), "empty.png"));
}

TEST_F(PixmapTest, FormatIsChosenByContentNotByName) {
    const std::string path = "picture.ovl";
    ASSERT_TRUE(savePixmapPNG(patterned(5, 4), path));
    PixmapPtr loaded = loadPixmap(path);
    ASSERT_TRUE(loaded) << imageError();
    EXPECT_EQ(*loaded, patterned(5, 4));

    // A JPEG stored under a ".player" name.
    PixmapPtr jpeg = loadPixmap(writeBytes("face.player", jpegOf(16, 8, 200, 40, 90)));
    ASSERT_TRUE(jpeg) << imageError();
    ASSERT_EQ(jpeg->width(), 16);
    ASSERT_EQ(jpeg->height(), 8);
    // JPEG is lossy even at quality 95, hence the tolerance of 4; it stores no alpha, so that must
    // be exactly 255.
    const Pixel p = jpeg->readPixel(7, 3);
    EXPECT_NEAR(pixelRed(p), 200, 4);
    EXPECT_NEAR(pixelGreen(p), 40, 4);
    EXPECT_NEAR(pixelBlue(p), 90, 4);
    EXPECT_EQ(pixelAlpha(p), 255);
}

TEST_F(PixmapTest, ReadsBmpVariants) {
    // 24 bits, 3 x 2, bottom-up, rows padded to 12 bytes; stored BGR.
    const std::vector<uint8_t> rows24 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0,  // bottom row
                                         10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0};
    PixmapPtr p = loadPixmap(writeBytes("a.tmp", bmp(3, 2, 24, 0, {}, rows24)));
    ASSERT_TRUE(p) << imageError();
    // The top row is the second one stored: bytes 10, 11, 12 are blue, green, red.
    EXPECT_EQ(p->readPixel(0, 0), makePixel(12, 11, 10));
    EXPECT_EQ(p->readPixel(2, 1), makePixel(9, 8, 7));

    // 8 bits with a two-colour palette, top-down (negative height).
    const std::vector<uint8_t> palette = {255, 0, 0, 0, 0, 0, 255, 0};  // blue, red (BGRx)
    // Each row is two indexes padded to 4 bytes: 0, 1 on top and 1, 0 below.
    PixmapPtr q = loadPixmap(writeBytes("b.bmp", bmp(2, -2, 8, 0, palette, {0, 1, 0, 0, 1, 0, 0, 0})));
    ASSERT_TRUE(q) << imageError();
    EXPECT_EQ(q->readPixel(0, 0), makePixel(0, 0, 255));
    EXPECT_EQ(q->readPixel(1, 0), makePixel(255, 0, 0));
    EXPECT_EQ(q->readPixel(0, 1), makePixel(255, 0, 0));

    // 4 and 1 bits per pixel: the high bits come first.
    const std::vector<uint8_t> three = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0};  // black, red, green
    // 0x12 holds indexes 1 and 2, and the high half of the next byte index 0.
    PixmapPtr nibbles = loadPixmap(writeBytes("d.bmp", bmp(3, 1, 4, 0, three, {0x12, 0x00, 0, 0})));
    ASSERT_TRUE(nibbles) << imageError();
    EXPECT_EQ(nibbles->readPixel(0, 0), makePixel(255, 0, 0));
    EXPECT_EQ(nibbles->readPixel(1, 0), makePixel(0, 255, 0));
    EXPECT_EQ(nibbles->readPixel(2, 0), makePixel(0, 0, 0));
    const std::vector<uint8_t> blackWhite = {0, 0, 0, 0, 255, 255, 255, 0};
    // Nine pixels need a second byte; its top bit is pixel 8.
    PixmapPtr bits = loadPixmap(writeBytes("e.bmp", bmp(9, 1, 1, 0, blackWhite, {0x80, 0x80, 0, 0})));
    ASSERT_TRUE(bits) << imageError();
    EXPECT_EQ(bits->readPixel(0, 0), makePixel(255, 255, 255));
    EXPECT_EQ(bits->readPixel(1, 0), makePixel(0, 0, 0));
    EXPECT_EQ(bits->readPixel(8, 0), makePixel(255, 255, 255));

    // 16 bits, 5 bits a channel by default.
    PixmapPtr high = loadPixmap(writeBytes("f.bmp", bmp(2, 1, 16, 0, {}, {0x00, 0x7C, 0x1F, 0x00})));
    ASSERT_TRUE(high) << imageError();
    EXPECT_EQ(high->readPixel(0, 0), makePixel(255, 0, 0));
    EXPECT_EQ(high->readPixel(1, 0), makePixel(0, 0, 255));

    // 32 bits with bit fields and an alpha mask.
    std::vector<uint8_t> masks;
    put32(masks, 0x00FF0000), put32(masks, 0x0000FF00), put32(masks, 0x000000FF);
    std::vector<uint8_t> pixel;
    put32(pixel, 0x40A0B0C0);
    std::vector<uint8_t> file = bmp(1, 1, 32, 3, masks, pixel);
    // The three masks sit right after the first 40 header bytes, where the larger header has them
    // too; 40 + 12 + 4 for alpha makes 56.
    file[14] = 56;  // a larger header that carries the alpha mask after the colour masks
    std::vector<uint8_t> alphaMask;
    put32(alphaMask, 0xFF000000);
    file.insert(file.begin() + 14 + 40 + 12, alphaMask.begin(), alphaMask.end());
    // The inserted mask moves the pixels from offset 66 to 70; changing the low byte is enough as
    // both are below 256.
    file[10] += 4;
    PixmapPtr r = loadPixmap(writeBytes("c.bmp", file));
    ASSERT_TRUE(r) << imageError();
    EXPECT_EQ(r->readPixel(0, 0), 0x40A0B0C0u);
}

TEST_F(PixmapTest, ReadsTgaVariants) {
    // True colour, 32 bits, top-left origin.
    std::vector<uint8_t> a = tgaHeader(0, 2, 0, 0, 2, 1, 32, 0x28);
    a.insert(a.end(), {1, 2, 3, 4, 5, 6, 7, 8});  // BGRA
    PixmapPtr p = loadPixmap(writeBytes("a.tga", a));
    ASSERT_TRUE(p) << imageError();
    EXPECT_EQ(p->readPixel(0, 0), makePixel(3, 2, 1, 4));
    EXPECT_EQ(p->readPixel(1, 0), makePixel(7, 6, 5, 8));

    // Run-length coded, 24 bits, bottom-left origin: a run of 3 then 1 literal, 2 x 2.
    std::vector<uint8_t> b = tgaHeader(0, 10, 0, 0, 2, 2, 24, 0);
    // 0x82 has the run bit set and a count of 2 + 1; 0x00 announces one literal pixel. The run
    // fills the bottom row and goes on into the top one, so it must not stop at the row's end.
    b.insert(b.end(), {0x82, 10, 20, 30, 0x00, 40, 50, 60});
    PixmapPtr q = loadPixmap(writeBytes("b.tmp", b));
    ASSERT_TRUE(q) << imageError();
    EXPECT_EQ(q->readPixel(0, 1), makePixel(30, 20, 10));  // first stored row is the bottom one
    EXPECT_EQ(q->readPixel(0, 0), makePixel(30, 20, 10));
    EXPECT_EQ(q->readPixel(1, 0), makePixel(60, 50, 40));

    // Colour-mapped, 8-bit indexes into 24-bit entries.
    std::vector<uint8_t> c = tgaHeader(1, 1, 2, 24, 2, 1, 8, 0x20);
    // Two BGR map entries, red then blue, are followed by the indexes 1 and 0.
    c.insert(c.end(), {0, 0, 255, 255, 0, 0, 1, 0});
    PixmapPtr r = loadPixmap(writeBytes("c.tga", c));
    ASSERT_TRUE(r) << imageError();
    EXPECT_EQ(r->readPixel(0, 0), makePixel(0, 0, 255));
    EXPECT_EQ(r->readPixel(1, 0), makePixel(255, 0, 0));
}

TEST_F(PixmapTest, MissingOrDamagedFilesGiveAnErrorNotACrash) {
    const std::string png = "good.png";
    ASSERT_TRUE(savePixmapPNG(patterned(20, 20), png));
    std::vector<uint8_t> truncatedPng = readBytes(png);
    // Half the file keeps the signature, so it is recognised as PNG and must fail while being
    // read.
    truncatedPng.resize(truncatedPng.size() / 2);
    std::vector<uint8_t> jpegHead = jpegOf(8, 8, 1, 2, 3);
    jpegHead.resize(40);
    // A second frame header after the picture's rows: the reader fails only once every row is read.
    std::vector<uint8_t> jpegTwoFrames = jpegOf(8, 8, 1, 2, 3);
    // The last two bytes are the end marker, so the extra frame header lands just before it.
    jpegTwoFrames.insert(jpegTwoFrames.end() - 2, {0xFF, 0xC0, 0, 11, 8, 0, 8, 0, 8, 1, 1, 0x11, 0});
    // The header promises 300 rows of 900 bytes, but only 3 bytes follow.
    std::vector<uint8_t> shortBmp = bmp(300, 300, 24, 0, {}, {1, 2, 3});
    // This size would need about 17 GB, and the file is 18 bytes long, so the header's size must
    // be refused before memory is taken for it.
    std::vector<uint8_t> hugeTga = tgaHeader(0, 2, 0, 0, 65535, 65535, 32, 0);
    std::vector<uint8_t> overrunRle = tgaHeader(0, 10, 0, 0, 2, 1, 24, 0);
    overrunRle.insert(overrunRle.end(), {0x85, 1, 2, 3});  // a run of 6 pixels into a 2-pixel picture

    // The text case is 20 bytes, longer than a TGA header. TGA has no signature at its start, so
    // such bytes can only be refused by their field values.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', ' ', 'n', 'o', 't', ' ', 'a', 'n', ' ', 'i'}},
        {"truncated png", truncatedPng},
        {"truncated jpeg", jpegHead},
        {"jpeg with two frames", jpegTwoFrames},
        {"short bmp", shortBmp},
        {"huge tga", hugeTga},
        {"overrunning tga", overrunRle},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file, so only the content differs and the message can be
        // checked for one known path.
        const std::string path = writeBytes("bad.png", c.bytes);
        EXPECT_EQ(loadPixmap(path), nullptr) << c.name;
        EXPECT_NE(imageError().find(path), std::string::npos) << c.name << ": " << imageError();
    }
    EXPECT_EQ(loadPixmap("absent.png"), nullptr);
    EXPECT_NE(imageError().find("cannot open"), std::string::npos);
}

// Fonts: loading at a pixel size, text measures, Latin-1 bytes, and load failures.
#include <gtest/gtest.h>

#include "platform/font.h"
#include "tests/platform/temp_folder.h"

using namespace platform;

namespace {

const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kPangram = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG";

// Each test runs in a fresh folder of its own and leaves no font current.
class FontTest : public TempFolderTest {
protected:
    void TearDown() override {
        setFont(nullptr);
        TempFolderTest::TearDown();
    }
};

}  // namespace

TEST_F(FontTest, TextWidthIsStableAndGrowsWithThePixelSize) {
    FontPtr small = loadFont(kFontPath, 10);
    ASSERT_TRUE(small) << fontError();
    setFont(small);
    const int width10 = textWidth(kPangram);
    EXPECT_GT(width10, 150);
    EXPECT_EQ(textWidth(kPangram), width10);
    EXPECT_EQ(loadFont(kFontPath, 10)->textWidth(kPangram), width10);  // the same on every load

    setFont(loadFont(kFontPath, 18));
    const int width18 = textWidth(kPangram);
    setFont(loadFont(kFontPath, 30));
    const int width30 = textWidth(kPangram);
    EXPECT_GT(width18, width10);
    EXPECT_GT(width30, width18);
    EXPECT_GE(textHeight("X"), 30);
    EXPECT_EQ(textHeight("X"), textHeight("gy"));
    EXPECT_EQ(textWidth(""), 0);
}

TEST_F(FontTest, BytesAboveAsciiAreLatin1Characters) {
    FontPtr font = loadFont(kFontPath, 16);
    ASSERT_TRUE(font);
    const Glyph& eAcute = font->glyph(0xC9);  // LATIN CAPITAL LETTER E WITH ACUTE
    ASSERT_TRUE(eAcute.image);
    EXPECT_GT(eAcute.advance, 0);
    EXPECT_LT(eAcute.top, font->glyph('E').top);  // the accent rises above the plain letter
    EXPECT_EQ(font->textWidth("CAF\xC9"), font->textWidth("CAFE"));
    EXPECT_EQ(font->glyph(' ').image, nullptr);
    EXPECT_GT(font->glyph(' ').advance, 0);
    EXPECT_EQ(font->glyph('\r').advance, 0);
}

// What of a text drawn from a point begins within a width: each character whose pen position is inside it, and no
// more characters than pixels however little they move the pen.
TEST_F(FontTest, TheLengthWithinAWidthCountsTheCharactersThatBeginInsideIt) {
    FontPtr font = loadFont(kFontPath, 16);
    ASSERT_TRUE(font);
    setFont(font);
    const int w = font->glyph('W').advance;
    const std::string text = "WWWWWWWWWW";
    const struct {
        int width;
        size_t length;
    } cases[] = {{0, 0}, {-5, 0}, {1, 1}, {w, 1}, {w + 1, 2}, {3 * w, 3}, {100 * w, text.size()}};
    for (const auto& c : cases) EXPECT_EQ(textLengthWithin(text, c.width), c.length) << c.width;
    EXPECT_EQ(textLengthWithin(std::string(1000, '\r'), 40), 40u) << "characters that do not move the pen";
    setFont(nullptr);
    EXPECT_EQ(textLengthWithin(text, 1000), 0u);
}

TEST_F(FontTest, SmoothedGlyphsHavePartialCoverageAndUnsmoothedOnesDoNot) {
    auto coverageLevels = [](const FontPtr& font) {
        bool partial = false;
        const FrameView v = font->glyph('O').image->frame(0);
        for (int i = 0; i < v.width * v.height; ++i) {
            const int a = pixelAlpha(v.pixels[i]);
            partial = partial || (a > 0 && a < 255);
        }
        return partial;
    };
    EXPECT_TRUE(coverageLevels(loadFont(kFontPath, 24, true)));
    EXPECT_FALSE(coverageLevels(loadFont(kFontPath, 24, false)));
}

TEST_F(FontTest, MissingOrBadFontsGiveNullAndNoFontMeasuresZero) {
    EXPECT_EQ(loadFont("none.ttf", 10), nullptr);
    EXPECT_FALSE(fontError().empty());
    const std::string junk = "junk.ttf";
    put(junk, std::string("\0\1\0\0\t\t\t\t", 8));
    EXPECT_EQ(loadFont(junk, 10), nullptr);
    EXPECT_NE(fontError().find(junk), std::string::npos);
    EXPECT_EQ(loadFont(kFontPath, 0), nullptr);
    setFont(nullptr);
    EXPECT_EQ(textWidth(kPangram), 0);
    EXPECT_EQ(textHeight(kPangram), 0);
}

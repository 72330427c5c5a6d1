// Bitmap-font text on the recording screen: the description file and its damage, where glyph quads land plain,
// rotated, stacked, wrapped and with effects, the fly-in texts' schedule, and the font the data build makes.
#include "game/base/fon_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/clock.h"
#include "tests/game/drawing_fixture.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

// 16 pixels high, packed: A 10 wide at (0, 0), B 8 wide at (10, 0), I 4 wide at (20, 16).
std::vector<std::string> description(const std::string& packed = "packed=   1",
                                     const std::vector<std::string>& glyphs = {"A=0,0,10", "B=10,0,8", "I=20,16,4"}) {
    std::vector<std::string> lines = {"; test font", "[font]", "size=     16", "maskcolor=$FF00FF", packed,
                                      "[text]",      "height=   16", "[charset]"};
    lines.insert(lines.end(), glyphs.begin(), glyphs.end());
    return lines;
}

class FonTextTest : public testing::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        sheet_ = platform::createImage(64, 64);
        font_ = FonText::fromDescription(sheet_, description(), "test.ini");
        ASSERT_TRUE(font_) << fonTextError();
    }
    void TearDown() override {
        aFonText::DestroyAll();
        platform::resetDrawState();
        DrawingTest::TearDown();
    }
    std::vector<platform::DrawCall> glyphs() const { return drawsOf(sheet_); }
    void clear() const { platform::recordingBackend()->clearCalls(); }

    platform::ImagePtr sheet_;
    FonTextPtr font_;
};

TEST_F(FonTextTest, TheDescriptionGivesEachGlyphItsCell) {
    EXPECT_EQ(font_->blockHeight(), 16);
    EXPECT_EQ(font_->maskColor(), 0xFF00FF);
    EXPECT_TRUE(font_->defines('B'));
    EXPECT_FALSE(font_->defines('C'));
    EXPECT_EQ(font_->glyphWidth('B'), 8);
    EXPECT_FLOAT_EQ(font_->glyphY('I'), 16);

    // Unpacked: a glyph sits centred in its square cell, 8 wide at 32 in a 16 cell is at 36.
    const auto unpacked = FonText::fromDescription(sheet_, description("packed=   0", {"x=32,0,8"}), "u.ini");
    ASSERT_TRUE(unpacked) << fonTextError();
    EXPECT_FLOAT_EQ(unpacked->glyphX('x'), 36);
}

TEST_F(FonTextTest, DamagedDescriptionsAndMissingFilesGiveClearErrors) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* says;
    };
    auto without = [](const std::string& line) {
        auto lines = description();
        std::erase(lines, line);
        return lines;
    };
    const Case cases[] = {
        {"too short", {"a", "b", "c"}, "line 4"},
        {"no [text]", without("[text]"), "no [text] section"},
        {"no [charset]", without("[charset]"), "no [charset] section"},
        {"no height", [] { auto l = description(); l[6] = "height=   0"; return l; }(), "glyph height"},
        {"packed flag not a digit", description("packed=   x"), "packed flag"},
        {"a glyph without its commas", description("packed=   1", {"A=0 0 10"}), "x, y and width"},
        {"a glyph off the sheet", description("packed=   1", {"A=60,0,10"}), "outside the sheet"},
        {"a negative width", description("packed=   1", {"A=0,0,-3"}), "outside the sheet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(FonText::fromDescription(sheet_, c.lines, "bad.ini"));
        EXPECT_NE(fonTextError().find("bad.ini"), std::string::npos) << fonTextError();
        EXPECT_NE(fonTextError().find(c.says), std::string::npos) << fonTextError();
    }

    ScopedTempFolder folder;
    ASSERT_TRUE(platform::savePixmapPNG(platform::Pixmap(8, 8), "sheet.png"));
    // A description of more than 1 MB (here of newlines) is refused before it is read.
    put("sheet.ini", std::string((1 << 20) + 1, '\n'));
    EXPECT_FALSE(FonText::Create("sheet.png", 0));
    EXPECT_EQ(fonTextError(), "Font description sheet.ini is too large: 1048577 bytes, at most 1048576");
}

// A missing sheet or description file ends the program, naming the file.
TEST_F(FonTextTest, AMissingSheetOrDescriptionEndsTheProgramNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScopedTempFolder folder;
    EXPECT_EXIT(FonText::Create("nothing.png", 0), ::testing::ExitedWithCode(1), "Could not load Image nothing.png\n");
    ASSERT_TRUE(platform::savePixmapPNG(platform::Pixmap(8, 8), "sheet.png"));
    EXPECT_EXIT(FonText::Create("sheet.png", 0), ::testing::ExitedWithCode(1), "Could not find sheet.ini\n");
}

TEST_F(FonTextTest, GlyphQuadsFollowThePenAndTheRotation) {
    platform::setScale(2, 2);
    font_->Draw("AB I?", 100, 50, false, 1);
    auto drawn = glyphs();
    ASSERT_EQ(drawn.size(), 3u) << "the space and the undefined ? draw nothing";
    // A at the pen; B after A's 10 + 1 spacing, scaled; I after the space (0.3 x 16).
    EXPECT_FLOAT_EQ(drawn[0].x, 100);
    EXPECT_FLOAT_EQ(drawn[1].x, 100 + 11 * 2);
    EXPECT_FLOAT_EQ(drawn[2].x, 100 + 11 * 2 + 9 * 2 + 4.8f * 2);
    EXPECT_FLOAT_EQ(drawn[1].sourceX, 10);
    EXPECT_FLOAT_EQ(drawn[2].sourceY, 16);
    EXPECT_EQ(drawn[1].width, 8);
    EXPECT_EQ(drawn[1].height, 16);

    // Turned 90 degrees the text runs downward, each quad turned with it.
    clear();
    platform::setScale(1, 1);
    platform::setRotation(90);
    font_->Draw("AB", 100, 50, false, 0);
    drawn = glyphs();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[1].x, 100, 1e-3);
    EXPECT_NEAR(drawn[1].y, 60, 1e-3);
    EXPECT_FLOAT_EQ(drawn[1].state.rotation, 90);

    // ... and the stacked glyphs run to the left, one glyph height apart.
    clear();
    font_->DrawVertical("A B", 100, 50, false, 2);
    drawn = glyphs();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[1].x, 100 - 2 * 18, 1e-3);
    EXPECT_NEAR(drawn[1].y, 50, 1e-3);

    // Unturned, stacked glyphs run downward; centred, the column (the widest glyph, 10) is centred on x.
    clear();
    platform::setRotation(0);
    font_->DrawVertical("AI", 100, 50, true, 0);
    drawn = glyphs();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0].x, 95, 1e-3);
    EXPECT_NEAR(drawn[1].y, 66, 1e-3);
}

TEST_F(FonTextTest, CentringUsesTheWidthOfSpacesAndGlyphsLessOneSpacing) {
    EXPECT_FLOAT_EQ(font_->textWidth("   ", 2), 3 * 4.8f - 2);
    font_->Draw("   ", 100, 50, true, 2);
    EXPECT_TRUE(glyphs().empty());
    font_->Draw("AB", 100, 50, true, 2);
    EXPECT_FLOAT_EQ(glyphs().at(0).x, 100 - (10 + 2 + 8) * 0.5f);
}

TEST_F(FonTextTest, JustifiedTextWrapsWordsAndBreaksAtCarriageReturns) {
    // "AB AB" is 2 x 18 + 4.8 wide: it fits in 45 and breaks in 40.
    font_->DrawJustified("AB AB", 10, 20, false, 0, 45, false);
    EXPECT_FLOAT_EQ(glyphs().back().y, 20);
    clear();
    font_->DrawJustified("AB AB", 10, 20, false, 0, 40, false);
    auto drawn = glyphs();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_NEAR(drawn[2].x, 10, 1e-3) << "the second word starts the next line";
    EXPECT_FLOAT_EQ(drawn[2].y, 20 + 12);

    clear();
    font_->DrawJustified("A\rB", 10, 20, false, 0, 400, false);
    drawn = glyphs();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FLOAT_EQ(drawn[1].x, 10);
    EXPECT_FLOAT_EQ(drawn[1].y, 20 + std::trunc(0.8f * 16));

    // A word is measured over every character, one the font lacks adding its spacing: "AC" with spacing 3 is
    // 13 + 3 wide, so after "A " (17.8) it no longer fits in 32.
    clear();
    font_->DrawJustified("A AC", 10, 20, false, 3, 32, false);
    drawn = glyphs();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FLOAT_EQ(drawn[1].y, 20 + 12) << "the second word starts the next line";

    // A space the font defines is drawn after the space's own move, and moves the pen by its width as well.
    const auto spaced = FonText::fromDescription(sheet_, description("packed=   1", {"A=0,0,10", " =30,0,6"}), "s.ini");
    ASSERT_TRUE(spaced) << fonTextError();
    clear();
    spaced->DrawJustified("A A", 10, 20, false, 0, 400, false);
    drawn = glyphs();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_FLOAT_EQ(drawn[1].x, 10 + 10 + 4.8f);
    EXPECT_FLOAT_EQ(drawn[1].sourceX, 30) << "the space's glyph";
    EXPECT_FLOAT_EQ(drawn[2].x, 10 + 10 + 4.8f + 6);

    // A measured word counts its own characters, whatever a drawn space left behind: "ACC" keeps two undrawn
    // glyphs to go past the next space, so "AAAA" is not measured at its first glyph, which stays on the line.
    clear();
    spaced->DrawJustified("A ACC AAAA", 10, 20, false, 0, 50, false);
    drawn = glyphs();
    ASSERT_EQ(drawn.size(), 8u);
    EXPECT_FLOAT_EQ(drawn[4].y, 20) << "the last word's first glyph";
    EXPECT_FLOAT_EQ(drawn[5].y, 20 + 12) << "its second glyph, measured with the rest of the word";
}

TEST_F(FonTextTest, EffectsMoveResizeAndSwingEachGlyph) {
    font_->DrawWave("AA", 0, 100, 90, 90, 5, false, 0);
    auto drawn = glyphs();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0].y, 95, 1e-3) << "sin 90 lifts the first glyph by the amplitude";
    EXPECT_NEAR(drawn[1].y, 100, 1e-3) << "sin 180 leaves the second on the baseline";

    clear();
    font_->DrawSineSize("A", 0, 100, 90, 0, 0.5f, false, 0);
    drawn = glyphs();
    EXPECT_FLOAT_EQ(drawn.at(0).width, 15);
    EXPECT_FLOAT_EQ(drawn.at(0).height, 24);
    EXPECT_FLOAT_EQ(drawn.at(0).x, -2.5f) << "grown about its centre";
    EXPECT_FLOAT_EQ(drawn.at(0).y, 96);

    clear();
    font_->DrawSwing("A", 0, 100, 90, 0, 30, false, 0);
    drawn = glyphs();
    EXPECT_FLOAT_EQ(drawn.at(0).state.rotation, 30);
    EXPECT_FLOAT_EQ(drawn.at(0).x, 5) << "turned about its top centre";
    EXPECT_FLOAT_EQ(drawn.at(0).handleX, 5);
    EXPECT_FLOAT_EQ(platform::currentDrawState().rotation, 0) << "the rotation is put back";
}

TEST_F(FonTextTest, FlyInTextsKeepTheirSchedule) {
    platform::FakeClock clock(10000);
    platform::setOrigin(5, 0);
    aFonText::Create("AB", font_, 100, 50, 500, 1000, 2000, 500, 0, false, -1);
    platform::setOrigin(0, 0);
    const auto frameAt = [&](int32_t ms) {
        clock.set(10000 + ms);
        clear();
        aFonText::Update();
        return glyphs();
    };
    EXPECT_TRUE(frameAt(400).empty()) << "waiting for its delay";
    auto drawn = frameAt(1000);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_GT(drawn[1].x, 105) << "B flies in from A's place";
    EXPECT_LT(drawn[1].x, 115);
    drawn = frameAt(1500);
    EXPECT_FLOAT_EQ(drawn.at(1).x, 115) << "in place, the kept origin included once";
    EXPECT_FLOAT_EQ(drawn.at(1).state.originX, 0);
    EXPECT_FLOAT_EQ(drawn.at(1).state.alpha, 1);
    EXPECT_FLOAT_EQ(frameAt(3750).at(0).state.alpha, 0.5f);
    EXPECT_EQ(aFonText::all().size(), 1u);
    EXPECT_TRUE(frameAt(4001).empty());
    EXPECT_TRUE(aFonText::all().empty()) << "removed once its time is over";
    aFonText::Create("A", font_, 0, 0, 0, 0, 1000, 0, 0, false, 0);
    aFonText::all().front()->Destroy();
    EXPECT_TRUE(aFonText::all().empty());
    EXPECT_FLOAT_EQ(platform::currentDrawState().alpha, 1);
}

TEST(FonTextData, TheDataBuildsArenaFontLoadsWithItsLetters) {
    platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
    const std::string sheet = std::string(std::getenv("GAME_DIR")) + "/data/images/rollfray/font.png";
    const auto font = FonText::Create(sheet, platform::kFilteredImage);
    ASSERT_TRUE(font) << fonTextError();
    EXPECT_GT(font->blockHeight(), 30);
    for (const char c : std::string("AZaz09!$<>?:"))
        EXPECT_TRUE(font->defines(static_cast<unsigned char>(c)) && font->glyphWidth(static_cast<unsigned char>(c)) > 0)
            << c;
    EXPECT_FALSE(font->defines(' '));
    // The letters have ink in their cells.
    const platform::Pixmap& pixels = font->sheet()->framePixels(0);
    int ink = 0;
    for (int y = 0; y < font->blockHeight(); ++y)
        for (int x = 0; x < font->glyphWidth('W'); ++x)
            if (platform::pixelAlpha(pixels.readPixel(static_cast<int>(font->glyphX('W')) + x,
                                                      static_cast<int>(font->glyphY('W')) + y)) > 128)
                ++ink;
    EXPECT_GT(ink, 50);
}

}  // namespace
}  // namespace game

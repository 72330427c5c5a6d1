// Shadowed texts, texts wrapped as words and word-wrapped text boxes, on the recording screen.
#include <gtest/gtest.h>

#include "game/base/draw_text.h"
#include "tests/game/drawing_fixture.h"

namespace game {
namespace {

using platform::DrawKind;
using DrawText = testing::DrawingTest;

TEST_F(DrawText, ShadowTextDrawsBlackBelowThenKeepsTheColour) {
    platform::setColor(200, 100, 50);
    drawShadowText("HELLO", 10, 20);
    const auto drawn = callsOf(DrawKind::Text);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].x, 11);
    EXPECT_EQ(drawn[0].y, 21);
    EXPECT_EQ(drawn[0].state.red + drawn[0].state.green + drawn[0].state.blue, 0);
    EXPECT_EQ(drawn[1].x, 10);
    EXPECT_EQ(drawn[1].y, 20);
    EXPECT_EQ(drawn[1].state.red, 200);
    EXPECT_EQ(platform::currentDrawState().green, 100);
}

TEST_F(DrawText, WrapSplitsAtSpacesAndCarriageReturns) {
    SString s;
    s.Print("  one  two\rthree  ", 0, 0, 100);
    EXPECT_EQ(s.datastring, "one  two\rthree");
    EXPECT_EQ(s.word_list, (platform::TextList{"one", "", "two", "[BR]", "three"}));
}

TEST_F(DrawText, WrappedLinesBreakAtTheWidthAndAtBreakMarks) {
    // 10 pixels a character; the line height is 16 + 16 / 4 = 20.
    SString s;
    s.Print("AAA BBB CCC [BR] [BR] D WIDERTHANTHELINE E", 5, 100, 75);
    const int lines = s.Draw(0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"AAA BBB", "CCC", "", "D", "WIDERTHANTHELINE", "E"}));
    const auto drawn = callsOf(DrawKind::Text);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].x, 5);
        EXPECT_EQ(drawn[i].y, 100 + 20 * static_cast<int>(i));
    }
    EXPECT_EQ(lines, 7);  // six lines, and one more because the last one was drawn
}

TEST_F(DrawText, BigTextsUseTheBigFontAndLeaveTheSmallOneCurrent) {
    platform::setFont(bigFont);
    SString s;
    s.Print("AAA BBB", 0, 0, 100);
    s.big = 1;
    EXPECT_EQ(s.Draw(0), 3);  // 20-pixel characters: two lines of 24 + 6, the last one drawn
    const auto drawn = callsOf(DrawKind::Text);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].font, bigFont);
    EXPECT_EQ(drawn[1].y, 30);
    EXPECT_EQ(platform::currentFont(), smallFont);
}

TEST_F(DrawText, LinesOutsideTheViewportAreCountedNotDrawn) {
    platform::setViewport(0, 0, 800, 40);
    SString s;
    s.Print("AAAA BBBB CCCC DDDD", 0, 0, 45);
    EXPECT_EQ(s.Draw(1), 4);  // 4 lines; the last (y 60) is past 40 + 16, not drawn, so no extra line
    // Shadowed: two texts per line drawn, for the lines at 0, 20 and 40.
    EXPECT_EQ(texts(), (std::vector<std::string>{"AAAA", "AAAA", "BBBB", "BBBB", "CCCC", "CCCC"}));
}

// A text drawn again keeps its lines while its width and font stay, and is broken again when they change; each
// draw shows the lines within the height of "X" (16) of the viewport, wherever the viewport stands in the text.
TEST_F(DrawText, EachDrawShowsTheLinesInViewOfTheTextBrokenForItsWidth) {
    SString s;
    s.Print("AAAA BBBB CCCC DDDD", 0, 0, 45);
    struct Case {
        int32_t width, viewTop, viewHeight;
        std::vector<std::string> shown;
        int32_t lines;
    };
    const Case cases[] = {
        {45, 30, 20, {"BBBB", "CCCC", "DDDD"}, 5},  // lines at 20, 40 and 60 of 0..60; the last shown
        {45, 0, 10, {"AAAA", "BBBB"}, 4},           // lines at 0 and 20
        {45, 100, 50, {}, 4},                       // below the text
        {45, -60, 50, {"AAAA"}, 4},                 // above it, down to 6
        {95, 5, 10, {"AAAA BBBB", "CCCC DDDD"}, 3},  // wider: two lines, at 0 and 20
        {45, 57, 0, {"DDDD"}, 5},                   // narrow again: four lines, the last at 60 of 41..73
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " wide, viewport from " + std::to_string(c.viewTop));
        s.width = c.width;
        platform::setViewport(0, c.viewTop, 800, c.viewHeight);
        platform::recordingBackend()->clearCalls();
        EXPECT_EQ(s.Draw(0), c.lines);
        EXPECT_EQ(texts(), c.shown);
    }
}

TEST_F(DrawText, DrawWrappedTextUpperCasesAndScalesTheLineCount) {
    EXPECT_EQ(drawWrappedText("short text", 0, 0, 500, 0), 1);  // 2 lines x 0.9
    EXPECT_EQ(texts(), std::vector<std::string>{"SHORT TEXT"});
    platform::recordingBackend()->clearCalls();
    EXPECT_EQ(drawWrappedText("a b c d e f g h i", 0, 0, 25, 0), 9);  // (9 lines + 1) x 0.9
}

TEST_F(DrawText, TextBoxWrapsWordsAndStopsAtItsHeight) {
    // Line height gap + 14 = 20. "BB " fits in 30 pixels without its space after "AA ".
    const int height = drawWrappedTextBox("aa bb cc dd", 10, 50, 50, 1000, 6, 0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"AA BB", "CC DD"}));
    const auto drawn = callsOf(DrawKind::Text);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].y, 70);
    EXPECT_EQ(height, 20);  // one line drawn before the last

    platform::recordingBackend()->clearCalls();
    EXPECT_EQ(drawWrappedTextBox("aa bb cc dd ee ff", 0, 0, 20, 40, 6, 1), 40);
    // Room for two lines of 20: the box is full once they are drawn, and the rest is left out.
    EXPECT_EQ(texts(), (std::vector<std::string>{"AA", "AA", "BB", "BB"}));
}

TEST_F(DrawText, TextBoxTakesAWordWiderThanTheBoxOnItsOwnLine) {
    EXPECT_EQ(drawWrappedTextBox("enormousword x", 0, 0, 30, 1000, 6, 0), 20);
    EXPECT_EQ(texts(), (std::vector<std::string>{"ENORMOUSWORD", "X"}));
}

TEST_F(DrawText, AlienScriptDrawsEveryOtherCharacter) {
    alienGlyphImage = platform::createImage(10, 10, 10);
    drawAlienText(100, 50, "ab", 2);
    auto glyphs = callsOf(DrawKind::Image);
    ASSERT_EQ(glyphs.size(), 2u);  // the "a" only: in black, then in its green
    EXPECT_EQ(glyphs[0].x, 101);
    EXPECT_EQ(glyphs[0].y, 47);
    EXPECT_EQ(glyphs[0].state.green, 0);
    EXPECT_EQ(glyphs[0].state.scaleX, 2);
    EXPECT_EQ(glyphs[1].x, 100);
    EXPECT_EQ(glyphs[1].y, 46);
    EXPECT_EQ(glyphs[1].frame, 0);
    EXPECT_EQ(glyphs[1].state.blue, 120);
    EXPECT_EQ(platform::currentDrawState().scaleX, 1);
    EXPECT_EQ(platform::currentDrawState().green, 255);

    platform::recordingBackend()->clearCalls();
    // Positions 1, 3 and 5: "H" (frame (104 - 97) mod 6 = 1), "." (a red square) and "!" (below "a": frame 0).
    drawAlienText(0, 10, "Hx.y!", 1);
    glyphs = callsOf(DrawKind::Image);
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(glyphs[1].frame, 1);
    EXPECT_EQ(glyphs[1].state.blue, 56);
    EXPECT_EQ(glyphs[3].frame, 0);
    EXPECT_EQ(glyphs[3].x, 18);
    const auto squares = callsOf(DrawKind::Rect);
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_EQ(squares[0].x, 9);
    EXPECT_EQ(squares[0].y, 6);
    EXPECT_EQ(squares[0].width, 9);
    EXPECT_EQ(squares[0].state.red, 255);
    EXPECT_FLOAT_EQ(squares[0].state.alpha, 0.1f);
    EXPECT_FLOAT_EQ(glyphs[2].state.alpha, 1.0f);  // the glyphs after a square are not faint
    alienGlyphImage.reset();
}

}  // namespace
}  // namespace game

// Text drawing shared by the pages and the HUD: shadowed text, texts laid out as words and wrapped to a width,
// word-wrapped text boxes and the alien script.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/font.h"
#include "platform/image.h"
#include "platform/text.h"

namespace game {

// The text in black one pixel down and right, then in the current colour, which is kept.
void drawShadowText(std::string_view text, float x, float y);

// A text laid out as words: Print stores and splits it, Draw breaks the words into lines and draws those in view.
// The lines are kept for the font and width they were broken for, so that a text drawn every frame is broken once
// and each frame costs the lines it shows.
class SString {
public:
    // Stores the trimmed text and where to draw it, and splits it into words.
    void Print(std::string_view text, int32_t x, int32_t y, int32_t width);
    // Rebuilds word_list: a space ends a word (two spaces give an empty word), a CR ends a word and adds "[BR]".
    void wrap();
    // Draws the lines (with a shadow when shadow is 1) and returns the height used, in lines: lines outside
    // the viewport are counted but not drawn. The small font is current afterwards.
    int32_t Draw(int32_t shadow);

    platform::TextList word_list;  // changed through Print and wrap, which let the kept lines go
    std::string datastring;
    int32_t x = 0, y = 0;
    int32_t width = 0;
    int32_t big = 0;  // 1: drawn in the big font

private:
    // Breaks word_list into lines_ at `width` in the current font: a line takes words while it fits (a word wider
    // than the line stands alone on it), and "[BR]" ends one.
    void breakLines();

    platform::TextList lines_;
    platform::FontPtr linesFont_;  // the font lines_ were measured in; none while they are to be broken again
    int32_t linesWidth_ = 0;
};

// Lays out the upper-cased text at `width` and draws it; returns the lines used x 0.9, truncated.
int32_t drawWrappedText(std::string_view text, int32_t x, int32_t y, int32_t width, int32_t shadow);

// Draws the upper-cased text in lines of gap + 14 pixels, wrapped at `width`, as far as maxHeight allows;
// returns the height of the lines drawn before the last one.
int32_t drawWrappedTextBox(std::string_view text, int32_t x, int32_t y, int32_t width, int32_t maxHeight,
                           int32_t gap, int32_t shadow);

// The alien glyphs ("data/images/hud/alien.png", 10 frames of 10 x 10), set by the start-up loader.
extern platform::ImagePtr alienGlyphImage;

// Alien script: every other character (the 1st, 3rd, ...) as a glyph 9 pixels on from the last, at `scale`;
// full stops and commas as faint red squares. Scale 1 and white afterwards.
void drawAlienText(float x, float y, std::string_view text, float scale);

}  // namespace game

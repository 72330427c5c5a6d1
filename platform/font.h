// Fonts: TrueType files rasterised by FreeType at a pixel size into one image per character, for the 256
// Latin-1 byte values. One font is current; texts are measured and drawn in it.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/image.h"

namespace platform {

struct Glyph {
    ImagePtr image;   // null for characters without pixels (space, control bytes, characters the font lacks)
    int left = 0;     // from the pen position to the picture's left edge
    int top = 0;      // from the text's top to the picture's top edge
    int advance = 0;  // pen movement after the character
};

class Font {
public:
    Font(int pixelSize, int height) : pixelSize_(pixelSize), height_(height) {}

    int pixelSize() const { return pixelSize_; }
    int height() const { return height_; }  // the line height texts are measured with: ascent plus descent
    const Glyph& glyph(unsigned char code) const { return glyphs_[code]; }
    Glyph& glyph(unsigned char code) { return glyphs_[code]; }
    int textWidth(std::string_view text) const;
    // How many leading characters of the text begin within `width` pixels of where it is drawn from: at most one
    // a pixel, so that characters that do not move the pen cannot make it long either.
    size_t lengthWithin(std::string_view text, int width) const;

private:
    int pixelSize_;
    int height_;
    std::array<Glyph, 256> glyphs_;
};

using FontPtr = std::shared_ptr<Font>;

// Loads a TrueType (or other FreeType-readable) font at a pixel size, anti-aliased when `smooth`; texts are
// measured with the face's ascent plus descent. A missing or damaged file, or a size below 1, gives nullptr and
// fontError() says why.
FontPtr loadFont(const std::string& path, int pixelSize, bool smooth = true);
const std::string& fontError();

void setFont(FontPtr font);
FontPtr currentFont();

// Width and height in pixels of a text in the current font (0 when no font is set); the height is the font's,
// whatever the text.
int textWidth(std::string_view text);
int textHeight(std::string_view text);
// Font::lengthWithin in the current font (0 when no font is set).
size_t textLengthWithin(std::string_view text, int width);

}  // namespace platform

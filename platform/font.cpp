// Fonts: FreeType rasterises each of the 256 Latin-1 characters once, at load time, into a glyph image.
#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "platform/image_codecs.h"

namespace platform {
namespace {

std::string g_fontError;
FontPtr g_currentFont;

// Returns the null pointer so that loadFont can fail in one statement. A later success does not
// clear the text, so fontError() tells something only right after a nullptr.
FontPtr failFont(std::string text) {
    g_fontError = std::move(text);
    return nullptr;
}

// The glyph's coverage as white pixels whose alpha is the coverage.
Pixmap glyphPixels(const FT_Bitmap& bitmap) {
    Pixmap out(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
    for (int y = 0; y < out.height(); ++y) {
        // Rows are `pitch` bytes apart, which can be more than the pixels need.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < out.width(); ++x) {
            int coverage;
            // One-bit bitmaps pack eight pixels in a byte, the leftmost in the highest bit: x = 10
            // is bit 5 of byte 1. Grey levels are stretched to 0..255, so with 5 levels the value
            // 4 gives 255.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                coverage = (row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
            else
                coverage = bitmap.num_grays > 1 ? row[x] * 255 / (bitmap.num_grays - 1) : row[x];
            out.writePixel(x, y, makePixel(255, 255, 255, coverage));
        }
    }
    return out;
}

}  // namespace

int Font::textWidth(std::string_view text) const {
    int width = 0;
    // Without the cast, characters from 128 up could index below the array where char is signed.
    for (char c : text) width += glyphs_[static_cast<unsigned char>(c)].advance;
    return width;
}

size_t Font::lengthWithin(std::string_view text, int width) const {
    size_t length = 0;
    // With advances of 8 and a width of 20 the pen stands at 0, 8 and 16, so three characters
    // count, though the third ends at 24. A width of 0 or less stops at the pen test, before the
    // cast to size_t could make it huge.
    for (int pen = 0; length < text.size() && pen < width && length < static_cast<size_t>(width); ++length)
        pen += glyphs_[static_cast<unsigned char>(text[length])].advance;
    return length;
}

FontPtr loadFont(const std::string& path, int pixelSize, bool smooth) {
    if (pixelSize < 1) return failFont(path + ": font size must be at least 1 pixel");
    std::vector<uint8_t> bytes;
    std::string error;
    if (!codecs::readFileBytes(path, bytes, error)) return failFont(error);

    // Started by the first load that gets this far and kept for later ones.
    static FT_Library library = nullptr;
    if (!library && FT_Init_FreeType(&library)) return failFont("cannot start the font rasteriser");
    FT_Face face = nullptr;
    // FreeType reads from `bytes` without copying it, so the vector must outlive the face.
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face))
        return failFont(path + ": not a font file, or a damaged one");
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize))) {
        FT_Done_Face(face);
        return failFont(path + ": the font cannot be drawn at " + std::to_string(pixelSize) + " pixels");
    }
    // Metrics are in 1/64 pixel, and adding 63 rounds up: 650 gives 11. The descender is negative
    // below the baseline, hence the sign change.
    const int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    auto font = std::make_shared<Font>(pixelSize, ascent + descent);
    const FT_Int32 loadFlags = FT_LOAD_RENDER | (smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    const int imageFlags = smooth ? kFilteredImage : 0;
    for (int code = 32; code < 256; ++code) {
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
        // A skipped character keeps its empty glyph: no image and an advance of 0, so it takes no
        // room in a text.
        if (index == 0 || FT_Load_Glyph(face, index, loadFlags)) continue;
        const FT_GlyphSlot slot = face->glyph;
        Glyph& glyph = font->glyph(static_cast<unsigned char>(code));
        // Adding 32 rounds to the nearest pixel: 500/64 gives 8.
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        glyph.left = slot->bitmap_left;
        // bitmap_top counts upwards from the baseline; with an ascent of 11 and a top of 9 the
        // picture starts 2 pixels below the text's top.
        glyph.top = ascent - slot->bitmap_top;
        if (slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
            glyph.image = std::make_shared<Image>(static_cast<int>(slot->bitmap.width),
                                                  static_cast<int>(slot->bitmap.rows), 1, imageFlags);
            // The pixels are copied now because the next FT_Load_Glyph reuses the slot.
            glyph.image->framePixels(0) = glyphPixels(slot->bitmap);
        }
    }
    FT_Done_Face(face);
    return font;
}

const std::string& fontError() { return g_fontError; }

// A null font is allowed and leaves none current; the measuring functions below then return 0.
void setFont(FontPtr font) { g_currentFont = std::move(font); }
FontPtr currentFont() { return g_currentFont; }

int textWidth(std::string_view text) { return g_currentFont ? g_currentFont->textWidth(text) : 0; }
int textHeight(std::string_view) { return g_currentFont ? g_currentFont->height() : 0; }
size_t textLengthWithin(std::string_view text, int width) {
    return g_currentFont ? g_currentFont->lengthWithin(text, width) : 0;
}

}  // namespace platform

// Bitmap-font sheet writer: the data build makes the bitmap fonts of the default data set with it from the
// project's own TrueType fonts. Every printable Latin-1 character the font has is rasterised at a pixel size into
// one sheet (white glyphs on transparency, packed: each cell exactly as wide as the glyph's advance, all as high
// as the font), written as PNG, with the description file beside it (the sheet's path with "ini" for its last
// three characters) in the format the game's bitmap-font reader takes.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/font.h"
#include "platform/pixmap.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace {

constexpr int kSheetWidth = 512;
constexpr int kGap = 2;  // blank pixels between cells, so that filtered sampling does not bleed

struct Cell {
    unsigned char code;
    int x, y, width;
};

bool printable(int code) { return (code > 32 && code < 127) || code > 160; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FONT_FILE PIXEL_SIZE SHEET_PNG\n", argv[0]);
        return 2;
    }
    const std::string fontPath = argv[1], sheetPath = argv[3];
    const int pixelSize = platform::textToInt(argv[2]);
    const platform::FontPtr font = platform::loadFont(fontPath, pixelSize, true);
    if (!font) {
        std::fprintf(stderr, "%s: %s\n", argv[0], platform::fontError().c_str());
        return 1;
    }

    // Lay the cells out in rows.
    const int height = font->height();
    std::vector<Cell> cells;
    int x = 0, y = 0;
    for (int code = 0; code < 256; ++code) {
        const platform::Glyph& glyph = font->glyph(static_cast<unsigned char>(code));
        if (!printable(code) || !glyph.image || glyph.advance <= 0) continue;
        if (x + glyph.advance > kSheetWidth) x = 0, y += height + kGap;
        cells.push_back({static_cast<unsigned char>(code), x, y, glyph.advance});
        x += glyph.advance + kGap;
    }
    platform::Pixmap sheet(kSheetWidth, y + height);
    for (const Cell& cell : cells) {
        const platform::Glyph& glyph = font->glyph(cell.code);
        const platform::Pixmap& pixels = glyph.image->framePixels(0);
        for (int py = 0; py < pixels.height(); ++py)
            for (int px = 0; px < pixels.width(); ++px) {
                const int sx = glyph.left + px, sy = glyph.top + py;
                // Only the cell's own pixels: overhanging parts of a glyph are cut.
                if (sx < 0 || sx >= cell.width || sy < 0 || sy >= height) continue;
                sheet.writePixel(cell.x + sx, cell.y + sy, pixels.readPixel(px, py));
            }
    }
    if (!platform::savePixmapPNG(sheet, sheetPath)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], platform::imageError().c_str());
        return 1;
    }

    const std::string description = sheetPath.substr(0, sheetPath.size() - 3) + "ini";
    const bool written = platform::writeFileAtomically(description, [&](platform::Stream& out) {
        out.writeLine("; bitmap font made by font_sheet_writer");
        out.writeLine("[font]");
        out.writeLine("size=     " + platform::intToText(pixelSize));
        out.writeLine("maskcolor=$FF00FF");
        out.writeLine("packed=   1");
        out.writeLine("[text]");
        out.writeLine("height=   " + platform::intToText(height));
        out.writeLine("[charset]");
        for (const Cell& cell : cells)
            out.writeLine(std::string(1, static_cast<char>(cell.code)) + "=" + platform::intToText(cell.x) + "," +
                          platform::intToText(cell.y) + "," + platform::intToText(cell.width));
        return !out.failed();
    });
    if (!written) {
        std::fprintf(stderr, "%s: could not write %s\n", argv[0], description.c_str());
        return 1;
    }
    return 0;
}

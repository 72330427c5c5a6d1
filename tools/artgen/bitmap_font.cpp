// Glyph table and drawing of the 5 x 7 capital font.
#include "bitmap_font.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace artgen {

namespace {

// Seven rows of five columns per glyph, '#' set.
const char* glyph(char ch) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF. Small letters share the capitals' pictures.
    switch (std::toupper(static_cast<unsigned char>(ch))) {
        case 'A': return ".###.#...##...#######...##...##...#";
        case 'B': return "####.#...##...#####.#...##...#####.";
        case 'C': return ".###.#...##....#....#....#...#.###.";
        case 'D': return "####.#...##...##...##...##...#####.";
        case 'E': return "######....#....####.#....#....#####";
        case 'F': return "######....#....####.#....#....#....";
        case 'G': return ".###.#...##....#.####...##...#.####";
        case 'H': return "#...##...##...#######...##...##...#";
        case 'I': return ".###...#....#....#....#....#...###.";
        case 'J': return "..###...#....#....#.#..#.#..#..##..";
        case 'K': return "#...##..#.#.#..##...#.#..#..#.#...#";
        case 'L': return "#....#....#....#....#....#....#####";
        case 'M': return "#...###.###.#.##...##...##...##...#";
        case 'N': return "#...###..##.#.##..###...##...##...#";
        case 'O': return ".###.#...##...##...##...##...#.###.";
        case 'P': return "####.#...##...#####.#....#....#....";
        case 'Q': return ".###.#...##...##...##.#.##..#..##.#";
        case 'R': return "####.#...##...#####.#.#..#..#.#...#";
        case 'S': return ".#####....#.....###.....#....#####.";
        case 'T': return "#####..#....#....#....#....#....#..";
        case 'U': return "#...##...##...##...##...##...#.###.";
        case 'V': return "#...##...##...##...##...#.#.#...#..";
        case 'W': return "#...##...##...##.#.##.#.##.#.#.#.#.";
        case 'X': return "#...##...#.#.#...#...#.#.#...##...#";
        case 'Y': return "#...##...#.#.#...#....#....#....#..";
        case 'Z': return "#####....#...#...#...#...#....#####";
        case '0': return ".###.#...##..###.#.###..##...#.###.";
        case '1': return "..#...##....#....#....#....#...###.";
        case '2': return ".###.#...#....#...#...#...#...#####";
        case '3': return "#####...#...#.....#.....##...#.###.";
        case '4': return "...#...##..#.#.#..#.#####...#....#.";
        case '5': return "######....####.....#....##...#.###.";
        case '6': return "..##..#...#....####.#...##...#.###.";
        case '7': return "#####....#...#...#...#....#....#...";
        case '8': return ".###.#...##...#.###.#...##...#.###.";
        case '9': return ".###.#...##...#.####....#...#..##..";
        case '-': return "................###................";
        case '.': return "..............................##...";
        case ':': return "......##...##........##...##.......";
        case '!': return "..#....#....#....#....#.........#..";
        // Characters without a picture, the space among them, give null. drawText leaves their
        // cell blank but still advances past it.
        default: return nullptr;
    }
}

}  // namespace

int textWidth(const std::string& text, float unit) {
    // Each character takes six units, and the blank column after the last one is taken off again.
    // Eight characters at unit 8 give 8 * 48 - 8 = 376. An empty text gives a negative width of
    // one unit.
    return static_cast<int>(std::lround(text.size() * 6 * unit - unit));
}

void drawText(Canvas& c, const std::string& text, float x, float y, float unit, const Rgba& colour) {
    // Coverage of the union of the glyphs' squares, 4 x 4 samples a pixel, so neighbouring squares join
    // without seams.
    auto setAt = [&](float sx, float sy) {
        // The sample point is turned into font units measured from the text's corner.
        float gx = (sx - x) / unit, gy = (sy - y) / unit;
        // Negative values must go before the casts below: truncation towards zero would fold -0.5
        // into column 0, and a negative float has no defined conversion to size_t.
        if (gx < 0 || gy < 0 || gy >= 7) return false;
        size_t i = static_cast<size_t>(gx) / 6;
        // With gx = 13.4 the cell is 13 / 6 = 2 and the column 13 % 6 = 1. Column 5 is the gap
        // between letters.
        int col = static_cast<int>(gx) % 6, row = static_cast<int>(gy);
        if (i >= text.size() || col >= 5) return false;
        const char* g = glyph(text[i]);
        return g && g[row * 5 + col] == '#';
    };
    // The range is cut to the canvas, and the extra pixel at the right and bottom takes in squares
    // that end within a pixel.
    int x0 = std::max(0, static_cast<int>(x)), x1 = std::min(c.width() - 1, static_cast<int>(x + textWidth(text, unit)) + 1);
    int y0 = std::max(0, static_cast<int>(y)), y1 = std::min(c.height() - 1, static_cast<int>(y + 7 * unit) + 1);
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in both directions.
            // Eight hits of sixteen give a coverage of 0.5. Each pixel is plotted at most once
            // with its total, so two squares that meet inside it are not blended one after the
            // other.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += setAt(px + (sx + 0.5f) / 4, py + (sy + 0.5f) / 4);
            if (hits) c.plot(px, py, colour, hits / 16.0f);
        }
}

}  // namespace artgen

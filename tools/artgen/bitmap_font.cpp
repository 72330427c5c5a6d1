// Glyph table and drawing of the 5 x 7 capital font.
#include "bitmap_font.h"

#include <cctype>
#include <cmath>

namespace artgen {

namespace {

// Seven rows of five columns per glyph, '#' set.
const char* glyph(char ch) {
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
        default: return nullptr;
    }
}

}  // namespace

int textWidth(const std::string& text, float unit) {
    return static_cast<int>(std::lround(text.size() * 6 * unit - unit));
}

void drawText(Canvas& c, const std::string& text, float x, float y, float unit, const Rgba& colour) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char* g = glyph(text[i]);
        if (!g) continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                size_t k = static_cast<size_t>(row) * 5 + col;
                if (g[k] == '\0') break;
                if (g[k] != '#') continue;
                float gx = x + (i * 6 + col) * unit, gy = y + row * unit;
                std::vector<Point> sq = {{gx, gy}, {gx + unit, gy}, {gx + unit, gy + unit}, {gx, gy + unit}};
                c.polygon(sq, colour);
            }
    }
}

}  // namespace artgen

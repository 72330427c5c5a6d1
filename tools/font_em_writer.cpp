// Font em writer: the data build makes the default data set's fonts with it. It copies a TrueType font with a
// larger em (the "head" table's units per em), so that the face draws at a percentage of its size, and can set the
// line texts are measured with: the ascent and descent, percentages of the new em, written alike as the "hhea"
// ascender and descender and the "OS/2" typographic and Windows values, with no line gap. Outlines, advances and
// hinting are in font units and scale with the em; nothing else of the file changes but those tables' checksums.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/image_codecs.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace {

uint32_t readU32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
uint16_t readU16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] << 8 | b[at + 1]); }
void writeU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
void writeU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}

// The sum of a table's big-endian words, its end padded with zeros.
uint32_t checksum(const std::vector<uint8_t>& b, size_t at, size_t length) {
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < length ? b[at + i + k] : 0);
        sum += word;
    }
    return sum;
}

struct Table {
    size_t record = 0, at = 0, length = 0;  // its directory record, its offset and length in the file
};

// The table of that tag, its length 0 when the font has none (or one that runs past the file's end).
Table findTable(const std::vector<uint8_t>& font, const char* tag) {
    const uint32_t wanted = uint32_t(uint8_t(tag[0])) << 24 | uint32_t(uint8_t(tag[1])) << 16 |
                            uint32_t(uint8_t(tag[2])) << 8 | uint8_t(tag[3]);
    const size_t tables = font.size() >= 12 ? readU16(font, 4) : 0;
    for (size_t i = 0; i < tables && 12 + 16 * (i + 1) <= font.size(); ++i) {
        const size_t record = 12 + 16 * i;
        if (readU32(font, record) != wanted) continue;
        const Table t{record, readU32(font, record + 8), readU32(font, record + 12)};
        if (t.at + t.length <= font.size()) return t;
    }
    return {};
}

int fail(const char* program, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", program, why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: %s FONT_FILE PERCENT OUT_FILE [ASCENT DESCENT]\n", argv[0]);
        return 2;
    }
    const std::string fontPath = argv[1], outPath = argv[3];
    const int percent = platform::textToInt(argv[2]);
    const bool setLine = argc == 6;
    const int ascent = setLine ? platform::textToInt(argv[4]) : 0;
    const int descent = setLine ? platform::textToInt(argv[5]) : 0;
    if (percent < 10 || percent > 1000) return fail(argv[0], "the percentage must be 10 to 1000");
    if (setLine && (ascent < 1 || ascent > 200 || descent < 0 || descent > 200))
        return fail(argv[0], "the ascent must be 1 to 200 percent of the em, the descent 0 to 200");
    std::vector<uint8_t> font;
    std::string error;
    if (!platform::codecs::readFileBytes(fontPath, font, error)) return fail(argv[0], error);

    // "head" holds the checksum adjustment at 8 and the units per em at 18.
    const Table head = findTable(font, "head");
    if (head.length < 54) return fail(argv[0], fontPath + " has no font header");
    const uint32_t em = readU16(font, head.at + 18) * 100u / static_cast<uint32_t>(percent);
    if (em < 16 || em > 16384)
        return fail(argv[0], "an em of " + std::to_string(em) + " units is outside the format's range");
    writeU16(font, head.at + 18, static_cast<uint16_t>(em));

    if (setLine) {
        // "hhea": ascender at 4, descender at 6, line gap at 8. "OS/2": typographic ascender, descender and line
        // gap at 68, 70 and 72, Windows ascent and descent (a positive depth) at 74 and 76.
        const Table hhea = findTable(font, "hhea"), os2 = findTable(font, "OS/2");
        if (hhea.length < 36 || os2.length < 78) return fail(argv[0], fontPath + " has no line metrics to set");
        const auto up = static_cast<uint16_t>(em * static_cast<uint32_t>(ascent) / 100);
        const auto down = static_cast<uint16_t>(em * static_cast<uint32_t>(descent) / 100);
        const auto below = static_cast<uint16_t>(-static_cast<int32_t>(down));
        writeU16(font, hhea.at + 4, up);
        writeU16(font, hhea.at + 6, below);
        writeU16(font, hhea.at + 8, 0);
        writeU16(font, os2.at + 68, up);
        writeU16(font, os2.at + 70, below);
        writeU16(font, os2.at + 72, 0);
        writeU16(font, os2.at + 74, up);
        writeU16(font, os2.at + 76, down);
    }

    // The changed tables' checksums, the head's taken with its adjustment at 0; then the adjustment makes the
    // whole file's sum the format's constant.
    writeU32(font, head.at + 8, 0);
    for (const char* tag : {"head", "hhea", "OS/2"})
        if (const Table t = findTable(font, tag); t.length > 0)
            writeU32(font, t.record + 4, checksum(font, t.at, t.length));
    writeU32(font, head.at + 8, 0xB1B0AFBAu - checksum(font, 0, font.size()));

    std::string reason;
    const bool written = platform::writeFileAtomically(
        outPath,
        [&](platform::Stream& out) {
            out.writeBytes(font.data(), font.size());
            return true;
        },
        &reason);
    if (!written) return fail(argv[0], "cannot write " + outPath + ": " + reason);
    return 0;
}

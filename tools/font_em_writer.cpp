// Font em writer: the data build makes the default data set's small font with it. It copies a TrueType font with
// a larger em (the "head" table's units per em), so that the face draws at a percentage of its size: the small
// font is loaded at 10 pixels and its rows lie 8 pixels apart, which the copied face at full size overfills.
// Outlines, metrics and hinting are in font units and scale with the em; nothing else of the file changes but the
// head table's checksum fields.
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FONT_FILE PERCENT OUT_FILE\n", argv[0]);
        return 2;
    }
    const std::string fontPath = argv[1], outPath = argv[3];
    const int percent = platform::textToInt(argv[2]);
    std::vector<uint8_t> font;
    std::string error;
    if (percent < 10 || percent > 1000) error = "the percentage must be 10 to 1000";
    else platform::codecs::readFileBytes(fontPath, font, error);
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }

    // The table directory: "head" holds the checksum adjustment at 8 and the units per em at 18.
    size_t head = 0, headLength = 0, headRecord = 0;
    const size_t tables = font.size() >= 12 ? readU16(font, 4) : 0;
    for (size_t i = 0; i < tables && 12 + 16 * (i + 1) <= font.size(); ++i) {
        const size_t record = 12 + 16 * i;
        if (readU32(font, record) != 0x68656164) continue;  // "head"
        headRecord = record, head = readU32(font, record + 8), headLength = readU32(font, record + 12);
    }
    if (headLength < 54 || head + headLength > font.size()) {
        std::fprintf(stderr, "%s: %s has no font header\n", argv[0], fontPath.c_str());
        return 1;
    }
    const uint32_t em = readU16(font, head + 18) * 100u / static_cast<uint32_t>(percent);
    if (em < 16 || em > 16384) {
        std::fprintf(stderr, "%s: an em of %u units is outside the format's range\n", argv[0], em);
        return 1;
    }
    writeU16(font, head + 18, static_cast<uint16_t>(em));
    writeU32(font, head + 8, 0);
    writeU32(font, headRecord + 4, checksum(font, head, headLength));
    writeU32(font, head + 8, 0xB1B0AFBAu - checksum(font, 0, font.size()));

    std::string reason;
    const bool written = platform::writeFileAtomically(
        outPath,
        [&](platform::Stream& out) {
            out.writeBytes(font.data(), font.size());
            return true;
        },
        &reason);
    if (!written) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], outPath.c_str(), reason.c_str());
        return 1;
    }
    return 0;
}

// The WAV writer: a RIFF header with one "fmt " chunk (PCM, mono, 16 bits at kRate) and one "data" chunk.
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace soundgen {

namespace {

void put16(std::ofstream& out, uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

std::string writeWav(const std::string& path, const Buffer& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return "cannot write " + path;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);                   // the format chunk's size
    put16(out, 1);                    // PCM
    put16(out, 1);                    // mono
    put32(out, kRate);                // samples per second
    put32(out, kRate * 2);            // bytes per second
    put16(out, 2);                    // bytes per sample frame
    put16(out, 16);                   // bits per sample
    out.write("data", 4);
    put32(out, dataBytes);
    for (const float sample : samples) {
        const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(value)));
    }
    out.close();
    return out ? "" : "cannot write " + path;
}

}  // namespace soundgen

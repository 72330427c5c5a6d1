// Module-file stream primitives: scrambling, variable-length integers, chained strings and blocks, floats.
#include "engine/runtime/module_stream.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace kestrel {

namespace {

// The float form's mantissa scale: n = (m - 0.5) * kMantissaScale for the frexp mantissa m.
constexpr double kMantissaScale = 1073741823.0;

}  // namespace

void ModuleStreamWriter::writeVarUInt(uint32_t value) {
    const int count = value < (1u << 7) ? 1 : value < (1u << 14) ? 2 : value < (1u << 21) ? 3 : value < (1u << 28) ? 4 : 5;
    for (int group = count - 1; group >= 0; --group) {
        uint8_t bits = static_cast<uint8_t>((value >> (7 * group)) & 0x7F);
        if (group == 0) bits |= 0x80;
        writeByte(bits);
    }
}

void ModuleStreamWriter::writeVarInt(int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    writeVarUInt(value >= 0 ? bits << 1 : (~bits << 1) | 1);
}

void ModuleStreamWriter::writeScrambledString(std::string_view text) {
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    writeVarUInt(static_cast<uint32_t>(text.size() + 1));
    uint8_t previous = kScrambleByte;
    auto chain = [&](uint8_t plain) {
        previous = plain ^ previous;
        bytes_.push_back(previous);
    };
    for (char c : text) chain(static_cast<uint8_t>(c));
    chain(0);
}

void ModuleStreamWriter::writeScrambledBlock(std::span<const uint8_t> block) {
    writeVarUInt(static_cast<uint32_t>(block.size()));
    uint8_t previous = kScrambleByte;
    for (uint8_t plain : block) {
        previous = plain ^ previous;
        bytes_.push_back(previous);
    }
}

// A finite, non-zero value is its frexp mantissa m (0.5 <= |m| < 1) as the Int n, then the exponent e as one byte
// that the reader takes as signed. Three cases the plain rule gets wrong are written so that any reader of the form
// gets them right: m = -0.5 would give n = 0, which reads as +0.5, so it is written as n = -1 (which reads back as
// -0.5 exactly); e = 128 (values from 2^127) does not fit the byte, so the value is written as 2m with e = 127 (n
// still fits); values below 2^-129, which no exponent byte reaches, are written as zero.
void ModuleStreamWriter::writeFloat(float value) {
    if (std::isnan(value)) return writeVarInt(kFileFloatNaN);
    if (std::isinf(value)) return writeVarInt(value > 0 ? kFileFloatPlusInfinity : kFileFloatMinusInfinity);
    if (value == 0.0f) return writeVarInt(kFileFloatZero);
    int exponent = 0;
    double mantissa = std::frexp(static_cast<double>(value), &exponent);
    if (exponent > 127) {
        mantissa *= 2;
        exponent = 127;
    }
    if (exponent < -128) return writeVarInt(kFileFloatZero);
    int32_t n = 0;
    if (mantissa >= 0) {
        n = static_cast<int32_t>((mantissa - 0.5) * kMantissaScale);
    } else {
        n = -static_cast<int32_t>((-mantissa - 0.5) * kMantissaScale);
        if (n == 0) n = -1;
    }
    writeVarInt(n);
    writeByte(static_cast<uint8_t>(exponent & 0xFF));
}

uint8_t ModuleStreamReader::readByte() {
    if (position_ >= bytes_.size()) fail();
    return bytes_[position_++] ^ kScrambleByte;
}

uint32_t ModuleStreamReader::readVarUInt() {
    uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
        const uint8_t bits = readByte();
        value = (value << 7) | (bits & 0x7F);
        if (bits & 0x80) break;
    }
    return value;
}

int32_t ModuleStreamReader::readVarInt() {
    const uint32_t u = readVarUInt();
    return static_cast<int32_t>((u & 1) ? ~(u >> 1) : u >> 1);
}

void ModuleStreamReader::readChained(uint8_t* out, std::size_t n) {
    if (n > remaining()) fail();
    const uint8_t* stored = bytes_.data() + position_;
    for (std::size_t i = n; i-- > 1;) out[i] = stored[i] ^ stored[i - 1];
    if (n > 0) out[0] = stored[0] ^ kScrambleByte;
    position_ += n;
}

std::string ModuleStreamReader::readScrambledString() {
    const uint32_t n = readVarUInt();
    if (n == 0 || n > remaining()) fail();
    std::string text(n, '\0');
    readChained(reinterpret_cast<uint8_t*>(text.data()), n);
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::vector<uint8_t> ModuleStreamReader::readScrambledBlock() {
    const uint32_t n = readVarUInt();
    if (n > remaining()) fail();
    std::vector<uint8_t> block(n);
    readChained(block.data(), n);
    return block;
}

std::size_t ModuleStreamReader::readScrambledBlockInto(uint8_t* buffer, std::size_t capacity) {
    const uint32_t n = readVarUInt();
    if (n > capacity) fail();
    readChained(buffer, n);
    return n;
}

float ModuleStreamReader::readFloat() {
    const int32_t n = readVarInt();
    switch (n) {
        case kFileFloatNaN: return NAN;
        case kFileFloatPlusInfinity: return INFINITY;
        case kFileFloatMinusInfinity: return -INFINITY;
        case kFileFloatZero: return 0.0f;
        default: break;
    }
    const int exponent = static_cast<int8_t>(readByte());
    const double magnitude = std::fabs(static_cast<double>(n)) * (1.0 / kMantissaScale) + 0.5;
    const double value = std::ldexp(n >= 0 ? magnitude : -magnitude, exponent);
    // A stored mantissa beyond the writer's range can leave the float range: that is an infinity, not a cast
    // the language leaves undefined.
    if (std::fabs(value) > FLT_MAX) return value > 0 ? INFINITY : -INFINITY;
    return static_cast<float>(value);
}

void ModuleStreamReader::requireRoom(std::size_t count, std::size_t minimumBytes) const {
    if (count > remaining() / minimumBytes) fail();
}

std::size_t ModuleStreamReader::readCount(std::size_t minimumBytes) {
    const std::size_t count = readVarUInt();
    requireRoom(count, minimumBytes);
    return count;
}

std::size_t ModuleStreamReader::readIntCount(std::size_t minimumBytes) {
    const int32_t count = readVarInt();
    if (count < 0) fail();
    requireRoom(static_cast<std::size_t>(count), minimumBytes);
    return static_cast<std::size_t>(count);
}

std::size_t ModuleStreamReader::readUInt16Count(std::size_t minimumBytes) {
    const std::size_t count = readVarUInt16();
    requireRoom(count, minimumBytes);
    return count;
}

}  // namespace kestrel

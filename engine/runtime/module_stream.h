// The byte-level form of module files: variable-length integers, chained strings and blocks, flags and the
// file's float form, every byte scrambled with one constant. The writer appends to a buffer in memory; the reader
// works on a whole file held in memory and checks every read against what remains, so a damaged or hostile file
// ends in ModuleFormatError, never in a read outside the buffer or an allocation larger than the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// Mixed into every byte of a module file (single bytes directly, strings and blocks as the first link of a chain).
inline constexpr uint8_t kScrambleByte = 0xB6;

// Float values the file stores as one Int with no exponent byte.
inline constexpr int32_t kFileFloatNaN = 0x7FFFFFFE;
inline constexpr int32_t kFileFloatPlusInfinity = 0x7FFFFFFC;
inline constexpr int32_t kFileFloatMinusInfinity = 0x7FFFFFFD;
inline constexpr int32_t kFileFloatZero = 0x7FFFFFFF;

class ModuleStreamWriter {
public:
    // One byte, scrambled on its own (flags, exponent bytes, opcodes, filler).
    void writeByte(uint8_t value) { bytes_.push_back(value ^ kScrambleByte); }
    // 1 to 5 bytes, 7-bit groups with the most significant first; bit 7 marks the last byte.
    void writeVarUInt(uint32_t value);
    // Zigzag: 0, -1, 1, -2 become the UInts 0, 1, 2, 3.
    void writeVarInt(int32_t value);
    void writeVarInt16(int16_t value) { writeVarInt(value); }
    // The low 16 bits of the value.
    void writeVarUInt16(uint32_t value) { writeVarUInt(value & 0xFFFF); }
    // UInt length + 1, then the text and its NUL, chained. The text ends at its first NUL.
    void writeScrambledString(std::string_view text);
    // UInt length, then the bytes, chained.
    void writeScrambledBlock(std::span<const uint8_t> bytes);
    void writeFlag(bool present) { writeByte(present ? 1 : 0); }
    void writeFiller() { writeByte(0); }
    void writeFloat(float value);

    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// The reader's one failure: the bytes are not a well-formed module file.
struct ModuleFormatError : std::runtime_error {
    ModuleFormatError() : std::runtime_error("Invalid module file format") {}
};

class ModuleStreamReader {
public:
    explicit ModuleStreamReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t readByte();
    // The fifth byte always ends a number, whatever its bit 7; the result keeps the low 32 bits.
    uint32_t readVarUInt();
    int32_t readVarInt();
    int16_t readVarInt16() { return static_cast<int16_t>(readVarInt()); }
    uint16_t readVarUInt16() { return static_cast<uint16_t>(readVarUInt()); }
    // The text up to its first NUL. A stored length of 0 (no room for the NUL) or one beyond the file fails.
    std::string readScrambledString();
    std::vector<uint8_t> readScrambledBlock();
    // Into a caller's buffer; a block longer than the capacity fails. Returns the length.
    std::size_t readScrambledBlockInto(uint8_t* buffer, std::size_t capacity);
    // Any stored byte other than the scrambled 0 is present.
    bool readFlag() { return readByte() != 0; }
    float readFloat();

    // A count of items that each take at least minimumBytes of the file: read as a UInt (or, for the records
    // that store it so, an Int that must not be negative) and refused when the rest of the file cannot hold it.
    std::size_t readCount(std::size_t minimumBytes);
    std::size_t readIntCount(std::size_t minimumBytes);
    std::size_t readUInt16Count(std::size_t minimumBytes);
    // Refuses a count the rest of the file cannot hold.
    void requireRoom(std::size_t count, std::size_t minimumBytes) const;

    std::size_t remaining() const { return bytes_.size() - position_; }
    bool atEnd() const { return position_ == bytes_.size(); }

    [[noreturn]] static void fail() { throw ModuleFormatError(); }

private:
    // Takes n bytes and unchains them into out (plain[i] = stored[i] ^ stored[i - 1], the first with the scramble).
    void readChained(uint8_t* out, std::size_t n);

    std::span<const uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace kestrel

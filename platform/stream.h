// File streams as the game uses them: little-endian binary values, raw blocks, the game's sized strings
// (32-bit length, then one byte per character) and text lines (read up to LF without CR, written with CR LF).
// Reading past the end never faults: the read gives zeros or what was left, and `eof` and `failed` say so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class OpenMode {
    Read,       // an existing file, from its start
    Write,      // created, or truncated when it exists
    ReadWrite,  // an existing file, kept as it is, from its start
};

class Stream {
public:
    // Opens a game path (see files.h for how paths are resolved); null when the file cannot be opened.
    static std::unique_ptr<Stream> open(std::string_view path, OpenMode mode);
    // Takes over an open C file (used for the temporary file of an atomic write).
    Stream(std::FILE* file, int64_t size);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    int32_t readInt();
    int64_t readLong();
    uint8_t readByte();
    float readFloat();
    // Up to `count` bytes into `buffer`; returns how many were read.
    size_t readBytes(void* buffer, size_t count);
    // `count` bytes as a text (fewer at the end of the stream).
    std::string readString(size_t count);
    // A 32-bit length, then that many bytes. A negative length, or one longer than what is left, marks the
    // stream failed and gives what could be read, so a damaged file never asks for a huge allocation.
    std::string readSizedString();
    // A 32-bit count, then that many sized strings, appended to `list`; the reading stops at the first entry a
    // damaged stream cannot give whole.
    void readTextList(std::vector<std::string>& list);
    // Bytes up to the next LF (which is consumed), without any CR; at the end of the stream, what is left.
    // At most `maxLength` bytes are kept; the rest of a longer line is read past and dropped.
    std::string readLine(size_t maxLength = SIZE_MAX);

    void writeInt(int32_t value);
    void writeLong(int64_t value);
    void writeByte(uint8_t value);
    void writeFloat(float value);
    void writeBytes(const void* data, size_t count);
    void writeString(std::string_view text);  // the bytes only, no length
    void writeSizedString(std::string_view text);
    void writeTextList(const std::vector<std::string>& list);  // the count, then each entry as a sized string
    void writeLine(std::string_view text);  // the text, then CR LF

    int64_t position() const { return position_; }
    // Moves to `offset` from the start (clamped to 0..size); false when the file refused.
    bool seek(int64_t offset);
    int64_t size() const { return size_; }
    bool eof() const { return position_ >= size_; }
    // True once a read came up short or a write was not completed.
    bool failed() const { return readShort_ || writeFailed_; }
    // The system's error number of the first write that failed (0: none, or no file to write to).
    int writeError() const { return writeError_; }

    // Flushes and closes; false when anything written could not be stored. The destructor closes too.
    bool close();
    // Flushes and forces the data to the disk; false when that or any earlier write failed.
    bool sync();

private:
    enum class LastOp { None, Read, Write };
    void prepare(LastOp op);
    // Marks the stream failed, keeping the error number of its first failed write.
    void failWrite(int error);

    std::FILE* file_;
    int64_t position_ = 0;
    int64_t size_;
    bool readShort_ = false;
    bool writeFailed_ = false;
    int writeError_ = 0;
    LastOp lastOp_ = LastOp::None;
};

// Every line of a text file as readLine gives them (no entry after a final line break); nothing when the file
// cannot be opened or holds more than `largest` bytes.
std::optional<std::vector<std::string>> readAllLines(std::string_view path, int64_t largest = INT64_MAX);

}  // namespace platform

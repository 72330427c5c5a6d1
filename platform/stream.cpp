// File streams (see stream.h). Values are put together byte by byte, so the files are little-endian whatever
// the machine.
#include "platform/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>

#include "platform/files.h"

namespace platform {
namespace {

// The little-endian value of `count` bytes read from the stream; missing bytes count as zero.
uint64_t readLittleEndian(Stream& stream, size_t count) {
    // Zeroed first, so a read that comes up short leaves the missing high bytes at 0. `count` may
    // be at most 8, the size of this buffer.
    unsigned char bytes[8] = {};
    stream.readBytes(bytes, count);
    uint64_t value = 0;
    // Starts at the last byte, the most significant one: the file bytes 34 12 give 0x12 first and
    // then 0x1234.
    for (size_t i = count; i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

void writeLittleEndian(Stream& stream, uint64_t value, size_t count) {
    unsigned char bytes[8];
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    stream.writeBytes(bytes, count);
}

}  // namespace

std::unique_ptr<Stream> Stream::open(std::string_view path, OpenMode mode) {
    const std::string real = resolvePath(path);
    // Opened without blocking, so that a FIFO named like a game file cannot hold the game; anything but a regular
    // file (a FIFO, a device, a folder) is refused before a byte is read or written.
    const int flags = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY | O_CREAT : O_RDWR;
    // The flags leave out O_TRUNC on purpose: an existing file is only emptied further down, once
    // it is known to be a regular file.
    const int fd = ::open(real.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return nullptr;
    struct stat info {};
    // The order matters, as each test runs only if those before it passed: the type is checked
    // before ftruncate may empty the file, and O_NONBLOCK, needed only for the open itself, is
    // cleared last.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (mode == OpenMode::Write && ftruncate(fd, 0) != 0) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    // From here the C stream owns the descriptor, so only the failure path below still closes it
    // directly.
    std::FILE* file = fdopen(fd, mode == OpenMode::Read ? "rb" : mode == OpenMode::Write ? "wb" : "r+b");
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    // `info` was filled before the truncation, so its size is stale for Write and 0 is given
    // instead.
    return std::make_unique<Stream>(file, mode == OpenMode::Write ? 0 : static_cast<int64_t>(info.st_size));
}

Stream::Stream(std::FILE* file, int64_t size) : file_(file), size_(size) {}

// The result of close is lost here; a writer that must know whether its data was stored calls
// close itself first.
Stream::~Stream() { close(); }

// C streams need a positioning call between a read and a following write, and the other way round.
void Stream::prepare(LastOp op) {
    // Seeks only when the direction changes, so runs of reads or of writes keep their buffering.
    // `position_` has to match the bytes really moved, because it is where the next operation
    // resumes.
    if (lastOp_ != LastOp::None && lastOp_ != op) fseeko(file_, position_, SEEK_SET);
    lastOp_ = op;
}

// A request for 0 bytes succeeds even without a file and never marks the stream failed. The loss
// of the file shows up as a short read, not as a crash.
size_t Stream::readBytes(void* buffer, size_t count) {
    if (count == 0) return 0;
    if (!file_) {
        readShort_ = true;
        return 0;
    }
    prepare(LastOp::Read);
    const size_t got = std::fread(buffer, 1, count, file_);
    position_ += static_cast<int64_t>(got);
    if (got < count) readShort_ = true;
    return got;
}

// The value passes through uint32_t so that its top bit becomes the sign: four FF bytes give -1.
int32_t Stream::readInt() { return static_cast<int32_t>(static_cast<uint32_t>(readLittleEndian(*this, 4))); }
int64_t Stream::readLong() { return static_cast<int64_t>(readLittleEndian(*this, 8)); }
uint8_t Stream::readByte() { return static_cast<uint8_t>(readLittleEndian(*this, 1)); }
float Stream::readFloat() { return std::bit_cast<float>(static_cast<uint32_t>(readLittleEndian(*this, 4))); }

std::string Stream::readString(size_t count) {
    // Never allocate more than the stream still holds.
    const size_t left = static_cast<size_t>(std::max<int64_t>(size_ - position_, 0));
    // Sized by what is left, then cut to what fread really delivered. Asking for 100 bytes with 10
    // left gives 10 and marks the stream failed below, since the shortened read itself may look
    // complete.
    std::string text(std::min(count, left), '\0');
    text.resize(readBytes(text.data(), text.size()));
    if (text.size() < count) readShort_ = true;
    return text;
}

std::string Stream::readSizedString() {
    const int32_t length = readInt();
    if (length < 0) {
        readShort_ = true;
        return {};
    }
    return readString(static_cast<size_t>(length));
}

void Stream::readTextList(std::vector<std::string>& list) {
    const int32_t count = readInt();
    // `failed` also covers earlier trouble: if the count itself was cut short, or the stream had
    // already failed, no entry is read.
    for (int32_t i = 0; i < count && !failed(); ++i) {
        std::string entry = readSizedString();
        if (failed()) return;
        list.push_back(std::move(entry));
    }
}

std::string Stream::readLine(size_t maxLength) {
    std::string line;
    if (!file_) return line;
    prepare(LastOp::Read);
    for (int c; (c = std::getc(file_)) != EOF;) {
        ++position_;
        if (c == '\n') break;
        // A CR is dropped wherever it stands in the line, not just before the LF. Bytes beyond
        // `maxLength` still advance `position_`, so the next call begins at the next line.
        if (c != '\r' && line.size() < maxLength) line.push_back(static_cast<char>(c));
    }
    return line;
}

void Stream::failWrite(int error) {
    // Only the first failure sets the number, since later ones are often just consequences of it.
    // A first failure without a file records 0, and that 0 then stays.
    if (!writeFailed_) writeError_ = error;
    writeFailed_ = true;
}

void Stream::writeBytes(const void* data, size_t count) {
    if (!file_) {
        failWrite(0);
        return;
    }
    if (count == 0) return;
    prepare(LastOp::Write);
    const size_t put = std::fwrite(data, 1, count, file_);
    position_ += static_cast<int64_t>(put);
    // Overwriting inside the file leaves the size alone; only writing past the old end makes it
    // grow.
    size_ = std::max(size_, position_);
    if (put < count) failWrite(errno);
}

void Stream::writeInt(int32_t value) { writeLittleEndian(*this, static_cast<uint32_t>(value), 4); }
void Stream::writeLong(int64_t value) { writeLittleEndian(*this, static_cast<uint64_t>(value), 8); }
void Stream::writeByte(uint8_t value) { writeLittleEndian(*this, value, 1); }
void Stream::writeFloat(float value) { writeLittleEndian(*this, std::bit_cast<uint32_t>(value), 4); }
void Stream::writeString(std::string_view text) { writeBytes(text.data(), text.size()); }

void Stream::writeSizedString(std::string_view text) {
    writeInt(static_cast<int32_t>(text.size()));
    writeString(text);
}

void Stream::writeTextList(const std::vector<std::string>& list) {
    writeInt(static_cast<int32_t>(list.size()));
    for (const std::string& entry : list) writeSizedString(entry);
}

void Stream::writeLine(std::string_view text) {
    writeString(text);
    writeString("\r\n");
}

bool Stream::seek(int64_t offset) {
    if (!file_) return false;
    offset = std::clamp<int64_t>(offset, 0, size_);
    if (fseeko(file_, offset, SEEK_SET) != 0) return false;
    position_ = offset;
    // The fseeko above already is the positioning call that C requires between reading and
    // writing, so the next operation of either kind may follow directly. The failure marks are not
    // cleared by a seek.
    lastOp_ = LastOp::None;
    return true;
}

bool Stream::sync() {
    if (!file_) return false;
    // fflush hands the C buffer to the system and must come before fsync, which can only force out
    // what the system already has.
    if (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0) failWrite(errno);
    return !writeFailed_;
}

bool Stream::close() {
    if (!file_) return !writeFailed_;
    if (std::fclose(file_) != 0) failWrite(errno);
    // fclose ends the stream even when it reports an error, so the pointer is dropped either way.
    // A second close, such as the destructor's, then just repeats the result.
    file_ = nullptr;
    return !writeFailed_;
}

std::optional<std::vector<std::string>> readAllLines(std::string_view path, int64_t largest) {
    auto in = Stream::open(path, OpenMode::Read);
    // The size is checked before any line is read, so an oversized file costs no memory. An empty
    // file passes and gives an empty list, which differs from nothing.
    if (!in || in->size() > largest) return std::nullopt;
    std::vector<std::string> lines;
    while (!in->eof()) lines.push_back(in->readLine());
    return lines;
}

}  // namespace platform

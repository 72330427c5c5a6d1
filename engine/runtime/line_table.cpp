// Line tables: built from their entries into a compact block, and looked up by code position by walking it.
#include "engine/runtime/line_table.h"

#include <algorithm>

namespace kestrel {

namespace {

const std::string kNoFile;

// Numbers go into the block 7 bits a byte, low bits first, the top bit set on every byte but the last.
int numberSize(uint64_t value) {
    int size = 1;
    for (; value >= 0x80; value >>= 7) ++size;
    return size;
}

uint8_t* putNumber(uint8_t* out, uint64_t value) {
    for (; value >= 0x80; value >>= 7) *out++ = static_cast<uint8_t>(value | 0x80);
    *out++ = static_cast<uint8_t>(value);
    return out;
}

// A difference between two 32-bit values as a number, small ones of either sign in few bytes.
uint64_t differenceCode(int32_t value, int32_t previous) {
    const int64_t difference = static_cast<int64_t>(value) - previous;
    return (static_cast<uint64_t>(difference) << 1) ^ static_cast<uint64_t>(difference >> 63);
}

uint64_t nameIndex(LineTable::FileNames& names, const std::string& name) {
    const auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) return static_cast<uint64_t>(found - names.begin());
    names.push_back(name);
    return names.size() - 1;
}

}  // namespace

// Reads the numbers of a table's block in order.
class LineTable::Cursor {
public:
    explicit Cursor(const uint8_t* bytes) : at_(bytes) {}

    uint64_t number() {
        uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const uint8_t byte = *at_++;
            value |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return value;
        }
    }
    // The value that a difference from the previous one stands for.
    int32_t next(int32_t previous) {
        const uint64_t coded = number();
        const int64_t difference = static_cast<int64_t>(coded >> 1) ^ -static_cast<int64_t>(coded & 1);
        return static_cast<int32_t>(previous + difference);
    }
    // Moves past the line entries to the file-entry count.
    void skipLines() {
        for (uint64_t n = number() * 2; n > 0; --n) number();
    }

private:
    const uint8_t* at_;
};

LineTable::LineTable(const std::vector<LineEntry>& lines, const std::vector<FileEntry>& files, FileNames& names,
                     RecordStore* store) {
    if (lines.empty() && files.empty()) return;
    // The block's size first, so that it is written in place; file names join the shared names in entry order.
    std::size_t size = static_cast<std::size_t>(numberSize(lines.size()) + numberSize(files.size()));
    int32_t offset = 0;
    int32_t line = 0;
    for (const LineEntry& entry : lines) {
        size += static_cast<std::size_t>(numberSize(differenceCode(entry.offset, offset)) +
                                         numberSize(differenceCode(entry.line, line)));
        offset = entry.offset;
        line = entry.line;
    }
    offset = 0;
    for (const FileEntry& entry : files) {
        size += static_cast<std::size_t>(numberSize(differenceCode(entry.offset, offset)) +
                                         numberSize(nameIndex(names, entry.name)));
        offset = entry.offset;
    }

    bytes_ = FixedArray<uint8_t>(size, store);
    uint8_t* out = putNumber(bytes_.data(), lines.size());
    offset = 0;
    line = 0;
    for (const LineEntry& entry : lines) {
        out = putNumber(out, differenceCode(entry.offset, offset));
        out = putNumber(out, differenceCode(entry.line, line));
        offset = entry.offset;
        line = entry.line;
    }
    out = putNumber(out, files.size());
    offset = 0;
    for (const FileEntry& entry : files) {
        out = putNumber(out, differenceCode(entry.offset, offset));
        out = putNumber(out, nameIndex(names, entry.name));
        offset = entry.offset;
    }
}

bool LineTable::hasLines() const { return !bytes_.empty() && bytes_[0] != 0; }

bool LineTable::hasFiles() const {
    if (bytes_.empty()) return false;
    Cursor in(bytes_.data());
    in.skipLines();
    return in.number() != 0;
}

std::vector<LineTable::LineEntry> LineTable::lines() const {
    std::vector<LineEntry> entries;
    if (bytes_.empty()) return entries;
    Cursor in(bytes_.data());
    LineEntry entry{0, 0};
    for (uint64_t n = in.number(); n > 0; --n) {
        entry.offset = in.next(entry.offset);
        entry.line = in.next(entry.line);
        entries.push_back(entry);
    }
    return entries;
}

std::vector<LineTable::FileEntry> LineTable::files(const FileNames& names) const {
    std::vector<FileEntry> entries;
    if (!hasFiles()) return entries;
    Cursor in(bytes_.data());
    in.skipLines();
    int32_t offset = 0;
    for (uint64_t n = in.number(); n > 0; --n) {
        offset = in.next(offset);
        entries.push_back({names[in.number()], offset});
    }
    return entries;
}

int32_t LineTable::lineAt(int32_t position, bool instrumented) const {
    if (!hasLines()) return -1;
    const int32_t p = instrumented ? plainOffset(position) : position;
    Cursor in(bytes_.data());
    int32_t offset = 0;
    int32_t entryLine = 0;
    int32_t line = 0;
    for (uint64_t n = in.number(); n > 0; --n) {
        offset = in.next(offset);
        entryLine = in.next(entryLine);
        if (p < offset) break;
        line = entryLine;
    }
    return line;
}

// Each line entry's first instruction has a 2-byte hook in front of it in instrumented code; a position inside a
// hook belongs to the hook's line.
int32_t LineTable::plainOffset(int32_t position) const {
    if (bytes_.empty()) return position;
    int32_t hooks = 0;
    int32_t lineStart = 0;
    Cursor in(bytes_.data());
    int32_t offset = 0;
    int32_t line = 0;
    for (uint64_t n = in.number(); n > 0; --n) {
        offset = in.next(offset);
        line = in.next(line);
        if (offset + 2 * hooks > position) break;
        lineStart = offset;
        ++hooks;
    }
    return std::max(position - 2 * hooks, lineStart);
}

int32_t LineTable::instrumentedOffset(int32_t plainPosition) const {
    if (bytes_.empty()) return plainPosition;
    Cursor in(bytes_.data());
    int32_t offset = 0;
    int32_t line = 0;
    int32_t hooks = 0;
    for (uint64_t n = in.number(); n > 0; --n) {
        offset = in.next(offset);
        line = in.next(line);
        if (offset >= plainPosition) break;
        ++hooks;
    }
    return plainPosition + 2 * hooks;
}

const std::string& LineTable::fileAt(int32_t position, bool instrumented, const FileNames& names) const {
    if (!hasFiles()) return kNoFile;
    // A file entry's offset is that of the first instruction from the new file, so that instruction belongs to it.
    const int32_t p = instrumented ? plainOffset(position) : position;
    Cursor in(bytes_.data());
    in.skipLines();
    const std::string* name = nullptr;
    int32_t offset = 0;
    for (uint64_t n = in.number(); n > 0; --n) {
        offset = in.next(offset);
        const std::string& entryName = names[in.number()];
        if (!name) name = &entryName;  // the first entry's file also covers positions before it
        if (p < offset) break;
        name = &entryName;
    }
    return *name;
}

}  // namespace kestrel

// A function's line table: code positions to source lines and source files, for run-time error messages, stack
// traces and the debugger. The compiler's code layout builds it; module files carry it. The entries are kept as
// compact differences in one block, and file names as indexes into the list of names that the module keeps for all
// its tables (the calls that need names are given that list).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/fixed_array.h"

namespace kestrel {

class ModuleStreamReader;
class ModuleStreamWriter;

class LineTable {
public:
    struct LineEntry {
        int32_t offset;
        int32_t line;
        bool operator==(const LineEntry&) const = default;
    };
    struct FileEntry {
        std::string name;
        int32_t offset;
    };
    // The source-file names of a module's line tables, each name once.
    using FileNames = std::vector<std::string>;

    LineTable() = default;
    // A table of the entries; file names not yet in the names join them. Its block comes from the store when one is
    // given, else from the heap.
    LineTable(const std::vector<LineEntry>& lines, const std::vector<FileEntry>& files, FileNames& names,
              RecordStore* store = nullptr);

    // The source line of the code position: -1 without line entries, 0 before the first entry. In instrumented
    // code each line entry owns a 2-byte hook in front of its first instruction.
    int32_t lineAt(int32_t position, bool instrumented) const;
    // The source file of the code position: "" without file entries. The names are those the table was made with.
    const std::string& fileAt(int32_t position, bool instrumented, const FileNames& names) const;

    // Between plain and instrumented code positions (one 2-byte hook before each line entry's first instruction): a
    // plain position that begins a line maps onto that line's hook; a position inside a hook maps to its line's start.
    int32_t plainOffset(int32_t position) const;
    int32_t instrumentedOffset(int32_t plainPosition) const;

    bool hasLines() const;
    bool hasFiles() const;
    // The entries, in order.
    std::vector<LineEntry> lines() const;
    std::vector<FileEntry> files(const FileNames& names) const;

    // The table's module-file form; a reader refuses offsets beyond the code or out of order.
    void write(ModuleStreamWriter& out, const FileNames& names) const;
    static LineTable read(ModuleStreamReader& in, std::size_t codeSize, FileNames& names, RecordStore* store);

private:
    class Cursor;

    // The line-entry count, the line entries, the file-entry count and the file entries, as variable-length
    // numbers: each offset and line as its difference from the previous entry's, each file as its name's index.
    // None for a table without entries.
    FixedArray<uint8_t> bytes_;
};

}  // namespace kestrel

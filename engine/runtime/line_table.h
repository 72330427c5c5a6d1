// A function's line table: code positions to source lines and source files, for run-time error messages, stack
// traces and the debugger. The compiler's code layout builds it; module files carry it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrel {

class ModuleStreamReader;
class ModuleStreamWriter;

class LineTable {
public:
    struct LineEntry {
        int32_t offset;
        int32_t line;
    };
    struct FileEntry {
        std::string name;
        int32_t offset;
    };

    // The source line of the code position: -1 without line entries, 0 before the first entry. In instrumented
    // code each line entry owns a 2-byte hook in front of its first instruction.
    int32_t lineAt(int32_t position, bool instrumented) const;
    // The source file of the code position: "" without file entries.
    const std::string& fileAt(int32_t position, bool instrumented) const;

    // The table's module-file form; a reader refuses offsets beyond the code or out of order.
    void write(ModuleStreamWriter& out) const;
    void read(ModuleStreamReader& in, std::size_t codeSize);

    std::vector<LineEntry> lines;
    std::vector<FileEntry> files;

private:
    // The plain-code offset of a position in instrumented code.
    int32_t plainOffset(int32_t position) const;
};

}  // namespace kestrel

// Line tables: looked up by code position.
#include "engine/runtime/line_table.h"

#include <algorithm>


namespace kestrel {

namespace {
const std::string kNoFile;
}  // namespace

int32_t LineTable::lineAt(int32_t position, bool instrumented) const {
    if (lines.empty()) return -1;
    const int32_t p = instrumented ? plainOffset(position) : position;
    int32_t line = 0;
    for (const LineEntry& entry : lines) {
        if (p < entry.offset) break;
        line = entry.line;
    }
    return line;
}

// Each line entry's first instruction has a 2-byte hook in front of it in instrumented code; a position inside a
// hook belongs to the hook's line.
int32_t LineTable::plainOffset(int32_t position) const {
    int32_t hooks = 0;
    int32_t lineStart = 0;
    for (const LineEntry& entry : lines) {
        if (entry.offset + 2 * hooks > position) break;
        lineStart = entry.offset;
        ++hooks;
    }
    return std::max(position - 2 * hooks, lineStart);
}

const std::string& LineTable::fileAt(int32_t position, bool instrumented) const {
    if (files.empty()) return kNoFile;
    // A file entry's offset is that of the first instruction from the new file, so that instruction belongs to it.
    int32_t p = instrumented ? plainOffset(position) : position;
    const std::string* name = &files.front().name;
    for (const FileEntry& entry : files) {
        if (p < entry.offset) break;
        name = &entry.name;
    }
    return *name;
}

}  // namespace kestrel

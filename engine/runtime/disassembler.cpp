// The disassembler: listings of functions and modules.
#include "engine/runtime/disassembler.h"

#include <cstdio>

#include "engine/runtime/module.h"
#include "engine/runtime/opcodes.h"

namespace kestrel {

using namespace op;

namespace {

// Builds text listings of bytecode in three layers: the module listing joins the function
// listings, and each function listing puts a header before its decoded code. Decoding walks the
// bytes from offset 0, and the length found for one instruction gives the start of the next.
// Formatted pieces pass through a 64-byte buffer that cuts longer output, so text of unbounded
// length, such as signatures and quoted operands, is appended directly.
void appendf(std::string& out, const char* format, auto... values) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, values...);
    out += buffer;
}

// Reads up to the terminating zero, so the text must have one. Bytes 32 to 126 stand as they are,
// apart from the escaped quote and backslash; a tab (9) becomes \x09.
void appendQuoted(std::string& out, const uint8_t* text) {
    out += '"';
    for (; *text; ++text) {
        switch (*text) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (*text < 32 || *text >= 127) {
                    appendf(out, "\\x%02x", *text);
                } else {
                    out += static_cast<char>(*text);
                }
        }
    }
    out += '"';
}

void appendCounts(std::string& out, const char* label, const SlotCounts& counts) {
    out += label;
    for (int32_t count : counts) appendf(out, " %d", count);
    out += '\n';
}

}  // namespace

std::string disassembleCode(std::span<const uint8_t> code) {
    std::string out;
    const int size = static_cast<int>(code.size());
    int position = 0;
    while (position < size) {
        const uint8_t* at = code.data() + position;
        const OpcodeInfo& info = opcodeInfo(*at);
        appendf(out, "%04d %s", position, info.name ? info.name : "NOP");
        int length = instructionLength(code.data(), size, position);
        // Stopping here keeps the operand reads below inside the code; a zero length would also
        // never advance the position.
        if (length == 0) {
            out += " <cut>\n";
            break;
        }
        switch (info.operand) {
            case OPERAND_INT:
                appendf(out, " %d", readInt32(at + 1));
                if (info.flow == FLOW_JUMP || info.flow == FLOW_BRANCH) {
                    // Jumps count from the end of their 5-byte instruction, one opcode byte and
                    // four operand bytes: at offset 10, operand -10 gives 10 + 5 - 10, shown as
                    // 0005.
                    appendf(out, " (-> %04d)", position + 5 + readInt32(at + 1));
                }
                break;
            case OPERAND_FLOAT:
                appendf(out, " %g", static_cast<double>(readFloat32(at + 1)));
                break;
            case OPERAND_INT2:
                appendf(out, " %d %d", readInt32(at + 1), readInt32(at + 5));
                break;
            case OPERAND_TEXT:
                out += ' ';
                appendQuoted(out, at + 1);
                break;
            case OPERAND_NONE:
                break;
        }
        out += '\n';
        position += length;
    }
    return out;
}

std::string disassembleFunction(const FunctionRecord& function) {
    std::string out;
    appendf(out, "function %d ", function.functionIndex);
    out.append(function.signature.shortName()).append(" ").append(function.signature.fullName()).append("\n");
    appendCounts(out, "locals", function.slotCounts.locals());
    appendCounts(out, "params", function.slotCounts.parameters());
    appendCounts(out, "frame", function.slotCounts.frame());
    out += disassembleCode(function.code);
    return out;
}

std::string disassembleModule(const Module& module) {
    std::string out = "module " + module.name + "\n";
    for (const auto& function : module.functions) {
        // Null entries are skipped, so the listed indices can have gaps.
        if (function) out += disassembleFunction(*function);
    }
    return out;
}

}  // namespace kestrel

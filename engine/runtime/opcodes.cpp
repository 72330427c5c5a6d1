// The opcode table made from the opcode list, and the sizes and operands of encoded instructions.
#include "engine/runtime/opcodes.h"

#include <cstring>
#include <string_view>

namespace kestrel {

namespace {

// The name an opcode is written with; NULL_REF stands for NULL.
constexpr const char* spelled(const char* name) { return std::string_view(name) == "NULL_REF" ? "NULL" : name; }

}  // namespace

// Built at compile time, so that no static initialiser can see it unbuilt.
#define KRL_OPCODE_INFO(name, operand, flow, variable, i, f, s, o, ia, fa, sa, oa) \
    OpcodeInfo{spelled(#name), OPERAND_##operand, FLOW_##flow, VARIES_##variable, {i, f, s, o, ia, fa, sa, oa}},
constinit const std::array<OpcodeInfo, kLastOpcode + 1> opcodeTable = {{
    OpcodeInfo{nullptr, OPERAND_NONE, FLOW_NEXT, VARIES_NOT, {}},
    KRL_OPCODE_LIST(KRL_OPCODE_INFO)
}};
#undef KRL_OPCODE_INFO

int instructionSize(OperandKind kind, int textLength) {
    switch (kind) {
        case OPERAND_INT:
        case OPERAND_FLOAT:
            return 5;
        case OPERAND_INT2:
            return 9;
        case OPERAND_TEXT:
            return textLength + 2;
        case OPERAND_NONE:
            break;
    }
    return 1;
}

int instructionLength(const uint8_t* code, int codeSize, int position) {
    if (position < 0 || position >= codeSize) return 0;
    OperandKind kind = operandKind(code[position]);
    if (kind == OPERAND_TEXT) {
        const void* nul = std::memchr(code + position + 1, 0, static_cast<size_t>(codeSize - position - 1));
        if (!nul) return 0;
        return static_cast<int>(static_cast<const uint8_t*>(nul) - (code + position)) + 1;
    }
    int length = instructionSize(kind);
    return length <= codeSize - position ? length : 0;
}

int32_t readInt32(const uint8_t* bytes) {
    return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                                uint32_t{bytes[3]} << 24);
}

float readFloat32(const uint8_t* bytes) {
    uint32_t bits = static_cast<uint32_t>(readInt32(bytes));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void writeInt32(uint8_t* bytes, int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace kestrel

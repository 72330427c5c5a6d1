// The opcode table made from the opcode list, and the sizes and operands of encoded instructions.
#include "engine/runtime/opcodes.h"

#include <cstring>
#include <string_view>

namespace kestrel {

namespace {

// The name an opcode is written with; NULL_REF stands for NULL.
constexpr const char* spelled(const char* name) { return std::string_view(name) == "NULL_REF" ? "NULL" : name; }

// An opcode's table entry with its fixed stack effect read from the list's notation, "I -2 +1, F +1": per stack the
// cells taken and then the cells pushed. A malformed effect stops the build.
constexpr OpcodeInfo entry(const char* name, OperandKind operand, FlowKind flow, VariableEffect variable,
                           std::string_view effect) {
    constexpr std::string_view stacks[8] = {"I", "F", "S", "O", "IA", "FA", "SA", "OA"};
    OpcodeInfo info{spelled(name), operand, flow, variable, {}, {}};
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < effect.size() && (effect[at] == ' ' || effect[at] == ',')) ++at;
    };
    for (skipBlanks(); at < effect.size(); skipBlanks()) {
        std::size_t end = at;
        while (end < effect.size() && effect[end] >= 'A' && effect[end] <= 'Z') ++end;
        int stack = 0;
        while (stack < 8 && stacks[stack] != effect.substr(at, end - at)) ++stack;
        if (stack == 8) throw "unknown value stack in an opcode's effect";
        at = end;
        for (skipBlanks(); at < effect.size() && (effect[at] == '-' || effect[at] == '+'); skipBlanks()) {
            const char sign = effect[at++];
            int count = 0;
            while (at < effect.size() && effect[at] >= '0' && effect[at] <= '9') count = count * 10 + effect[at++] - '0';
            (sign == '-' ? info.pops : info.pushes)[stack] = static_cast<int8_t>(count);
        }
    }
    return info;
}

}  // namespace

// Built at compile time, so that no static initialiser can see it unbuilt.
#define KRL_OPCODE_INFO(name, operand, flow, variable, effect) \
    entry(#name, OPERAND_##operand, FLOW_##flow, VARIES_##variable, effect),
constinit const std::array<OpcodeInfo, kLastOpcode + 1> opcodeTable = {{
    OpcodeInfo{nullptr, OPERAND_NONE, FLOW_NEXT, VARIES_NOT, {}, {}},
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

float readFloat32(const uint8_t* bytes) {
    uint32_t bits = static_cast<uint32_t>(readInt32(bytes));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace kestrel

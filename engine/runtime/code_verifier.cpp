// Structural checks of function code before it runs.
#include "engine/runtime/code_verifier.h"

#include <cstdio>
#include <vector>

#include "engine/runtime/module.h"
#include "engine/runtime/opcodes.h"

namespace kestrel {

using namespace op;

namespace {

// The value class whose globals a global instruction addresses (GILOAD .. GARLOAD, GISTORE .. GARSTORE).
int globalClass(int opcode) { return opcode <= GARLOAD ? opcode - GILOAD : opcode - GISTORE; }

// The value class of a local-variable instruction (LILOAD .. LRLOAD, LISTORE .. LRSTORE).
int localClass(int opcode) { return opcode <= LRLOAD ? opcode - LILOAD : opcode - LISTORE; }

bool fail(std::string& error, const char* what, int position) {
    char text[128];
    std::snprintf(text, sizeof text, "%s at offset %d", what, position);
    error = text;
    return false;
}

}  // namespace

bool verifyFunctionCode(const Module& module, const FunctionRecord& function, std::string& error) {
    // A frame larger than a value stack is valid: entering the function fails with "Stack overflow".
    for (int c = 0; c < VALUE_CLASS_COUNT; ++c) {
        if (function.paramCounts[c] < 0 || function.localCounts[c] < function.paramCounts[c] ||
            function.frameSizes[c] < function.localCounts[c]) {
            error = "invalid frame sizes";
            return false;
        }
    }
    const std::vector<uint8_t>& code = function.code;
    const int size = static_cast<int>(code.size());
    std::vector<bool> starts(code.size() + 1, false);
    std::vector<int> jumpTargets;
    int position = 0;
    int last = 0;
    while (position < size) {
        const int length = instructionLength(code.data(), size, position);
        if (length <= 0) {
            return fail(error, "instruction cut off", position);
        }
        starts[static_cast<std::size_t>(position)] = true;
        const int opcode = code[static_cast<std::size_t>(position)];
        const int32_t operand = length >= 5 ? readInt32(&code[static_cast<std::size_t>(position) + 1]) : 0;
        if (opcode == CALL || opcode == FUNCPTR) {
            if (operand < 0 || operand >= module.functionCount()) {
                return fail(error, "call of a function that does not exist", position);
            }
        } else if ((opcode >= GILOAD && opcode <= GARLOAD) || (opcode >= GISTORE && opcode <= GARSTORE)) {
            if (operand < 0 || operand >= module.globalCounts[globalClass(opcode)]) {
                return fail(error, "global variable that does not exist", position);
            }
        } else if ((opcode >= LILOAD && opcode <= LRLOAD) || (opcode >= LISTORE && opcode <= LRSTORE)) {
            if (operand < 1 || operand > function.frameSizes[localClass(opcode)]) {
                return fail(error, "local variable outside the frame", position);
            }
        } else if (opcode == CMD && operand < 0) {
            if (static_cast<std::size_t>(~operand) >= module.commandBindings.size()) {
                return fail(error, "command binding that does not exist", position);
            }
        } else if (opcode >= IPOP_x && opcode <= RPOP_x) {
            if (operand > function.frameSizes[opcode - IPOP_x]) {
                return fail(error, "more cells dropped than the frame holds", position);
            }
        } else if (opcode >= INEWARRAY && opcode <= RNEWARRAY) {
            if (operand < 0 || operand > function.frameSizes[VALUE_INT]) {
                return fail(error, "invalid array dimension count", position);
            }
        } else if (opcode >= JMP && opcode <= JMPT) {
            jumpTargets.push_back(position + length + operand);
        }
        last = position;
        position += length;
    }
    starts[static_cast<std::size_t>(size)] = false;
    for (int target : jumpTargets) {
        if (target < 0 || target >= size || !starts[static_cast<std::size_t>(target)]) {
            return fail(error, "jump outside the code or into an instruction", target);
        }
    }
    const FlowKind endFlow = size == 0 ? FLOW_NEXT : opcodeInfo(code[static_cast<std::size_t>(last)]).flow;
    if (endFlow != FLOW_RETURN && endFlow != FLOW_JUMP) {
        return fail(error, "code runs past its end", size);
    }
    return true;
}

}  // namespace kestrel

// Code-generation contexts: depth bookkeeping and instruction making.
#include "engine/compiler/code_gen_context.h"

#include <algorithm>

#include "engine/compiler/compilation.h"
#include "engine/runtime/opcodes.h"

namespace kestrel {

CodeGenContext CodeGenContext::nested(InstructionList& loopExitLabels) {
    CodeGenContext loop = *this;
    loop.parent = this;
    loop.exitLabels = &loopExitLabels;
    return loop;
}

std::unique_ptr<Instruction> CodeGenContext::make(int32_t opcode, int32_t operand, int32_t operand2) const {
    auto instruction = std::make_unique<Instruction>(
        opcode, line,
        std::array<int32_t, 4>{depth(VALUE_INT), depth(VALUE_FLOAT), depth(VALUE_STRING), depth(VALUE_OBJECT)});
    instruction->operand = operand;
    instruction->operand2 = operand2;
    return instruction;
}

std::unique_ptr<Instruction> CodeGenContext::makeText(int32_t opcode, std::string text) const {
    std::unique_ptr<Instruction> instruction = make(opcode);
    instruction->text = std::move(text);
    return instruction;
}

InstructionList CodeGenContext::emit(int32_t opcode, int32_t operand, int32_t operand2, const StackChange& more) {
    InstructionList list(make(opcode, operand, operand2));
    const OpcodeInfo& info = opcodeInfo(opcode);
    SlotCounts taken = more.taken;
    if (info.variable == VARIES_OPERAND_CELLS && operand > 0) {
        taken[static_cast<size_t>(opcode - op::IPOP_x)] += operand;
    } else if (info.variable == VARIES_OPERAND_INTS) {
        taken[VALUE_INT] += operand;
    }
    // The stacks are counted apart: each gives up what the instruction takes, then receives what it gives.
    for (size_t cls = 0; cls < counters.size(); ++cls) {
        counters[cls].lower(taken[cls] + info.pops[cls]);
        counters[cls].raise(more.given[cls] + info.pushes[cls]);
    }
    return list;
}

InstructionList CodeGenContext::emitText(int32_t opcode, std::string text) {
    InstructionList list = emit(opcode);
    list.last()->text = std::move(text);
    return list;
}

void CodeGenContext::raise(int valueClass, int32_t n) {
    if (valueClass >= 0 && valueClass < VALUE_CLASS_COUNT) counters[static_cast<size_t>(valueClass)].raise(n);
}

void CodeGenContext::lower(int valueClass, int32_t n) {
    if (valueClass >= 0 && valueClass < VALUE_CLASS_COUNT) counters[static_cast<size_t>(valueClass)].lower(n);
}

void CodeGenContext::adoptMaxima(const CodeGenContext& other) {
    for (size_t i = 0; i < counters.size(); ++i) {
        counters[i].maximum = std::max(counters[i].maximum, other.counters[i].maximum);
    }
}

void CodeGenContext::restoreDepths(const CodeGenContext& saved) {
    for (size_t i = 0; i < counters.size(); ++i) {
        counters[i].current = saved.counters[i].current;
        counters[i].maximum = std::max(counters[i].maximum, saved.counters[i].maximum);
    }
    line = saved.line;
}

void CodeGenContext::reset() {
    counters.fill(DepthCounter{});
}

void CodeGenContext::fail(const char* message) const {
    throwCompileError(line, sourceName != nullptr ? *sourceName : std::string(), "%s", message);
}

}  // namespace kestrel

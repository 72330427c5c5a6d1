// Code-generation contexts: depth bookkeeping and instruction making.
#include "engine/compiler/code_gen_context.h"

#include <algorithm>

#include "engine/compiler/compilation.h"
#include "engine/runtime/opcodes.h"

namespace kestrel {

namespace {

// The value stacks that an opcode's fixed effect moves, with the cells it takes and gives on each. Most opcodes move
// one stack or two, so that applying the effect walks only those.
struct FixedEffect {
    struct Stack {
        uint8_t valueClass;
        int8_t taken;
        int8_t given;
    };
    uint8_t count = 0;
    std::array<Stack, VALUE_CLASS_COUNT> stacks{};
};

// Made from the opcode table, which is complete before any dynamic initialisation.
const std::array<FixedEffect, kLastOpcode + 1> fixedEffects = [] {
    std::array<FixedEffect, kLastOpcode + 1> effects{};
    for (size_t opcode = 0; opcode < effects.size(); ++opcode) {
        const OpcodeInfo& info = opcodeTable[opcode];
        FixedEffect& effect = effects[opcode];
        for (uint8_t cls = 0; cls < VALUE_CLASS_COUNT; ++cls) {
            if (info.pops[cls] != 0 || info.pushes[cls] != 0) {
                effect.stacks[effect.count++] = {cls, info.pops[cls], info.pushes[cls]};
            }
        }
    }
    return effects;
}();

}  // namespace

CodeGenContext CodeGenContext::nested(int32_t loopExitLabel) {
    CodeGenContext loop = *this;
    loop.parent = this;
    loop.exitLabel = loopExitLabel;
    return loop;
}

void CodeGenContext::emit(int32_t opcode, int32_t operand, int32_t operand2) {
    code->add(opcode, line, operand, operand2);
    applyEffect(opcode, operand, nullptr);
}

void CodeGenContext::emit(int32_t opcode, int32_t operand, int32_t operand2, const StackChange& more) {
    code->add(opcode, line, operand, operand2);
    applyEffect(opcode, operand, &more);
}

void CodeGenContext::emitText(int32_t opcode, std::string_view text) {
    code->addText(opcode, line, text);
    applyEffect(opcode, 0, nullptr);
}

void CodeGenContext::applyEffect(int32_t opcode, int32_t operand, const StackChange* more) {
    const OpcodeInfo& info = opcodeInfo(opcode);
    if (more == nullptr && info.variable != VARIES_OPERAND_CELLS && info.variable != VARIES_OPERAND_INTS) {
        const FixedEffect& effect = fixedEffects[isOpcode(opcode) ? static_cast<size_t>(opcode) : 0];
        for (uint8_t i = 0; i < effect.count; ++i) {
            DepthCounter& counter = counters[effect.stacks[i].valueClass];
            counter.lower(effect.stacks[i].taken);
            counter.raise(effect.stacks[i].given);
        }
        return;
    }
    SlotCounts taken = more ? more->taken : SlotCounts{};
    const SlotCounts given = more ? more->given : SlotCounts{};
    if (info.variable == VARIES_OPERAND_CELLS && operand > 0) {
        taken[static_cast<size_t>(opcode - op::IPOP_x)] += operand;
    } else if (info.variable == VARIES_OPERAND_INTS) {
        taken[VALUE_INT] += operand;
    }
    // The stacks are counted apart: each gives up what the instruction takes, then receives what it gives.
    for (size_t cls = 0; cls < counters.size(); ++cls) {
        counters[cls].lower(taken[cls] + info.pops[cls]);
        counters[cls].raise(given[cls] + info.pushes[cls]);
    }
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

// Code-generation contexts: depth bookkeeping and instruction making.
#include "engine/compiler/code_gen_context.h"

#include <algorithm>

#include "engine/compiler/compilation.h"
#include "engine/runtime/opcodes.h"

namespace kestrel {

// Made from the opcode table, which is complete before any dynamic initialisation. Numbers that are not opcodes
// (the pseudo-instructions) move nothing.
const std::array<CodeGenContext::FixedEffect, kLastOpcode + 1> CodeGenContext::fixedEffects = [] {
    std::array<FixedEffect, kLastOpcode + 1> effects{};
    // Slot 0 keeps a count of 0, and applyFixedEffect looks up every non-opcode there, so the
    // lookup needs no branch for them.
    for (size_t opcode = 1; opcode < effects.size(); ++opcode) {
        const OpcodeInfo& info = opcodeTable[opcode];
        FixedEffect& effect = effects[opcode];
        effect.inFull = info.variable == VARIES_OPERAND_CELLS || info.variable == VARIES_OPERAND_INTS;
        for (uint8_t cls = 0; cls < VALUE_CLASS_COUNT; ++cls) {
            if (info.pops[cls] == 0 && info.pushes[cls] == 0) continue;
            // Both entries are taken and a third stack moves, so the opcode goes to
            // applyFullEffect, which reads the table itself and ignores the partial entries.
            if (effect.count == effect.valueClass.size()) {
                effect.inFull = true;
                break;
            }
            effect.valueClass[effect.count] = cls;
            // Only the net change is kept: popping 2 and pushing 1 gives -1, and raising by -1
            // lowers the depth without touching the maximum.
            effect.change[effect.count++] = static_cast<int8_t>(info.pushes[cls] - info.pops[cls]);
        }
    }
    return effects;
}();

CodeGenContext CodeGenContext::nested(int32_t loopExitLabel) {
    CodeGenContext loop = *this;
    // The parent is held by address, so this context must outlive the loop's. The copied counters
    // start at the enclosing depths, which lets an "Exit" pop just what the loop has added.
    loop.parent = this;
    loop.exitLabel = loopExitLabel;
    return loop;
}

void CodeGenContext::emit(int32_t opcode, int32_t operand, int32_t operand2, const StackChange& more) {
    code->add(opcode, line, operand, operand2);
    applyFullEffect(opcode, operand, &more);
}

void CodeGenContext::emitText(int32_t opcode, std::string_view text) {
    code->addText(opcode, line, text);
    applyFixedEffect(opcode, 0);
}

void CodeGenContext::applyFullEffect(int32_t opcode, int32_t operand, const StackChange* more) {
    const OpcodeInfo& info = opcodeInfo(opcode);
    SlotCounts taken = more ? more->taken : SlotCounts{};
    const SlotCounts given = more ? more->given : SlotCounts{};
    if (info.variable == VARIES_OPERAND_CELLS && operand > 0) {
        // The drop opcodes follow value class order from IPOP_x, so the distance is the class:
        // IPOP_x + 2 with operand 3 takes 3 cells from class 2.
        taken[static_cast<size_t>(opcode - op::IPOP_x)] += operand;
    } else if (info.variable == VARIES_OPERAND_INTS) {
        taken[VALUE_INT] += operand;
    }
    // The stacks are counted apart: each gives up what the instruction takes, then receives what it gives.
    for (size_t cls = 0; cls < counters.size(); ++cls) {
        // Lowering first keeps the maximum exact: at depth 3, taking 2 and giving 1 peaks at 3,
        // while the reverse order would record 4.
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
        // Current depths are not taken over, so the enclosing context carries on at the depth it
        // had before the loop.
        counters[i].maximum = std::max(counters[i].maximum, other.counters[i].maximum);
    }
}

void CodeGenContext::restoreDepths(const CodeGenContext& saved) {
    for (size_t i = 0; i < counters.size(); ++i) {
        // A return statement empties the counters for its own path; code after it is still
        // generated at the depth from before.
        counters[i].current = saved.counters[i].current;
        counters[i].maximum = std::max(counters[i].maximum, saved.counters[i].maximum);
    }
    line = saved.line;
}

void CodeGenContext::reset() {
    counters.fill(DepthCounter{});
}

void CodeGenContext::fail(const char* message) const {
    // The message goes in as an argument, not as the format, so a percent sign in it stays plain
    // text.
    throwCompileError(line, sourceName != nullptr ? *sourceName : std::string(), "%s", message);
}

}  // namespace kestrel

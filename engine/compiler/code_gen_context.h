// The state of code generation in one function or one loop: the instruction list the code goes to, the depth of each
// of the eight value stacks with the largest depth reached, the source line, and for loops the label their "Exit"
// statements jump to. Instructions are appended through emit, which applies the instruction's own effect on the
// stacks from the opcode table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/compiler/function_bytecode.h"
#include "engine/runtime/opcodes.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {

class NestingLimit;

// One value stack's bookkeeping: raising the current depth raises the maximum with it, lowering leaves it.
struct DepthCounter {
    int32_t current = 0;
    int32_t maximum = 0;

    void raise(int32_t n) {
        current += n;
        if (current > maximum) maximum = current;
    }
    void lower(int32_t n) { current -= n; }
};

// Cells an instruction moves beyond its fixed effect in the opcode table: what a command or an element access takes
// and gives, per value class.
struct StackChange {
    SlotCounts taken{};
    SlotCounts given{};
};

class CodeGenContext {
public:
    // Where the instructions go: the function's bytecode.
    FunctionBytecode* code = nullptr;
    // The label that the loop's "Exit" statements jump to, placed behind the loop; -1 outside loops.
    int32_t exitLabel = -1;
    CodeGenContext* parent = nullptr;
    const NestingLimit* nesting = nullptr;      // guards the walk of deeply nested code
    const std::string* sourceName = nullptr;    // the source of the code being generated, for errors
    // Temporaries only, per value class: a function's locals lie below them in the frame.
    std::array<DepthCounter, VALUE_CLASS_COUNT> counters{};
    int32_t line = 0;

    // A nested loop context: a copy of this one whose parent is this one.
    CodeGenContext nested(int32_t loopExitLabel);

    // Appends the instruction at the current line without applying its effect on the value stacks: markers, and pops
    // on paths that leave a block.
    void append(int32_t opcode, int32_t operand = 0) { code->add(opcode, line, operand); }
    // Appends the instruction at the current line and applies its effect on the value stacks, first all it takes and
    // then all it gives: the opcode's fixed effect, the cells its operand names for the drops and array creations,
    // and `more` for what the table leaves to commands and element access. Calls set the depths back themselves.
    void emit(int32_t opcode, int32_t operand = 0, int32_t operand2 = 0) {
        code->add(opcode, line, operand, operand2);
        applyFixedEffect(opcode, operand);
    }
    void emit(int32_t opcode, int32_t operand, int32_t operand2, const StackChange& more);
    void emitText(int32_t opcode, std::string_view text);
    // A jump to the label.
    void emitJump(int32_t opcode, int32_t label) { emit(opcode, label); }
    // Labels: made first, so that jumps can name them, and placed at the current line where they land.
    int32_t newLabel() { return code->newLabel(); }
    void placeLabel(int32_t label) { code->placeLabel(label); }

    int32_t depth(int valueClass) const { return counters[static_cast<size_t>(valueClass)].current; }
    void raise(int valueClass, int32_t n = 1);
    void lower(int valueClass, int32_t n = 1);
    // The same for the stack a type's values live on; nothing for void and unresolved types.
    void raise(const TypeDesc& type, int32_t n = 1) { raise(valueClassOf(type), n); }
    void lower(const TypeDesc& type, int32_t n = 1) { lower(valueClassOf(type), n); }

    // Takes the larger of each maximum from a nested context.
    void adoptMaxima(const CodeGenContext& other);
    // Sets the current depths and the line back to a saved copy's. Each maximum is the larger of the two, so that a
    // frame also holds the temporaries of argument lists and returned values.
    void restoreDepths(const CodeGenContext& saved);
    // All counters to 0.
    void reset();

    // Throws a compile error at the current line and source.
    [[noreturn]] void fail(const char* message) const;

private:
    // The change of depth an opcode makes on the one or two value stacks that most opcodes move. Drops and array
    // creations take more cells, which their operand names, and a few opcodes move more stacks: their effect is
    // applied in full. The largest depth counts once the instruction has taken and given all.
    struct FixedEffect {
        std::array<uint8_t, 2> valueClass{};
        std::array<int8_t, 2> change{};
        uint8_t count = 0;
        bool inFull = false;
    };
    static const std::array<FixedEffect, kLastOpcode + 1> fixedEffects;

    // The effect of an instruction on the value stacks: from the table, and in full, counting the cells its operand
    // names and `more` (none: nothing more) beyond its own.
    void applyFixedEffect(int32_t opcode, int32_t operand) {
        const FixedEffect& effect = fixedEffects[isOpcode(opcode) ? static_cast<std::size_t>(opcode) : 0];
        if (effect.inFull) return applyFullEffect(opcode, operand, nullptr);
        if (effect.count > 0) counters[effect.valueClass[0]].raise(effect.change[0]);
        if (effect.count > 1) counters[effect.valueClass[1]].raise(effect.change[1]);
    }
    void applyFullEffect(int32_t opcode, int32_t operand, const StackChange* more);
};

}  // namespace kestrel

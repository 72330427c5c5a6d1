// Instruction lists: what the code generator emits and the function layout turns into bytecode. A function's
// instructions lie in one array in the order they run, each with its source line; jumps name labels, which are
// placed as pseudo-instructions where they land, and texts and call shapes are kept beside the array.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/symbol_table.h"

namespace kestrel {

// Pseudo-opcodes that produce no bytecode of their own.
enum PseudoOpcode : int32_t {
    PSEUDO_NOP = 0,           // removed before layout
    PSEUDO_JUMPTARGET = -1,   // a label: the position of the next real instruction
    PSEUDO_CHANGE_FILE = -2,  // the following instructions come from the file named by the text
};

// One instruction before layout. The operand of a jump (JMP, JMPF, JMPT) and of a label is the label's number, that
// of SCONST and PSEUDO_CHANGE_FILE the number of its text, and that of CALLPTR the number of its call shape.
struct Instruction {
    int32_t opcode;
    int32_t operand;
    int32_t operand2;
    int32_t sourceLine;
};

// The instructions of one function, with the labels, texts and call shapes they refer to.
class InstructionList {
public:
    // Appends an instruction; the reference holds until the next one is appended.
    Instruction& add(int32_t opcode, int32_t line, int32_t operand = 0, int32_t operand2 = 0) {
        return instructions_.emplace_back(Instruction{opcode, operand, operand2, line});
    }
    // Appends an instruction whose operand is the text.
    Instruction& addText(int32_t opcode, int32_t line, std::string_view text);
    // A label not yet placed: jumps may name it before it is.
    int32_t newLabel() { return labelCount_++; }
    // Places the label here: it marks the position of the next instruction that makes code.
    void placeLabel(int32_t label, int32_t line) { add(PSEUDO_JUMPTARGET, line, label); }
    // Keeps the shape of a call through a function pointer; its number is the CALLPTR's operand.
    int32_t addCallShape(const CallShape& shape);

    // What an instruction's operand refers to.
    std::string_view text(const Instruction& instruction) const;
    const CallShape& callShape(const Instruction& instruction) const;
    int32_t labelCount() const { return labelCount_; }

    // Room for this many instructions before the array grows.
    void reserve(std::size_t count) { instructions_.reserve(count); }
    bool empty() const { return instructions_.empty(); }
    std::size_t size() const { return instructions_.size(); }
    std::vector<Instruction>::const_iterator begin() const { return instructions_.begin(); }
    std::vector<Instruction>::const_iterator end() const { return instructions_.end(); }

    // Removes every instruction for which drop(instruction) is true.
    template <class Pred>
    void removeIf(Pred drop) {
        instructions_.erase(std::remove_if(instructions_.begin(), instructions_.end(), drop), instructions_.end());
    }

private:
    struct TextSpan {
        uint32_t start;
        uint32_t length;
    };

    std::vector<Instruction> instructions_;
    std::string textBytes_;  // every text, one after the other
    std::vector<TextSpan> texts_;
    std::vector<CallShape> callShapes_;
    int32_t labelCount_ = 0;
};

}  // namespace kestrel

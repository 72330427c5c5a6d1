// Instruction lists: what the code generator emits and the function layout turns into bytecode. A function's
// instructions lie in one array in the order they run, each with its source line; jumps name labels, which are
// placed as pseudo-instructions where they land, and texts and call shapes are kept beside the array.
#pragma once

#include <cstdint>
#include <memory>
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

// The instructions of one function, with the labels, texts and call shapes they refer to. A list may be cleared
// and filled again: it keeps its room, so that one list serves function after function.
class InstructionList {
public:
    InstructionList() = default;
    InstructionList(const InstructionList&) = delete;
    InstructionList& operator=(const InstructionList&) = delete;

    // Appends an instruction; the reference holds until the next one is appended.
    Instruction& add(int32_t opcode, int32_t line, int32_t operand = 0, int32_t operand2 = 0) {
        if (size_ == capacity_) grow();
        return instructions_[size_++] = Instruction{opcode, operand, operand2, line};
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
    // The bytes of all texts together.
    std::size_t textBytes() const { return textBytes_.size(); }

    // No instructions, labels, texts or call shapes; the room stays.
    void clear();
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const Instruction* begin() const { return instructions_.get(); }
    const Instruction* end() const { return instructions_.get() + size_; }

private:
    struct TextSpan {
        uint32_t start;
        uint32_t length;
    };

    // Doubles the room. Kept out of line, so that appending stays a few instructions where it is inlined.
    void grow();

    std::unique_ptr<Instruction[]> instructions_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::string textBytes_;  // every text, one after the other
    std::vector<TextSpan> texts_;
    std::vector<CallShape> callShapes_;
    int32_t labelCount_ = 0;
};

}  // namespace kestrel

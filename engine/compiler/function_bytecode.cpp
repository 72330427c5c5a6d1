// Function bytecode: instructions written in their final form as the code generator appends them.
#include "engine/compiler/function_bytecode.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "engine/runtime/opcodes.h"

namespace kestrel {

using namespace op;

// Turns instructions into bytes in one growing buffer, guided by a table that gives the size and
// operand rewrite of each opcode. A function begins with start, which drops the previous one's
// state; instructions, labels and call shapes follow. Operands are rewritten as they are appended,
// except that jumps hold label numbers until resolveJumps, and scalar locals written without
// counts wait for placeLocals. Line, file and pointer-call entries record byte offsets, which stay
// valid because later patching never changes an instruction's size.
const std::array<FunctionBytecode::OpcodeLayout, kLastOpcode + 1> FunctionBytecode::opcodeLayouts = [] {
    std::array<OpcodeLayout, kLastOpcode + 1> layouts{};
    for (int op = 0; op <= kLastOpcode; ++op) {
        // Its entry stays at the default, so the opcode can't be appended directly; it is written
        // only in place of RET, with RET's size.
        if (op == RET_FROM_DEL) continue;
        OpcodeLayout& layout = layouts[static_cast<size_t>(op)];
        const OperandKind operand = operandKind(op);
        layout.size = static_cast<int8_t>(operand == OPERAND_TEXT ? -1 : instructionSize(operand));
        // Locals: 4-7 and 12-15 scalars, 8-11 and 16-19 arrays, loads before stores.
        if ((op >= LILOAD && op <= LRLOAD) || (op >= LISTORE && op <= LRSTORE)) {
            layout.rewrite = Rewrite::LOCAL;
            // Loads and stores of one type share a class: opcodes 5 and 13 both give 1, the index
            // into localCounts.
            layout.localClass = static_cast<uint8_t>(op <= LARLOAD ? op - LILOAD : op - LISTORE);
        } else if ((op >= LAILOAD && op <= LARLOAD) || (op >= LAISTORE && op <= LARSTORE)) {
            layout.rewrite = Rewrite::LOCAL_ARRAY;
        } else if (op >= JMP && op <= JMPT) {
            layout.rewrite = Rewrite::JUMP;
        } else if (op == RET) {
            layout.rewrite = Rewrite::RET;
        } else if (op == CALLPTR) {
            layout.rewrite = Rewrite::CALLPTR;
        } else if (op == CMD) {
            layout.rewrite = Rewrite::CMD;
        }
    }
    return layouts;
}();

const FunctionBytecode::OpcodeLayout& FunctionBytecode::layoutOf(int32_t opcode) {
    static const OpcodeLayout noCode{};
    return opcode >= 0 && opcode <= kLastOpcode ? opcodeLayouts[static_cast<size_t>(opcode)] : noCode;
}

void FunctionBytecode::start(const Setup& setup) {
    setup_ = setup;
    size_ = 0;
    labelOffsets_.clear();
    jumps_.clear();
    lines_.clear();
    files_.clear();
    callShapes_.clear();
    pointerCalls_.clear();
    lastLine_ = -1;
    hasInstruction_ = false;
    if (setup_.lineInfo) files_.push_back({std::string(setup_.sourceFile), 0});
}

void FunctionBytecode::grow(std::size_t extra) {
    // At least doubles the buffer, so repeated appends stay cheap. size_ counts the bytes in use,
    // room_.size() the space available.
    room_.resize(std::max(size_ + kLargestFixedSize + extra, room_.size() * 2));
}

void FunctionBytecode::noteLine(int32_t line) {
    if (line != lastLine_ && setup_.lineInfo && line >= 0) {
        // Runs before the instruction's bytes are counted in size_, so the entry points at its
        // first byte. Instructions that stay on the same line add no entry.
        lines_.push_back({static_cast<int32_t>(size_), line});
        lastLine_ = line;
    }
}

void FunctionBytecode::addInFull(int32_t opcode, int32_t line, int32_t operand, int32_t operand2) {
    if (opcode > 0) hasInstruction_ = true;
    const OpcodeLayout& layout = layoutOf(opcode);
    if (layout.size <= 0) {
        // A text opcode appended without text still gets its terminating zero.
        if (layout.size < 0) addText(opcode, line, {});
        return;
    }
    const auto at = static_cast<int32_t>(size_);
    reserve(0);
    noteLine(line);
    switch (layout.rewrite) {
        case Rewrite::NONE:
            break;
        case Rewrite::LOCAL:
            // Counts from the top of the locals of its class: with 3 of them, index 0 becomes 2
            // and index 2 becomes 0.
            operand = setup_.localCounts[layout.localClass] - operand - 1;
            break;
        case Rewrite::LOCAL_ARRAY:
            // Index 0 becomes -1 and 2 becomes -3; no count is involved, so placeLocals can leave
            // arrays alone.
            operand = ~operand;
            break;
        case Rewrite::JUMP:
            jumps_.push_back(at);
            break;
        case Rewrite::RET:
            if (setup_.destructor) opcode = RET_FROM_DEL;
            break;
        case Rewrite::CALLPTR:
            // The operand must be an index returned by addCallShape; at() throws for any other.
            pointerCalls_.push_back({at, callShapes_.at(static_cast<std::size_t>(operand))});
            break;
        case Rewrite::CMD:
            // A command met for the first time gets the next binding index.
            if (operand >= 256) {
                CommandIdMap& ids = *setup_.commandIds;
                // The first new command gets index 0, written as -1, the next -2; a repeated
                // command finds its old index. Operands below 256 are written unchanged.
                operand = ~ids.try_emplace(operand, static_cast<int32_t>(ids.size())).first->second;
            }
            break;
    }
    write(opcode, operand, operand2, layout.size);
}

void FunctionBytecode::addText(int32_t opcode, int32_t line, std::string_view text) {
    if (opcode > 0) hasInstruction_ = true;
    // The zero byte ends the text in the code, so anything after an embedded one has to go. "abc"
    // takes 5 bytes with opcode and terminator.
    text = text.substr(0, text.find('\0'));
    uint8_t* const out = reserve(text.size());
    noteLine(line);
    out[0] = static_cast<uint8_t>(opcode);
    if (!text.empty()) std::memcpy(out + 1, text.data(), text.size());
    out[text.size() + 1] = 0;
    size_ += text.size() + 2;
}

int32_t FunctionBytecode::newLabel() {
    // -1 marks a label not placed yet; resolveJumps fails on a jump to one.
    labelOffsets_.push_back(-1);
    return static_cast<int32_t>(labelOffsets_.size() - 1);
}

void FunctionBytecode::placeLabel(int32_t label) {
    labelOffsets_.at(static_cast<std::size_t>(label)) = static_cast<int32_t>(size_);
}

void FunctionBytecode::changeFile(std::string_view name) {
    if (setup_.lineInfo) files_.push_back({std::string(name), static_cast<int32_t>(size_)});
}

int32_t FunctionBytecode::addCallShape(const CallShape& shape) {
    callShapes_.push_back(shape);
    return static_cast<int32_t>(callShapes_.size() - 1);
}

void FunctionBytecode::placeLocals(const SlotCounts& localCounts) {
    setup_.localCounts = localCounts;
    setup_.localsLater = false;
    if (localCounts == SlotCounts{}) return;  // no locals, nothing to place
    // The code was written without the counts: each scalar local's operand is its distance from the top of no
    // locals, less than the one it takes by the counts.
    uint8_t* const code = room_.data();
    const auto size = static_cast<int>(size_);
    for (int at = 0, length = 0; at < size; at += length) {
        length = instructionLength(code, size, at);
        if (length == 0) throw std::logic_error("bytecode written by the compiler does not decode");
        const OpcodeLayout& layout = opcodeLayouts[code[at]];
        if (layout.rewrite != Rewrite::LOCAL) continue;
        uint8_t* const operand = code + at + 1;
        // With 3 locals, index 0 was written as -1 and now becomes 2. A second run would add the
        // counts again.
        writeInt32(operand, readInt32(operand) + localCounts[layout.localClass]);
    }
}

bool FunctionBytecode::resolveJumps() {
    for (const int32_t at : jumps_) {
        uint8_t* const operand = room_.data() + at + 1;
        const int32_t label = readInt32(operand);
        const int32_t target = label >= 0 && static_cast<std::size_t>(label) < labelOffsets_.size()
                                   ? labelOffsets_[static_cast<std::size_t>(label)]
                                   : -1;
        if (target < 0) return false;
        // Distances count from the end of the 5-byte jump: from offset 10 to target 40 the operand
        // is 25.
        writeInt32(operand, target - (at + 5));
    }
    // The operands now hold distances, so a later call must not read them as labels.
    jumps_.clear();
    return true;
}

}  // namespace kestrel

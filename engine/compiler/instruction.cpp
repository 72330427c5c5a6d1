// Instruction lists: their room, and the texts and call shapes that instructions refer to by number.
#include "engine/compiler/instruction.h"

#include <algorithm>
#include <cstring>

namespace kestrel {

// The span is recorded before the bytes are appended, so that its start is the old end of the
// buffer: "ab" and then "cde" give the spans 0, 2 and 2, 3.
Instruction& InstructionList::addText(int32_t opcode, int32_t line, std::string_view text) {
    texts_.push_back({static_cast<uint32_t>(textBytes_.size()), static_cast<uint32_t>(text.size())});
    textBytes_.append(text);
    return add(opcode, line, static_cast<int32_t>(texts_.size() - 1));
}

void InstructionList::grow() {
    constexpr std::size_t kFirstRoom = 128;  // most functions fit
    const std::size_t room = std::max(kFirstRoom, capacity_ * 2);
    std::unique_ptr<Instruction[]> bigger(new Instruction[room]);
    // Only the filled part is copied; the first call has no old array. Copying raw bytes works
    // because Instruction is four plain integers.
    if (size_ > 0) std::memcpy(bigger.get(), instructions_.get(), size_ * sizeof(Instruction));
    instructions_ = std::move(bigger);
    capacity_ = room;
}

// Leaves the array and capacity_ alone, while labels and texts number from 0 again.
void InstructionList::clear() {
    size_ = 0;
    textBytes_.clear();
    texts_.clear();
    callShapes_.clear();
    labelCount_ = 0;
}

int32_t InstructionList::addCallShape(const CallShape& shape) {
    callShapes_.push_back(shape);
    return static_cast<int32_t>(callShapes_.size() - 1);
}

// The view points into textBytes_, so it must not be kept across a later addText or clear.
std::string_view InstructionList::text(const Instruction& instruction) const {
    const TextSpan& span = texts_.at(static_cast<std::size_t>(instruction.operand));
    return std::string_view(textBytes_).substr(span.start, span.length);
}

const CallShape& InstructionList::callShape(const Instruction& instruction) const {
    return callShapes_.at(static_cast<std::size_t>(instruction.operand));
}

}  // namespace kestrel

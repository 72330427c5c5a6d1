// Instruction lists: the texts and call shapes that instructions refer to by number.
#include "engine/compiler/instruction.h"

namespace kestrel {

Instruction& InstructionList::addText(int32_t opcode, int32_t line, std::string_view text) {
    texts_.push_back({static_cast<uint32_t>(textBytes_.size()), static_cast<uint32_t>(text.size())});
    textBytes_.append(text);
    return add(opcode, line, static_cast<int32_t>(texts_.size() - 1));
}

int32_t InstructionList::addCallShape(const CallShape& shape) {
    callShapes_.push_back(shape);
    return static_cast<int32_t>(callShapes_.size() - 1);
}

std::string_view InstructionList::text(const Instruction& instruction) const {
    const TextSpan& span = texts_.at(static_cast<std::size_t>(instruction.operand));
    return std::string_view(textBytes_).substr(span.start, span.length);
}

const CallShape& InstructionList::callShape(const Instruction& instruction) const {
    return callShapes_.at(static_cast<std::size_t>(instruction.operand));
}

}  // namespace kestrel

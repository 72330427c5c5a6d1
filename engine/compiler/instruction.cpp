// Instruction lists: appending and iterative destruction.
#include "engine/compiler/instruction.h"

namespace kestrel {

InstructionList::InstructionList(std::unique_ptr<Instruction> single) {
    push(std::move(single));
}

InstructionList::InstructionList(InstructionList&& other) noexcept
    : head_(std::move(other.head_)), tail_(other.tail_) {
    other.tail_ = nullptr;
}

InstructionList& InstructionList::operator=(InstructionList&& other) noexcept {
    if (this != &other) {
        clear();
        head_ = std::move(other.head_);
        tail_ = other.tail_;
        other.tail_ = nullptr;
    }
    return *this;
}

InstructionList& InstructionList::append(InstructionList&& other) {
    if (other.empty()) return *this;
    if (!head_) {
        head_ = std::move(other.head_);
    } else {
        tail_->next = std::move(other.head_);
    }
    tail_ = other.tail_;
    other.tail_ = nullptr;
    return *this;
}

Instruction& InstructionList::push(std::unique_ptr<Instruction> instruction) {
    Instruction* added = instruction.get();
    if (!head_) {
        head_ = std::move(instruction);
    } else {
        tail_->next = std::move(instruction);
    }
    tail_ = added;
    while (tail_->next) tail_ = tail_->next.get();
    return *added;
}

void InstructionList::clear() {
    std::unique_ptr<Instruction> at = std::move(head_);
    while (at) at = std::move(at->next);
    tail_ = nullptr;
}

InstructionList appendInstructions(InstructionList a, InstructionList b) {
    a.append(std::move(b));
    return a;
}

}  // namespace kestrel

// Instruction lists: appending and iterative destruction; the pool instructions are made from.
#include "engine/compiler/instruction.h"

#include <algorithm>
#include <new>

namespace kestrel {

namespace {

thread_local InstructionPool* openPool = nullptr;

constexpr std::size_t kFirstBlockRooms = 256;
constexpr std::size_t kLargestBlockRooms = 16384;

}  // namespace

union InstructionPool::Room {
    Room* next;  // while free
    alignas(Instruction) unsigned char bytes[sizeof(Instruction)];
};

InstructionPool::InstructionPool() : outer_(openPool) { openPool = this; }

InstructionPool::~InstructionPool() {
    openPool = outer_;
    for (const Block& block : blocks_) ::operator delete(block.rooms);
}

void* InstructionPool::take() {
    InstructionPool* pool = openPool;
    if (pool == nullptr) return nullptr;
    if (Room* room = pool->free_) {
        pool->free_ = room->next;
        return room;
    }
    if (pool->blocks_.empty() || pool->usedInLast_ == pool->blocks_.back().count) {
        const std::size_t count =
            pool->blocks_.empty() ? kFirstBlockRooms : std::min(2 * pool->blocks_.back().count, kLargestBlockRooms);
        pool->blocks_.reserve(pool->blocks_.size() + 1);
        pool->blocks_.push_back({static_cast<Room*>(::operator new(count * sizeof(Room))), count});
        pool->usedInLast_ = 0;
    }
    return pool->blocks_.back().rooms + pool->usedInLast_++;
}

bool InstructionPool::giveBack(void* given) {
    const auto at = reinterpret_cast<std::uintptr_t>(given);
    for (InstructionPool* pool = openPool; pool != nullptr; pool = pool->outer_) {
        // The newest blocks are the largest: searched first.
        for (auto block = pool->blocks_.rbegin(); block != pool->blocks_.rend(); ++block) {
            const auto start = reinterpret_cast<std::uintptr_t>(block->rooms);
            if (at >= start && at < start + block->count * sizeof(Room)) {
                Room* room = static_cast<Room*>(given);
                room->next = pool->free_;
                pool->free_ = room;
                return true;
            }
        }
    }
    return false;
}

void* Instruction::operator new(std::size_t size) {
    if (void* room = InstructionPool::take()) return room;
    return ::operator new(size);
}

void Instruction::operator delete(void* instruction) {
    if (!InstructionPool::giveBack(instruction)) ::operator delete(instruction);
}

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

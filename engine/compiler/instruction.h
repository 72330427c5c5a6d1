// Instruction lists: what the code generator emits and the function layout turns into bytecode. An instruction still
// carries symbolic jump targets, its source line and the depths of the int, float, string and object stacks before
// it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/module.h"

namespace kestrel {

// Pseudo-opcodes that produce no bytecode of their own.
enum PseudoOpcode : int32_t {
    PSEUDO_NOP = 0,           // removed before layout
    PSEUDO_JUMPTARGET = -1,   // a label: the position of the next real instruction
    PSEUDO_CHANGE_FILE = -2,  // the following instructions come from the file named by the text
};

struct Instruction {
    Instruction(int32_t op, int32_t line, const std::array<int32_t, 4>& depthsBefore)
        : opcode(op), sourceLine(line), depths(depthsBefore) {}

    // From the pool open on the calling thread, if any, else from the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* instruction);

    int32_t opcode;
    int32_t operand = 0;
    int32_t operand2 = 0;
    std::string text;                // SCONST and CHANGE_FILE
    Instruction* target = nullptr;   // JMP, JMPF, JMPT: the JUMPTARGET they go to
    CallShape callShape;             // CALLPTR: the shape of the pointer's signature
    std::unique_ptr<Instruction> next;
    int32_t offset = -1;             // byte offset, set by the layout
    int32_t sourceLine;
    std::array<int32_t, 4> depths;   // int, float, string and object stack depths before the instruction
};

// Instructions are made and freed by the hundred thousand while a module is built. While a pool is open on a thread,
// the instructions made there come from the pool's blocks and freed ones are reused; closing the pool frees its
// blocks, so every instruction made in it must be gone by then. Instructions made outside a pool use the heap.
class InstructionPool {
public:
    // Opens the pool on the calling thread, in place of the one open there until it closes.
    InstructionPool();
    ~InstructionPool();
    InstructionPool(const InstructionPool&) = delete;
    InstructionPool& operator=(const InstructionPool&) = delete;

    // Room for one instruction, from the pool open on the calling thread; none when no pool is open.
    static void* take();
    // Gives the room back to the open pool of the calling thread it came from; false when it is from none.
    static bool giveBack(void* room);

private:
    union Room;
    struct Block {
        Room* rooms;
        std::size_t count;
    };

    std::vector<Block> blocks_;
    std::size_t usedInLast_ = 0;
    Room* free_ = nullptr;
    InstructionPool* outer_;
};

// An owned chain of instructions with constant-time appending. Destruction walks the chain, so long functions do
// not recurse.
class InstructionList {
public:
    InstructionList() = default;
    explicit InstructionList(std::unique_ptr<Instruction> single);
    InstructionList(InstructionList&& other) noexcept;
    InstructionList& operator=(InstructionList&& other) noexcept;
    InstructionList(const InstructionList&) = delete;
    InstructionList& operator=(const InstructionList&) = delete;
    ~InstructionList() { clear(); }

    bool empty() const { return !head_; }
    Instruction* first() const { return head_.get(); }
    Instruction* last() const { return tail_; }

    // Links other behind this list's last instruction; other is left empty.
    InstructionList& append(InstructionList&& other);
    // Appends one instruction and returns it.
    Instruction& push(std::unique_ptr<Instruction> instruction);
    // Unlinks every instruction for which drop(instruction) is true.
    template <class Pred>
    void removeIf(Pred drop);
    void clear();

    // Forward iteration over the instructions.
    struct Iterator {
        Instruction* at;
        Instruction& operator*() const { return *at; }
        Instruction* operator->() const { return at; }
        Iterator& operator++() {
            at = at->next.get();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at != other.at; }
    };
    Iterator begin() const { return {head_.get()}; }
    Iterator end() const { return {nullptr}; }

private:
    std::unique_ptr<Instruction> head_;
    Instruction* tail_ = nullptr;
};

// Links list b behind list a and returns a (b when a is empty).
InstructionList appendInstructions(InstructionList a, InstructionList b);

template <class Pred>
void InstructionList::removeIf(Pred drop) {
    std::unique_ptr<Instruction>* link = &head_;
    tail_ = nullptr;
    while (*link) {
        if (drop(**link)) {
            std::unique_ptr<Instruction> gone = std::move(*link);
            *link = std::move(gone->next);
        } else {
            tail_ = link->get();
            link = &(*link)->next;
        }
    }
}

}  // namespace kestrel

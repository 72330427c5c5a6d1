// The instruction pool: freed instructions are made again from the same room, instructions made outside the pool go
// back to the heap even when they are freed while a pool is open, and nested pools each take back their own.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/compiler/instruction.h"

namespace {

using namespace kestrel;

std::unique_ptr<Instruction> instruction() {
    return std::make_unique<Instruction>(PSEUDO_NOP, 1, std::array<int32_t, 4>{});
}

TEST(InstructionPool, ReusesFreedRoomAndLeavesOtherInstructionsToTheHeap) {
    auto outside = instruction();
    const Instruction* outsideAt = outside.get();
    {
        InstructionPool pool;
        auto first = instruction();
        const Instruction* firstAt = first.get();
        first.reset();
        auto second = instruction();
        EXPECT_EQ(second.get(), firstAt);

        outside.reset();  // freed to the heap: the pool must not hand its room out
        InstructionList list;  // over several blocks of the pool
        for (int i = 0; i < 1000; ++i) {
            const Instruction& made = list.push(instruction());
            EXPECT_NE(&made, outsideAt);
        }
    }
}

TEST(InstructionPool, AnInnerPoolLeavesTheOuterPoolsInstructionsToIt) {
    InstructionPool outer;
    auto made = instruction();
    const Instruction* madeAt = made.get();
    {
        InstructionPool inner;
        made.reset();
        const auto innerMade = instruction();
        EXPECT_NE(innerMade.get(), madeAt);
    }
    const auto again = instruction();
    EXPECT_EQ(again.get(), madeAt);
}

}  // namespace

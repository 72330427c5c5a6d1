// The three slot-count sets a function record keeps per value class: its locals (parameters included), its
// parameters, and its frame (the locals plus the deepest its stacks go). Nearly every count fits in a byte, so the
// record keeps them a byte each (32 bytes in all, where three sets of 32-bit counts took 96); a function with any
// count beyond a byte keeps all three sets in a block of its own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/runtime/symbol_table.h"

namespace kestrel {

class FunctionSlotCounts {
public:
    FunctionSlotCounts() = default;
    FunctionSlotCounts(const SlotCounts& locals, const SlotCounts& parameters, const SlotCounts& frame);

    SlotCounts locals() const { return set(0); }
    SlotCounts parameters() const { return set(1); }
    SlotCounts frame() const { return set(2); }

private:
    SlotCounts set(int which) const;

    std::array<std::array<uint8_t, VALUE_CLASS_COUNT>, 3> small_{};
    std::unique_ptr<std::array<SlotCounts, 3>> large_;  // only when a count does not fit in small_
};

}  // namespace kestrel

// A function record's slot counts: a byte each in place, or all of them in a block of their own.
#include "engine/runtime/function_slot_counts.h"

#include <algorithm>

namespace kestrel {

// Keeps three sets of counts as bytes when every count lies in 0 to 255, and otherwise all three
// unchanged in one heap block. A non-null large_ is what tells set() which form to read.
FunctionSlotCounts::FunctionSlotCounts(const SlotCounts& locals, const SlotCounts& parameters,
                                       const SlotCounts& frame) {
    const std::array<const SlotCounts*, 3> sets{&locals, &parameters, &frame};
    const bool fit = std::all_of(sets.begin(), sets.end(), [](const SlotCounts* counts) {
        return std::all_of(counts->begin(), counts->end(), [](int32_t count) { return count >= 0 && count <= 0xFF; });
    });
    // A single 256 moves all three sets, since a byte would store it as 0.
    if (!fit) {
        large_ = std::make_unique<std::array<SlotCounts, 3>>(std::array<SlotCounts, 3>{locals, parameters, frame});
        return;
    }
    for (std::size_t s = 0; s < sets.size(); ++s) {
        for (std::size_t c = 0; c < VALUE_CLASS_COUNT; ++c) small_[s][c] = static_cast<uint8_t>((*sets[s])[c]);
    }
}

// The index must be 0 for locals, 1 for parameters or 2 for frame.
SlotCounts FunctionSlotCounts::set(int which) const {
    const auto s = static_cast<std::size_t>(which);
    if (large_) return (*large_)[s];
    SlotCounts counts;
    for (std::size_t c = 0; c < VALUE_CLASS_COUNT; ++c) counts[c] = small_[s][c];
    return counts;
}

}  // namespace kestrel

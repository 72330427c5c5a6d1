// The three slot-count sets a function record keeps per value class: its locals (parameters included), its
// parameters, and its frame (the locals plus the deepest its stacks go), packed as PackedSlotCounts keeps them.
#pragma once

#include "engine/runtime/symbol_table.h"

namespace kestrel {

class FunctionSlotCounts {
public:
    FunctionSlotCounts() = default;
    FunctionSlotCounts(const SlotCounts& locals, const SlotCounts& parameters, const SlotCounts& frame) {
        counts_.set(0, locals);
        counts_.set(1, parameters);
        counts_.set(2, frame);
    }

    SlotCounts locals() const { return counts_.get(0); }
    SlotCounts parameters() const { return counts_.get(1); }
    SlotCounts frame() const { return counts_.get(2); }

private:
    PackedSlotCounts<3> counts_;
};

}  // namespace kestrel

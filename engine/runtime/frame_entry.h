// Entering a function, written once for the interpreter's calls and for the entry points a host selects: the room
// check for the function's whole frame on every value stack it uses, then its locals above its parameters, reserved
// as 0, 0.0, empty texts and null references. The int, float, string and object tops are the caller's to give: the
// interpreter passes the copies it keeps in registers, a selection the context's own.
#pragma once

#include <bit>
#include <cstdint>

#include "engine/runtime/context.h"
#include "engine/runtime/mapped_module.h"

namespace kestrel {

// The frame that brings the context's current function back at `codeOffset`: none current (a host frame's state)
// when no function is.
inline CallFrame frameOfCurrent(const Context& ctx, int32_t codeOffset) {
    return {codeOffset, ctx.currentEntry};
}

// Whether the function's frame fits on each of the eight stacks as they stand, the stacks it takes no cells of
// included: a stack the host filled to its last cell refuses every selection.
inline bool frameFitsEveryStack(const Context& ctx, const FunctionEntry& target) {
    const SlotCounts& room = target.room;
    bool fits = ctx.ints.roomAbove(ctx.ints.top, room[VALUE_INT]) &&
                ctx.floats.roomAbove(ctx.floats.top, room[VALUE_FLOAT]) &&
                ctx.strings.roomAbove(ctx.strings.top, room[VALUE_STRING]) &&
                ctx.objects.roomAbove(ctx.objects.top, room[VALUE_OBJECT]);
    for (int c = 0; c < ARRAY_CLASS_COUNT; ++c) {
        const auto& stack = ctx.arrays[static_cast<std::size_t>(c)];
        fits = fits && stack.roomAbove(stack.top, room[VALUE_INT_ARRAY + c]);
    }
    return fits;
}

// False, with nothing changed, when the frame does not fit on a stack. The int stack is checked first, against
// Context::quickEntryLimit. While no frame in use may reach the last frame cell of an array stack, that limit is the
// int stack's last frame cell, and the stacks that the function's flags leave out are not looked at: a frame of no
// cells fits on each, as none is full (the selection of the run's entry point found room on every stack, and frames
// stay below the full stack), and so do the function's element reads, which take one array cell at a time, as no
// array stack's top stands on its last frame cell. Otherwise the limit fails every entry, which its caller then makes
// again with every stack checked (enterCheckingEveryStack). An entry whose frame may reach the last frame cell of an
// array stack brings that state about.
template <bool kEveryStackChecked = false>
__attribute__((always_inline)) inline bool enterFrame(Context& ctx, const FunctionEntry& target, int32_t*& it,
                                                      float*& ft, Text*& st, ObjectHeader**& ot) {
    const SlotCounts& room = target.room;
    const SlotCounts& reserve = target.reserve;
    if (!kEveryStackChecked && std::bit_cast<uintptr_t>(it + room[VALUE_INT]) > ctx.quickEntryLimit) {
        return false;
    }
    if (!target.intsOnly) {
        if (!ctx.floats.roomAbove(ft, room[VALUE_FLOAT])) {
            return false;
        }
        if (!target.numbersOnly) {
            if (!ctx.strings.roomAbove(st, room[VALUE_STRING]) || !ctx.objects.roomAbove(ot, room[VALUE_OBJECT])) {
                return false;
            }
            if (!target.scalarsOnly) {
                for (int c = 0; c < ARRAY_CLASS_COUNT; ++c) {
                    const auto& stack = ctx.arrays[static_cast<std::size_t>(c)];
                    const int32_t cells = room[VALUE_INT_ARRAY + c];
                    if (!stack.roomBelowLast(stack.top, cells)) [[unlikely]] {
                        if (!stack.roomAbove(stack.top, cells)) return false;
                        ctx.frameReachesArrayBound(ctx.frames.used());
                    }
                }
            }
        }
    }
    // Most functions that are called often have no locals beyond their parameters: one test for all stacks.
    if (!target.reservesCells) {
        return true;
    }
    if (!target.intsOnly) {
        if (!target.numbersOnly) {
            if (!target.scalarsOnly) {
                for (int c = 0; c < ARRAY_CLASS_COUNT; ++c) {
                    for (int32_t n = reserve[VALUE_INT_ARRAY + c]; n > 0; --n) {
                        *++ctx.arrays[static_cast<std::size_t>(c)].top = nullptr;
                    }
                }
            }
            for (int32_t n = reserve[VALUE_STRING]; n > 0; --n) *++st = emptyText();
            for (int32_t n = reserve[VALUE_OBJECT]; n > 0; --n) *++ot = nullptr;
        }
        for (int32_t n = reserve[VALUE_FLOAT]; n > 0; --n) *++ft = 0.0f;
    }
    for (int32_t n = reserve[VALUE_INT]; n > 0; --n) *++it = 0;
    return true;
}

// Enters the function on the context's own stack tops, every stack checked first: the entry of a selection, of a
// Delete method the collector runs, and of a call while a frame may reach the last frame cell of an array stack. Out
// of line, where a run's state is published.
__attribute__((noinline)) inline bool enterCheckingEveryStack(Context& ctx, const FunctionEntry& target) {
    return frameFitsEveryStack(ctx, target) &&
           enterFrame<true>(ctx, target, ctx.ints.top, ctx.floats.top, ctx.strings.top, ctx.objects.top);
}

}  // namespace kestrel

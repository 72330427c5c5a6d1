// Entering a function, written once for the interpreter's calls and for the entry points a host selects: the room
// check for the function's whole frame on every value stack it uses, then its locals above its parameters, reserved
// as 0, 0.0, empty texts and null references. The int, float, string and object tops are the caller's to give: the
// interpreter passes the copies it keeps in registers, a selection the context's own.
#pragma once

#include "engine/runtime/context.h"
#include "engine/runtime/mapped_module.h"

namespace kestrel {

// The frame that brings the context's current function back at `codeOffset`: none current (a host frame's state)
// when no function is.
inline CallFrame frameOfCurrent(const Context& ctx, int32_t codeOffset) {
    return {codeOffset, ctx.currentMappedIndex, ctx.currentEntry};
}

// False, with nothing changed, when the frame does not fit on a stack.
__attribute__((always_inline)) inline bool enterFrame(Context& ctx, const FunctionEntry& target, int32_t*& it,
                                                      float*& ft, Text*& st, ObjectHeader**& ot) {
    const SlotCounts& room = target.room;
    const SlotCounts& reserve = target.reserve;
    if ((it - ctx.ints.emptyTop()) + room[VALUE_INT] >= kValueStackCells) {
        return false;
    }
    if (!target.intsOnly) {
        if ((ft - ctx.floats.emptyTop()) + room[VALUE_FLOAT] >= kValueStackCells) {
            return false;
        }
        if (!target.numbersOnly) {
            if ((st - ctx.strings.emptyTop()) + room[VALUE_STRING] >= kValueStackCells ||
                (ot - ctx.objects.emptyTop()) + room[VALUE_OBJECT] >= kValueStackCells) {
                return false;
            }
            if (!target.scalarsOnly) {
                for (int c = 0; c < ARRAY_CLASS_COUNT; ++c) {
                    if (ctx.arrays[static_cast<std::size_t>(c)].used() + room[VALUE_INT_ARRAY + c] >=
                        kValueStackCells) {
                        return false;
                    }
                }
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

}  // namespace kestrel

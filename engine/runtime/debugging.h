// Debugging a context: switching it on and off, the step markers the interpreter meets in instrumented code, where
// each call level keeps its variables, and the level-by-level view of a suspended context that the debugging
// exports and the debugger link read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/runtime/context.h"
#include "engine/runtime/opcodes.h"

namespace kestrel {

struct FunctionEntry;
struct VarRecord;


// Notes where the function just entered (its frame pushed, its locals reserved up to the given tops) keeps its
// variables; called only while the context is debugged.
void recordDebugLevel(Context& ctx, const FunctionEntry& entry, const int32_t* ints, const float* floats,
                      const Text* strings, ObjectHeader* const* objects);

// Sets or clears a breakpoint at the line of the file in the loaded modules, or, with an empty file, in the selected
// context's current function, where line 0 is the function's start; whether one was set or cleared.
bool setBreakPoint(const std::string& file, int32_t line, bool on);

// The markers that let the run go on without anything to decide: every one outside a debug session, and the line
// hooks while the debugger lets the script run (step command 1).
inline bool debugMarkerPasses(const Context& ctx, int opcode) {
    return !ctx.debugging || (ctx.stepCommand == 1 && (opcode == op::DBG_SRC_LINE_MARKER_START ||
                                                       opcode == op::DBG_SRC_LINE_MARKER_END));
}

// Runs the step marker or Stop whose opcode byte the context's code position has just passed, the context's state
// published: kDebugGoOn when the run goes on from the code position (which the marker may have moved), else the
// result that ends the run (kRunDebugStop, 0 after step command 5, -1 with the error set).
int debugMarker(Context& ctx, int opcode);

// One call level of a suspended context: level 0 is the current function, level k the caller recorded k frames
// down. A level without a function (a host frame) has no mapping and no record.
struct DebugLevelView {
    const MappedModule* mapping = nullptr;
    const FunctionRecord* record = nullptr;
    int32_t offset = 0;                 // a position inside the level's current instruction, in its running code
    const DebugLevel* cells = nullptr;  // where its variables are; none when it was entered before debugging
};

// The number of levels (frames in use minus one; -1 with none).
int debugStackHeight(const Context& ctx);
// The view of a level; false for a level outside 0 to height - 1 (no error is set).
bool debugLevelAt(const Context& ctx, int level, DebugLevelView& view);

// Variables of a level: its function's locals (parameters first) and its module's globals; none without variable
// information. Names and descriptions of an index outside the count are empty.
int32_t debugLocalCount(const DebugLevelView& view);
int32_t debugGlobalCount(const DebugLevelView& view);
std::string_view debugLocalName(const DebugLevelView& view, int32_t index);
std::string_view debugGlobalName(const DebugLevelView& view, int32_t index);
// The value texts of a variable, empty when the context is not debugging or the value cannot be found; cut to their
// first `limit` bytes.
std::string debugLocalDescription(const Context& ctx, const DebugLevelView& view, int32_t index,
                                  std::size_t limit = std::string::npos);
std::string debugGlobalDescription(const Context& ctx, const DebugLevelView& view, int32_t index,
                                   std::size_t limit = std::string::npos);

// The text the debugger shows for the value in a cell of the record's value class: arrays empty, texts in double
// quotes, floats always with a decimal point or exponent, ints, host handles and function pointers as numbers,
// objects as their text three levels deep with field names. With a limit the text is cut to its first `limit` bytes,
// and no more of a long value is copied than that needs.
std::string describeValue(const VarRecord& record, const void* cell, std::size_t limit = std::string::npos);

}  // namespace kestrel

// Function code layout: a compiled function's instruction list becomes its function record, with the bytecode
// (offsets, stack-relative local operands, jump displacements, command bindings, the default-return epilogue), the
// line table, the signature, the variable information and the shapes of its calls through function pointers.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/compiler/instruction.h"
#include "engine/runtime/line_table.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {

class FuncSymbol;
class FunctionRecord;
class Module;
struct VarSymbol;

// The working buffers of the layout. A caller that lays out function after function keeps one, so that they are
// allocated once and not once per function.
struct LayoutScratch {
    std::vector<uint8_t> code;               // the bytes being written, with room to spare
    std::vector<int32_t> labelOffsets;       // by label, -1 until placed
    std::vector<int32_t> jumps;              // offsets of the jumps, whose operand holds the label until the end
    std::vector<LineTable::LineEntry> lines;
    std::vector<LineTable::FileEntry> files;
};

// The map from command ids to command-binding indexes that all function records of a module share while it is
// built; a new id gets the map's current size.
using CommandIdMap = std::map<int32_t, int32_t>;

// Lays out the function's instructions as function `index` of the module; its frame holds its locals and the
// temporaries, the largest depth the instructions reach on each stack above the locals (and the value the default
// return pushes). With lineInfo the line table is built (the function's own source file first), with variableInfo
// the names and records of the parameters and locals.
std::unique_ptr<FunctionRecord> layOutFunction(std::string shortName, FuncSymbol& function,
                                               const InstructionList& instructions, const SlotCounts& temporaries,
                                               Module& owner, int32_t index,
                                               CommandIdMap& commandIds, bool lineInfo, bool variableInfo,
                                               const std::string& sourceFile,
                                               const std::vector<std::unique_ptr<VarSymbol>>& locals,
                                               LayoutScratch& scratch);

}  // namespace kestrel

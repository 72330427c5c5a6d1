// Function code layout: a function's written bytecode becomes its function record, with the default-return
// epilogue, the line table, the signature, the frame, the variable information and the shapes of its calls through
// function pointers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/compiler/function_bytecode.h"
#include "engine/runtime/record_store.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {

class FuncSymbol;
class FunctionRecord;
class Module;
struct VarSymbol;

// Lays out the function's bytecode as function `index` of the module; its frame holds its locals and the
// temporaries, the largest depth the instructions reach on each stack above the locals (and the value the default
// return pushes). With variableInfo the record names its parameters and locals and describes the locals. The record
// and its arrays are made in the module's store.
RecordStore::Owned<FunctionRecord> layOutFunction(std::string_view shortName, const FuncSymbol& function,
                                                  FunctionBytecode& code, const SlotCounts& temporaries, Module& owner,
                                                  int32_t index, bool variableInfo,
                                                  const std::vector<std::unique_ptr<VarSymbol>>& locals);

}  // namespace kestrel

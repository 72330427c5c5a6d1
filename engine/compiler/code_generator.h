// The code generator: a type-checked syntax tree becomes an instruction list, with the depth of every value stack
// counted at each instruction so that locals are addressed from the stack top and every function gets its frame
// size per value class.
#pragma once

#include <string>

#include "engine/compiler/ast.h"
#include "engine/compiler/code_gen_context.h"
#include "engine/compiler/instruction.h"

namespace kestrel {

class NestingLimit;

// Appends the code of one node and its subtree (none when the node has none) to the context's instruction list. A
// failure throws a CompileError.
void generateCode(const AstNode* node, CodeGenContext& context);

// Fills the list (cleared first) with the code of a function body read from the named source, and gives the largest
// depth its temporaries reach on each value stack. The main program "_main" first runs the main program of each of
// its imported modules and ends by marking its module initialised. The nesting limit guards the walk of deeply
// nested bodies.
SlotCounts generateFunctionCode(const AstNode* body, const std::string& sourceName, const NestingLimit& nesting,
                                bool isMain, int importCount, InstructionList& code);

}  // namespace kestrel

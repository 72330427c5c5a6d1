// The code generator: a type-checked syntax tree becomes bytecode, with the depth of every value stack
// counted at each instruction so that locals are addressed from the stack top and every function gets its frame
// size per value class.
#pragma once

#include <string>

#include "engine/compiler/ast.h"
#include "engine/compiler/code_gen_context.h"
#include "engine/compiler/function_bytecode.h"

namespace kestrel {

class NestingLimit;

// Appends the code of one node and its subtree (none when the node has none) to the context's instruction list. A
// failure throws a CompileError.
void generateCode(const AstNode* node, CodeGenContext& context);

// Writes the code of a function body read from the named source to the bytecode, started for the function, and
// gives the largest depth its temporaries reach on each value stack. The main program "_main" first runs the main program of each of
// its imported modules and ends by marking its module initialised. The nesting limit guards the walk of deeply
// nested bodies.
SlotCounts generateFunctionCode(const AstNode* body, const std::string& sourceName, const NestingLimit& nesting,
                                bool isMain, int importCount, FunctionBytecode& code);
// The same in steps, for a body written part by part (the main program, statement by statement): the start sets the
// context up for the bytecode, each part is then written with generateCode, and the finish gives the temporaries'
// largest depths.
void startFunctionCode(CodeGenContext& context, const std::string& sourceName, const NestingLimit& nesting,
                       bool isMain, int importCount, FunctionBytecode& code);
SlotCounts finishFunctionCode(CodeGenContext& context, bool isMain);

}  // namespace kestrel

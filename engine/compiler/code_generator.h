// The code generator: a type-checked syntax tree becomes an instruction list, with the depth of every value stack
// counted at each instruction so that locals are addressed from the stack top and every function gets its frame
// size per value class.
#pragma once

#include <optional>

#include "engine/compiler/ast.h"
#include "engine/compiler/code_gen_context.h"
#include "engine/runtime/instruction.h"

namespace kestrel {

class FunctionRecord;

// The code of one node and its subtree (empty when the node has none). A failure sets the engine error (code 2)
// and the node gives no code.
InstructionList generateCode(const AstNode* node, CodeGenContext& context);

// The finished list of an ordinary function or method body, or none when generation failed (the error is set).
std::optional<InstructionList> generateFunctionCode(const AstNode* body);
// The finished list of the main program "_main": each imported module's main program runs first.
std::optional<InstructionList> generateMainCode(const AstNode* body, int importCount);

// Writes the frame size of each value class (largest temporary depth plus local slots) of the function generated
// last into its record; call it before the next function is generated.
void storeFrameSizes(FunctionRecord& record);

}  // namespace kestrel

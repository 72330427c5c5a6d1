// Expression and storage code: variables, constants, command-set globals, arrays, fields, operators, conversions,
// object lists and calls, with their depth changes counted in the code-generation context.
#pragma once

#include "engine/compiler/ast.h"
#include "engine/compiler/code_gen_context.h"

namespace kestrel {

// Appends the code of an expression node, or of an assignment; none for kinds that have none.
void generateExpressionCode(const AstNode& node, CodeGenContext& context);

// Pushes the value of a variable or constant.
void emitLoadVariable(const VarSymbol& variable, CodeGenContext& context);
// Pops the value on top of its stack into the variable.
void emitStoreVariable(const VarSymbol& variable, CodeGenContext& context);
// Pops the value on top of its stack into the variable or field a target node names (VAR_VALUE, VAR_SUPER_VALUE,
// VAR_IDENT, SUPER_VAR_IDENT, FIELD_VALUE, FIELD_IDENT).
void emitStoreTarget(const AstNode& target, CodeGenContext& context);
// A copy of the top value of the type's stack; dropping one value of the type.
void emitDup(const TypeDesc& type, CodeGenContext& context);
void emitDiscard(const TypeDesc& type, CodeGenContext& context);
// Compares the two values of the operands' type on top of their stack (kind EQ .. GE) and leaves 1 or 0.
void emitCompare(AstNodeKind comparison, const TypeDesc& operandType, CodeGenContext& context);
// Pushes the id the host request names and hands the request to the host (host_requests.h): it takes its ints (the
// id, the handles pushed before it and, for element requests, the indexes) and a value of the member's class where
// the request takes one, and the answer leaves the value it answers.
void emitHostRequest(int32_t request, int32_t id, CodeGenContext& context, int memberClass = -1, int indexes = 0);

}  // namespace kestrel

// Node creation with type checking: every node is checked the moment it is made, its value type computed and its
// operands converted to what its kind needs (conversion nodes inserted), so a finished tree is always well typed.
// A node that fails its check ends the compilation with a CompileError at the compilation's current line.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/compiler/ast.h"

namespace kestrel {

class Compilation;

// A node of the kind over the given children (null children leave their slot empty; a STMT_LIST takes the
// non-null ones from the front), without a check: give it its payload, then finishNode.
AstNode* newNode(Compilation& compilation, AstNodeKind kind, std::initializer_list<AstNode*> children = {});
// Gives the node the compilation's current line, its value type and its operands' conversions.
AstNode* finishNode(Compilation& compilation, AstNode* node);

// Made and checked at once, without and with a payload.
AstNode* makeNode(Compilation& compilation, AstNodeKind kind, std::initializer_list<AstNode*> children = {});
AstNode* makeVariableNode(Compilation& compilation, AstNodeKind kind, VarSymbol* variable,
                          std::initializer_list<AstNode*> children = {});
AstNode* makeFunctionNode(Compilation& compilation, AstNodeKind kind, FuncSymbol* function,
                          std::initializer_list<AstNode*> children = {});
AstNode* makeClassNode(Compilation& compilation, AstNodeKind kind, ClassSymbol* classSymbol,
                       std::initializer_list<AstNode*> children = {});
AstNode* makeFieldNode(Compilation& compilation, AstNodeKind kind, VarDecl* field,
                       std::initializer_list<AstNode*> children = {});
AstNode* makeIntNode(Compilation& compilation, AstNodeKind kind, int32_t value,
                     std::initializer_list<AstNode*> children = {});
AstNode* makeFloatNode(Compilation& compilation, AstNodeKind kind, float value,
                       std::initializer_list<AstNode*> children = {});
AstNode* makeTextNode(Compilation& compilation, AstNodeKind kind, std::string text,
                      std::initializer_list<AstNode*> children = {});

// The node to use in place of node for a value of the wanted type: node itself or a conversion over it; "Invalid
// conversion" when it cannot be converted.
AstNode* convertToType(Compilation& compilation, AstNode* node, const TypeDesc& wanted);

// The common type of a binary operation's operands: string over float over int (left itself when it is no basic
// scalar).
const TypeDesc& numericResultType(const TypeDesc& left, const TypeDesc& right);

// The number of arguments a reflection node kind takes.
int reflectionArgumentCount(AstNodeKind kind);
// The reflection operation (reflection.h) of a reflection node kind (84 .. 128).
int reflectionOperation(AstNodeKind kind);

// The links of an EXPR_LIST chain (arguments, indexes, sizes): 0 for an empty list.
int countListLinks(const AstNode* list);

// Type helpers shared by the front end.
bool isObjectType(const TypeDesc& type);  // a script or host object, not an array
TypeDesc elementType(const TypeDesc& arrayType);
TypeDesc objectTypeOf(ClassSymbol* classSymbol);  // kind 4 for a host type, else 3

}  // namespace kestrel

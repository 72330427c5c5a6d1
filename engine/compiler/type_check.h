// Node creation with type checking: every node is checked the moment it is made, its value type computed and its
// operands converted to what its kind needs (conversion nodes inserted), so a finished tree is always well typed.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/compiler/ast.h"

namespace kestrel {

// A node of the kind over the given children (null children leave their slot empty; a STMT_LIST takes the
// non-null ones from the front), without a check: give it its payload, then finishNode.
AstNode* newNode(AstNodeKind kind, std::initializer_list<AstNode*> children = {});
// Runs checkNode; the node, or null when the check failed.
AstNode* finishNode(AstNode* node);

// Made and checked at once, without and with a payload.
AstNode* makeNode(AstNodeKind kind, std::initializer_list<AstNode*> children = {});
AstNode* makeVariableNode(AstNodeKind kind, VarSymbol* variable, std::initializer_list<AstNode*> children = {});
AstNode* makeFunctionNode(AstNodeKind kind, FuncSymbol* function, std::initializer_list<AstNode*> children = {});
AstNode* makeClassNode(AstNodeKind kind, ClassSymbol* classSymbol, std::initializer_list<AstNode*> children = {});
AstNode* makeFieldNode(AstNodeKind kind, VarDecl* field, std::initializer_list<AstNode*> children = {});
AstNode* makeIntNode(AstNodeKind kind, int32_t value, std::initializer_list<AstNode*> children = {});
AstNode* makeFloatNode(AstNodeKind kind, float value, std::initializer_list<AstNode*> children = {});
AstNode* makeTextNode(AstNodeKind kind, std::string text, std::initializer_list<AstNode*> children = {});

// The source line that nodes made from now on take: the parser sets it to the line of each token it takes, so a
// node carries the line of the last token of its construct, whatever the parser has looked ahead at.
void setNodeLine(int32_t line);

// Sets the node's line and value type and converts its operands; false when the node is ill typed or an error is
// already recorded.
bool checkNode(AstNode* node);

// The node to use in place of node for a value of the wanted type: node itself or a conversion over it; null when
// it cannot be converted ("Invalid conversion" where the rules give a message).
AstNode* convertToType(AstNode* node, const TypeDesc& wanted);

// The common type of a binary operation's operands: string over float over int.
TypeDesc numericResultType(const TypeDesc& left, const TypeDesc& right);

// Converts every argument of an EXPR_LIST chain to its parameter's type; false when one cannot be converted.
bool convertArguments(AstNode* list, const FuncSymbol& function);
// Converts every element of an index or size list to int.
bool convertListToInt(AstNode* list);

// The number of arguments a reflection node kind takes.
int reflectionArgumentCount(AstNodeKind kind);

// Links of a chain of the kind: 0 when the node is not of the kind, else 1 plus the count over its children.
int countNodesOfKind(const AstNode* node, AstNodeKind kind);

// Type helpers shared by the front end.
bool isObjectType(const TypeDesc& type);  // a script or host object, not an array
TypeDesc elementType(const TypeDesc& arrayType);
TypeDesc objectTypeOf(ClassSymbol* classSymbol);  // kind 4 for a host type, else 3

}  // namespace kestrel

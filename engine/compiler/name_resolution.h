// Name resolution for the parser's actions: names become variables, calls of script functions, command-set
// functions, methods of host objects or calls through function pointers; constant expressions are folded. Lookups
// ask the command set of the compilation first and the compilation's own tables second. A name that cannot be resolved
// ends the compilation with its CompileError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/compiler/ast.h"

namespace kestrel {

class Compilation;

// The command set's class of that name, else the compilation's (the roots "Object" and "Collectable" included).
ClassSymbol* findClassByName(Compilation& compilation, std::string_view name);
// The command set's global or constant of that name, else the program scope's variable.
VarSymbol* findVariableByName(Compilation& compilation, std::string_view name);

// The call node of name with the argument list (an EXPR_LIST chain or EMPTY_EXPR) on the object (null: a function
// call, or inside a class a method call on Self when no function has the name); wrapped in DISCARD_EXPR when the
// value is not used.
AstNode* resolveCall(Compilation& compilation, const std::string& name, AstNode* arguments, bool used,
                     AstNode* object);

// Fails unless the field may be accessed from where the parse is: protected fields from their class and its
// subclasses, private ones from their class, friendly ones unless their class comes from another module.
void checkFieldAccess(Compilation& compilation, const VarDecl& field);

// A name in a binding position (loop variable, parameter being declared): inside a method a field of its class
// (FIELD_IDENT over Self), else VAR_IDENT or SUPER_VAR_IDENT; an unknown name is declared on the spot with the
// written type (int when none is written).
AstNode* resolveIdentifier(Compilation& compilation, const std::string& name, const TypeDesc& writtenType);
// A name used as a value: VAR_VALUE or VAR_SUPER_VALUE, inside a class a field of its class (FIELD_VALUE over Self)
// or, with the option properties and gettersAllowed, the property's getter called on Self, or FUNC_POINTER; an
// unknown name is declared as in resolveIdentifier unless the option explicit is on.
AstNode* resolveVariable(Compilation& compilation, const std::string& name, const TypeDesc& writtenType,
                         bool gettersAllowed = true);

// Declares a variable of the storage class in the program scope ("Duplicate variable name" when the name is taken).
VarSymbol* declareVariable(Compilation& compilation, const std::string& name, const TypeDesc& type,
                           int32_t storageClass);

// A folded constant: an int, a float or a text, by kind.
struct Constant {
    int32_t kind = kTypeInt;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string text;
};

// The constant as the given kind (int, float or string).
Constant convertConstant(const Constant& value, int32_t kind);
// Brings both constants to their common kind (string over float over int).
void promoteConstants(Constant& left, Constant& right);

}  // namespace kestrel

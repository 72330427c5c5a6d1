// Name resolution and constant folding for the parser's actions.
#include "engine/compiler/name_resolution.h"

#include "engine/compiler/compile_error.h"
#include "engine/compiler/scanner.h"
#include "engine/compiler/type_check.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/compiler_tables.h"
#include "engine/runtime/symbol_table.h"
#include "engine/runtime/value_text.h"

namespace kestrel {
namespace {

// The built-in methods every object answers, with the node kinds of a plain and of a Super call.
struct BuiltinMethod {
    const char* name;
    AstNodeKind kind;
    AstNodeKind baseKind;
    const char* countMessage;
};
constexpr BuiltinMethod builtinMethods[] = {
    {"OnReadObject", CALL_ON_READ_OBJECT, CALL_BASE_ON_READ_OBJECT, "Method OnReadObject expects no parameter"},
    {"OnWriteObject", CALL_ON_WRITE_OBJECT, CALL_BASE_ON_WRITE_OBJECT, "Method OnWriteObject expects no parameter"},
    {"ToString", CALL_TO_STRING, CALL_BASE_TO_STRING, "Method ToString expects no parameter"},
    {"Clone", CALL_CLONE, CALL_BASE_CLONE, "Method Clone expects no parameter"},
    {"Compare", CALL_COMPARE, CALL_BASE_COMPARE, "Method Compare expects one parameter"},
};

bool isSuper(const AstNode* object) { return object->kind == VAR_SUPER_VALUE || object->kind == SUPER_VAR_IDENT; }

// Appends one argument to an argument list (EMPTY_EXPR for none) as an EXPR_LIST link with the next position.
AstNode* appendArgument(AstNode* list, AstNode* argument) {
    const bool empty = list->kind != EXPR_LIST;
    return makeIntNode(EXPR_LIST, empty ? 0 : list->intValue + 1, {list, argument});
}

AstNode* builtinMethodCall(const BuiltinMethod& method, AstNode* arguments, AstNode* object) {
    const int count = countNodesOfKind(arguments, EXPR_LIST);
    const bool compare = method.kind == CALL_COMPARE;
    if (count != (compare ? 1 : 0)) {
        reportCompileError("%s", method.countMessage);
        return nullptr;
    }
    if (compare && !isObjectType(arguments->child(1)->valueType)) {
        reportCompileError("Method Compare expects an object as parameter");
        return nullptr;
    }
    AstNode* list = appendArgument(arguments, object);
    if (list == nullptr) {
        return nullptr;
    }
    return makeNode(isSuper(object) ? method.baseKind : method.kind, {list});
}

// A default argument: the parameter's default value, or Null typed as the parameter.
AstNode* defaultArgument(const VarSymbol& parameter) {
    const TypeDesc& type = parameter.type;
    if (type.dimensionCount == 0) {
        switch (type.kind) {
            case kTypeInt: return makeIntNode(INT_LITERAL, parameter.intValue);
            case kTypeFloat: return makeFloatNode(FLOAT_LITERAL, parameter.floatValue);
            case kTypeString: return makeTextNode(STRING_LITERAL, parameter.stringValue);
            default: break;
        }
    }
    AstNode* null = makeNode(NULL_LITERAL);
    if (null != nullptr) {
        null->valueType = type;
    }
    return null;
}

// Access to a method called on an object, seen from outside any class: public always, friendly unless the
// method's class comes from another module.
bool checkMethodAccess(const FuncSymbol& method) {
    switch (method.accessLevel) {
        case ACCESS_PROTECTED:
            reportCompileError("Can't access 'protected' method '%s'", method.name.c_str());
            return false;
        case ACCESS_PRIVATE:
            reportCompileError("Can't access 'private' method '%s'", method.name.c_str());
            return false;
        case ACCESS_FRIENDLY:
            if (method.owner != nullptr && method.owner->importedModule != nullptr) {
                reportCompileError("Can't access 'friendly' method '%s'", method.name.c_str());
                return false;
            }
            return true;
        default: return true;
    }
}

}  // namespace

ClassSymbol* findClassByName(std::string_view name) {
    if (compileCommandSet != nullptr) {
        if (ClassSymbol* hostType = compileCommandSet->findClass(name, true)) {
            return hostType;
        }
    }
    return getClassTable().find(name);
}

VarSymbol* findVariableByName(std::string_view name) {
    if (compileCommandSet != nullptr) {
        if (VarSymbol* hostVariable = compileCommandSet->findVariable(name, true)) {
            return hostVariable;
        }
    }
    return getProgramScope().findVariable(name);
}

VarSymbol* declareVariable(const std::string& name, const TypeDesc& type, int32_t storageClass) {
    auto symbol = std::make_unique<VarSymbol>(name, type, storageClass, "", scanner().currentLine);
    VarSymbol* declared = symbol.get();
    if (!getProgramScope().addVariable(symbol)) {
        reportCompileError("Duplicate variable name '%s'", name.c_str());
        return nullptr;
    }
    return declared;
}

AstNode* resolveCall(const std::string& name, AstNode* arguments, bool used, AstNode* object) {
    if (object != nullptr) {
        for (const BuiltinMethod& method : builtinMethods) {
            if (sameName(name, method.name)) {
                return builtinMethodCall(method, arguments, object);
            }
        }
    }

    FuncSymbol* function = nullptr;
    AstNodeKind kind = FUNC_CALL;
    MethodSlot* slot = nullptr;
    AstNode* pointer = nullptr;
    if (object == nullptr) {
        if (compileCommandSet != nullptr && (function = compileCommandSet->findFunction(name, true))) {
            kind = BLITZ_COMMAND;
        } else if ((function = getFunctionTable().find(name))) {
            kind = FUNC_CALL;
        } else if (VarSymbol* variable = findVariableByName(name)) {
            if (variable->type.kind != kTypeFunctionPointer || variable->type.dimensionCount != 0 ||
                variable->type.signature == nullptr) {
                reportCompileError("Function '%s' not found", name.c_str());
                return nullptr;
            }
            pointer = makeVariableNode(VAR_VALUE, variable);
            if (pointer == nullptr) {
                return nullptr;
            }
            function = static_cast<FuncSymbol*>(variable->type.signature);
            kind = CALL_BY_FUNC_POINTER;
        } else {
            reportCompileError("Function or Method '%s' not found", name.c_str());
            return nullptr;
        }
    } else {
        if (!isObjectType(object->valueType)) {
            reportCompileError("Attempt to call a method on a non-object variable");
            return nullptr;
        }
        auto* objectClass = static_cast<ClassSymbol*>(object->valueType.classSymbol);
        const bool viaSuper = isSuper(object);
        const ClassSymbol* searched = viaSuper ? objectClass->parent() : objectClass;
        function = searched != nullptr ? searched->findMethod(name) : nullptr;
        if (function == nullptr) {
            reportCompileError("Function or method '%s' not found", name.c_str());
            return nullptr;
        }
        if (objectClass->isHostType) {
            kind = BLITZ_COMMAND;
        } else if (!viaSuper) {
            kind = VIRTUAL_FUNC_CALL;
            slot = &getMethodSlotTable().slotOf(*function);
        }
    }

    const bool returnsValue = function->resultType().kind != kTypeVoid;
    if (used && !returnsValue) {
        reportCompileError("Function or method %s' doesn't return any value", name.c_str());
        return nullptr;
    }
    const int found = countNodesOfKind(arguments, EXPR_LIST);
    const int expected = function->parameterCount() - (object != nullptr ? 1 : 0);
    if (found > expected) {
        reportCompileError("Too many parameters (found %d while '%s' expects %d parameters)", found,
                           function->name.c_str(), expected);
        return nullptr;
    }
    if (found < expected - function->defaultCount) {
        reportCompileError("Not enough parameters for %s (found %d, at least %d expected)", name.c_str(), found,
                           expected - function->defaultCount);
        return nullptr;
    }
    for (int position = found; position < expected && arguments != nullptr; ++position) {
        AstNode* value = defaultArgument(*function->parameters[position]);
        arguments = value != nullptr ? appendArgument(arguments, value) : nullptr;
    }
    if (object != nullptr && arguments != nullptr) {
        if (!checkMethodAccess(*function)) {
            return nullptr;
        }
        arguments = appendArgument(arguments, object);
    }
    if (arguments == nullptr) {
        return nullptr;
    }

    AstNode* call = nullptr;
    if (kind == CALL_BY_FUNC_POINTER) {
        call = makeNode(CALL_BY_FUNC_POINTER, {pointer, arguments});
    } else if (kind == VIRTUAL_FUNC_CALL) {
        call = newNode(VIRTUAL_FUNC_CALL, {arguments});
        call->slot = slot;
        call = finishNode(call);
    } else {
        call = makeFunctionNode(kind, function, {arguments});
    }
    if (call != nullptr && !used && returnsValue) {
        call = makeNode(DISCARD_EXPR, {call});
    }
    return call;
}

AstNode* resolveIdentifier(const std::string& name, const TypeDesc& writtenType) {
    if (sameName(name, "super")) {
        if (VarSymbol* self = findVariableByName("self")) {
            return makeVariableNode(SUPER_VAR_IDENT, self);
        }
    }
    VarSymbol* variable = findVariableByName(name);
    if (variable == nullptr) {
        variable = declareVariable(name, writtenType.kind == kTypeUnresolved ? TypeDesc(kTypeInt) : writtenType,
                                   STORAGE_LOCAL);
        if (variable == nullptr) {
            return nullptr;
        }
    }
    return makeVariableNode(VAR_IDENT, variable);
}

AstNode* resolveVariable(const std::string& name, const TypeDesc& writtenType) {
    if (sameName(name, "super")) {
        if (VarSymbol* self = findVariableByName("self")) {
            return makeVariableNode(VAR_SUPER_VALUE, self);
        }
    }
    if (VarSymbol* variable = findVariableByName(name)) {
        return makeVariableNode(VAR_VALUE, variable);
    }
    const CommandSetOptions* options = compileCommandSet != nullptr ? &compileCommandSet->options : nullptr;
    if (options != nullptr && options->funcpointers) {
        const bool native = compileCommandSet->findFunction(name, true) != nullptr;
        FuncSymbol* function = native ? nullptr : getFunctionTable().find(name);
        if (native || (function != nullptr && function->functionIndex < 0)) {
            reportCompileError("Cannot get function pointer of native function ('%s')", name.c_str());
            return nullptr;
        }
        if (function != nullptr) {
            return makeFunctionNode(FUNC_POINTER, function);
        }
    }
    if (options != nullptr && options->explicitDeclarations) {
        reportCompileError("Undeclared variable '%s'", name.c_str());
        return nullptr;
    }
    VarSymbol* variable =
        declareVariable(name, writtenType.kind == kTypeUnresolved ? TypeDesc(kTypeInt) : writtenType, STORAGE_LOCAL);
    return variable != nullptr ? makeVariableNode(VAR_VALUE, variable) : nullptr;
}

Constant convertConstant(const Constant& value, int32_t kind) {
    if (value.kind == kind) {
        return value;
    }
    Constant converted;
    converted.kind = kind;
    switch (kind) {
        case kTypeInt:
            converted.intValue = value.kind == kTypeFloat ? floatToInt(value.floatValue) : textToInt(value.text.c_str());
            break;
        case kTypeFloat:
            converted.floatValue =
                value.kind == kTypeInt ? static_cast<float>(value.intValue) : textToFloat(value.text.c_str());
            break;
        default:
            converted.text =
                value.kind == kTypeInt ? intToNewString(value.intValue) : floatToNewString(value.floatValue);
            break;
    }
    return converted;
}

void promoteConstants(Constant& left, Constant& right) {
    const TypeDesc common = numericResultType(TypeDesc(left.kind), TypeDesc(right.kind));
    left = convertConstant(left, common.kind);
    right = convertConstant(right, common.kind);
}

}  // namespace kestrel

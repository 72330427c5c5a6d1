// Name resolution and constant folding for the parser's actions.
#include "engine/compiler/name_resolution.h"

#include "engine/compiler/compilation.h"
#include "engine/compiler/type_check.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/symbol_table.h"
#include "engine/runtime/value_text.h"

namespace kestrel {
namespace {

// The built-in methods every object answers, with the node kinds of a plain and of a Super call.
struct BuiltinMethod {
    // Compared through sameName, so the script may write the method name in any case.
    const char* name;
    AstNodeKind kind;
    AstNodeKind baseKind;
    const char* countMessage;
};
// Except for Compare, builtinMethodCall takes every entry to have no parameter. A new entry that
// expects arguments needs a change there as well as a row here.
constexpr BuiltinMethod builtinMethods[] = {
    {"OnReadObject", CALL_ON_READ_OBJECT, CALL_BASE_ON_READ_OBJECT, "Method OnReadObject expects no parameter"},
    {"OnWriteObject", CALL_ON_WRITE_OBJECT, CALL_BASE_ON_WRITE_OBJECT, "Method OnWriteObject expects no parameter"},
    {"ToString", CALL_TO_STRING, CALL_BASE_TO_STRING, "Method ToString expects no parameter"},
    {"Clone", CALL_CLONE, CALL_BASE_CLONE, "Method Clone expects no parameter"},
    {"Compare", CALL_COMPARE, CALL_BASE_COMPARE, "Method Compare expects one parameter"},
};

// "Super" in any case; the length is tested first, inline, since every name used as a value asks.
bool isSuperName(const std::string& name) { return name.size() == 5 && sameName(name, "super"); }

// Super appears as two node kinds: resolveVariable makes the first, resolveIdentifier the second.
bool isSuper(const AstNode* object) { return object->kind == VAR_SUPER_VALUE || object->kind == SUPER_VAR_IDENT; }

// Appends one argument to an argument list (EMPTY_EXPR for none) as an EXPR_LIST link with the next position.
AstNode* appendArgument(Compilation& c, AstNode* list, AstNode* argument) {
    // Anything that is not a link counts as the empty list, so the first argument gets position 0.
    // Appending to a list whose last link has position 1 gives position 2. The older list is child
    // 0 and the new argument child 1.
    const bool empty = list->kind != EXPR_LIST;
    return makeIntNode(c, EXPR_LIST, empty ? 0 : list->intValue + 1, {list, argument});
}

AstNode* builtinMethodCall(Compilation& c, const BuiltinMethod& method, AstNode* arguments, AstNode* object) {
    const int count = countListLinks(arguments);
    const bool compare = method.kind == CALL_COMPARE;
    // The count is checked before the argument is looked at: child 1 below exists only when the
    // list has a link.
    if (count != (compare ? 1 : 0)) {
        c.fail("%s", method.countMessage);
    }
    if (compare && !isObjectType(*arguments->child(1)->valueType)) {
        c.fail("Method Compare expects an object as parameter");
    }
    // The object goes last in the argument list, the same place resolveCall gives it for ordinary
    // methods.
    return makeNode(c, isSuper(object) ? method.baseKind : method.kind, {appendArgument(c, arguments, object)});
}

// A default argument: the parameter's default value, or Null typed as the parameter.
AstNode* defaultArgument(Compilation& c, const FuncSymbol& function, int position) {
    // Only plain int, float and string parameters have a literal default. Arrays of these kinds
    // skip the switch and get Null, as objects do.
    const TypeDesc& type = function.parameterType(position);
    const VarDefault& value = function.parameterDefault(position);
    if (type.dimensionCount == 0) {
        switch (type.kind) {
            case kTypeInt: return makeIntNode(c, INT_LITERAL, value.intValue);
            case kTypeFloat: return makeFloatNode(c, FLOAT_LITERAL, value.floatValue);
            case kTypeString: return makeTextNode(c, STRING_LITERAL, value.text);
            default: break;
        }
    }
    AstNode* null = makeNode(c, NULL_LITERAL);
    // The node holds a pointer to its type, so the type is first handed to the node store, which
    // has to keep it as long as the tree.
    null->valueType = c.nodes.keepType(type);
    return null;
}

// Access to a member of a class from where the parse is: protected members from their class and its subclasses,
// private ones from their class, friendly ones unless their class comes from another module.
void checkMemberAccess(Compilation& c, int32_t accessLevel, const ClassSymbol* owner, const char* kind,
                       const std::string& name) {
    // Null while the parse is outside any class, which rules out protected and private members
    // altogether.
    const ClassSymbol* current = c.currentClass;
    switch (accessLevel) {
        case ACCESS_PROTECTED:
            if (current == nullptr || owner == nullptr || !current->isSubclassOf(owner)) {
                c.fail("Can't access 'protected' %s '%s'", kind, name.c_str());
            }
            return;
        case ACCESS_PRIVATE:
            // The class must be the very same symbol; a subclass of the owner is refused too.
            if (current == nullptr || current != owner) c.fail("Can't access 'private' %s '%s'", kind, name.c_str());
            return;
        case ACCESS_FRIENDLY:
            if (owner != nullptr && owner->importedModule != nullptr) {
                c.fail("Can't access 'friendly' %s '%s'", kind, name.c_str());
            }
            return;
        default: return;
    }
}

// The value of Self inside a class; fails with the message when there is none.
AstNode* selfValue(Compilation& c, const char* message, const std::string& name) {
    // Being inside a class is not enough: Self must be found as a variable. The name is passed
    // with every message, and one without a placeholder simply does not print it.
    VarSymbol* self = findVariableByName(c, "self");
    if (self == nullptr) c.fail(message, name.c_str());
    return makeVariableNode(c, VAR_VALUE, self);
}

// A field of the current class (or its ancestors) for a name used inside a method, after the access checks and the
// test of a written suffix; none when the class has no such field.
VarDecl* fieldOfCurrentClass(Compilation& c, const std::string& name, const TypeDesc& writtenType) {
    // Self is left out so that it is always resolved as the variable, even if a class had a field
    // of that name.
    if (c.currentClass == nullptr || sameName(name, "self")) return nullptr;
    VarDecl* field = c.currentClass->findField(name);
    if (field == nullptr) return nullptr;
    checkFieldAccess(c, *field);
    // An unresolved written type means that the name carried no suffix, so there is nothing to
    // compare. A suffix that is written has to match the field's type exactly.
    if (writtenType.kind != kTypeUnresolved && !writtenType.sameType(field->type)) {
        const std::string written = writtenType.toString();
        c.fail("Type mismatch (found %s, %s expected)", written.c_str(), field->type.toString());
    }
    return field;
}

}  // namespace

// Host types are searched first, so a script class with the name of a host type is not found
// through here.
ClassSymbol* findClassByName(Compilation& c, std::string_view name) {
    if (c.commandSet != nullptr) {
        if (ClassSymbol* hostType = c.commandSet->findClass(name, true)) {
            return hostType;
        }
    }
    return c.classes.find(name);
}

// Host variables hide script variables of the same name. The flag stands in for a null test of the
// command set, so it may be set only when there is one.
VarSymbol* findVariableByName(Compilation& c, std::string_view name) {
    if (c.commandSetHasVariables) {
        if (VarSymbol* hostVariable = c.commandSet->findVariable(name, true)) {
            return hostVariable;
        }
    }
    return c.scope.findVariable(name);
}

void checkFieldAccess(Compilation& c, const VarDecl& field) {
    checkMemberAccess(c, field.accessLevel, field.owner, "field", field.name);
}

VarSymbol* declareVariable(Compilation& c, const std::string& name, const TypeDesc& type, int32_t storageClass) {
    auto symbol = std::make_unique<VarSymbol>(name, type, storageClass);
    // Taken before the symbol is offered to the scope, which receives the owning pointer itself.
    // The returned pointer is good for as long as the scope keeps the symbol.
    VarSymbol* declared = symbol.get();
    if (!c.scope.addVariable(symbol)) {
        c.fail("Duplicate variable name '%s'", name.c_str());
    }
    return declared;
}

// Turns a written call into its node in stages: built-in methods first, then the choice of
// function and call kind, the argument count, the defaults, and at last the object as an extra
// argument. Without an object it looks for a function, or for a method of Self when inside a
// class.
AstNode* resolveCall(Compilation& c, const std::string& name, AstNode* arguments, bool used, AstNode* object) {
    if (object != nullptr || c.currentClass != nullptr) {
        // Built-in names are matched before any lookup, so within a class a bare Clone means the
        // object's Clone even if a function has that name.
        for (const BuiltinMethod& method : builtinMethods) {
            if (sameName(name, method.name)) {
                if (object == nullptr) object = selfValue(c, "Parse error", name);
                return builtinMethodCall(c, method, arguments, object);
            }
        }
    }
    // Functions win over methods for a bare name: if both exist, the method has to be called
    // through an object.
    if (object == nullptr && c.currentClass != nullptr && !(c.commandSet && c.commandSet->findFunction(name, true)) &&
        !c.functions.find(name)) {
        // Inside a class a name that no function has is a method of the class, called on Self.
        object = selfValue(c, "Function or Method '%s' not found", name);
    }

    FuncSymbol* function = nullptr;
    AstNodeKind kind = FUNC_CALL;
    MethodSlot* slot = nullptr;
    AstNode* pointer = nullptr;
    if (object == nullptr) {
        // The order of these tests decides between equal names: a host command hides a script
        // function, which in turn hides a variable holding a function pointer.
        if (c.commandSet != nullptr && (function = c.commandSet->findFunction(name, true))) {
            kind = BLITZ_COMMAND;
        } else if ((function = c.functions.find(name))) {
            kind = FUNC_CALL;
        } else if (VarSymbol* variable = findVariableByName(c, name)) {
            // The variable must be a single function pointer, not an array of them, and must have
            // a signature, since the arguments are checked against that signature below.
            if (variable->type.kind != kTypeFunctionPointer || variable->type.dimensionCount != 0 ||
                variable->type.signature == nullptr) {
                c.fail("Function '%s' not found", name.c_str());
            }
            pointer = makeVariableNode(c, VAR_VALUE, variable);
            function = static_cast<FuncSymbol*>(variable->type.signature);
            kind = CALL_BY_FUNC_POINTER;
        } else {
            c.fail("Function or Method '%s' not found", name.c_str());
        }
    } else {
        if (!isObjectType(*object->valueType)) {
            c.fail("Attempt to call a method on a non-object variable");
        }
        auto* objectClass = static_cast<ClassSymbol*>(object->valueType->classSymbol);
        const bool viaSuper = isSuper(object);
        // A call through Super starts the search at the parent, so it skips the method of the
        // class itself. A class without a parent finds nothing and fails below.
        const ClassSymbol* searched = viaSuper ? objectClass->parent() : objectClass;
        function = searched != nullptr ? searched->findMethod(name) : nullptr;
        if (function == nullptr) {
            c.fail("Function or method '%s' not found", name.c_str());
        }
        if (objectClass->isHostType) {
            // Methods of host types are called like host commands, with the object as their last
            // argument. A Super call on a script class keeps the plain call kind, because dispatch
            // by the object's real class could lead back to the overriding method.
            kind = BLITZ_COMMAND;
        } else if (!viaSuper) {
            kind = VIRTUAL_FUNC_CALL;
            slot = &c.methodSlots.slotOf(*function);
        }
    }

    const bool returnsValue = function->resultType().kind != kTypeVoid;
    if (used && !returnsValue) {
        c.fail("Function or method %s' doesn't return any value", name.c_str());
    }
    const int found = countListLinks(arguments);
    // A method's parameter count includes Self, which the script does not write among the
    // arguments. With 4 parameters and 1 default, 3 are expected: 2 arguments pass, 1 is too few
    // and 4 are too many.
    const int expected = function->parameterCount() - (object != nullptr ? 1 : 0);
    if (found > expected) {
        c.fail("Too many parameters (found %d while '%s' expects %d parameters)", found, function->name.c_str(),
               expected);
    }
    if (found < expected - function->defaultCount) {
        c.fail("Not enough parameters for %s (found %d, at least %d expected)", name.c_str(), found,
               expected - function->defaultCount);
    }
    // Fills the missing positions from the first one not written. With 2 arguments found and 3
    // expected, only position 2 gets its default.
    for (int position = found; position < expected; ++position) {
        arguments = appendArgument(c, arguments, defaultArgument(c, *function, position));
    }
    if (object != nullptr) {
        checkMemberAccess(c, function->accessLevel, function->owner, "method", function->name.str());
        // The object comes after the defaults, since Self is the last parameter and the positions
        // before it must already be filled.
        arguments = appendArgument(c, arguments, object);
    }

    AstNode* call = nullptr;
    if (kind == CALL_BY_FUNC_POINTER) {
        call = makeNode(c, CALL_BY_FUNC_POINTER, {pointer, arguments});
    } else if (kind == VIRTUAL_FUNC_CALL) {
        call = newNode(c, VIRTUAL_FUNC_CALL, {arguments});
        // The slot is set between creating and finishing the node, so that it is in place when the
        // node is finished. The node keeps the slot's address, which must stay valid as long as
        // the tree.
        call->slot = slot;
        call = finishNode(c, call);
    } else {
        call = makeFunctionNode(c, kind, function, {arguments});
    }
    if (!used && returnsValue) {
        // A call written as a statement still produces its value, so the node is wrapped to drop
        // it.
        call = makeNode(c, DISCARD_EXPR, {call});
    }
    return call;
}

// Gives the identifier kinds of node, where resolveVariable gives the value kinds. A name that
// nothing matches is declared as a local, an int unless a suffix says otherwise, so the result is
// always a node.
AstNode* resolveIdentifier(Compilation& c, const std::string& name, const TypeDesc& writtenType) {
    if (c.currentFunction != nullptr) {
        if (VarDecl* field = fieldOfCurrentClass(c, name, writtenType)) {
            VarSymbol* self = findVariableByName(c, "self");
            return makeFieldNode(c, FIELD_IDENT, field, {makeVariableNode(c, VAR_IDENT, self)});
        }
    }
    // Super is the Self variable under another node kind. Where there is no Self, the name is
    // treated as an ordinary variable.
    if (isSuperName(name)) {
        if (VarSymbol* self = findVariableByName(c, "self")) {
            return makeVariableNode(c, SUPER_VAR_IDENT, self);
        }
    }
    VarSymbol* variable = findVariableByName(c, name);
    if (variable == nullptr) {
        variable = declareVariable(c, name, writtenType.kind == kTypeUnresolved ? TypeDesc(kTypeInt) : writtenType,
                                   STORAGE_LOCAL);
    }
    return makeVariableNode(c, VAR_IDENT, variable);
}

namespace {

// A name used as a value that no variable has: a field of the current class, a property's getter, a function pointer
// or, unless the option explicit is on, a new local. Kept out of resolveVariable, whose common case is a variable
// already declared and which so stays small.
[[gnu::noinline]] AstNode* resolveUndeclaredValue(Compilation& c, const std::string& name, const TypeDesc& writtenType,
                                                  bool gettersAllowed) {
    if (VarDecl* field = fieldOfCurrentClass(c, name, writtenType)) {
        return makeFieldNode(c, FIELD_VALUE, field, {selfValue(c, "Parse error", name)});
    }
    const CommandSetOptions& options = c.options();
    if (gettersAllowed && options.properties && c.currentClass != nullptr && !sameName(name, "self")) {
        // A property of the class read by its bare name: its getter on Self, when there is one that can be called.
        try {
            // The name "Width" looks for a method "getWidth" without arguments whose result is
            // used. If it is missing, returns nothing or needs arguments, the compile error is
            // swallowed and the search goes on with the cases below.
            return resolveCall(c, "get" + name, makeNode(c, EMPTY_EXPR), true, selfValue(c, "Parse error", name));
        } catch (const CompileError&) {
        }
    }
    if (options.funcpointers) {
        // A host command of that name is tested before the script's functions and is refused,
        // since a pointer can be taken only to a function with a number in the module.
        const bool native = c.commandSet != nullptr && c.commandSet->findFunction(name, true) != nullptr;
        FuncSymbol* function = native ? nullptr : c.functions.find(name);
        if (native || (function != nullptr && (function->isBuiltin || function->functionIndex < 0))) {
            c.fail("Cannot get function pointer of native function ('%s')", name.c_str());
        }
        if (function != nullptr) {
            return makeFunctionNode(c, FUNC_POINTER, function);
        }
    }
    // Comes after all other meanings of the name, so the option forbids only the silent creation
    // of a local, not fields, getters or function pointers.
    if (options.explicitDeclarations) {
        c.fail("Undeclared variable '%s'", name.c_str());
    }
    VarSymbol* variable =
        declareVariable(c, name, writtenType.kind == kTypeUnresolved ? TypeDesc(kTypeInt) : writtenType, STORAGE_LOCAL);
    return makeVariableNode(c, VAR_VALUE, variable);
}

}  // namespace

// Tries Super, then declared variables, and leaves everything else to resolveUndeclaredValue. A
// variable therefore hides a field or a getter of the same name when it is read.
AstNode* resolveVariable(Compilation& c, const std::string& name, const TypeDesc& writtenType, bool gettersAllowed) {
    if (isSuperName(name)) {
        if (VarSymbol* self = findVariableByName(c, "self")) {
            return makeVariableNode(c, VAR_SUPER_VALUE, self);
        }
    }
    if (VarSymbol* variable = findVariableByName(c, name)) {
        return makeVariableNode(c, VAR_VALUE, variable);
    }
    return resolveUndeclaredValue(c, name, writtenType, gettersAllowed);
}

// Expects int, float or string on both sides. Only the member that belongs to the new kind is
// filled in, so the others must not be read from the result.
Constant convertConstant(const Constant& value, int32_t kind) {
    if (value.kind == kind) {
        return value;
    }
    Constant converted;
    converted.kind = kind;
    switch (kind) {
        case kTypeInt:
            // Equal kinds have already returned, so a value that is not a float must be text here.
            // The other cases narrow down in the same way.
            converted.intValue = value.kind == kTypeFloat ? floatToInt(value.floatValue) : textToInt(value.text.c_str());
            break;
        case kTypeFloat:
            converted.floatValue =
                value.kind == kTypeInt ? static_cast<float>(value.intValue) : textToFloat(value.text.c_str());
            break;
        // Stands for string. The source can then only be an int or a float.
        default:
            converted.text =
                value.kind == kTypeInt ? intToNewString(value.intValue) : floatToNewString(value.floatValue);
            break;
    }
    return converted;
}

void promoteConstants(Constant& left, Constant& right) {
    // The common kind is worked out before either side changes, because the next line overwrites
    // the left constant. If it is float, the constants 2 and 0.5 become 2.0 and 0.5.
    const TypeDesc common = numericResultType(TypeDesc(left.kind), TypeDesc(right.kind));
    left = convertConstant(left, common.kind);
    right = convertConstant(right, common.kind);
}

}  // namespace kestrel

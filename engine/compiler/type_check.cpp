// Node creation and the creation-time type checks with their implicit conversions.
#include "engine/compiler/type_check.h"

#include <string_view>

#include "engine/compiler/compilation.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {
namespace {

bool isScalarOfKind(const TypeDesc& type, int32_t kind) { return type.dimensionCount == 0 && type.kind == kind; }

bool isBasicScalar(const TypeDesc& type) {
    return type.dimensionCount == 0 && (type.kind == kTypeInt || type.kind == kTypeFloat || type.kind == kTypeString);
}

TypeDesc objectClassType(Compilation& c) { return TypeDesc(kTypeScriptClass, &c.classes.objectClass()); }

// A function-pointer type of the function's signature. The type owns a copy of the signature (types delete the
// signatures they hold), so it does not depend on the table that owns the function.
TypeDesc functionPointerTypeOf(const FuncSymbol& function) {
    auto* signature = new FuncSymbol(function.name.str(), function.resultType(), "", function.line);
    std::vector<std::unique_ptr<VarSymbol>> parameters;
    for (const FuncParameter& parameter : function.parameters()) {
        parameters.push_back(std::make_unique<VarSymbol>(parameter.name.str(), parameter.type.get(), STORAGE_LOCAL));
    }
    signature->setParameters(std::move(parameters));
    signature->defaultCount = function.defaultCount;
    signature->isMethod = function.isMethod;
    return TypeDesc(kTypeFunctionPointer, signature);
}

// Whether a value of the node is already a plain int, float or string of exactly the wanted type, which converting
// would leave as it is. Most operands are, and the test is far cheaper than the conversion's.
bool alreadyOfType(const AstNode& node, const TypeDesc& wanted) {
    // Nodes of a plain type share it: most operands point at the very type wanted.
    if (node.valueType == &wanted && (&wanted == &kIntType || &wanted == &kFloatType || &wanted == &kStringType)) {
        return node.kind != NULL_LITERAL && node.kind != NOP_LITERAL;
    }
    const TypeDesc& type = *node.valueType;
    return type.kind == wanted.kind && isBasicScalar(type) && wanted.dimensionCount == 0 &&
           type.classSymbol == wanted.classSymbol && type.signature == nullptr && wanted.signature == nullptr &&
           type.dimensionSizes.empty() && wanted.dimensionSizes.empty() && node.kind != NULL_LITERAL &&
           node.kind != NOP_LITERAL;
}

// Replaces the child in slot index with its conversion to the wanted type; an empty slot stays empty. Inlined into
// the checks: most children need no conversion.
[[gnu::always_inline]] inline bool convertChild(Compilation& c, AstNode* node, std::size_t index, const TypeDesc& wanted) {
    AstNode* child = node->child(index);
    if (child != nullptr && !alreadyOfType(*child, wanted)) {
        node->children[index] = convertToType(c, child, wanted);
    }
    return true;
}

// Converts every argument of an EXPR_LIST chain to its parameter's type.
bool convertArguments(Compilation& c, AstNode* list, const FuncSymbol& function) {
    for (AstNode* link = list; link != nullptr && link->kind == EXPR_LIST; link = link->child(0)) {
        const int position = link->intValue;
        if (position < 0 || position >= function.parameterCount()) {
            return false;
        }
        convertChild(c, link, 1, function.parameterType(position));
    }
    return true;
}

// Converts every element of an index or size list to int.
bool convertListToInt(Compilation& c, AstNode* list) {
    for (AstNode* link = list; link != nullptr && link->kind == EXPR_LIST; link = link->child(0)) {
        convertChild(c, link, 1, kIntType);
    }
    return true;
}

// The type of a reflection operation's argument or result (reflection.h): i int, f float, s string, o object of
// class Object.
TypeDesc shapeType(Compilation& c, char code) {
    switch (code) {
        case 'i': return kIntType;
        case 'f': return kFloatType;
        case 's': return kStringType;
        default: return objectClassType(c);
    }
}

bool checkComparison(Compilation& c, AstNode* node) {
    AstNode* left = node->child(0);
    AstNode* right = node->child(1);
    node->valueType = &kIntType;
    if (left->kind == NULL_LITERAL || left->kind == NOP_LITERAL) {
        left->valueType = right->valueType;
    } else if (right->kind == NULL_LITERAL || right->kind == NOP_LITERAL) {
        right->valueType = left->valueType;
    }
    const TypeDesc& leftType = *left->valueType;
    const TypeDesc& rightType = *right->valueType;
    if (isObjectType(leftType)) {
        // Host handles compare as ints and script objects as references, so the two never meet; objects are
        // equal or not, but have no order.
        return isObjectType(rightType) && rightType.kind == leftType.kind && (node->kind == EQ || node->kind == NE);
    }
    if (isObjectType(rightType)) {
        return false;
    }
    // The operands are converted to it in their slots; the nodes themselves keep their types.
    const TypeDesc& common = numericResultType(leftType, rightType);
    return convertChild(c, node, 0, common) && convertChild(c, node, 1, common);
}

bool checkArithmetic(Compilation& c, AstNode* node) {
    const TypeDesc& left = *node->child(0)->valueType;
    const TypeDesc& right = *node->child(1)->valueType;
    if (isObjectType(left) || isObjectType(right)) {
        return false;
    }
    // The common type is a plain type or the left operand's own, which lives as long as the node.
    node->valueType = node->kind == POW ? &kFloatType : &numericResultType(left, right);
    const TypeDesc& wanted = *node->valueType;  // the operands are converted, not the node
    return convertChild(c, node, 0, wanted) && convertChild(c, node, 1, wanted);
}

// A missing Return value becomes the default of the function's result type.
bool fillReturnValue(Compilation& c, AstNode* node) {
    const TypeDesc& result = node->function->resultType();
    if (node->child(0) != nullptr || result.kind == kTypeVoid) {
        return convertChild(c, node, 0, result);
    }
    AstNode* value = nullptr;
    if (result.dimensionCount == 0 && (result.kind == kTypeInt || result.kind == kTypeHostType)) {
        value = makeIntNode(c, INT_LITERAL, 0);
    } else if (isScalarOfKind(result, kTypeFloat)) {
        value = makeFloatNode(c, FLOAT_LITERAL, 0.0f);
    } else if (isScalarOfKind(result, kTypeString)) {
        value = makeTextNode(c, STRING_LITERAL, "");
    } else if (isScalarOfKind(result, kTypeFunctionPointer)) {
        value = makeNode(c, NOP_LITERAL);
    } else {
        value = makeNode(c, NULL_LITERAL);
    }
    value->valueType = c.nodes.keepType(result);
    node->children[0] = value;
    return true;
}

bool checkByKind(Compilation& c, AstNode* node) {
    switch (node->kind) {
        case REPEAT: return convertChild(c, node, 1, kIntType);
        case WHILE:
        case IF: return convertChild(c, node, 0, kIntType);
        case NOT: node->valueType = &kIntType; return convertChild(c, node, 0, kIntType);
        case ASSERT: return convertChild(c, node, 0, kIntType) && convertChild(c, node, 1, kStringType);
        case SELECT: {
            const TypeDesc& selector = *node->child(0)->valueType;  // the cases are converted, not the selector
            for (AstNode* caseNode = node->child(1); caseNode != nullptr; caseNode = caseNode->child(0)) {
                if (!convertChild(c, caseNode, 1, selector)) {
                    return false;
                }
            }
            return true;
        }
        case FOR: {
            const TypeDesc& variable = *node->child(0)->valueType;  // the bounds are converted, not the variable
            return convertChild(c, node, 1, variable) && convertChild(c, node, 2, variable);
        }
        case RETURN: return fillReturnValue(c, node);
        case ASSIGN: return convertChild(c, node, 1, *node->child(0)->valueType);
        case ASSIGN_ARRAY_ELT:
            return convertListToInt(c, node->child(1)) && convertChild(c, node, 2, elementType(*node->child(0)->valueType));
        case EQ:
        case NE:
        case LT:
        case LE:
        case GT:
        case GE: return checkComparison(c, node);
        case ADD:
        case SUB:
        case MULT:
        case DIV:
        case MOD:
        case POW: return checkArithmetic(c, node);
        case OR:
        case XOR:
        case AND:
        case SHL:
        case SHR: node->valueType = &kIntType; return convertChild(c, node, 0, kIntType) && convertChild(c, node, 1, kIntType);
        case NEG:
        case ABS:
        case BEFORE_OBJECT:
        case AFTER_OBJECT: node->valueType = node->child(0)->valueType; return true;
        case VAR_ARRAY_ELT_VALUE:
            node->valueType = c.nodes.keepType(elementType(node->variable->type));
            return convertListToInt(c, node->child(0));
        case FIELD_VALUE:
        case FIELD_IDENT:
        case FIELD_ARRAY_ELT_VALUE:
            // The host answers field requests with single values only.
            if (node->field->type.dimensionCount > 0 && node->child(0) != nullptr &&
                node->child(0)->valueType->kind == kTypeHostType && node->child(0)->valueType->dimensionCount == 0) {
                c.fail("Can't access a field array in a type of the main application.");
            }
            if (node->kind != FIELD_ARRAY_ELT_VALUE) {
                node->valueType = AstArena::lastingType(node->field->type);
                return true;
            }
            node->valueType = c.nodes.keepType(elementType(node->field->type));
            return convertListToInt(c, node->child(1));
        case FUNC_CALL:
        case BLITZ_COMMAND:
            node->valueType = AstArena::lastingType(node->function->resultType());
            return convertArguments(c, node->child(0), *node->function);
        case VIRTUAL_FUNC_CALL:
            node->valueType = AstArena::lastingType(node->slot->rootMethod->resultType());
            return convertArguments(c, node->child(0), *node->slot->rootMethod);
        case CALL_BY_FUNC_POINTER: {
            const auto* signature = static_cast<const FuncSymbol*>(node->child(0)->valueType->signature);
            if (signature == nullptr) {
                return false;
            }
            node->valueType = c.nodes.keepType(signature->resultType());
            return convertArguments(c, node->child(1), *signature);
        }
        case FUNC_POINTER: node->valueType = c.nodes.keepType(functionPointerTypeOf(*node->function)); return true;
        case FUNC_IDENT:
        case TYPE_IDENT:
        case INT2STRING:
        case FLOAT2STRING:
        case REF2STRING: node->valueType = &kStringType; return true;
        case FLOAT2INT:
        case STRING2INT: node->valueType = &kIntType; return true;
        case INT2FLOAT:
        case STRING2FLOAT: node->valueType = &kFloatType; return true;
        case NULL_LITERAL:
        case NOP_LITERAL: node->valueType = &kUnresolvedType; return true;
        case NEW:
        case FIRST_OBJECT:
        case LAST_OBJECT: node->valueType = c.nodes.keepType(objectTypeOf(node->classSymbol)); return true;
        case NEW_ARRAY:  // typed as the array it creates, so that it can be assigned to it
            node->valueType = AstArena::lastingType(node->variable->type);
            return convertListToInt(c, node->child(0));
        case WRITE_OBJ_REC:
            node->valueType = &kIntType;
            if (!convertChild(c, node, 0, kStringType)) {
                return false;
            }
            if (!isObjectType(*node->child(1)->valueType)) {
                c.fail("Object expected");
            }
            return true;
        case READ_OBJ_REC: node->valueType = c.nodes.keepType(objectClassType(c)); return convertChild(c, node, 0, kStringType);
        case CAST:
        case ISA:
            if (node->classSymbol->isHostType) {
                c.fail(node->kind == CAST ? "Can't downcast type '%s' : this operation is not applicable on types "
                                            "of main application"
                                          : "Can't apply \"IsA\" on type '%s' : this operation is not applicable "
                                            "on types of main application",
                       node->classSymbol->name.c_str());
            }
            node->valueType = node->kind == CAST ? c.nodes.keepType(objectTypeOf(node->classSymbol)) : &kIntType;
            return true;
        case ARRAY_SIZE:
            node->valueType = &kIntType;
            return node->child(0)->valueType->dimensionCount > 0 && convertChild(c, node, 1, kIntType);
        case ABORT:
            if (node->child(0) == nullptr) {
                node->children[0] = makeIntNode(c, INT_LITERAL, 0);
                return true;
            }
            return convertChild(c, node, 0, kIntType);
        case CALL_ON_READ_OBJECT:
        case CALL_ON_WRITE_OBJECT:
        case CALL_CLONE:
        case CALL_BASE_ON_READ_OBJECT:
        case CALL_BASE_ON_WRITE_OBJECT:
        case CALL_BASE_CLONE: node->valueType = c.nodes.keepType(objectClassType(c)); return true;
        case CALL_TO_STRING:
        case CALL_BASE_TO_STRING: node->valueType = &kStringType; return true;
        case CALL_COMPARE:
        case CALL_BASE_COMPARE: node->valueType = &kIntType; return true;
        default: break;
    }
    if (node->kind >= REFLECT_GET_CLASS_ATTRIBUTE_NAME && node->kind <= REFLECT_SET_OBJECT_PROPERTY) {
        const ReflectionInfo& shape = *reflectionInfo(reflectionOperation(node->kind));
        for (std::size_t i = 0; shape.takes[i] != '\0'; ++i) {
            if (node->child(i) == nullptr || !convertChild(c, node, i, shapeType(c, shape.takes[i]))) {
                return false;
            }
        }
        node->valueType = c.nodes.keepType(shapeType(c, shape.gives));
    }
    return true;
}

}  // namespace

// The reflection operation of a reflection node kind (84 .. 128).
int reflectionOperation(AstNodeKind kind) {
    if (kind == REFLECT_GET_CLASS_ATTRIBUTE_NAME) return 1;
    if (kind == REFLECT_GET_FIELD_ATTRIBUTE_NAME) return 0;
    if (kind == REFLECT_GET_CLASS_ATTRIBUTE_VALUE) return 3;
    if (kind == REFLECT_GET_FIELD_ATTRIBUTE_VALUE) return 2;
    if (kind == REFLECT_GET_FIRST_INSTANCE) return 14;
    if (kind == REFLECT_GET_LAST_INSTANCE) return 15;
    if (kind <= REFLECT_CREATE_OBJECT) return kind - REFLECT_COUNT_FIELD_ATTRIBUTES + 4;      // 88 .. 97: 4 .. 13
    if (kind <= REFLECT_SET_OBJECT_FIELD) return kind - REFLECT_GET_CLASS_MODIFIERS + 16;     // 98 .. 110: 16 .. 28
    return kind - REFLECT_GET_PROPERTY_ATTRIBUTE_NAME + 29;                                    // 113 .. 128: 29 .. 44
}

int reflectionArgumentCount(AstNodeKind kind) {
    return static_cast<int>(std::string_view(reflectionInfo(reflectionOperation(kind))->takes).size());
}

bool isObjectType(const TypeDesc& type) {
    return type.dimensionCount == 0 && (type.kind == kTypeScriptClass || type.kind == kTypeHostType);
}

TypeDesc elementType(const TypeDesc& arrayType) {
    // Made of what an element keeps: a copy of the array's type would copy its sizes only to drop them.
    TypeDesc element(arrayType.kind, arrayType.signature);
    element.classSymbol = arrayType.classSymbol;
    return element;
}

TypeDesc objectTypeOf(ClassSymbol* classSymbol) {
    return TypeDesc(classSymbol->isHostType ? kTypeHostType : kTypeScriptClass, classSymbol);
}

namespace {

// A STMT_LIST's statements: the non-null children from the front.
[[gnu::noinline]] void fillList(Compilation& c, AstNode* list, std::initializer_list<AstNode*> children) {
    for (AstNode* child : children) {
        if (child == nullptr) {
            break;
        }
        list->children.push_back(c.nodes, child);
    }
}

// Inlined where nodes are made by the ten thousand: the node's own stores, a list's children out of line.
[[gnu::always_inline]] inline AstNode* buildNode(Compilation& c, AstNodeKind kind,
                                                 std::initializer_list<AstNode*> children) {
    AstNode* node = c.nodes.create(kind);
    if (kind == STMT_LIST) {
        fillList(c, node, children);
    } else {
        node->children.fillSlots(children);
    }
    return node;
}

}  // namespace

AstNode* newNode(Compilation& c, AstNodeKind kind, std::initializer_list<AstNode*> children) {
    return buildNode(c, kind, children);
}

namespace {

// The kinds made most, whose check is no more than their value type, typed without the call of the full check;
// false for every other kind.
[[gnu::always_inline]] inline bool typedAtOnce(AstNode* node) {
    switch (node->kind) {
        case STMT_LIST:
        case EXPR_LIST: return true;
        case VAR_VALUE:
        case VAR_SUPER_VALUE:
        case VAR_IDENT:
        case SUPER_VAR_IDENT: node->valueType = AstArena::lastingType(node->variable->type); return true;
        case INT_LITERAL: node->valueType = &kIntType; return true;
        case FLOAT_LITERAL: node->valueType = &kFloatType; return true;
        case STRING_LITERAL: node->valueType = &kStringType; return true;
        default: return false;
    }
}

}  // namespace

AstNode* finishNode(Compilation& c, AstNode* node) {
    // After a reported error no node is made: the compilation ends with that error.
    c.stopAtReportedError();
    node->line = c.line;
    if (!typedAtOnce(node) && !checkByKind(c, node)) {
        c.fail("Invalid conversion");
    }
    return node;
}

AstNode* makeNode(Compilation& c, AstNodeKind kind, std::initializer_list<AstNode*> children) {
    return finishNode(c, buildNode(c, kind, children));
}

namespace {

// Makes a node, lets fill store its payload, then checks it.
template <class Fill>
AstNode* makeWithPayload(Compilation& c, AstNodeKind kind, std::initializer_list<AstNode*> children, Fill fill) {
    AstNode* node = buildNode(c, kind, children);
    fill(*node);
    return finishNode(c, node);
}

}  // namespace

AstNode* makeVariableNode(Compilation& c, AstNodeKind kind, VarSymbol* variable, std::initializer_list<AstNode*> children) {
    return makeWithPayload(c, kind, children, [&](AstNode& node) { node.variable = variable; });
}

AstNode* makeFunctionNode(Compilation& c, AstNodeKind kind, FuncSymbol* function, std::initializer_list<AstNode*> children) {
    return makeWithPayload(c, kind, children, [&](AstNode& node) { node.function = function; });
}

AstNode* makeClassNode(Compilation& c, AstNodeKind kind, ClassSymbol* classSymbol, std::initializer_list<AstNode*> children) {
    return makeWithPayload(c, kind, children, [&](AstNode& node) { node.classSymbol = classSymbol; });
}

AstNode* makeFieldNode(Compilation& c, AstNodeKind kind, VarDecl* field, std::initializer_list<AstNode*> children) {
    return makeWithPayload(c, kind, children, [&](AstNode& node) { node.field = field; });
}

AstNode* makeIntNode(Compilation& c, AstNodeKind kind, int32_t value, std::initializer_list<AstNode*> children) {
    return makeWithPayload(c, kind, children, [&](AstNode& node) { node.intValue = value; });
}

AstNode* makeFloatNode(Compilation& c, AstNodeKind kind, float value, std::initializer_list<AstNode*> children) {
    return makeWithPayload(c, kind, children, [&](AstNode& node) { node.floatValue = value; });
}

AstNode* makeTextNode(Compilation& c, AstNodeKind kind, std::string text, std::initializer_list<AstNode*> children) {
    const std::string* kept = c.nodes.keepText(std::move(text));
    return makeWithPayload(c, kind, children, [&](AstNode& node) { node.text = kept; });
}

AstNode* convertToType(Compilation& c, AstNode* node, const TypeDesc& wanted) {
    const TypeDesc& type = *node->valueType;
    if (node->kind == NULL_LITERAL || node->kind == NOP_LITERAL) {
        const bool fits =
            node->kind == NULL_LITERAL ? isObjectType(wanted) : isScalarOfKind(wanted, kTypeFunctionPointer);
        if (fits) {
            node->valueType = c.nodes.keepType(wanted);
            return node;
        }
    } else if (wanted.kind == kTypeVoid && type.kind != kTypeVoid) {
        // a value where none can go
    } else if (isObjectType(type)) {
        if (isObjectType(wanted) &&
            static_cast<ClassSymbol*>(type.classSymbol)->isSubclassOf(static_cast<ClassSymbol*>(wanted.classSymbol))) {
            return node;
        }
    } else if (isScalarOfKind(type, kTypeFunctionPointer)) {
        if (isScalarOfKind(wanted, kTypeFunctionPointer) && type.sameType(wanted)) {
            return node;
        }
    } else if (type.equals(wanted)) {
        node->valueType = c.nodes.keepType(wanted);
        return node;
    } else if (isBasicScalar(type) && isBasicScalar(wanted)) {
        static constexpr AstNodeKind conversions[3][3] = {{EMPTY_STMT, INT2FLOAT, INT2STRING},
                                                          {FLOAT2INT, EMPTY_STMT, FLOAT2STRING},
                                                          {STRING2INT, STRING2FLOAT, EMPTY_STMT}};
        AstNode* converted = makeNode(c, conversions[type.kind][wanted.kind], {node});
        converted->valueType = c.nodes.keepType(wanted);
        return converted;
    }
    c.fail("Invalid conversion");
}

const TypeDesc& numericResultType(const TypeDesc& left, const TypeDesc& right) {
    if (left.dimensionCount > 0 || left.kind < kTypeVoid || left.kind > kTypeString) {
        return left;
    }
    if (left.kind == kTypeString || right.kind == kTypeString) {
        return kStringType;
    }
    if (left.kind == kTypeFloat || right.kind == kTypeFloat) {
        return kFloatType;
    }
    return kIntType;
}

int countListLinks(const AstNode* list) { return list != nullptr && list->kind == EXPR_LIST ? list->intValue + 1 : 0; }

}  // namespace kestrel

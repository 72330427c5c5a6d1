// Expression and storage code. Every emitter counts the stack effect of what it emits, in the order the code runs;
// ids pushed only for the next CMD are counted as well, so the recorded maxima are the true ones.
#include "engine/compiler/expression_code.h"

#include <cstring>
#include <vector>

#include "engine/compiler/code_generator.h"
#include "engine/compiler/compiler_tables.h"
#include "engine/runtime/opcodes.h"

namespace kestrel {

namespace {

// Host operation codes of CMD.
enum HostOperation : int32_t {
    HOST_FIELD_LOAD = 2,
    HOST_FIELD_STORE = 3,
    HOST_FIRST = 4,
    HOST_LAST = 5,
    HOST_BEFORE = 6,
    HOST_AFTER = 7,
    HOST_NEW = 8,
    HOST_DELETE = 9,
    HOST_DELETE_EACH = 10,
    HOST_OBJECT_TEXT = 11,
    HOST_INSERT_BEFORE = 12,
    HOST_INSERT_AFTER = 13,
    HOST_GLOBAL_LOAD = 20,
    HOST_GLOBAL_STORE = 21,
    HOST_GLOBAL_ELEMENT_LOAD = 22,
    HOST_GLOBAL_ELEMENT_STORE = 23,
};

bool isArrayClass(int cls) { return cls >= VALUE_INT_ARRAY; }
// 0..3 for int, float, string, object, whether scalar or array.
int scalarIndex(int cls) { return isArrayClass(cls) ? cls - VALUE_INT_ARRAY : cls; }

int32_t floatBits(float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

InstructionList codeOf(const AstNode* node, CodeGenContext& context) { return generateCode(node, context); }

// ICONST id, counted, then a CMD that consumes ints (the id included) and leaves a value of resultClass.
InstructionList hostOperation(int32_t id, int32_t operation, int32_t intsConsumed, int resultClass,
                              CodeGenContext& context) {
    InstructionList list = context.emit(op::ICONST, VALUE_INT, 1, id);
    list.append(context.emit(op::CMD, VALUE_INT, -intsConsumed, operation));
    context.raise(resultClass);
    return list;
}

const ClassSymbol* classOfType(const TypeDesc& type) { return static_cast<const ClassSymbol*>(type.classSymbol); }

bool isHostObject(const TypeDesc& type) { return type.kind == kTypeHostType && type.dimensionCount == 0; }

// Pushes the array reference held in a script global array.
InstructionList loadGlobalArray(const VarSymbol& variable, CodeGenContext& context) {
    const int cls = valueClassOf(variable.type);
    return context.emit(op::GAILOAD + scalarIndex(cls), cls, 1, variable.slot);
}

// Field access on the object that the node's code pushes: a load pushes the field's value, a store pops the value
// pushed before the object.
InstructionList fieldAccess(const AstNode& object, const VarDecl& field, bool store, CodeGenContext& context) {
    const int cls = valueClassOf(field.type);
    InstructionList list = codeOf(&object, context);
    if (isHostObject(object.valueType)) {
        const int32_t fieldId = field.index | (field.owner ? field.owner->index : 0) << 16;
        list.append(hostOperation(fieldId, store ? HOST_FIELD_STORE : HOST_FIELD_LOAD, 2, store ? -1 : cls, context));
    } else {
        const int first = store ? (isArrayClass(cls) ? op::AISETFIELD : op::ISETFIELD)
                                : (isArrayClass(cls) ? op::AIGETFIELD : op::IGETFIELD);
        list.append(context.emit(first + scalarIndex(cls), VALUE_OBJECT, -1, field.objectOffset()));
        if (!store) context.raise(cls);
    }
    if (store) context.lower(cls);
    return list;
}

InstructionList emitFieldLoad(const AstNode& object, const VarDecl& field, CodeGenContext& context) {
    return fieldAccess(object, field, false, context);
}

InstructionList emitFieldStore(const AstNode& object, const VarDecl& field, CodeGenContext& context) {
    return fieldAccess(object, field, true, context);
}

// The array reference of an element access: a script global array or an array field.
InstructionList loadArrayOf(const AstNode& arrayNode, CodeGenContext& context) {
    if (arrayNode.field) return emitFieldLoad(*arrayNode.child(0), *arrayNode.field, context);
    return loadGlobalArray(*arrayNode.variable, context);
}

InstructionList elementLoad(const AstNode& node, CodeGenContext& context) {
    // VAR_ARRAY_ELT_VALUE: (indexes); FIELD_ARRAY_ELT_VALUE: (object, indexes).
    const AstNode* indexes = node.field ? node.child(1) : node.child(0);
    const TypeDesc& arrayType = node.field ? node.field->type : node.variable->type;
    const int dimensions = arrayType.dimensionCount;
    const int cls = valueClassOf(arrayType);
    const int element = scalarIndex(cls);
    if (!node.field && node.variable->isHostVariable) {
        InstructionList list = codeOf(indexes, context);
        list.append(hostOperation(node.variable->slot, HOST_GLOBAL_ELEMENT_LOAD, dimensions + 1, element, context));
        return list;
    }
    InstructionList list = loadArrayOf(node, context);
    list.append(codeOf(indexes, context));
    list.append(context.emit(op::IGETELT + element, cls, -1));
    context.lower(VALUE_INT, dimensions);
    context.raise(element);
    return list;
}

// ASSIGN_ARRAY_ELT: target (the array variable or field node), indexes, value.
InstructionList elementStore(const AstNode& node, CodeGenContext& context) {
    const AstNode& target = *node.child(0);
    const AstNode* indexes = node.child(1);
    const AstNode* value = node.child(2);
    const TypeDesc& arrayType = target.valueType;
    const int dimensions = arrayType.dimensionCount;
    const int cls = valueClassOf(arrayType);
    const int element = scalarIndex(cls);
    const bool fieldTarget = target.kind == FIELD_VALUE || target.kind == FIELD_IDENT;
    if (!fieldTarget && target.variable && target.variable->isHostVariable) {
        InstructionList list = codeOf(value, context);
        list.append(codeOf(indexes, context));
        list.append(hostOperation(target.variable->slot, HOST_GLOBAL_ELEMENT_STORE, dimensions + 1, -1, context));
        context.lower(element);
        return list;
    }
    InstructionList list;
    if (fieldTarget) {
        list = emitFieldLoad(*target.child(0), *target.field, context);
    } else if (target.variable) {
        list = loadGlobalArray(*target.variable, context);
    } else {
        return {};
    }
    list.append(codeOf(indexes, context));
    list.append(codeOf(value, context));
    list.append(context.emit(op::ISETELT + element, element, -1));
    context.lower(cls);
    context.lower(VALUE_INT, dimensions);
    return list;
}

// Operator tables by operand stack (int, float, string, object); 0 where the operator has no instruction.
int binaryOpcode(AstNodeKind kind, int cls) {
    static const struct {
        AstNodeKind kind;
        int ops[3];
    } table[] = {
        {ADD, {op::IADD, op::FADD, op::SADD}}, {SUB, {op::ISUB, op::FSUB, 0}},  {MULT, {op::IMUL, op::FMUL, 0}},
        {DIV, {op::IDIV, op::FDIV, 0}},        {MOD, {op::IMOD, op::FMOD, 0}},  {POW, {0, op::FPOW, 0}},
    };
    for (const auto& entry : table) {
        if (entry.kind == kind) return cls >= 0 && cls < 3 ? entry.ops[cls] : 0;
    }
    return 0;
}

// The second operand and the instruction of a binary operator.
InstructionList binaryRest(const AstNode& node, int opcode, int cls, CodeGenContext& context) {
    InstructionList list = codeOf(node.child(1), context);
    if (opcode != 0) list.append(context.emit(opcode, cls, -1));
    return list;
}

InstructionList conversion(int opcode, int from, int to, CodeGenContext& context) {
    InstructionList list = context.emit(opcode, from, -1);
    context.raise(to);
    return list;
}

// A node whose code is its first child's code followed by code of its own: operators and conversions over their first
// operand, and argument, index and size lists over the list before their last entry.
bool leansLeft(const AstNode& node) {
    return (node.kind >= EQ && node.kind <= SHR) || node.kind == ABS || node.kind == EXPR_LIST ||
           (node.kind >= INT2FLOAT && node.kind <= REF2STRING);
}

// The code of a node that leans left, after its first child's code.
InstructionList codeAfterFirstChild(const AstNode& node, CodeGenContext& context) {
    switch (node.kind) {
        case EXPR_LIST: return codeOf(node.child(1), context);
        case EQ:
        case NE:
        case LT:
        case LE:
        case GT:
        case GE: {
            InstructionList list = codeOf(node.child(1), context);
            list.append(emitCompare(node.kind, node.child(0)->valueType, context));
            return list;
        }
        case ADD:
        case SUB:
        case MULT:
        case DIV:
        case MOD:
        case POW: {
            const int operandClass = valueClassOf(node.child(0)->valueType);
            return binaryRest(node, binaryOpcode(node.kind, operandClass), operandClass, context);
        }
        case OR: return binaryRest(node, op::OR, VALUE_INT, context);
        case XOR: return binaryRest(node, op::XOR, VALUE_INT, context);
        case AND: return binaryRest(node, op::AND, VALUE_INT, context);
        case SHL: return binaryRest(node, op::SHL, VALUE_INT, context);
        case SHR: return binaryRest(node, op::SHR, VALUE_INT, context);
        case NEG:
        case ABS:
        case NOT: {
            const bool isFloat = valueClassOf(node.valueType) == VALUE_FLOAT;
            return context.emit(node.kind == NOT   ? op::NOT
                                : node.kind == NEG ? (isFloat ? op::FNEG : op::INEG)
                                                   : (isFloat ? op::FABS : op::IABS));
        }
        case INT2FLOAT: return conversion(op::I2F, VALUE_INT, VALUE_FLOAT, context);
        case INT2STRING: return conversion(op::I2S, VALUE_INT, VALUE_STRING, context);
        case FLOAT2INT: return conversion(op::F2I, VALUE_FLOAT, VALUE_INT, context);
        case FLOAT2STRING: return conversion(op::F2S, VALUE_FLOAT, VALUE_STRING, context);
        case STRING2INT: return conversion(op::S2I, VALUE_STRING, VALUE_INT, context);
        case STRING2FLOAT: return conversion(op::S2F, VALUE_STRING, VALUE_FLOAT, context);
        default: {  // REF2STRING
            const TypeDesc& type = node.child(0)->valueType;
            if (isHostObject(type)) {
                return hostOperation(classOfType(type)->index, HOST_OBJECT_TEXT, 2, VALUE_STRING, context);
            }
            return conversion(op::R2S, VALUE_OBJECT, VALUE_STRING, context);
        }
    }
}

// "a + b + c" is ADD(ADD(a, b), c): a chain of operators is as deep as it is long. Its left spine is walked in a loop,
// the first operand's code first, then each level's own code from the innermost level out.
InstructionList leftChain(const AstNode& top, CodeGenContext& context) {
    std::vector<const AstNode*> levels;
    const AstNode* first = &top;
    for (; first != nullptr && leansLeft(*first); first = first->child(0)) levels.push_back(first);
    InstructionList list = codeOf(first, context);
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        list.append(codeAfterFirstChild(**level, context));
    }
    return list;
}

// A call: its arguments and the call instruction in a context that is set back afterwards, then the result.
InstructionList call(const AstNode* arguments, const AstNode* pointer, int32_t opcode, int32_t operand,
                     int32_t operand2, const TypeDesc& result, CodeGenContext& context) {
    const CodeGenContext saved = context;
    InstructionList list = codeOf(arguments, context);
    list.append(codeOf(pointer, context));
    list.append(context.emit(opcode, -1, 0, operand, operand2));
    context.restoreDepths(saved);
    context.raise(result);
    return list;
}

InstructionList functionCall(const AstNode& node, CodeGenContext& context) {
    const FuncSymbol& function = *node.function;
    if (function.importedModule) {
        return call(node.child(0), nullptr, op::CALL_EXT, function.importedModule->moduleIndex,
                    function.functionIndex, node.valueType, context);
    }
    return call(node.child(0), nullptr, op::CALL, function.functionIndex, 0, node.valueType, context);
}

// A class reference of the object instructions: (import index or -1, class index).
std::pair<int32_t, int32_t> classReference(const ClassSymbol& cls) {
    return {cls.importedModule ? cls.importedModule->moduleIndex : -1, cls.index};
}

// NEW, FIRST_OBJECT and LAST_OBJECT: an own-class opcode with the class index, an imported-class opcode with the
// reference, or the host operation on the class id.
InstructionList classInstance(const ClassSymbol& cls, int own, int imported, int32_t hostOperationCode,
                              CodeGenContext& context) {
    if (cls.isHostType) return hostOperation(cls.index, hostOperationCode, 1, VALUE_INT, context);
    auto [import, index] = classReference(cls);
    if (import >= 0) return context.emit(imported, VALUE_OBJECT, 1, import, index);
    return context.emit(own, VALUE_OBJECT, 1, index);
}

// Operations on objects already pushed: a script-object opcode, or the class id and a host operation.
InstructionList objectOperation(const AstNode& node, int objects, int opcode, int objectDelta,
                                int32_t hostOperationCode, int hostIntsConsumed, int hostResultClass,
                                CodeGenContext& context) {
    InstructionList list = codeOf(node.child(0), context);
    if (objects == 2) list.append(codeOf(node.child(1), context));
    const TypeDesc& type = node.child(0)->valueType;
    if (isHostObject(type)) {
        list.append(hostOperation(classOfType(type)->index, hostOperationCode, hostIntsConsumed, hostResultClass,
                                  context));
        return list;
    }
    list.append(context.emit(opcode, VALUE_OBJECT, objectDelta));
    return list;
}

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

// A reflection built-in: its arguments, then the operation, which consumes them and leaves its result.
InstructionList reflection(const AstNode& node, CodeGenContext& context) {
    InstructionList list;
    for (const AstNode* child : node.children) list.append(codeOf(child, context));
    list.append(context.emit(op::REFLECT_API_PREFIX, -1, 0, reflectionOperation(node.kind)));
    for (const AstNode* child : node.children) {
        if (child) context.lower(child->valueType);
    }
    context.raise(node.valueType);
    return list;
}

// The special-method call opcode of a node kind (129 .. 138).
int specialMethodOpcode(AstNodeKind kind) {
    switch (kind) {
        case CALL_ON_READ_OBJECT: return op::CALL_ON_READ_OBJECT;
        case CALL_ON_WRITE_OBJECT: return op::CALL_ON_WRITE_OBJECT;
        case CALL_CLONE: return op::CALL_CLONE;
        case CALL_TO_STRING: return op::CALL_TO_STRING;
        case CALL_COMPARE: return op::CALL_COMPARE;
        case CALL_BASE_ON_READ_OBJECT: return op::CALL_BASE_ON_READ_OBJECT;
        case CALL_BASE_ON_WRITE_OBJECT: return op::CALL_BASE_ON_WRITE_OBJECT;
        case CALL_BASE_CLONE: return op::CALL_BASE_CLONE;
        case CALL_BASE_TO_STRING: return op::CALL_BASE_TO_STRING;
        default: return op::CALL_BASE_COMPARE;
    }
}

// Host stream operations for an int, float or string value: first is the int's code; none for other kinds.
int32_t streamOperation(const TypeDesc& type, int32_t first) {
    if (type.dimensionCount > 0) return -1;
    switch (type.kind) {
        case kTypeInt: return first;
        case kTypeFloat: return first + 1;
        case kTypeString: return first + 2;
        default: return -1;
    }
}

// Writing or reading an object record: the host opens the stream (its id is pushed and taken by the start of the
// record), then the record's steps run.
InstructionList objectRecord(const AstNode& node, bool write, CodeGenContext& context) {
    InstructionList list;
    if (write) list.append(codeOf(node.child(1), context));
    list.append(codeOf(node.child(0), context));
    list.append(context.emit(op::CMD, VALUE_STRING, -1, write ? 40 : 41));
    context.raise(VALUE_INT);
    list.append(context.emit(write ? op::START_WRITE_OBJ_REC : op::START_READ_OBJ_REC, VALUE_INT, -1));
    list.append(context.emit(write ? op::WRITE_OBJ_REC : op::READ_OBJ_REC));
    list.append(context.emit(write ? op::END_WRITE_OBJ_REC : op::END_READ_OBJ_REC));
    if (write) {
        context.lower(VALUE_OBJECT);
        context.raise(VALUE_INT);
    } else {
        context.raise(VALUE_OBJECT);
    }
    return list;
}

// "s = s + a + b ..." on a script variable s: the pieces after s are joined first and then appended to s with one
// instruction right before the store, where the interpreter appends to the variable's own text in place instead of
// copying the growing text once per piece. Joining is associative and the operands run in the order written. Gives
// the pieces in order, or none when the assignment is not such a chain of two pieces or more.
std::vector<const AstNode*> piecesAppendedTo(const AstNode& assignment) {
    const AstNode& target = *assignment.child(0);
    const VarSymbol* variable = target.variable;
    if ((target.kind != VAR_VALUE && target.kind != VAR_IDENT) || variable == nullptr ||
        variable->isHostVariable || variable->storageClass == STORAGE_CONSTANT ||
        valueClassOf(variable->type) != VALUE_STRING) {
        return {};
    }
    std::vector<const AstNode*> pieces;
    const AstNode* left = assignment.child(1);
    for (; left->kind == ADD && valueClassOf(left->valueType) == VALUE_STRING; left = left->child(0)) {
        pieces.push_back(left->child(1));
    }
    if (pieces.size() < 2 || left->kind != VAR_VALUE || left->variable != variable) return {};
    return {pieces.rbegin(), pieces.rend()};
}

}  // namespace

InstructionList emitLoadVariable(const VarSymbol& variable, CodeGenContext& context) {
    const int cls = valueClassOf(variable.type);
    if (cls < 0) return {};
    if (variable.storageClass == STORAGE_CONSTANT) {
        switch (variable.type.kind) {
            case kTypeFloat:
                return context.emit(op::FCONST, VALUE_FLOAT, 1, floatBits(variable.floatValue));
            case kTypeString: {
                InstructionList list(context.makeText(op::SCONST, variable.stringValue));
                context.raise(VALUE_STRING);
                return list;
            }
            default:
                return context.emit(op::ICONST, cls, 1, variable.intValue);
        }
    }
    if (variable.isHostVariable) return hostOperation(variable.slot, HOST_GLOBAL_LOAD, 1, cls, context);
    if (variable.storageClass == STORAGE_LOCAL) {
        if (isArrayClass(cls)) return {};  // locals are never arrays
        return context.emit(op::LILOAD + cls, cls, 1, variable.slot - context.depth(cls) - 1);
    }
    if (isArrayClass(cls)) return loadGlobalArray(variable, context);
    return context.emit(op::GILOAD + cls, cls, 1, variable.slot);
}

InstructionList emitStoreVariable(const VarSymbol& variable, CodeGenContext& context) {
    const int cls = valueClassOf(variable.type);
    if (cls < 0 || variable.storageClass == STORAGE_CONSTANT) return {};
    if (variable.isHostVariable) {
        InstructionList list = hostOperation(variable.slot, HOST_GLOBAL_STORE, 1, -1, context);
        context.lower(cls);
        return list;
    }
    if (variable.storageClass == STORAGE_LOCAL) {
        if (isArrayClass(cls)) return {};
        // The operand is taken before the store's own pop.
        return context.emit(op::LISTORE + cls, cls, -1, variable.slot - context.depth(cls) - 1);
    }
    if (isArrayClass(cls)) return context.emit(op::GAISTORE + scalarIndex(cls), cls, -1, variable.slot);
    return context.emit(op::GISTORE + cls, cls, -1, variable.slot);
}

InstructionList emitStoreTarget(const AstNode& target, CodeGenContext& context) {
    switch (target.kind) {
        case VAR_VALUE:
        case VAR_SUPER_VALUE:
        case VAR_IDENT:
        case SUPER_VAR_IDENT:
            return target.variable ? emitStoreVariable(*target.variable, context) : InstructionList{};
        case FIELD_VALUE:
        case FIELD_IDENT:
            return target.field ? emitFieldStore(*target.child(0), *target.field, context) : InstructionList{};
        default:
            return {};
    }
}

InstructionList emitDup(const TypeDesc& type, CodeGenContext& context) {
    const int cls = valueClassOf(type);
    if (cls < 0 || isArrayClass(cls)) return {};
    return context.emit(op::IDUP + cls, cls, 1);
}

InstructionList emitDiscard(const TypeDesc& type, CodeGenContext& context) {
    const int cls = valueClassOf(type);
    if (cls < 0) return {};
    return context.emit((isArrayClass(cls) ? op::AIPOP : op::IPOP) + scalarIndex(cls), cls, -1);
}

InstructionList emitCompare(AstNodeKind comparison, const TypeDesc& operandType, CodeGenContext& context) {
    const int cls = valueClassOf(operandType);
    if (cls < 0 || isArrayClass(cls)) return {};
    // Rows in the order of the instruction set: =, <>, >, >=, <, <=.
    int row;
    switch (comparison) {
        case EQ: row = 0; break;
        case NE: row = 1; break;
        case GT: row = 2; break;
        case GE: row = 3; break;
        case LT: row = 4; break;
        case LE: row = 5; break;
        default: return {};
    }
    if (cls == VALUE_OBJECT && row > 1) return {};
    const int firstOfClass[] = {op::IEQ, op::FEQ, op::SEQ, op::REQ};
    InstructionList list = context.emit(firstOfClass[cls] + row, cls, -2);
    context.raise(VALUE_INT);
    return list;
}

InstructionList generateExpressionCode(const AstNode& node, CodeGenContext& context) {
    switch (node.kind) {
        case VAR_VALUE:
        case VAR_SUPER_VALUE:
        case VAR_IDENT:
        case SUPER_VAR_IDENT:
            return node.variable ? emitLoadVariable(*node.variable, context) : InstructionList{};
        case ASSIGN: {
            const std::vector<const AstNode*> pieces = piecesAppendedTo(node);
            InstructionList list;
            if (pieces.empty()) {
                list = codeOf(node.child(1), context);
            } else {
                list = emitLoadVariable(*node.child(0)->variable, context);
                for (std::size_t i = 0; i < pieces.size(); ++i) {
                    list.append(codeOf(pieces[i], context));
                    if (i > 0) list.append(context.emit(op::SADD, VALUE_STRING, -1));
                }
                list.append(context.emit(op::SADD, VALUE_STRING, -1));
            }
            list.append(emitStoreTarget(*node.child(0), context));
            return list;
        }
        case FIELD_VALUE:
        case FIELD_IDENT:
            return node.field ? emitFieldLoad(*node.child(0), *node.field, context) : InstructionList{};
        case VAR_ARRAY_ELT_VALUE:
        case FIELD_ARRAY_ELT_VALUE:
            return (node.variable || node.field) ? elementLoad(node, context) : InstructionList{};
        case ASSIGN_ARRAY_ELT:
            return elementStore(node, context);
        case NEW_ARRAY: {
            const int dimensions = node.variable->type.dimensionCount;
            const int arrayClass = valueClassOf(node.variable->type);
            InstructionList list = codeOf(node.child(0), context);
            list.append(context.emit(op::INEWARRAY + scalarIndex(arrayClass), VALUE_INT, -dimensions, dimensions));
            context.raise(arrayClass);
            return list;
        }
        case ARRAY_SIZE: {
            const int arrayClass = valueClassOf(node.child(0)->valueType);
            InstructionList list = codeOf(node.child(0), context);
            list.append(codeOf(node.child(1), context));
            list.append(context.emit(op::IARRAY_SIZE + scalarIndex(arrayClass), arrayClass, -1));
            return list;
        }
        case EXPR_LIST: return leftChain(node, context);
        case DISCARD_EXPR: {
            InstructionList list = codeOf(node.child(0), context);
            list.append(emitDiscard(node.child(0)->valueType, context));
            return list;
        }

        case STRING_LITERAL: {
            InstructionList list(context.makeText(op::SCONST, node.text));
            context.raise(VALUE_STRING);
            return list;
        }
        case INT_LITERAL:
            return context.emit(op::ICONST, VALUE_INT, 1, node.intValue);
        case FLOAT_LITERAL:
            return context.emit(op::FCONST, VALUE_FLOAT, 1, floatBits(node.floatValue));
        case NULL_LITERAL:
            if (isHostObject(node.valueType)) return context.emit(op::ICONST, VALUE_INT, 1, 0);
            return context.emit(op::NULL_REF, VALUE_OBJECT, 1);
        case NOP_LITERAL:
            return context.emit(op::NULL_FUNC_PTR, VALUE_INT, 1);

        case EQ:
        case NE:
        case LT:
        case LE:
        case GT:
        case GE:
        case ADD:
        case SUB:
        case MULT:
        case DIV:
        case MOD:
        case POW:
        case OR:
        case XOR:
        case AND:
        case SHL:
        case SHR:
        case NEG:
        case ABS:
        case NOT:
        case INT2FLOAT:
        case INT2STRING:
        case FLOAT2INT:
        case FLOAT2STRING:
        case STRING2INT:
        case STRING2FLOAT:
        case REF2STRING: return leftChain(node, context);

        case NEW: return classInstance(*node.classSymbol, op::NEW, op::NEW_EXT, HOST_NEW, context);
        case FIRST_OBJECT: return classInstance(*node.classSymbol, op::FIRST, op::FIRST_EXT, HOST_FIRST, context);
        case LAST_OBJECT: return classInstance(*node.classSymbol, op::LAST, op::LAST_EXT, HOST_LAST, context);
        case BEFORE_OBJECT: return objectOperation(node, 1, op::BEFORE, 0, HOST_BEFORE, 2, VALUE_INT, context);
        case AFTER_OBJECT: return objectOperation(node, 1, op::AFTER, 0, HOST_AFTER, 2, VALUE_INT, context);
        case INSERT_BEFORE:
            return objectOperation(node, 2, op::INSERT_BEFORE, -2, HOST_INSERT_BEFORE, 3, -1, context);
        case INSERT_AFTER:
            return objectOperation(node, 2, op::INSERT_AFTER, -2, HOST_INSERT_AFTER, 3, -1, context);
        case DELETE: return objectOperation(node, 1, op::DEL, -1, HOST_DELETE, 2, -1, context);
        case DEL_EACH: {
            const ClassSymbol& target = *node.classSymbol;
            if (target.isHostType) return hostOperation(target.index, HOST_DELETE_EACH, 1, -1, context);
            auto [import, index] = classReference(target);
            if (import >= 0) return context.emit(op::DEL_EACH_EXT, -1, 0, import, index);
            return context.emit(op::DEL_EACH, -1, 0, index);
        }
        case CAST: {
            auto [import, index] = classReference(*node.classSymbol);
            InstructionList list = codeOf(node.child(0), context);
            list.append(context.emit(op::CAST, -1, 0, import, index));
            return list;
        }
        case ISA: {
            if (sameName(node.classSymbol->name, "Object")) return context.emit(op::ICONST, VALUE_INT, 1, 1);
            auto [import, index] = classReference(*node.classSymbol);
            InstructionList list = codeOf(node.child(0), context);
            list.append(context.emit(op::ISA, VALUE_OBJECT, -1, import, index));
            context.raise(VALUE_INT);
            return list;
        }

        case FUNC_CALL: return functionCall(node, context);
        case VIRTUAL_FUNC_CALL:
            return call(node.child(0), nullptr, op::VIRT_CALL, node.slot->index, 0, node.valueType, context);
        case BLITZ_COMMAND:
            return call(node.child(0), nullptr, op::CMD, node.function->functionIndex, 0, node.valueType, context);
        case CALL_BY_FUNC_POINTER:
            return call(node.child(1), node.child(0), op::CALLPTR, 0, 0, node.valueType, context);
        case FUNC_POINTER: {
            const FuncSymbol& function = *node.function;
            if (function.importedModule) {
                return context.emit(op::FUNCPTR_EXT, VALUE_INT, 1, function.importedModule->moduleIndex,
                                    function.functionIndex);
            }
            return context.emit(op::FUNCPTR, VALUE_INT, 1, function.functionIndex);
        }

        case STREAM_WRITE: {
            const int32_t operation = streamOperation(node.child(1)->valueType, 24);
            InstructionList list = codeOf(node.child(0), context);
            list.append(codeOf(node.child(1), context));
            if (operation < 0) return list;
            list.append(context.emit(op::CMD, -1, 0, operation));
            context.lower(node.child(0)->valueType);
            context.lower(node.child(1)->valueType);
            return list;
        }
        case STREAM_READ: {
            const TypeDesc& target = node.child(1)->valueType;
            const int32_t operation = streamOperation(target, 27);
            InstructionList list = codeOf(node.child(0), context);
            if (operation < 0) return list;
            list.append(context.emit(op::CMD, -1, 0, operation));
            context.lower(node.child(0)->valueType);
            context.raise(target);
            list.append(emitStoreTarget(*node.child(1), context));
            return list;
        }
        case WRITE_OBJ_REC: return objectRecord(node, true, context);
        case READ_OBJ_REC: return objectRecord(node, false, context);

        default:
            if (node.kind >= REFLECT_GET_CLASS_ATTRIBUTE_NAME && node.kind <= REFLECT_SET_OBJECT_PROPERTY) {
                return reflection(node, context);
            }
            if (node.kind >= CALL_ON_READ_OBJECT && node.kind <= CALL_BASE_COMPARE) {
                return call(node.child(0), nullptr, specialMethodOpcode(node.kind), 0, 0, node.valueType, context);
            }
            return {};
    }
}

}  // namespace kestrel

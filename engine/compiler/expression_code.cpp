// Expression and storage code. Every emitter counts the stack effect of what it emits, in the order the code runs;
// ids pushed only for the next CMD are counted as well, so the recorded maxima are the true ones.
#include "engine/compiler/expression_code.h"

#include <array>
#include <cstring>
#include <vector>

#include "engine/compiler/code_generator.h"
#include "engine/compiler/compiler_tables.h"
#include "engine/compiler/type_check.h"
#include "engine/runtime/host_requests.h"
#include "engine/runtime/opcodes.h"

namespace kestrel {

namespace {

bool isArrayClass(int cls) { return cls >= VALUE_INT_ARRAY; }
// 0..3 for int, float, string, object, whether scalar or array.
int scalarIndex(int cls) { return isArrayClass(cls) ? cls - VALUE_INT_ARRAY : cls; }

int32_t floatBits(float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void codeOf(const AstNode* node, CodeGenContext& context) { return generateCode(node, context); }

// What a host request takes and what its answer leaves (host_requests.h), with the member's class where the request
// takes or answers a host field's or global's value, and the indexes of element requests.
StackChange hostRequestChange(int32_t request, int memberClass = -1, int indexes = 0) {
    const HostRequestInfo& info = *hostRequestInfo(request);
    StackChange change;
    change.taken[VALUE_INT] = info.intsTaken + indexes;
    const int takenClass = info.taken == HostValue::MEMBER ? memberClass : valueClassOf(info.taken);
    const int givenClass = info.answered == HostValue::MEMBER ? memberClass : valueClassOf(info.answered);
    if (takenClass >= 0) ++change.taken[static_cast<size_t>(takenClass)];
    if (givenClass >= 0) ++change.given[static_cast<size_t>(givenClass)];
    return change;
}

// The shape of a function-pointer signature: its parameters per value class and its result's class.
CallShape callShapeOf(const FuncSymbolBase& signature) {
    CallShape shape;
    for (int i = 0; i < signature.parameterCount(); ++i) {
        ++shape.parameters[static_cast<size_t>(valueClassOf(signature.parameterType(i)))];
    }
    shape.resultClass = valueClassOf(signature.resultType());
    return shape;
}

// The index ints an element access takes besides its fixed effect.
StackChange indexInts(int dimensions) {
    StackChange change;
    change.taken[VALUE_INT] = dimensions;
    return change;
}

const ClassSymbol* classOfType(const TypeDesc& type) { return static_cast<const ClassSymbol*>(type.classSymbol); }

bool isHostObject(const TypeDesc& type) { return type.kind == kTypeHostType && type.dimensionCount == 0; }

// Pushes the array reference held in a script global array.
void loadGlobalArray(const VarSymbol& variable, CodeGenContext& context) {
    const int cls = valueClassOf(variable.type);
    return context.emit(op::GAILOAD + scalarIndex(cls), variable.slot);
}

// Field access on the object that the node's code pushes: a load pushes the field's value, a store pops the value
// pushed before the object.
void fieldAccess(const AstNode& object, const VarDecl& field, bool store, CodeGenContext& context) {
    const int cls = valueClassOf(field.type);
    codeOf(&object, context);
    if (isHostObject(*object.valueType)) {
        const int32_t fieldId = field.index | (field.owner ? field.owner->index : 0) << 16;
        emitHostRequest(store ? HOST_FIELD_STORE : HOST_FIELD_LOAD, fieldId, context, cls);
    } else {
        const int first = store ? (isArrayClass(cls) ? op::AISETFIELD : op::ISETFIELD)
                                : (isArrayClass(cls) ? op::AIGETFIELD : op::IGETFIELD);
        context.emit(first + scalarIndex(cls), field.objectOffset());
    }
}

void emitFieldLoad(const AstNode& object, const VarDecl& field, CodeGenContext& context) {
    return fieldAccess(object, field, false, context);
}

void emitFieldStore(const AstNode& object, const VarDecl& field, CodeGenContext& context) {
    return fieldAccess(object, field, true, context);
}

// The array reference of an element access: a script global array or an array field.
void loadArrayOf(const AstNode& arrayNode, CodeGenContext& context) {
    if (arrayNode.field) return emitFieldLoad(*arrayNode.child(0), *arrayNode.field, context);
    return loadGlobalArray(*arrayNode.variable, context);
}

void elementLoad(const AstNode& node, CodeGenContext& context) {
    // VAR_ARRAY_ELT_VALUE: (indexes); FIELD_ARRAY_ELT_VALUE: (object, indexes).
    const AstNode* indexes = node.field ? node.child(1) : node.child(0);
    const TypeDesc& arrayType = node.field ? node.field->type : node.variable->type;
    const int dimensions = arrayType.dimensionCount;
    const int cls = valueClassOf(arrayType);
    const int element = scalarIndex(cls);
    if (!node.field && node.variable->isHostVariable) {
        codeOf(indexes, context);
        emitHostRequest(HOST_GLOBAL_ELEMENT_LOAD, node.variable->slot, context, element, dimensions);
        return;
    }
    loadArrayOf(node, context);
    codeOf(indexes, context);
    context.emit(op::IGETELT + element, 0, 0, indexInts(dimensions));
}

// ASSIGN_ARRAY_ELT: target (the array variable or field node), indexes, value.
void elementStore(const AstNode& node, CodeGenContext& context) {
    const AstNode& target = *node.child(0);
    const AstNode* indexes = node.child(1);
    const AstNode* value = node.child(2);
    const TypeDesc& arrayType = *target.valueType;
    const int dimensions = arrayType.dimensionCount;
    const int cls = valueClassOf(arrayType);
    const int element = scalarIndex(cls);
    const bool fieldTarget = target.kind == FIELD_VALUE || target.kind == FIELD_IDENT;
    if (!fieldTarget && target.variable && target.variable->isHostVariable) {
        codeOf(value, context);
        codeOf(indexes, context);
        emitHostRequest(HOST_GLOBAL_ELEMENT_STORE, target.variable->slot, context, element, dimensions);
        return;
    }
    if (fieldTarget) {
        emitFieldLoad(*target.child(0), *target.field, context);
    } else if (target.variable) {
        loadGlobalArray(*target.variable, context);
    } else {
        return;
    }
    codeOf(indexes, context);
    codeOf(value, context);
    context.emit(op::ISETELT + element, 0, 0, indexInts(dimensions));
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
void binaryRest(const AstNode& node, int opcode, CodeGenContext& context) {
    codeOf(node.child(1), context);
    if (opcode != 0) context.emit(opcode);
}

// A node whose code is its first child's code followed by code of its own: operators and conversions over their first
// operand, and argument, index and size lists over the list before their last entry.
bool leansLeft(const AstNode& node) {
    return (node.kind >= EQ && node.kind <= SHR) || node.kind == ABS || node.kind == EXPR_LIST ||
           (node.kind >= INT2FLOAT && node.kind <= REF2STRING);
}

// The code of a node that leans left, after its first child's code.
void codeAfterFirstChild(const AstNode& node, CodeGenContext& context) {
    switch (node.kind) {
        case EXPR_LIST: return codeOf(node.child(1), context);
        case EQ:
        case NE:
        case LT:
        case LE:
        case GT:
        case GE: {
            codeOf(node.child(1), context);
            emitCompare(node.kind, *node.child(0)->valueType, context);
            return;
        }
        case ADD:
        case SUB:
        case MULT:
        case DIV:
        case MOD:
        case POW: {
            const int operandClass = valueClassOf(*node.child(0)->valueType);
            return binaryRest(node, binaryOpcode(node.kind, operandClass), context);
        }
        case OR: return binaryRest(node, op::OR, context);
        case XOR: return binaryRest(node, op::XOR, context);
        case AND: return binaryRest(node, op::AND, context);
        case SHL: return binaryRest(node, op::SHL, context);
        case SHR: return binaryRest(node, op::SHR, context);
        case NEG:
        case ABS:
        case NOT: {
            const bool isFloat = valueClassOf(*node.valueType) == VALUE_FLOAT;
            return context.emit(node.kind == NOT   ? op::NOT
                                : node.kind == NEG ? (isFloat ? op::FNEG : op::INEG)
                                                   : (isFloat ? op::FABS : op::IABS));
        }
        case INT2FLOAT: return context.emit(op::I2F);
        case INT2STRING: return context.emit(op::I2S);
        case FLOAT2INT: return context.emit(op::F2I);
        case FLOAT2STRING: return context.emit(op::F2S);
        case STRING2INT: return context.emit(op::S2I);
        case STRING2FLOAT: return context.emit(op::S2F);
        default: {  // REF2STRING
            const TypeDesc& type = *node.child(0)->valueType;
            if (isHostObject(type)) return emitHostRequest(HOST_OBJECT_TEXT, classOfType(type)->index, context);
            return context.emit(op::R2S);
        }
    }
}

// "a + b + c" is ADD(ADD(a, b), c): a chain of operators is as deep as it is long. Its left spine is walked in a loop,
// the first operand's code first, then each level's own code from the innermost level out. Most chains are short:
// their levels are kept on the stack.
void leftChain(const AstNode& top, CodeGenContext& context) {
    std::array<const AstNode*, 16> shortChain;
    std::vector<const AstNode*> longChain;
    std::size_t count = 0;
    const AstNode* first = &top;
    for (; first != nullptr && leansLeft(*first); first = first->child(0), ++count) {
        if (count < shortChain.size()) {
            shortChain[count] = first;
            continue;
        }
        if (longChain.empty()) longChain.assign(shortChain.begin(), shortChain.end());
        longChain.push_back(first);
    }
    const AstNode* const* levels = count <= shortChain.size() ? shortChain.data() : longChain.data();
    codeOf(first, context);
    for (std::size_t level = count; level-- > 0;) codeAfterFirstChild(*levels[level], context);
}

// A call: its arguments and the call instruction in a context that is set back afterwards, then the result.
void call(const AstNode* arguments, const AstNode* pointer, int32_t opcode, int32_t operand, int32_t operand2,
          const TypeDesc& result, CodeGenContext& context) {
    const CodeGenContext saved = context;
    codeOf(arguments, context);
    codeOf(pointer, context);
    context.emit(opcode, operand, operand2);
    context.restoreDepths(saved);
    context.raise(result);
}

void functionCall(const AstNode& node, CodeGenContext& context) {
    const FuncSymbol& function = *node.function;
    if (function.isBuiltin) {
        return call(node.child(0), nullptr, op::CALL_NATIVE, function.functionIndex, 0, *node.valueType, context);
    }
    if (function.importedModule) {
        return call(node.child(0), nullptr, op::CALL_EXT, function.importedModule->moduleIndex,
                    function.functionIndex, *node.valueType, context);
    }
    return call(node.child(0), nullptr, op::CALL, function.functionIndex, 0, *node.valueType, context);
}

// A class reference of the object instructions: (import index or -1, class index).
std::pair<int32_t, int32_t> classReference(const ClassSymbol& cls) {
    return {cls.importedModule ? cls.importedModule->moduleIndex : -1, cls.index};
}

// NEW, FIRST_OBJECT and LAST_OBJECT: an own-class opcode with the class index, an imported-class opcode with the
// reference, or the host operation on the class id.
void classInstance(const ClassSymbol& cls, int own, int imported, int32_t hostOperationCode, CodeGenContext& context) {
    if (cls.isHostType) return emitHostRequest(hostOperationCode, cls.index, context);
    auto [import, index] = classReference(cls);
    if (import >= 0) return context.emit(imported, import, index);
    return context.emit(own, index);
}

// Operations on objects already pushed: a script-object opcode, or the class id and a host request.
void objectOperation(const AstNode& node, int objects, int opcode, int32_t hostRequest, CodeGenContext& context) {
    codeOf(node.child(0), context);
    if (objects == 2) codeOf(node.child(1), context);
    const TypeDesc& type = *node.child(0)->valueType;
    if (isHostObject(type)) {
        emitHostRequest(hostRequest, classOfType(type)->index, context);
    } else {
        context.emit(opcode);
    }
}

// A reflection built-in: its arguments, then the operation, which consumes them and leaves its result.
void reflection(const AstNode& node, CodeGenContext& context) {
    for (const AstNode* child : node.children) codeOf(child, context);
    StackChange change;
    for (const AstNode* child : node.children) {
        if (child) ++change.taken[static_cast<size_t>(valueClassOf(*child->valueType))];
    }
    ++change.given[static_cast<size_t>(valueClassOf(*node.valueType))];
    context.emit(op::REFLECT_API_PREFIX, reflectionOperation(node.kind), 0, change);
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
void objectRecord(const AstNode& node, bool write, CodeGenContext& context) {
    if (write) codeOf(node.child(1), context);
    codeOf(node.child(0), context);
    const int32_t open = write ? HOST_OPEN_WRITE_STREAM : HOST_OPEN_READ_STREAM;
    context.emit(op::CMD, open, 0, hostRequestChange(open));
    context.emit(write ? op::START_WRITE_OBJ_REC : op::START_READ_OBJ_REC);
    context.emit(write ? op::WRITE_OBJ_REC : op::READ_OBJ_REC);
    // The record ends with its result: 1 for a written object, the object read.
    StackChange result;
    if (write) {
        result.taken[VALUE_OBJECT] = 1;
        result.given[VALUE_INT] = 1;
    } else {
        result.given[VALUE_OBJECT] = 1;
    }
    context.emit(write ? op::END_WRITE_OBJ_REC : op::END_READ_OBJ_REC, 0, 0, result);
}

// The host answers requests on its global arrays element by element: the array as a whole (its size, a new Dim,
// passing or assigning it) is not the script's to reach.
void refuseWholeHostArray(const VarSymbol& variable, CodeGenContext& context) {
    if (variable.type.dimensionCount == 0) return;
    context.fail(("The array '" + variable.name.str() + "' of the main application can only be used element by element")
                     .c_str());
}

}  // namespace

void emitHostRequest(int32_t request, int32_t id, CodeGenContext& context, int memberClass, int indexes) {
    context.emit(op::ICONST, id);
    context.emit(op::CMD, request, 0, hostRequestChange(request, memberClass, indexes));
}

void emitLoadVariable(const VarSymbol& variable, CodeGenContext& context) {
    const int cls = valueClassOf(variable.type);
    if (cls < 0) return;
    if (variable.storageClass == STORAGE_CONSTANT) {
        switch (variable.type.kind) {
            case kTypeFloat:
                return context.emit(op::FCONST, floatBits(variable.value().floatValue));
            case kTypeString:
                return context.emitText(op::SCONST, variable.value().text);
            default:
                return context.emit(op::ICONST, variable.value().intValue);
        }
    }
    if (variable.isHostVariable) {
        refuseWholeHostArray(variable, context);
        return emitHostRequest(HOST_GLOBAL_LOAD, variable.slot, context, cls);
    }
    if (variable.storageClass == STORAGE_LOCAL) {
        if (isArrayClass(cls)) return;  // locals are never arrays
        return context.emit(op::LILOAD + cls, variable.slot - context.depth(cls) - 1);
    }
    if (isArrayClass(cls)) return loadGlobalArray(variable, context);
    return context.emit(op::GILOAD + cls, variable.slot);
}

void emitStoreVariable(const VarSymbol& variable, CodeGenContext& context) {
    const int cls = valueClassOf(variable.type);
    if (cls < 0) return;
    if (variable.storageClass == STORAGE_CONSTANT) {
        // The value to store is on its stack already: without a store the code would leave it there.
        context.fail(("Constant '" + variable.name.str() + "' cannot be assigned").c_str());
    }
    if (variable.isHostVariable) {
        refuseWholeHostArray(variable, context);
        return emitHostRequest(HOST_GLOBAL_STORE, variable.slot, context, cls);
    }
    if (variable.storageClass == STORAGE_LOCAL) {
        if (isArrayClass(cls)) return;
        // The operand is taken before the store's own pop.
        return context.emit(op::LISTORE + cls, variable.slot - context.depth(cls) - 1);
    }
    if (isArrayClass(cls)) return context.emit(op::GAISTORE + scalarIndex(cls), variable.slot);
    return context.emit(op::GISTORE + cls, variable.slot);
}

namespace {

// Whether an assignment's target is one that a store reaches: a variable or a field.
bool isStoreTarget(const AstNode& target) {
    switch (target.kind) {
        case VAR_VALUE:
        case VAR_SUPER_VALUE:
        case VAR_IDENT:
        case SUPER_VAR_IDENT: return target.variable != nullptr;
        case FIELD_VALUE:
        case FIELD_IDENT: return target.field != nullptr;
        default: return false;
    }
}

}  // namespace

void emitStoreTarget(const AstNode& target, CodeGenContext& context) {
    switch (target.kind) {
        case VAR_VALUE:
        case VAR_SUPER_VALUE:
        case VAR_IDENT:
        case SUPER_VAR_IDENT:
            if (target.variable) emitStoreVariable(*target.variable, context);
            return;
        case FIELD_VALUE:
        case FIELD_IDENT:
            if (target.field) emitFieldStore(*target.child(0), *target.field, context);
            return;
        default:
            return;
    }
}

void emitDup(const TypeDesc& type, CodeGenContext& context) {
    const int cls = valueClassOf(type);
    if (cls < 0 || isArrayClass(cls)) return;
    return context.emit(op::IDUP + cls);
}

void emitDiscard(const TypeDesc& type, CodeGenContext& context) {
    const int cls = valueClassOf(type);
    if (cls < 0) return;
    return context.emit((isArrayClass(cls) ? op::AIPOP : op::IPOP) + scalarIndex(cls));
}

void emitCompare(AstNodeKind comparison, const TypeDesc& operandType, CodeGenContext& context) {
    const int cls = valueClassOf(operandType);
    if (cls < 0 || isArrayClass(cls)) return;
    // Rows in the order of the instruction set: =, <>, >, >=, <, <=.
    int row;
    switch (comparison) {
        case EQ: row = 0; break;
        case NE: row = 1; break;
        case GT: row = 2; break;
        case GE: row = 3; break;
        case LT: row = 4; break;
        case LE: row = 5; break;
        default: return;
    }
    if (cls == VALUE_OBJECT && row > 1) return;
    const int firstOfClass[] = {op::IEQ, op::FEQ, op::SEQ, op::REQ};
    return context.emit(firstOfClass[cls] + row);
}

void generateExpressionCode(const AstNode& node, CodeGenContext& context) {
    switch (node.kind) {
        case VAR_VALUE:
        case VAR_SUPER_VALUE:
        case VAR_IDENT:
        case SUPER_VAR_IDENT:
            if (node.variable) emitLoadVariable(*node.variable, context);
            return;
        case ASSIGN:
            // Only variables and fields are stored to; any other target (a function's name) makes no code.
            if (!isStoreTarget(*node.child(0))) return;
            codeOf(node.child(1), context);
            emitStoreTarget(*node.child(0), context);
            return;
        case FIELD_VALUE:
        case FIELD_IDENT:
            if (node.field) emitFieldLoad(*node.child(0), *node.field, context);
            return;
        case VAR_ARRAY_ELT_VALUE:
        case FIELD_ARRAY_ELT_VALUE:
            if (node.variable || node.field) elementLoad(node, context);
            return;
        case ASSIGN_ARRAY_ELT:
            return elementStore(node, context);
        case NEW_ARRAY: {
            const int dimensions = node.variable->type.dimensionCount;
            const int arrayClass = valueClassOf(node.variable->type);
            codeOf(node.child(0), context);
            context.emit(op::INEWARRAY + scalarIndex(arrayClass), dimensions);
            return;
        }
        case ARRAY_SIZE: {
            const int arrayClass = valueClassOf(*node.child(0)->valueType);
            codeOf(node.child(0), context);
            codeOf(node.child(1), context);
            context.emit(op::IARRAY_SIZE + scalarIndex(arrayClass));
            return;
        }
        case EXPR_LIST: return leftChain(node, context);
        case DISCARD_EXPR: {
            codeOf(node.child(0), context);
            emitDiscard(*node.child(0)->valueType, context);
            return;
        }

        case STRING_LITERAL: return context.emitText(op::SCONST, *node.text);
        case INT_LITERAL: return context.emit(op::ICONST, node.intValue);
        case FLOAT_LITERAL: return context.emit(op::FCONST, floatBits(node.floatValue));
        case NULL_LITERAL:
            if (isHostObject(*node.valueType)) return context.emit(op::ICONST, 0);
            return context.emit(op::NULL_REF);
        case NOP_LITERAL: return context.emit(op::NULL_FUNC_PTR);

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
        case BEFORE_OBJECT: return objectOperation(node, 1, op::BEFORE, HOST_BEFORE, context);
        case AFTER_OBJECT: return objectOperation(node, 1, op::AFTER, HOST_AFTER, context);
        case INSERT_BEFORE:
            return objectOperation(node, 2, op::INSERT_BEFORE, HOST_INSERT_BEFORE, context);
        case INSERT_AFTER:
            return objectOperation(node, 2, op::INSERT_AFTER, HOST_INSERT_AFTER, context);
        case DELETE: return objectOperation(node, 1, op::DEL, HOST_DELETE, context);
        case DEL_EACH: {
            const ClassSymbol& target = *node.classSymbol;
            if (target.isHostType) return emitHostRequest(HOST_DELETE_EACH, target.index, context);
            auto [import, index] = classReference(target);
            if (import >= 0) return context.emit(op::DEL_EACH_EXT, import, index);
            return context.emit(op::DEL_EACH, index);
        }
        case CAST: {
            auto [import, index] = classReference(*node.classSymbol);
            codeOf(node.child(0), context);
            context.emit(op::CAST, import, index);
            return;
        }
        case ISA: {
            if (sameName(node.classSymbol->name, "Object")) return context.emit(op::ICONST, 1);
            auto [import, index] = classReference(*node.classSymbol);
            codeOf(node.child(0), context);
            context.emit(op::ISA, import, index);
            return;
        }

        case FUNC_CALL: return functionCall(node, context);
        case VIRTUAL_FUNC_CALL:
            return call(node.child(0), nullptr, op::VIRT_CALL, node.slot->index, 0, *node.valueType, context);
        case BLITZ_COMMAND:
            return call(node.child(0), nullptr, op::CMD, node.function->functionIndex, 0, *node.valueType, context);
        case CALL_BY_FUNC_POINTER: {
            const int32_t shape = context.code->addCallShape(callShapeOf(*node.child(0)->valueType->signature));
            return call(node.child(1), node.child(0), op::CALLPTR, shape, 0, *node.valueType, context);
        }
        case FUNC_POINTER: {
            const FuncSymbol& function = *node.function;
            if (function.importedModule) {
                return context.emit(op::FUNCPTR_EXT, function.importedModule->moduleIndex,
                                    function.functionIndex);
            }
            return context.emit(op::FUNCPTR, function.functionIndex);
        }

        case STREAM_WRITE: {
            const int32_t operation = streamOperation(*node.child(1)->valueType, 24);
            codeOf(node.child(0), context);
            codeOf(node.child(1), context);
            if (operation < 0) return;
            context.emit(op::CMD, operation, 0, hostRequestChange(operation));
            return;
        }
        case STREAM_READ: {
            const TypeDesc& target = *node.child(1)->valueType;
            const int32_t operation = streamOperation(target, 27);
            codeOf(node.child(0), context);
            if (operation < 0) return;
            context.emit(op::CMD, operation, 0, hostRequestChange(operation));
            emitStoreTarget(*node.child(1), context);
            return;
        }
        case WRITE_OBJ_REC: return objectRecord(node, true, context);
        case READ_OBJ_REC: return objectRecord(node, false, context);

        default:
            if (node.kind >= REFLECT_GET_CLASS_ATTRIBUTE_NAME && node.kind <= REFLECT_SET_OBJECT_PROPERTY) {
                return reflection(node, context);
            }
            if (node.kind >= CALL_ON_READ_OBJECT && node.kind <= CALL_BASE_COMPARE) {
                return call(node.child(0), nullptr, specialMethodOpcode(node.kind), 0, 0, *node.valueType, context);
            }
            return;
    }
}

}  // namespace kestrel

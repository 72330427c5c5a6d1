// Syntax trees of function bodies: the node record, the node kinds with their fixed numbers, the arena that owns
// every node of one compilation, and a text form of a tree for diagnostics and tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/type_desc.h"

namespace kestrel {

struct VarSymbol;
class FuncSymbol;
class ClassSymbol;
struct VarDecl;
struct MethodSlot;

enum AstNodeKind : int32_t {
    STMT_LIST = 0,
    EMPTY_STMT = 1,
    REPEAT = 2,
    SELECT = 3,
    CASE = 4,
    WHILE = 5,
    FOR = 6,
    FOREACH = 7,
    FOREACH_SUB = 8,
    RETURN = 9,
    RETURN_FROM_DELETE = 10,
    EXIT = 11,
    IF = 12,
    ASSIGN = 13,
    ASSIGN_ARRAY_ELT = 14,
    SYNTAX_ERROR = 15,
    VAR_VALUE = 16,
    VAR_SUPER_VALUE = 17,
    FUNC_CALL = 18,
    VIRTUAL_FUNC_CALL = 19,
    EXPR_LIST = 20,
    EMPTY_EXPR = 21,
    EQ = 22,
    NE = 23,
    LT = 24,
    LE = 25,
    GT = 26,
    GE = 27,
    ADD = 28,
    SUB = 29,
    MULT = 30,
    POW = 31,
    DIV = 32,
    MOD = 33,
    NEG = 34,
    OR = 35,
    XOR = 36,
    AND = 37,
    NOT = 38,
    SHL = 39,
    SHR = 40,
    VAR_IDENT = 41,
    SUPER_VAR_IDENT = 42,
    FUNC_IDENT = 43,
    TYPE_IDENT = 44,
    STRING_LITERAL = 45,
    INT_LITERAL = 46,
    FLOAT_LITERAL = 47,
    NULL_LITERAL = 48,
    NOP_LITERAL = 49,
    INT2FLOAT = 50,
    INT2STRING = 51,
    FLOAT2INT = 52,
    FLOAT2STRING = 53,
    STRING2INT = 54,
    STRING2FLOAT = 55,
    REF2STRING = 56,
    NEW = 57,
    BLITZ_COMMAND = 58,
    DISCARD_EXPR = 59,
    FIELD_VALUE = 60,
    FIELD_IDENT = 61,
    FIRST_OBJECT = 62,
    LAST_OBJECT = 63,
    BEFORE_OBJECT = 64,
    AFTER_OBJECT = 65,
    INSERT_BEFORE = 66,
    INSERT_AFTER = 67,
    DELETE = 68,
    NEW_ARRAY = 69,
    VAR_ARRAY_ELT_VALUE = 70,
    FIELD_ARRAY_ELT_VALUE = 71,
    ABS = 72,
    DEL_EACH = 73,
    DEL_EACH_SUB = 74,
    FUNC_POINTER = 75,
    CALL_BY_FUNC_POINTER = 76,
    STREAM_WRITE = 77,
    STREAM_READ = 78,
    WRITE_OBJ_REC = 79,
    READ_OBJ_REC = 80,
    CAST = 81,
    ISA = 82,
    ARRAY_SIZE = 83,
    REFLECT_GET_CLASS_ATTRIBUTE_NAME = 84,
    REFLECT_GET_FIELD_ATTRIBUTE_NAME = 85,
    REFLECT_GET_CLASS_ATTRIBUTE_VALUE = 86,
    REFLECT_GET_FIELD_ATTRIBUTE_VALUE = 87,
    REFLECT_COUNT_FIELD_ATTRIBUTES = 88,
    REFLECT_COUNT_CLASS_ATTRIBUTES = 89,
    REFLECT_GET_CLASS_ATTRIBUTE_BY_NAME = 90,
    REFLECT_GET_FIELD_ATTRIBUTE_BY_NAME = 91,
    REFLECT_GET_OBJECT_CLASS = 92,
    REFLECT_GET_CLASS_NAME = 93,
    REFLECT_COUNT_SUB_CLASSES = 94,
    REFLECT_GET_SUB_CLASS = 95,
    REFLECT_GET_PARENT_CLASS = 96,
    REFLECT_CREATE_OBJECT = 97,
    REFLECT_GET_CLASS_MODIFIERS = 98,
    REFLECT_COUNT_FIELDS = 99,
    REFLECT_GET_FIELD_MODIFIERS = 100,
    REFLECT_GET_FIELD_NAME = 101,
    REFLECT_GET_FIELD_CLASS = 102,
    REFLECT_GET_INT_FIELD = 103,
    REFLECT_GET_FLOAT_FIELD = 104,
    REFLECT_GET_STRING_FIELD = 105,
    REFLECT_GET_OBJECT_FIELD = 106,
    REFLECT_SET_INT_FIELD = 107,
    REFLECT_SET_FLOAT_FIELD = 108,
    REFLECT_SET_STRING_FIELD = 109,
    REFLECT_SET_OBJECT_FIELD = 110,
    REFLECT_GET_FIRST_INSTANCE = 111,
    REFLECT_GET_LAST_INSTANCE = 112,
    REFLECT_GET_PROPERTY_ATTRIBUTE_NAME = 113,
    REFLECT_GET_PROPERTY_ATTRIBUTE_VALUE = 114,
    REFLECT_COUNT_PROPERTY_ATTRIBUTES = 115,
    REFLECT_GET_PROPERTY_ATTRIBUTE_BY_NAME = 116,
    REFLECT_COUNT_CLASS_PROPERTIES = 117,
    REFLECT_GET_PROPERTY_MODIFIERS = 118,
    REFLECT_GET_PROPERTY_NAME = 119,
    REFLECT_GET_PROPERTY_CLASS = 120,
    REFLECT_GET_INT_PROPERTY = 121,
    REFLECT_GET_FLOAT_PROPERTY = 122,
    REFLECT_GET_STRING_PROPERTY = 123,
    REFLECT_GET_OBJECT_PROPERTY = 124,
    REFLECT_SET_INT_PROPERTY = 125,
    REFLECT_SET_FLOAT_PROPERTY = 126,
    REFLECT_SET_STRING_PROPERTY = 127,
    REFLECT_SET_OBJECT_PROPERTY = 128,
    CALL_ON_READ_OBJECT = 129,
    CALL_ON_WRITE_OBJECT = 130,
    CALL_CLONE = 131,
    CALL_TO_STRING = 132,
    CALL_COMPARE = 133,
    CALL_BASE_ON_READ_OBJECT = 134,
    CALL_BASE_ON_WRITE_OBJECT = 135,
    CALL_BASE_CLONE = 136,
    CALL_BASE_TO_STRING = 137,
    CALL_BASE_COMPARE = 138,
    STOP = 139,
    CHANGE_FILE = 140,
    ASSERT = 141,
    ABORT = 142,
};
inline constexpr int kAstNodeKindCount = 143;

// The kind's name, or "?" for a number outside the table.
const char* astNodeKindName(int kind);

// One node. Which payload field is used depends on the kind: variable (variables, arrays, constants), function
// (calls, Return, function pointers), classSymbol (New, First, Last, casts, loops over instances), field (field
// access), slot (virtual calls), intValue (literals, argument positions, integer steps), floatValue (literals,
// float steps, with isFloatStep), text (string literals, source-file markers).
struct AstNode {
    AstNodeKind kind = EMPTY_STMT;
    VarSymbol* variable = nullptr;
    FuncSymbol* function = nullptr;
    ClassSymbol* classSymbol = nullptr;
    VarDecl* field = nullptr;
    MethodSlot* slot = nullptr;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    bool isFloatStep = false;
    std::string text;
    int32_t line = 0;
    // STMT_LIST: its statements in order; every other kind: five slots, empty ones null.
    std::vector<AstNode*> children;
    TypeDesc valueType{kTypeVoid};

    AstNode* child(std::size_t index) const { return index < children.size() ? children[index] : nullptr; }
};

// Owns the nodes of one compilation; trees point at nodes, the arena frees them all at once.
class AstArena {
public:
    AstNode* create();
    void clear() { nodes_.clear(); }

private:
    std::vector<std::unique_ptr<AstNode>> nodes_;
};

// The arena of the running compilation.
AstArena& astArena();

// "(KIND payload children...)" with the value type after ":" where it is not void; empty slots are skipped.
std::string dumpAst(const AstNode* node);

}  // namespace kestrel

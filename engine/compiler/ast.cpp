// Syntax-tree nodes: the kind names, the per-compilation arena and the text form of a tree.
#include "engine/compiler/ast.h"

#include "engine/runtime/compiler_tables.h"
#include "engine/runtime/symbol_table.h"
#include "engine/runtime/value_text.h"

namespace kestrel {
namespace {

constexpr const char* kindNames[kAstNodeKindCount] = {
    "STMT_LIST",
    "EMPTY_STMT",
    "REPEAT",
    "SELECT",
    "CASE",
    "WHILE",
    "FOR",
    "FOREACH",
    "FOREACH_SUB",
    "RETURN",
    "RETURN_FROM_DELETE",
    "EXIT",
    "IF",
    "ASSIGN",
    "ASSIGN_ARRAY_ELT",
    "SYNTAX_ERROR",
    "VAR_VALUE",
    "VAR_SUPER_VALUE",
    "FUNC_CALL",
    "VIRTUAL_FUNC_CALL",
    "EXPR_LIST",
    "EMPTY_EXPR",
    "EQ",
    "NE",
    "LT",
    "LE",
    "GT",
    "GE",
    "ADD",
    "SUB",
    "MULT",
    "POW",
    "DIV",
    "MOD",
    "NEG",
    "OR",
    "XOR",
    "AND",
    "NOT",
    "SHL",
    "SHR",
    "VAR_IDENT",
    "SUPER_VAR_IDENT",
    "FUNC_IDENT",
    "TYPE_IDENT",
    "STRING_LITERAL",
    "INT_LITERAL",
    "FLOAT_LITERAL",
    "NULL_LITERAL",
    "NOP_LITERAL",
    "INT2FLOAT",
    "INT2STRING",
    "FLOAT2INT",
    "FLOAT2STRING",
    "STRING2INT",
    "STRING2FLOAT",
    "REF2STRING",
    "NEW",
    "BLITZ_COMMAND",
    "DISCARD_EXPR",
    "FIELD_VALUE",
    "FIELD_IDENT",
    "FIRST_OBJECT",
    "LAST_OBJECT",
    "BEFORE_OBJECT",
    "AFTER_OBJECT",
    "INSERT_BEFORE",
    "INSERT_AFTER",
    "DELETE",
    "NEW_ARRAY",
    "VAR_ARRAY_ELT_VALUE",
    "FIELD_ARRAY_ELT_VALUE",
    "ABS",
    "DEL_EACH",
    "DEL_EACH_SUB",
    "FUNC_POINTER",
    "CALL_BY_FUNC_POINTER",
    "STREAM_WRITE",
    "STREAM_READ",
    "WRITE_OBJ_REC",
    "READ_OBJ_REC",
    "CAST",
    "ISA",
    "ARRAY_SIZE",
    "REFLECT_GET_CLASS_ATTRIBUTE_NAME",
    "REFLECT_GET_FIELD_ATTRIBUTE_NAME",
    "REFLECT_GET_CLASS_ATTRIBUTE_VALUE",
    "REFLECT_GET_FIELD_ATTRIBUTE_VALUE",
    "REFLECT_COUNT_FIELD_ATTRIBUTES",
    "REFLECT_COUNT_CLASS_ATTRIBUTES",
    "REFLECT_GET_CLASS_ATTRIBUTE_BY_NAME",
    "REFLECT_GET_FIELD_ATTRIBUTE_BY_NAME",
    "REFLECT_GET_OBJECT_CLASS",
    "REFLECT_GET_CLASS_NAME",
    "REFLECT_COUNT_SUB_CLASSES",
    "REFLECT_GET_SUB_CLASS",
    "REFLECT_GET_PARENT_CLASS",
    "REFLECT_CREATE_OBJECT",
    "REFLECT_GET_CLASS_MODIFIERS",
    "REFLECT_COUNT_FIELDS",
    "REFLECT_GET_FIELD_MODIFIERS",
    "REFLECT_GET_FIELD_NAME",
    "REFLECT_GET_FIELD_CLASS",
    "REFLECT_GET_INT_FIELD",
    "REFLECT_GET_FLOAT_FIELD",
    "REFLECT_GET_STRING_FIELD",
    "REFLECT_GET_OBJECT_FIELD",
    "REFLECT_SET_INT_FIELD",
    "REFLECT_SET_FLOAT_FIELD",
    "REFLECT_SET_STRING_FIELD",
    "REFLECT_SET_OBJECT_FIELD",
    "REFLECT_GET_FIRST_INSTANCE",
    "REFLECT_GET_LAST_INSTANCE",
    "REFLECT_GET_PROPERTY_ATTRIBUTE_NAME",
    "REFLECT_GET_PROPERTY_ATTRIBUTE_VALUE",
    "REFLECT_COUNT_PROPERTY_ATTRIBUTES",
    "REFLECT_GET_PROPERTY_ATTRIBUTE_BY_NAME",
    "REFLECT_COUNT_CLASS_PROPERTIES",
    "REFLECT_GET_PROPERTY_MODIFIERS",
    "REFLECT_GET_PROPERTY_NAME",
    "REFLECT_GET_PROPERTY_CLASS",
    "REFLECT_GET_INT_PROPERTY",
    "REFLECT_GET_FLOAT_PROPERTY",
    "REFLECT_GET_STRING_PROPERTY",
    "REFLECT_GET_OBJECT_PROPERTY",
    "REFLECT_SET_INT_PROPERTY",
    "REFLECT_SET_FLOAT_PROPERTY",
    "REFLECT_SET_STRING_PROPERTY",
    "REFLECT_SET_OBJECT_PROPERTY",
    "CALL_ON_READ_OBJECT",
    "CALL_ON_WRITE_OBJECT",
    "CALL_CLONE",
    "CALL_TO_STRING",
    "CALL_COMPARE",
    "CALL_BASE_ON_READ_OBJECT",
    "CALL_BASE_ON_WRITE_OBJECT",
    "CALL_BASE_CLONE",
    "CALL_BASE_TO_STRING",
    "CALL_BASE_COMPARE",
    "STOP",
    "CHANGE_FILE",
    "ASSERT",
    "ABORT",
};

void dumpInto(const AstNode* node, std::string& out) {
    out += '(';
    out += astNodeKindName(node->kind);
    switch (node->kind) {
        case INT_LITERAL:
        case EXPR_LIST: out += ' ' + intToNewString(node->intValue); break;
        case FLOAT_LITERAL: out += ' ' + floatToNewString(node->floatValue); break;
        case STRING_LITERAL:
        case CHANGE_FILE: out += " \"" + node->text + '"'; break;
        case FOR:
            out += ' ' + (node->isFloatStep ? floatToNewString(node->floatValue) : intToNewString(node->intValue));
            break;
        default: break;
    }
    if (node->variable != nullptr) {
        out += ' ' + node->variable->name;
    }
    if (node->function != nullptr) {
        out += ' ' + node->function->name;
    }
    if (node->classSymbol != nullptr) {
        out += ' ' + node->classSymbol->name;
    }
    if (node->field != nullptr) {
        out += ' ' + node->field->name;
    }
    if (node->slot != nullptr) {
        out += ' ' + node->slot->rootMethod->name;
    }
    if (node->valueType.kind != kTypeVoid) {
        out += ':';
        out += node->valueType.toString();
    }
    for (const AstNode* child : node->children) {
        if (child != nullptr) {
            out += ' ';
            dumpInto(child, out);
        }
    }
    out += ')';
}

}  // namespace

const char* astNodeKindName(int kind) { return kind >= 0 && kind < kAstNodeKindCount ? kindNames[kind] : "?"; }

AstNode* AstArena::create() {
    nodes_.push_back(std::make_unique<AstNode>());
    return nodes_.back().get();
}

AstArena& astArena() {
    static AstArena arena;
    return arena;
}

std::string dumpAst(const AstNode* node) {
    std::string out;
    if (node != nullptr) {
        dumpInto(node, out);
    }
    return out;
}

}  // namespace kestrel

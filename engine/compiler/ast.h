// Syntax trees of function bodies: the node record, the node kinds with their fixed numbers, the arena that owns
// every node of one compilation, and a text form of a tree for diagnostics and tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/runtime/type_desc.h"

namespace kestrel {

struct AstNode;
struct VarSymbol;
class FuncSymbol;
class ClassSymbol;
struct VarDecl;
struct MethodSlot;

// The syntax-tree node kinds in the order of their numbers, from 0.
#define KRL_AST_NODE_KINDS(X) \
    X(STMT_LIST) X(EMPTY_STMT) X(REPEAT) X(SELECT) X(CASE) X(WHILE) X(FOR) X(FOREACH) X(FOREACH_SUB) X(RETURN) \
    X(RETURN_FROM_DELETE) X(EXIT) X(IF) X(ASSIGN) X(ASSIGN_ARRAY_ELT) X(SYNTAX_ERROR) X(VAR_VALUE) \
    X(VAR_SUPER_VALUE) X(FUNC_CALL) X(VIRTUAL_FUNC_CALL) X(EXPR_LIST) X(EMPTY_EXPR) X(EQ) X(NE) X(LT) X(LE) X(GT) \
    X(GE) X(ADD) X(SUB) X(MULT) X(POW) X(DIV) X(MOD) X(NEG) X(OR) X(XOR) X(AND) X(NOT) X(SHL) X(SHR) X(VAR_IDENT) \
    X(SUPER_VAR_IDENT) X(FUNC_IDENT) X(TYPE_IDENT) X(STRING_LITERAL) X(INT_LITERAL) X(FLOAT_LITERAL) X(NULL_LITERAL) \
    X(NOP_LITERAL) X(INT2FLOAT) X(INT2STRING) X(FLOAT2INT) X(FLOAT2STRING) X(STRING2INT) X(STRING2FLOAT) \
    X(REF2STRING) X(NEW) X(BLITZ_COMMAND) X(DISCARD_EXPR) X(FIELD_VALUE) X(FIELD_IDENT) X(FIRST_OBJECT) \
    X(LAST_OBJECT) X(BEFORE_OBJECT) X(AFTER_OBJECT) X(INSERT_BEFORE) X(INSERT_AFTER) X(DELETE) X(NEW_ARRAY) \
    X(VAR_ARRAY_ELT_VALUE) X(FIELD_ARRAY_ELT_VALUE) X(ABS) X(DEL_EACH) X(DEL_EACH_SUB) X(FUNC_POINTER) \
    X(CALL_BY_FUNC_POINTER) X(STREAM_WRITE) X(STREAM_READ) X(WRITE_OBJ_REC) X(READ_OBJ_REC) X(CAST) X(ISA) \
    X(ARRAY_SIZE) X(REFLECT_GET_CLASS_ATTRIBUTE_NAME) X(REFLECT_GET_FIELD_ATTRIBUTE_NAME) \
    X(REFLECT_GET_CLASS_ATTRIBUTE_VALUE) X(REFLECT_GET_FIELD_ATTRIBUTE_VALUE) X(REFLECT_COUNT_FIELD_ATTRIBUTES) \
    X(REFLECT_COUNT_CLASS_ATTRIBUTES) X(REFLECT_GET_CLASS_ATTRIBUTE_BY_NAME) X(REFLECT_GET_FIELD_ATTRIBUTE_BY_NAME) \
    X(REFLECT_GET_OBJECT_CLASS) X(REFLECT_GET_CLASS_NAME) X(REFLECT_COUNT_SUB_CLASSES) X(REFLECT_GET_SUB_CLASS) \
    X(REFLECT_GET_PARENT_CLASS) X(REFLECT_CREATE_OBJECT) X(REFLECT_GET_CLASS_MODIFIERS) X(REFLECT_COUNT_FIELDS) \
    X(REFLECT_GET_FIELD_MODIFIERS) X(REFLECT_GET_FIELD_NAME) X(REFLECT_GET_FIELD_CLASS) X(REFLECT_GET_INT_FIELD) \
    X(REFLECT_GET_FLOAT_FIELD) X(REFLECT_GET_STRING_FIELD) X(REFLECT_GET_OBJECT_FIELD) X(REFLECT_SET_INT_FIELD) \
    X(REFLECT_SET_FLOAT_FIELD) X(REFLECT_SET_STRING_FIELD) X(REFLECT_SET_OBJECT_FIELD) X(REFLECT_GET_FIRST_INSTANCE) \
    X(REFLECT_GET_LAST_INSTANCE) X(REFLECT_GET_PROPERTY_ATTRIBUTE_NAME) X(REFLECT_GET_PROPERTY_ATTRIBUTE_VALUE) \
    X(REFLECT_COUNT_PROPERTY_ATTRIBUTES) X(REFLECT_GET_PROPERTY_ATTRIBUTE_BY_NAME) X(REFLECT_COUNT_CLASS_PROPERTIES) \
    X(REFLECT_GET_PROPERTY_MODIFIERS) X(REFLECT_GET_PROPERTY_NAME) X(REFLECT_GET_PROPERTY_CLASS) \
    X(REFLECT_GET_INT_PROPERTY) X(REFLECT_GET_FLOAT_PROPERTY) X(REFLECT_GET_STRING_PROPERTY) \
    X(REFLECT_GET_OBJECT_PROPERTY) X(REFLECT_SET_INT_PROPERTY) X(REFLECT_SET_FLOAT_PROPERTY) \
    X(REFLECT_SET_STRING_PROPERTY) X(REFLECT_SET_OBJECT_PROPERTY) X(CALL_ON_READ_OBJECT) X(CALL_ON_WRITE_OBJECT) \
    X(CALL_CLONE) X(CALL_TO_STRING) X(CALL_COMPARE) X(CALL_BASE_ON_READ_OBJECT) X(CALL_BASE_ON_WRITE_OBJECT) \
    X(CALL_BASE_CLONE) X(CALL_BASE_TO_STRING) X(CALL_BASE_COMPARE) X(STOP) X(CHANGE_FILE) X(ASSERT) X(ABORT)

enum AstNodeKind : int32_t {
#define KRL_AST_KIND_ENUM(name) name,
    KRL_AST_NODE_KINDS(KRL_AST_KIND_ENUM)
#undef KRL_AST_KIND_ENUM
};
#define KRL_AST_KIND_COUNT(name) +1
inline constexpr int kAstNodeKindCount = 0 KRL_AST_NODE_KINDS(KRL_AST_KIND_COUNT);
#undef KRL_AST_KIND_COUNT
static_assert(kAstNodeKindCount == 143 && ASSIGN == 13 && REFLECT_GET_CLASS_ATTRIBUTE_NAME == 84 && ABORT == 142,
              "syntax-tree node numbering");

// The kind's name, or "?" for a number outside the table.
const char* astNodeKindName(int kind);

class AstArena;

// The plain types most nodes take, made once: nodes point at them instead of keeping copies.
extern const TypeDesc kVoidType;
extern const TypeDesc kUnresolvedType;
extern const TypeDesc kIntType;
extern const TypeDesc kFloatType;
extern const TypeDesc kStringType;
// The same by kind, from kTypeUnresolved to kTypeString.
extern const TypeDesc* const kPlainTypes[5];

// The children of a node: up to five held in the node itself (every kind but STMT_LIST has five slots, empty ones
// null), more (the statements of a long list) in a block the arena gives. Nothing to free: the arena's release
// takes the blocks with the nodes.
class AstChildren {
public:
    AstChildren() = default;
    AstChildren(const AstChildren&) = delete;
    AstChildren& operator=(const AstChildren&) = delete;

    std::size_t size() const { return size_; }
    AstNode*& operator[](std::size_t index) { return data()[index]; }
    AstNode* operator[](std::size_t index) const { return data()[index]; }
    AstNode** begin() { return data(); }
    AstNode** end() { return data() + size_; }
    AstNode* const* begin() const { return data(); }
    AstNode* const* end() const { return data() + size_; }
    AstNode* back() const { return data()[size_ - 1]; }

    // Past the inline slots the children move to a block of the arena, twice as large each time it is full.
    void push_back(AstArena& arena, AstNode* child) {
        if (size_ < kInline) {
            inline_[size_++] = child;
            return;
        }
        if (full()) grow(arena);
        block_[size_++] = child;
    }
    // Five slots holding the given children in order, the rest empty; for a node that has no children yet.
    void fillSlots(std::initializer_list<AstNode*> children) {
        AstNode* const* given = children.begin();
        const std::size_t count = std::min<std::size_t>(children.size(), kInline);
        for (AstNode*& slot : inline_) slot = nullptr;
        for (std::size_t i = 0; i < count; ++i) inline_[i] = given[i];
        size_ = kInline;
    }

private:
    static constexpr uint32_t kInline = 5;
    // The room grows from the inline slots by doubling, so it is full exactly at kInline times a power of two: the
    // node keeps no room count of its own.
    bool full() const {
        const uint32_t doublings = size_ / kInline;
        return size_ % kInline == 0 && (doublings & (doublings - 1)) == 0;
    }
    // Moves the children to a block twice their number; the old block stays in the arena until its release.
    void grow(AstArena& arena);
    AstNode** data() { return size_ <= kInline ? inline_ : block_; }
    AstNode* const* data() const { return size_ <= kInline ? inline_ : block_; }

    // Nodes are made by the ten thousand: the block that holds more children shares the room of the inline ones,
    // and the inline slots are written when they are filled, not before (no slot at or past size_ is read).
    union {
        AstNode* inline_[kInline];
        AstNode** block_;  // all the children, once there are more than fit inline
    };
    uint32_t size_ = 0;
};

// One node. Which payload field is used depends on the kind: variable (variables, arrays, constants), function
// (calls, Return, function pointers), classSymbol (New, First, Last, casts, loops over instances), field (field
// access), slot (VIRTUAL_FUNC_CALL alone), intValue (literals, argument positions, integer steps), floatValue
// (literals, float steps, with isFloatStep), text (STRING_LITERAL and CHANGE_FILE alone; the arena keeps the text).
// A node owns nothing: its value type is one of the plain types above or a type the arena keeps, so dropping a tree
// is dropping its arena's room. A function body is thousands of nodes, each a fresh page's worth of them touched in
// a first compile: the fields are ordered so that the node packs without holes, field, slot and text share their
// room (no kind takes two of them; a kind without slot or text reads field, null unless set), and isFloatStep sits
// in the children's tail.
struct AstNode {
    AstNodeKind kind = EMPTY_STMT;
    int32_t line = 0;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    VarSymbol* variable = nullptr;
    FuncSymbol* function = nullptr;
    ClassSymbol* classSymbol = nullptr;
    union {
        VarDecl* field = nullptr;
        MethodSlot* slot;
        const std::string* text;
    };
    const TypeDesc* valueType = &kVoidType;  // never null
    // STMT_LIST: its statements in order; every other kind: five slots, empty ones null.
    [[no_unique_address]] AstChildren children;
    bool isFloatStep = false;

    AstNode* child(std::size_t index) const { return index < children.size() ? children[index] : nullptr; }
};
static_assert(std::is_trivially_destructible_v<AstNode>, "syntax trees are dropped with their arena's room");
static_assert(sizeof(AstNode) == 104, "a syntax-tree node packs without holes");

// Owns the nodes of one compilation, their blocks of children and the texts and types they hold; trees point at
// nodes, the arena frees them all at once, or, back to a mark, all made since, whose room the next nodes reuse. The
// room comes in two small blocks, then in huge pages, which a large script's first compilation in a process would
// otherwise spend most of its time faulting in page by page.
class AstArena {
public:
    AstArena() = default;
    AstArena(const AstArena&) = delete;
    AstArena& operator=(const AstArena&) = delete;
    ~AstArena();

    // Where the next node goes: the nodes made after it can be released together.
    struct Mark {
        std::size_t block;
        std::size_t used;
        std::size_t texts;
        std::size_t types;
    };

    // A node of the kind with no children and no payload.
    AstNode* create(AstNodeKind kind) {
        AstNode* node = new (allocate(sizeof(AstNode))) AstNode;  // the members' own initializers, no zero fill first
        node->kind = kind;
        return node;
    }
    // Room for bytes (a multiple of 8) that lasts as long as the nodes made next to it.
    void* allocate(std::size_t bytes) {
        if (bytes > static_cast<std::size_t>(end_ - next_)) nextBlock(bytes);
        void* room = next_;
        next_ += bytes;
        return room;
    }
    // Gives back the room of the node made last, which nothing points at; a node made earlier keeps its room.
    void takeBack(AstNode* node) {
        if (reinterpret_cast<std::byte*>(node) + sizeof(AstNode) == next_) next_ -= sizeof(AstNode);
    }
    Mark mark() const;
    // Drops the nodes, texts and types made since the mark; their room takes the next nodes. Inline, with the test
    // for texts and types, which few statements make: a compile releases after every statement it has built.
    void release(const Mark& mark) {
        if (next_ != nullptr) {
            current_ = mark.block;
            next_ = blocks_[current_].bytes + mark.used;
            end_ = blocks_[current_].bytes + blocks_[current_].capacity;
        }
        if (texts_.size() != mark.texts || types_.size() != mark.types) dropKept(mark);
    }
    // Keeps the text for as long as the nodes and returns where it stays.
    const std::string* keepText(std::string text);
    // The type for a node to point at: the plain type of that kind, or a copy kept for as long as the nodes.
    const TypeDesc* keepType(const TypeDesc& type) {
        const TypeDesc* plain = plainType(type);
        return plain != nullptr ? plain : &types_.emplace_back(type);
    }
    // The same for a type that lasts at least as long as the node (a symbol's own): the plain type of that kind, or
    // the given type itself, not copied.
    static const TypeDesc* lastingType(const TypeDesc& type) {
        const TypeDesc* plain = plainType(type);
        return plain != nullptr ? plain : &type;
    }

private:
    // The shared plain type equal to the type, or null when it is no plain type.
    static const TypeDesc* plainType(const TypeDesc& type) {
        const auto plain = static_cast<uint32_t>(type.kind - kTypeUnresolved);
        return plain < std::size(kPlainTypes) && type.dimensionCount == 0 && type.classSymbol == nullptr &&
                       type.signature == nullptr && type.dimensionSizes.empty()
                   ? kPlainTypes[plain]
                   : nullptr;
    }

    struct Block {
        std::byte* bytes;
        std::size_t capacity;
    };
    // Moves on to the next block with room for bytes, made when there is none; the blocks before it are done.
    void nextBlock(std::size_t bytes);
    // Drops the texts and types kept since the mark.
    void dropKept(const Mark& mark);

    std::vector<Block> blocks_;  // those after current_ are empty, kept for reuse
    std::size_t current_ = 0;    // the block new nodes go to
    std::byte* next_ = nullptr;  // where in it the next node goes
    std::byte* end_ = nullptr;   // the end of its room
    std::deque<std::string> texts_;
    std::deque<TypeDesc> types_;
};

// "(KIND payload children...)" with the value type after ":" where it is not void; empty slots are skipped.
std::string dumpAst(const AstNode* node);

}  // namespace kestrel

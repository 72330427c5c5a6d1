// Syntax-tree nodes: the kind names, the children of a node, the per-compilation arena and the text form of a tree.
#include "engine/compiler/ast.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/compiler/compiler_tables.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/symbol_table.h"
#include "engine/runtime/value_text.h"

namespace kestrel {
namespace {

constexpr const char* kindNames[kAstNodeKindCount] = {
#define KRL_AST_KIND_NAME(name) #name,
    KRL_AST_NODE_KINDS(KRL_AST_KIND_NAME)
#undef KRL_AST_KIND_NAME
};

// "(KIND payload" and ":type" where the type is not void; the children and ")" follow.
void dumpHead(const AstNode* node, std::string& out) {
    out += '(';
    out += astNodeKindName(node->kind);
    switch (node->kind) {
        case INT_LITERAL:
        case EXPR_LIST: out += ' ' + intToNewString(node->intValue); break;
        case FLOAT_LITERAL: out += ' ' + floatToNewString(node->floatValue); break;
        case STRING_LITERAL:
        case CHANGE_FILE: out += " \"" + (node->text ? *node->text : std::string()) + '"'; break;
        case FOR:
            out += ' ' + (node->isFloatStep ? floatToNewString(node->floatValue) : intToNewString(node->intValue));
            break;
        default: break;
    }
    if (node->variable != nullptr) {
        out += ' ' + node->variable->name.str();
    }
    if (node->function != nullptr) {
        out += ' ' + node->function->name.str();
    }
    if (node->classSymbol != nullptr) {
        out += ' ' + node->classSymbol->name;
    }
    if (node->kind == VIRTUAL_FUNC_CALL) {
        if (node->slot != nullptr) out += ' ' + node->slot->rootMethod->name.str();
    } else if (node->kind != STRING_LITERAL && node->kind != CHANGE_FILE && node->field != nullptr) {
        out += ' ' + node->field->name;
    }
    if (node->valueType->kind != kTypeVoid) {
        out += ':';
        out += node->valueType->toString();
    }
}

}  // namespace

const TypeDesc kVoidType(kTypeVoid);
const TypeDesc kUnresolvedType(kTypeUnresolved);
const TypeDesc kIntType(kTypeInt);
const TypeDesc kFloatType(kTypeFloat);
const TypeDesc kStringType(kTypeString);
const TypeDesc* const kPlainTypes[5] = {&kUnresolvedType, &kVoidType, &kIntType, &kFloatType, &kStringType};

const char* astNodeKindName(int kind) { return kind >= 0 && kind < kAstNodeKindCount ? kindNames[kind] : "?"; }

void AstChildren::grow(AstArena& arena) {
    const uint32_t room = std::max<uint32_t>(2 * size_, 2 * kInline);
    auto** grown = static_cast<AstNode**>(arena.allocate(room * sizeof(AstNode*)));
    std::copy(begin(), end(), grown);
    block_ = grown;
}

namespace {

// A small script's nodes fit the first blocks of ordinary pages, which come from the engine's chunk reserve and go
// back to it. Past them a tree grows by huge pages: a fresh page costs about as much to fault in as a huge page
// costs per 30 of them, so a long function's first compile in a process, which would fault in megabytes page by
// page, takes one huge page per 2 MB.
constexpr std::size_t kFirstBlockBytes = std::size_t{32} << 10;
constexpr std::size_t kSmallBlocks = 2;  // 32 KB, 64 KB
constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

AstArena::~AstArena() {
    ChunkReserve& reserve = engine().chunkReserve;
    for (Block& block : blocks_) {
        if (block.capacity >= kHugePage) {
            std::free(block.bytes);
        } else {
            reserve.give(block.bytes, block.capacity);
        }
    }
}

void AstArena::nextBlock(std::size_t bytes) {
    std::size_t next = next_ == nullptr ? 0 : current_ + 1;
    while (next < blocks_.size() && blocks_[next].capacity < bytes) ++next;  // one too small stays empty
    if (next == blocks_.size()) {
        const std::size_t grown = blocks_.size() < kSmallBlocks ? kFirstBlockBytes << blocks_.size() : kHugePage;
        std::size_t capacity = std::max(grown, bytes);
        void* storage = nullptr;
        blocks_.reserve(blocks_.size() + 1);
        if (capacity >= kHugePage) {
            capacity = (capacity + kHugePage - 1) / kHugePage * kHugePage;  // whole huge pages
            if (posix_memalign(&storage, kHugePage, capacity) != 0) throw std::bad_alloc();
            madvise(storage, capacity, MADV_HUGEPAGE);  // a hint: without huge pages the block works the same
        } else {
            storage = engine().chunkReserve.take(capacity);  // the blocks of earlier compiles
        }
        blocks_.push_back({static_cast<std::byte*>(storage), capacity});
    }
    current_ = next;
    next_ = blocks_[current_].bytes;
    end_ = next_ + blocks_[current_].capacity;
}

AstArena::Mark AstArena::mark() const {
    const std::size_t used = next_ == nullptr ? 0 : static_cast<std::size_t>(next_ - blocks_[current_].bytes);
    return Mark{next_ == nullptr ? 0 : current_, used, texts_.size(), types_.size()};
}

void AstArena::dropKept(const Mark& mark) {
    texts_.resize(mark.texts);
    types_.resize(mark.types);
}

const std::string* AstArena::keepText(std::string text) { return &texts_.emplace_back(std::move(text)); }

// Walked with a stack of its own: a left-deep chain of thousands of operators is as deep as it is long.
std::string dumpAst(const AstNode* root) {
    std::string out;
    if (root == nullptr) {
        return out;
    }
    struct Level {
        const AstNode* node;
        std::size_t nextChild;
    };
    std::vector<Level> levels{{root, 0}};
    dumpHead(root, out);
    while (!levels.empty()) {
        Level& level = levels.back();
        const AstChildren& children = level.node->children;
        while (level.nextChild < children.size() && children[level.nextChild] == nullptr) {
            ++level.nextChild;
        }
        if (level.nextChild == children.size()) {
            out += ')';
            levels.pop_back();
            continue;
        }
        const AstNode* child = children[level.nextChild++];
        out += ' ';
        dumpHead(child, out);
        levels.push_back({child, 0});
    }
    return out;
}

}  // namespace kestrel

// Syntax-tree nodes: the kind names, the children of a node, the per-compilation arena and the text form of a tree.
#include "engine/compiler/ast.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/compiler/compiler_tables.h"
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
}

}  // namespace

const char* astNodeKindName(int kind) { return kind >= 0 && kind < kAstNodeKindCount ? kindNames[kind] : "?"; }

AstChildren::~AstChildren() {
    if (capacity_ != 0) delete[] block_;
}

void AstChildren::push_back(AstNode* child) {
    if (capacity_ == 0 && size_ < kInline) {
        inline_[size_++] = child;
        return;
    }
    if (size_ == capacity_ || capacity_ == 0) {
        const uint32_t room = std::max<uint32_t>(2 * size_, 2 * kInline);
        AstNode** grown = new AstNode*[room];
        std::copy(begin(), end(), grown);
        if (capacity_ != 0) delete[] block_;
        block_ = grown;
        capacity_ = room;
    }
    block_[size_++] = child;
}


namespace {

constexpr std::size_t kFirstBlockNodes = 256;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kLargestBlockNodes = kHugePage / sizeof(AstNode);

}  // namespace

AstArena::~AstArena() {
    if (!blocks_.empty()) destroyFrom(0, 0);
    for (Block& block : blocks_) std::free(block.nodes);
}

void AstArena::nextBlock() {
    if (blocks_.empty() || current_ + 1 == blocks_.size()) {
        const std::size_t grown = blocks_.empty() ? kFirstBlockNodes : 2 * blocks_.back().capacity;
        std::size_t capacity = std::min(grown, kLargestBlockNodes);
        std::size_t bytes = capacity * sizeof(AstNode);
        void* storage = nullptr;
        blocks_.reserve(blocks_.size() + 1);
        if (capacity >= kLargestBlockNodes) {
            bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;  // whole huge pages
            capacity = bytes / sizeof(AstNode);
            if (posix_memalign(&storage, kHugePage, bytes) == 0) {
                madvise(storage, bytes, MADV_HUGEPAGE);  // a hint: without huge pages the block works the same
            }
        } else {
            storage = std::malloc(bytes);
        }
        if (storage == nullptr) {
            throw std::bad_alloc();
        }
        blocks_.push_back({static_cast<AstNode*>(storage), capacity});
    }
    current_ = next_ == nullptr ? 0 : current_ + 1;
    next_ = blocks_[current_].nodes;
    end_ = next_ + blocks_[current_].capacity;
}

AstArena::Mark AstArena::mark() const {
    return next_ == nullptr ? Mark{0, 0, texts_.size()}
                            : Mark{current_, static_cast<std::size_t>(next_ - blocks_[current_].nodes), texts_.size()};
}

void AstArena::destroyFrom(std::size_t block, std::size_t used) {
    for (std::size_t i = block; i <= current_; ++i) {
        AstNode* nodes = blocks_[i].nodes;
        std::destroy(nodes + (i == block ? used : 0), i == current_ ? next_ : nodes + blocks_[i].capacity);
    }
}

void AstArena::release(const Mark& mark) {
    if (next_ != nullptr) {
        destroyFrom(mark.block, mark.used);
        current_ = mark.block;
        next_ = blocks_[current_].nodes + mark.used;
        end_ = blocks_[current_].nodes + blocks_[current_].capacity;
    }
    texts_.resize(mark.texts);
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

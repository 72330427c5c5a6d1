// The compile's block store for symbols: bump allocation from large chunks, released blocks kept per size.
#include "engine/runtime/symbol_pool.h"

#include <cassert>
#include <new>

namespace kestrel {

namespace {

SymbolPool* activePool = nullptr;

// Ahead of every symbol: the pool it came from, none for the heap. One grain keeps the symbol aligned.
struct BlockHeader {
    SymbolPool* pool;
};

// The bytes of the block for a symbol of that size, header included, in whole grains.
std::size_t blockBytes(std::size_t size, std::size_t grain) {
    return (sizeof(BlockHeader) + size + grain - 1) / grain * grain;
}

}  // namespace

SymbolPool::~SymbolPool() {
    assert(liveBlocks_ == 0 && "a symbol outlived the compile that made it");
    for (char* chunk : chunks_) ::operator delete(chunk);
}

SymbolPool::Active::Active(SymbolPool& pool) : previous_(activePool) { activePool = &pool; }

SymbolPool::Active::~Active() { activePool = previous_; }

void* SymbolPool::allocate(std::size_t bytes) {
    ++liveBlocks_;
    void*& freeBlock = freeBlocks_[bytes / kGrain];
    if (freeBlock != nullptr) {
        void* block = freeBlock;
        freeBlock = *static_cast<void**>(block);
        return block;
    }
    if (static_cast<std::size_t>(end_ - next_) < bytes) {
        next_ = static_cast<char*>(::operator new(kChunkBytes));
        chunks_.push_back(next_);
        end_ = next_ + kChunkBytes;
    }
    void* block = next_;
    next_ += bytes;
    return block;
}

void SymbolPool::release(void* block, std::size_t bytes) noexcept {
    --liveBlocks_;
    void*& freeBlock = freeBlocks_[bytes / kGrain];
    *static_cast<void**>(block) = freeBlock;
    freeBlock = block;
}

void* SymbolPool::allocateSymbol(std::size_t size) {
    const std::size_t bytes = blockBytes(size, kGrain);
    SymbolPool* pool = bytes <= kLargestPooled ? activePool : nullptr;
    void* block = pool ? pool->allocate(bytes) : ::operator new(bytes);
    static_cast<BlockHeader*>(block)->pool = pool;
    return static_cast<BlockHeader*>(block) + 1;
}

void SymbolPool::releaseSymbol(void* symbol, std::size_t size) noexcept {
    if (symbol == nullptr) return;
    BlockHeader* block = static_cast<BlockHeader*>(symbol) - 1;
    const std::size_t bytes = blockBytes(size, kGrain);
    if (block->pool) {
        block->pool->release(block, bytes);
    } else {
        ::operator delete(block);
    }
}

}  // namespace kestrel

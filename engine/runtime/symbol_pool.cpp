// The compile's block store for symbols: bump allocation from large chunks, released blocks kept per size, and an
// index of every live pool's chunks that tells a released symbol where it came from.
#include "engine/runtime/symbol_pool.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <new>

namespace kestrel {

namespace {

SymbolPool* activePool = nullptr;

// One chunk of a live pool.
struct Chunk {
    char* start;
    SymbolPool* pool;
};
// The chunks of all live pools by start address, and the one found last: a symbol is mostly released soon after
// it was made, from the chunk the pool is filling.
std::vector<Chunk> chunkIndex;
Chunk lastFound{nullptr, nullptr};

bool holds(const Chunk& chunk, const void* block, std::size_t chunkBytes) {
    const std::less<const void*> before;
    return chunk.start != nullptr && !before(block, chunk.start) && before(block, chunk.start + chunkBytes);
}

// The pool whose chunk holds the block, or none for a block from the heap.
SymbolPool* poolHolding(const void* block, std::size_t chunkBytes) {
    if (holds(lastFound, block, chunkBytes)) return lastFound.pool;
    auto after = std::upper_bound(chunkIndex.begin(), chunkIndex.end(), block, [](const void* at, const Chunk& chunk) {
        return std::less<const void*>()(at, chunk.start);
    });
    if (after == chunkIndex.begin() || !holds(*(after - 1), block, chunkBytes)) return nullptr;
    lastFound = *(after - 1);
    return lastFound.pool;
}

// The bytes of the block for a symbol of that size, in whole grains.
std::size_t blockBytes(std::size_t size, std::size_t grain) { return (size + grain - 1) / grain * grain; }

}  // namespace

SymbolPool::~SymbolPool() {
    assert(liveBlocks_ == 0 && "a symbol outlived the compile that made it");
    std::erase_if(chunkIndex, [this](const Chunk& chunk) { return chunk.pool == this; });
    if (chunkIndex.empty()) std::vector<Chunk>().swap(chunkIndex);  // no compile keeps memory after it
    if (lastFound.pool == this) lastFound = Chunk{nullptr, nullptr};
    for (char* chunk : chunks_) ::operator delete(chunk);
}

SymbolPool::Active::Active(SymbolPool& pool) : previous_(activePool) { activePool = &pool; }

SymbolPool::Active::~Active() { activePool = previous_; }

void* SymbolPool::allocate(std::size_t bytes) {
    void*& freeBlock = freeBlocks_[bytes / kGrain];
    void* block = freeBlock;
    if (block != nullptr) {
        freeBlock = *static_cast<void**>(block);
    } else {
        if (static_cast<std::size_t>(end_ - next_) < bytes) {
            // Room first, so that nothing throws once the chunk is made.
            chunks_.reserve(chunks_.size() + 1);
            chunkIndex.reserve(chunkIndex.size() + 1);
            const Chunk chunk{static_cast<char*>(::operator new(kChunkBytes)), this};
            chunkIndex.insert(std::upper_bound(chunkIndex.begin(), chunkIndex.end(), chunk,
                                               [](const Chunk& a, const Chunk& b) {
                                                   return std::less<const void*>()(a.start, b.start);
                                               }),
                              chunk);
            chunks_.push_back(chunk.start);
            next_ = chunks_.back();
            end_ = next_ + kChunkBytes;
        }
        block = next_;
        next_ += bytes;
    }
    ++liveBlocks_;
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
    return pool ? pool->allocate(bytes) : ::operator new(bytes);
}

void SymbolPool::releaseSymbol(void* symbol, std::size_t size) noexcept {
    if (symbol == nullptr) return;
    if (SymbolPool* pool = poolHolding(symbol, kChunkBytes)) {
        pool->release(symbol, blockBytes(size, kGrain));
    } else {
        ::operator delete(symbol);
    }
}

}  // namespace kestrel

// The compile's block store for symbols: bump allocation from large chunks, released blocks kept per size, and the
// list of live pools, whose chunks tell a released symbol where it came from.
#include "engine/runtime/symbol_pool.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <new>

#include "engine/runtime/engine.h"

namespace kestrel {

namespace {

SymbolPool* activePool = nullptr;
SymbolPool* livePools = nullptr;

// The chunk a block was last found in: a symbol is mostly released soon after it was made, from the chunk its pool
// is filling.
const char* lastChunk = nullptr;
SymbolPool* lastChunkPool = nullptr;

bool before(const void* a, const void* b) { return std::less<const void*>()(a, b); }

// The bytes of the block for a symbol of that size, in whole grains.
std::size_t blockBytes(std::size_t size, std::size_t grain) { return (size + grain - 1) / grain * grain; }

}  // namespace

SymbolPool::SymbolPool() : nextLive_(livePools) { livePools = this; }

SymbolPool::~SymbolPool() {
    assert(liveBlocks_ == 0 && "a symbol outlived the compile that made it");
    SymbolPool** link = &livePools;
    while (*link != this) link = &(*link)->nextLive_;
    *link = nextLive_;
    if (lastChunkPool == this) {
        lastChunk = nullptr;
        lastChunkPool = nullptr;
    }
    ChunkReserve& reserve = engine().chunkReserve;
    for (char* chunk : chunks_) reserve.give(chunk, kChunkBytes);
}

SymbolPool::Active::Active(SymbolPool& pool) : previous_(activePool) { activePool = &pool; }

SymbolPool::Active::~Active() { activePool = previous_; }

SymbolPool* SymbolPool::holding(const void* block) {
    if (lastChunk != nullptr && !before(block, lastChunk) && before(block, lastChunk + kChunkBytes)) {
        return lastChunkPool;
    }
    for (SymbolPool* pool = livePools; pool != nullptr; pool = pool->nextLive_) {
        const auto after = std::upper_bound(pool->chunks_.begin(), pool->chunks_.end(), block,
                                            [](const void* at, const char* chunk) { return before(at, chunk); });
        if (after == pool->chunks_.begin() || !before(block, *(after - 1) + kChunkBytes)) continue;
        lastChunk = *(after - 1);
        lastChunkPool = pool;
        return pool;
    }
    return nullptr;
}

void* SymbolPool::allocate(std::size_t bytes) {
    void*& freeBlock = freeBlocks_[bytes / kGrain];
    void* block = freeBlock;
    if (block != nullptr) {
        freeBlock = *static_cast<void**>(block);
    } else {
        if (static_cast<std::size_t>(end_ - next_) < bytes) {
            if (chunks_.size() == chunks_.capacity()) chunks_.reserve(std::max<std::size_t>(8, 2 * chunks_.size()));
            char* chunk = static_cast<char*>(engine().chunkReserve.take(kChunkBytes));
            chunks_.insert(std::upper_bound(chunks_.begin(), chunks_.end(), chunk, before), chunk);
            next_ = chunk;
            end_ = chunk + kChunkBytes;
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
    if (SymbolPool* pool = holding(symbol)) {
        pool->release(symbol, blockBytes(size, kGrain));
    } else {
        ::operator delete(symbol);
    }
}

}  // namespace kestrel

// The block store a compile makes its variable and function symbols from: they come from a few large blocks
// instead of one heap allocation each, and the compile hands all blocks back at once when it ends (to the engine's
// chunk reserve, for the next compile).
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace kestrel {

class SymbolPool {
public:
    SymbolPool();
    SymbolPool(const SymbolPool&) = delete;
    SymbolPool& operator=(const SymbolPool&) = delete;
    // Every symbol made from the pool must be gone by then.
    ~SymbolPool();

    // While one lives, symbols are made from its pool; the pool that was active before is active again after it.
    class Active {
    public:
        explicit Active(SymbolPool& pool);
        Active(const Active&) = delete;
        Active& operator=(const Active&) = delete;
        ~Active();

    private:
        SymbolPool* previous_;
    };

    // For a symbol class's operator new and delete: memory from the active pool, else from the heap. A released
    // symbol finds the pool it came from by the chunk that holds it, so it may be deleted after its pool stopped
    // being the active one, and a block carries no header.
    static void* allocateSymbol(std::size_t size);
    static void releaseSymbol(void* symbol, std::size_t size) noexcept;

private:
    // Symbols need no more than pointer alignment.
    static constexpr std::size_t kGrain = alignof(void*);
    static constexpr std::size_t kLargestPooled = 1024;
    static constexpr std::size_t kChunkBytes = 64 * 1024;

    void* allocate(std::size_t bytes);
    void release(void* block, std::size_t bytes) noexcept;
    // The live pool whose chunk holds the block, or none for a block from the heap.
    static SymbolPool* holding(const void* block);

    SymbolPool* nextLive_ = nullptr;  // the live pools form a list, the newest first
    std::vector<char*> chunks_;       // by address
    char* next_ = nullptr;
    char* end_ = nullptr;
    // Released blocks per size, by size over the grain, for reuse.
    std::array<void*, kLargestPooled / kGrain + 1> freeBlocks_{};
    std::size_t liveBlocks_ = 0;
};

// For the arrays a symbol keeps (FixedArray's allocator): blocks from the active pool, as the symbol's own.
template <typename T>
struct SymbolAllocator {
    static_assert(alignof(T) <= alignof(void*), "the symbol pool hands out pointer-aligned blocks");
    using value_type = T;

    T* allocate(std::size_t count) { return static_cast<T*>(SymbolPool::allocateSymbol(count * sizeof(T))); }
    void deallocate(T* items, std::size_t count) noexcept { SymbolPool::releaseSymbol(items, count * sizeof(T)); }
};

}  // namespace kestrel

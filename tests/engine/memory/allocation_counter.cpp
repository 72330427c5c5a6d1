// Every form of the global operator new and delete, forwarding to malloc and free and counting what is live. Sizes
// are the usable sizes of the blocks, so that a delete without its size subtracts what its new added.
#include "allocation_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace kestrel_test {
namespace {

// Both counters are constant-initialized, so they are ready even when the initializer of another
// static object allocates first. They hold running differences, not totals: each successful
// allocation adds and each release of a block subtracts.
std::atomic<int64_t> liveBlocks{0};
std::atomic<int64_t> liveBytes{0};

// Returns null on failure and leaves the counters untouched, so the nothrow forms can hand the
// result straight on.
void* allocate(std::size_t size, std::size_t alignment) {
    // malloc(0) may return null, which the callers would take for a failure; operator new must
    // give a real pointer even for size zero.
    if (size == 0) size = 1;
    void* block = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
        block = std::malloc(size);
    } else if (posix_memalign(&block, alignment, size) != 0) {
        // After an error the value of the output pointer can't be relied on, so it is reset before
        // the test below.
        block = nullptr;
    }
    if (block) {
        liveBlocks.fetch_add(1, std::memory_order_relaxed);
        // The usable size can exceed the request: 20 bytes asked for may count as 24. release()
        // reads the same figure from the block, so the two cancel out.
        liveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
    }
    return block;
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
    void* block = allocate(size, alignment);
    if (!block) throw std::bad_alloc();
    return block;
}

// Serves every delete form, because free() accepts blocks from both malloc and posix_memalign.
// Deleting null changes no count.
void release(void* block) {
    if (!block) return;
    liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    // The size must be read before free(), while the block is still valid.
    liveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
    std::free(block);
}

// Equals the limit tested in allocate(), so forms without an alignment take the malloc path.
constexpr std::size_t kPlain = alignof(std::max_align_t);

}  // namespace

// The two loads are separate, so the pair is only consistent while no other thread allocates or
// frees.
LiveAllocations liveAllocations() {
    return {liveBlocks.load(std::memory_order_relaxed), liveBytes.load(std::memory_order_relaxed)};
}

}  // namespace kestrel_test

using kestrel_test::allocate;
using kestrel_test::allocateOrThrow;
using kestrel_test::kPlain;
using kestrel_test::release;

void* operator new(std::size_t size) { return allocateOrThrow(size, kPlain); }
void* operator new[](std::size_t size) { return allocateOrThrow(size, kPlain); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, kPlain); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, kPlain); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
// The size passed in is ignored: it is the requested size, which may be smaller than what was
// counted.
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }

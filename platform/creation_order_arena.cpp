// The creation-order arena: blocks filled front to back, each counting the objects still in it.
#include "platform/creation_order_arena.h"

#include <sys/mman.h>

namespace platform {

// A block starts with its counts; objects follow from kObjectsStart.
struct CreationOrderArena::Block {
    std::size_t live = 0;  // objects not yet released
    std::size_t used = 0;  // bytes taken from the start of the block, counts included
    Block* nextSpare = nullptr;
};

namespace {
constexpr std::size_t kObjectsStart = 64;  // the counts, padded to the largest alignment served
constexpr std::size_t kLargestAlignment = 64;

// A block of memory from the system, aligned to its size (a huge page where the system grants one).
void* mapBlock() {
    constexpr std::size_t kBytes = CreationOrderArena::kBlockBytes;
    // Twice the size, so that an aligned block lies within it; the rest goes back at once.
    void* mapped = mmap(nullptr, 2 * kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kBytes - 1) & ~(kBytes - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    if (const std::uintptr_t end = start + 2 * kBytes; end > aligned + kBytes)
        munmap(reinterpret_cast<void*>(aligned + kBytes), end - aligned - kBytes);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, kBytes, MADV_HUGEPAGE);  // advice: without huge pages the block still works
    return block;
}

void freeBlock(void* block) noexcept { munmap(block, CreationOrderArena::kBlockBytes); }
}  // namespace

CreationOrderArena::~CreationOrderArena() {
    static_assert(sizeof(Block) <= kObjectsStart);
    if (current_ && current_->live == 0) freeBlock(current_);
    while (spares_) freeBlock(std::exchange(spares_, spares_->nextSpare));
}

void* CreationOrderArena::allocate(std::size_t bytes, std::size_t alignment) {
    if (bytes > kLargestObject || alignment > kLargestAlignment) throw std::bad_alloc();
    if (!current_) current_ = freshBlock();
    std::size_t at = (current_->used + alignment - 1) & ~(alignment - 1);
    if (at + bytes > kBlockBytes) {
        // The block is full: it goes back when its last object does.
        Block* full = current_;
        current_ = freshBlock();
        if (full->live == 0) release(full);
        at = kObjectsStart;
    }
    ++current_->live;
    current_->used = at + bytes;
    return reinterpret_cast<unsigned char*>(current_) + at;
}

void CreationOrderArena::deallocate(void* object) noexcept {
    auto* block = reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(object) & ~(kBlockBytes - 1));
    if (--block->live > 0) return;
    if (block == current_) block->used = kObjectsStart;  // empty: fill it again from the start
    else release(block);
}

CreationOrderArena::Block* CreationOrderArena::freshBlock() {
    void* memory = spares_;
    if (spares_) {
        spares_ = spares_->nextSpare;
        --spareCount_;
    } else {
        memory = mapBlock();
    }
    auto* block = new (memory) Block;
    block->used = kObjectsStart;
    return block;
}

void CreationOrderArena::release(Block* block) noexcept {
    if (spareCount_ < kSpareBlocks) {
        block->nextSpare = spares_;
        spares_ = block;
        ++spareCount_;
        return;
    }
    freeBlock(block);
}

}  // namespace platform

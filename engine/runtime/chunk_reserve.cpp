// The reserve of store chunks: one list per kept size, the chunks linked through their first bytes. Under
// AddressSanitizer a kept chunk is poisoned, so that a use of a released symbol, node or record is still reported.
#include "engine/runtime/chunk_reserve.h"

#include <sanitizer/asan_interface.h>

#include <bit>
#include <new>

namespace kestrel {

ChunkReserve::~ChunkReserve() {
    for (void* chunk : kept_) {
        while (chunk != nullptr) {
            ASAN_UNPOISON_MEMORY_REGION(chunk, sizeof(void*));
            void* next = *static_cast<void**>(chunk);
            ::operator delete(chunk);
            chunk = next;
        }
    }
}

std::size_t ChunkReserve::listOf(std::size_t bytes) {
    if (bytes < kSmallestKept || bytes > kLargestKept || !std::has_single_bit(bytes)) return kSizes;
    return static_cast<std::size_t>(std::countr_zero(bytes) - std::countr_zero(kSmallestKept));
}

void* ChunkReserve::take(std::size_t bytes) {
    const std::size_t list = listOf(bytes);
    if (list == kSizes || kept_[list] == nullptr) return ::operator new(bytes);
    void* chunk = kept_[list];
    ASAN_UNPOISON_MEMORY_REGION(chunk, bytes);
    kept_[list] = *static_cast<void**>(chunk);
    keptBytes_ -= bytes;
    --keptChunks_;
    return chunk;
}

void ChunkReserve::give(void* chunk, std::size_t bytes) noexcept {
    if (chunk == nullptr) return;
    const std::size_t list = listOf(bytes);
    if (list == kSizes || keptBytes_ + bytes > kLimit) {
        ::operator delete(chunk);
        return;
    }
    *static_cast<void**>(chunk) = kept_[list];
    ASAN_POISON_MEMORY_REGION(chunk, bytes);
    kept_[list] = chunk;
    keptBytes_ += bytes;
    ++keptChunks_;
}

}  // namespace kestrel

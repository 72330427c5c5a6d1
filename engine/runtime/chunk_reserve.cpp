// The reserve of store chunks: one list per kept size. Under AddressSanitizer a kept chunk is poisoned whole, so that
// a use of a released symbol, node or record is still reported.
#include "engine/runtime/chunk_reserve.h"

#include <sanitizer/asan_interface.h>

#include <bit>
#include <new>

namespace kestrel {

ChunkReserve::ChunkReserve() {
    for (std::size_t list = 0; list < kSizes; ++list) kept_[list].reserve(kLimit / (kSmallestKept << list));
}

ChunkReserve::~ChunkReserve() {
    for (const std::vector<void*>& list : kept_) {
        for (void* chunk : list) ::operator delete(chunk);
    }
}

std::size_t ChunkReserve::keptChunks() const {
    std::size_t count = 0;
    for (const std::vector<void*>& list : kept_) count += list.size();
    return count;
}

std::size_t ChunkReserve::listOf(std::size_t bytes) {
    if (bytes < kSmallestKept || bytes > kLargestKept || !std::has_single_bit(bytes)) return kSizes;
    return static_cast<std::size_t>(std::countr_zero(bytes) - std::countr_zero(kSmallestKept));
}

void* ChunkReserve::take(std::size_t bytes) {
    const std::size_t list = listOf(bytes);
    if (list == kSizes || kept_[list].empty()) return ::operator new(bytes);
    void* chunk = kept_[list].back();
    kept_[list].pop_back();
    ASAN_UNPOISON_MEMORY_REGION(chunk, bytes);
    keptBytes_ -= bytes;
    return chunk;
}

void ChunkReserve::give(void* chunk, std::size_t bytes) noexcept {
    if (chunk == nullptr) return;
    const std::size_t list = listOf(bytes);
    if (list == kSizes || keptBytes_ + bytes > kLimit) {
        ::operator delete(chunk);
        return;
    }
    kept_[list].push_back(chunk);  // within the room the list was made with
    ASAN_POISON_MEMORY_REGION(chunk, bytes);
    keptBytes_ += bytes;
}

}  // namespace kestrel

// The chunks of the block stores that compiles fill (the symbol pool and syntax-tree arena of a compile, the record
// store of the module it makes), kept when their store goes so that the next compile takes them again. Handed back
// to the heap, the memory of a compile and of a released module would often end at the heap's top, which the C
// library then gives back to the system; the next compile of the same size would fault every page of it in again,
// and so cost more than the first. Chunks are kept by size, for the sizes the stores use, up to a limit; the engine
// holds the one reserve (engine.h).
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace kestrel {

class ChunkReserve {
public:
    // The sizes kept: the powers of two from the smallest to the largest.
    static constexpr std::size_t kSmallestKept = 1024;
    static constexpr std::size_t kLargestKept = 64 * 1024;
    // The most bytes kept at once; a chunk given back beyond it goes to the heap.
    static constexpr std::size_t kLimit = std::size_t{16} << 20;

    ChunkReserve();
    ChunkReserve(const ChunkReserve&) = delete;
    ChunkReserve& operator=(const ChunkReserve&) = delete;
    ~ChunkReserve();

    // A chunk of that many bytes, aligned for any type: a kept one of that size when there is one, else one from the
    // heap. Throws std::bad_alloc.
    void* take(std::size_t bytes);
    // Takes back a chunk that take() handed out, with the size it was asked for.
    void give(void* chunk, std::size_t bytes) noexcept;

    std::size_t keptBytes() const { return keptBytes_; }
    std::size_t keptChunks() const;

private:
    static constexpr std::size_t kSizes = 7;  // 1 KB to 64 KB
    static_assert(kLargestKept == kSmallestKept << (kSizes - 1));

    // The list a chunk of that size is kept in, or kSizes for a size not kept.
    static std::size_t listOf(std::size_t bytes);

    // Per size, the kept chunks. The lists live outside the chunks, so that every kept chunk stays reachable to the
    // leak checker and the whole of it can be poisoned; each has room from the start for as many chunks as the limit
    // allows, so that keeping a chunk never allocates.
    std::array<std::vector<void*>, kSizes> kept_;
    std::size_t keptBytes_ = 0;
};

}  // namespace kestrel

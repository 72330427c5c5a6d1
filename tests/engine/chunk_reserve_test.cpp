// The chunk reserve: a chunk given back serves a later take of its own size only, each kept chunk is handed out
// once, sizes the stores do not use or chunks past the limit go back to the heap, and kept chunks stay reachable to
// the leak checker.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "engine/runtime/chunk_reserve.h"

// The leak checker's check of the moment, where the program runs under it (the sanitized build); absent elsewhere.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace kestrel {
namespace {

TEST(ChunkReserve, AChunkGivenBackServesLaterTakesOfItsOwnSizeOnceEach) {
    ChunkReserve reserve;
    std::vector<std::pair<void*, std::size_t>> given;
    std::set<void*> chunks;
    for (std::size_t bytes = ChunkReserve::kSmallestKept; bytes <= ChunkReserve::kLargestKept; bytes *= 2) {
        for (int copy = 0; copy < 3; ++copy) {
            void* chunk = reserve.take(bytes);
            std::memset(chunk, 0x5A, bytes);
            given.emplace_back(chunk, bytes);
            chunks.insert(chunk);
        }
    }
    for (const auto& [chunk, bytes] : given) reserve.give(chunk, bytes);
    EXPECT_EQ(reserve.keptChunks(), given.size());
    EXPECT_EQ(reserve.keptBytes(), 3 * (2 * ChunkReserve::kLargestKept - ChunkReserve::kSmallestKept));

    // Taken again, largest first: each size gets back three of its own chunks, none twice, and each whole chunk is
    // there to be written.
    std::set<void*> again;
    for (auto it = given.rbegin(); it != given.rend(); ++it) {
        void* chunk = reserve.take(it->second);
        std::memset(chunk, 0xA5, it->second);
        std::size_t ownSize = 0;
        for (const auto& [earlier, bytes] : given) {
            if (earlier == chunk) ownSize = bytes;
        }
        EXPECT_EQ(ownSize, it->second) << "a chunk of another size, or a new one, for " << it->second << " bytes";
        EXPECT_TRUE(again.insert(chunk).second) << "handed out twice";
    }
    EXPECT_EQ(again, chunks);
    EXPECT_EQ(reserve.keptBytes(), 0u);
    EXPECT_EQ(reserve.keptChunks(), 0u);
    for (const auto& [chunk, bytes] : given) reserve.give(chunk, bytes);
}

TEST(ChunkReserve, OtherSizesAndChunksPastTheLimitGoBackToTheHeap) {
    ChunkReserve reserve;
    for (std::size_t bytes : {std::size_t{1000}, std::size_t{3072}, ChunkReserve::kSmallestKept / 2,
                              ChunkReserve::kLargestKept * 2}) {
        reserve.give(reserve.take(bytes), bytes);
        EXPECT_EQ(reserve.keptBytes(), 0u) << bytes;
    }

    const std::size_t bytes = ChunkReserve::kLargestKept;
    std::vector<void*> chunks;
    for (std::size_t i = 0; i <= ChunkReserve::kLimit / bytes; ++i) chunks.push_back(reserve.take(bytes));
    for (void* chunk : chunks) reserve.give(chunk, bytes);
    EXPECT_EQ(reserve.keptBytes(), ChunkReserve::kLimit);
    EXPECT_EQ(reserve.keptChunks(), ChunkReserve::kLimit / bytes);
}

// Chunks the reserve keeps are memory in use, not leaks: a leak check while they are kept finds none of them.
TEST(ChunkReserve, KeptChunksAreNoLeaks) {
    if (__lsan_do_recoverable_leak_check == nullptr) GTEST_SKIP() << "no leak checker in this build";
    ChunkReserve reserve;
    std::vector<void*> chunks;
    for (int i = 0; i < 4; ++i) chunks.push_back(reserve.take(ChunkReserve::kLargestKept));
    for (void* chunk : chunks) reserve.give(chunk, ChunkReserve::kLargestKept);
    chunks.clear();
    chunks.shrink_to_fit();  // the test keeps no pointer to them
    EXPECT_EQ(reserve.keptChunks(), 4u);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}

}  // namespace
}  // namespace kestrel

// The symbol pool: a released symbol goes back to the pool it came from, whichever pool is active then, and a
// symbol made on the heap goes back to the heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "engine/runtime/symbol_table.h"

using namespace kestrel;

namespace {

std::unique_ptr<VarSymbol> symbol() { return std::make_unique<VarSymbol>("v", TypeDesc(kTypeInt), STORAGE_LOCAL); }

TEST(SymbolPool, ReleasedSymbolsReturnToTheirOwnPool) {
    SymbolPool first;
    SymbolPool second;
    std::unique_ptr<VarSymbol> fromFirst;
    {
        const SymbolPool::Active active(first);
        fromFirst = symbol();
    }
    const VarSymbol* firstBlock = fromFirst.get();
    const SymbolPool::Active active(second);
    fromFirst.reset();  // while the other pool is active
    const std::unique_ptr<VarSymbol> fromSecond = symbol();
    EXPECT_NE(fromSecond.get(), firstBlock);
    const SymbolPool::Active again(first);
    const std::unique_ptr<VarSymbol> reused = symbol();
    EXPECT_EQ(reused.get(), firstBlock);
}

TEST(SymbolPool, HeapSymbolsDoNotEnterAPool) {
    std::unique_ptr<VarSymbol> onHeap = symbol();
    const VarSymbol* heapBlock = onHeap.get();
    SymbolPool pool;
    const SymbolPool::Active active(pool);
    const std::unique_ptr<VarSymbol> pooled = symbol();
    onHeap.reset();
    EXPECT_NE(symbol().get(), heapBlock);
}

TEST(SymbolPool, EveryBlockOfEveryChunkIsFoundAgain) {
    // Enough symbols for several chunks, released out of order once the pool is no longer active: made again,
    // they take only blocks they had before.
    SymbolPool pool;
    std::vector<std::unique_ptr<VarSymbol>> symbols;
    std::set<const VarSymbol*> blocks;
    {
        const SymbolPool::Active active(pool);
        for (int i = 0; i < 4000; ++i) symbols.push_back(symbol());
    }
    for (const auto& s : symbols) blocks.insert(s.get());
    std::reverse(symbols.begin(), symbols.begin() + 2000);
    std::rotate(symbols.begin(), symbols.begin() + 777, symbols.end());
    symbols.clear();
    const SymbolPool::Active active(pool);
    for (int i = 0; i < 4000; ++i) {
        symbols.push_back(symbol());
        ASSERT_EQ(blocks.count(symbols.back().get()), 1u) << i;
    }
}

}  // namespace

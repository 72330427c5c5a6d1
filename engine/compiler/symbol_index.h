// Symbols found by their own names, without regard to case, for the compile's tables: an open-addressing table of
// pointers to the symbols, which keep the names. It copies no name and makes no block per entry, so the thousands
// of functions a compile may declare take one array of a pointer each: a power-of-two number of entries, at most
// half of them taken, an empty entry a null pointer.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/runtime/symbol_table.h"

namespace kestrel {

template <typename Symbol>
class SymbolIndex {
public:
    Symbol* find(std::string_view name) const { return count_ == 0 ? nullptr : *entryOf(name); }

    // Enters the symbol unless one of its name is in: then that one is answered and the index stays as it was.
    // The symbol's name must stay as it is while the symbol is in the index.
    Symbol* insert(Symbol* symbol) {
        if ((count_ + 1) * 2 > mask_ + 1) grow();
        Symbol*& entry = *entryOf(symbol->name);
        if (entry != nullptr) return entry;
        entry = symbol;
        ++count_;
        return nullptr;
    }
    // Enters the symbol in place of the one of its name, if any.
    void assign(Symbol* symbol) {
        if (Symbol* known = insert(symbol)) *entryOf(known->name) = symbol;
    }

private:
    static constexpr std::size_t kFirstSize = 64;

    // The entry of the name, or the empty entry where it would go.
    Symbol** entryOf(std::string_view name) const {
        for (std::size_t at = firstProbe(foldedNameHash(name), mask_);; at = (at + 1) & mask_) {
            Symbol** entry = &entries_[at];
            if (*entry == nullptr || sameName((*entry)->name, name)) return entry;
        }
    }
    void grow() {
        const std::size_t size = entries_ ? 2 * (mask_ + 1) : kFirstSize;
        std::unique_ptr<Symbol*[]> old = std::exchange(entries_, std::make_unique<Symbol*[]>(size));
        const std::size_t oldSize = old ? mask_ + 1 : 0;
        mask_ = size - 1;
        for (std::size_t i = 0; i < oldSize; ++i) {
            if (old[i] != nullptr) *entryOf(old[i]->name) = old[i];
        }
    }

    std::unique_ptr<Symbol*[]> entries_;
    std::size_t mask_ = 0;  // the number of entries less one, once there are entries
    std::size_t count_ = 0;
};

}  // namespace kestrel

// Symbol names: short ones in place, longer ones in a block from the symbol pool.
#include "engine/runtime/symbol_name.h"

#include "engine/runtime/symbol_pool.h"

namespace kestrel {

void SymbolName::assign(std::string_view text) {
    if (text.size() <= kInPlaceMax) {
        setInPlace(text);
        return;
    }
    char* block = static_cast<char*>(SymbolPool::allocateSymbol(blockBytes(text.size())));
    const auto length = static_cast<uint32_t>(text.size());
    std::memcpy(block, &length, sizeof length);
    std::memcpy(block + kHeader, text.data(), text.size());
    block[kHeader + text.size()] = '\0';
    bytes_ = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(block));
}

void SymbolName::release() noexcept {
    if (inPlace()) return;
    SymbolPool::releaseSymbol(const_cast<char*>(block()), blockBytes(size()));
}

}  // namespace kestrel

// A symbol's own name in eight bytes, for the records a compile makes one of per declared function, parameter or
// variable: a name of up to six characters is kept in place, a longer one in an exact-size block from the symbol
// pool (or the heap outside a compile). Either way the text is followed by a NUL, so that messages may print it
// whole.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace kestrel {

class SymbolName {
public:
    SymbolName() { setInPlace({}); }
    explicit SymbolName(std::string_view text) { assign(text); }
    SymbolName(const SymbolName& other) { assign(other.view()); }
    SymbolName(SymbolName&& other) noexcept : bytes_(std::exchange(other.bytes_, kEmptyInPlace)) {}
    SymbolName& operator=(const SymbolName& other) {
        if (this != &other) *this = other.view();
        return *this;
    }
    SymbolName& operator=(SymbolName&& other) noexcept {
        std::swap(bytes_, other.bytes_);
        return *this;
    }
    SymbolName& operator=(std::string_view text) {
        SymbolName replacement(text);  // the text may be this name's own
        std::swap(bytes_, replacement.bytes_);
        return *this;
    }
    ~SymbolName() { release(); }

    std::size_t size() const {
        if (inPlace()) return static_cast<std::size_t>(bytes_ & 0xFF) >> 1;
        uint32_t length;
        std::memcpy(&length, block(), sizeof length);
        return length;
    }
    bool empty() const { return size() == 0; }
    const char* c_str() const { return inPlace() ? reinterpret_cast<const char*>(&bytes_) + 1 : block() + kHeader; }
    std::string_view view() const { return {c_str(), size()}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

    friend bool operator==(const SymbolName& a, std::string_view b) { return a.view() == b; }

private:
    // In place: the low byte holds the length times two plus one (odd, where a block's address is even), the
    // next bytes the characters and a NUL. A block holds the length (32 bits), the characters and a NUL.
    static constexpr std::size_t kInPlaceMax = 6;
    static constexpr std::size_t kHeader = sizeof(uint32_t);
    static constexpr uint64_t kEmptyInPlace = 1;

    bool inPlace() const { return (bytes_ & 1) != 0; }
    const char* block() const { return reinterpret_cast<const char*>(static_cast<uintptr_t>(bytes_)); }
    static std::size_t blockBytes(std::size_t length) { return kHeader + length + 1; }

    void setInPlace(std::string_view text) {
        char bytes[sizeof bytes_] = {};
        bytes[0] = static_cast<char>(text.size() * 2 + 1);
        if (!text.empty()) std::memcpy(bytes + 1, text.data(), text.size());
        std::memcpy(&bytes_, bytes, sizeof bytes_);
    }
    void assign(std::string_view text);
    void release() noexcept;

    uint64_t bytes_;
};

static_assert(sizeof(SymbolName) == 8, "a symbol name takes eight bytes");
// The in-place form reads its first byte as the low byte of the word.
static_assert(std::endian::native == std::endian::little, "symbol names keep their tag in the first byte");

}  // namespace kestrel

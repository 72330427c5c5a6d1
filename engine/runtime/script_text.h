// Texts held by string cells (value stacks, globals, array elements): NUL-terminated byte texts that the cell owns.
// Empty texts share one engine-held block that is never freed, so reserving string locals and filling string
// arrays costs no allocation.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace kestrel {

using Text = char*;

inline char sharedEmptyText[1] = {0};

inline Text emptyText() { return sharedEmptyText; }

// A new owned copy of the first length bytes.
inline Text newText(const char* bytes, std::size_t length) {
    if (length == 0) {
        return emptyText();
    }
    auto* text = static_cast<char*>(std::malloc(length + 1));
    if (!text) {
        throw std::bad_alloc();
    }
    std::memcpy(text, bytes, length);
    text[length] = 0;
    return text;
}

inline Text newText(const char* text) { return text ? newText(text, std::strlen(text)) : emptyText(); }

inline void freeText(Text text) {
    if (text != sharedEmptyText) {
        std::free(text);
    }
}

// Appends b to a, consuming both: a's block grows in place when it can, so building a text piece by piece does
// not copy what was built so far on every step.
inline Text appendText(Text a, Text b) {
    const std::size_t lengthB = std::strlen(b);
    if (lengthB == 0) {
        freeText(b);
        return a;
    }
    if (a == sharedEmptyText) {
        return b;
    }
    const std::size_t lengthA = std::strlen(a);
    auto* joined = static_cast<char*>(std::realloc(a, lengthA + lengthB + 1));
    if (!joined) {
        throw std::bad_alloc();
    }
    std::memcpy(joined + lengthA, b, lengthB + 1);
    freeText(b);
    return joined;
}

}  // namespace kestrel

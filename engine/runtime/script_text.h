// Texts held by string cells (value stacks, globals, array elements): NUL-terminated byte texts with a small
// header in front that counts the cells holding the text and keeps its length and capacity. A text is never
// changed while more than one cell holds it, so loading a variable hands out one more reference instead of a copy;
// "a pushed text is a copy" holds for everything a script or host can observe. Every cell releases its text with
// freeText. Empty texts share one engine-held text that is never freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/runtime/script_heap.h"

namespace kestrel {

using Text = char*;

struct TextHeader {
    uint32_t references;
    uint32_t length;
    uint32_t capacity;  // bytes for characters, without the NUL
};

struct SharedEmptyText {
    TextHeader header{1, 0, 0};
    char characters[1] = {0};
};
inline SharedEmptyText sharedEmptyText;

inline Text emptyText() { return sharedEmptyText.characters; }

inline TextHeader& headerOf(Text text) { return *reinterpret_cast<TextHeader*>(text - sizeof(TextHeader)); }

inline std::size_t textLength(Text text) { return headerOf(text).length; }

// A block for `capacity` characters and the NUL, holding nothing yet, with one reference.
inline Text allocateText(std::size_t capacity) {
    if (capacity > UINT32_MAX - sizeof(TextHeader) - 1) {
        throw std::bad_alloc();
    }
    chargeScriptHeap(sizeof(TextHeader) + capacity + 1);
    auto* block = static_cast<char*>(std::malloc(sizeof(TextHeader) + capacity + 1));
    if (!block) {
        releaseScriptHeap(sizeof(TextHeader) + capacity + 1);
        throw std::bad_alloc();
    }
    auto* header = reinterpret_cast<TextHeader*>(block);
    header->references = 1;
    header->length = 0;
    header->capacity = static_cast<uint32_t>(capacity);
    return block + sizeof(TextHeader);
}

// A new text holding a copy of the first length bytes.
inline Text newText(const char* bytes, std::size_t length) {
    if (length == 0) {
        return emptyText();
    }
    Text text = allocateText(length);
    std::memcpy(text, bytes, length);
    text[length] = 0;
    headerOf(text).length = static_cast<uint32_t>(length);
    return text;
}

inline Text newText(const char* text) { return text ? newText(text, std::strlen(text)) : emptyText(); }

// One more cell holds the text.
inline Text retainText(Text text) {
    if (text != emptyText()) {
        ++headerOf(text).references;
    }
    return text;
}

// A cell lets go of the text; the last one frees it.
inline void freeText(Text text) {
    if (text != emptyText() && --headerOf(text).references == 0) {
        releaseScriptHeap(sizeof(TextHeader) + headerOf(text).capacity + 1);
        std::free(text - sizeof(TextHeader));
    }
}

// Appends b to a, consuming both; the result has one reference. When the caller holds the only reference to a
// (`ownsA`), a grows in place with room to spare, so a text built piece by piece is not copied on every step. When
// memory runs out (std::bad_alloc) only b is consumed: a stays the caller's as it was.
inline Text appendText(Text a, Text b, bool ownsA) {
    const std::size_t lengthB = textLength(b);
    if (lengthB == 0) {
        freeText(b);
        return a;
    }
    if (a == emptyText()) {
        return b;
    }
    const std::size_t lengthA = textLength(a);
    const std::size_t length = lengthA + lengthB;
    Text joined;
    try {
        if (ownsA) {
            TextHeader& header = headerOf(a);
            joined = a;
            if (length > header.capacity) {
                const std::size_t capacity = length < 64 ? 64 : length + length / 2;
                if (capacity > UINT32_MAX - sizeof(TextHeader) - 1) {
                    throw std::bad_alloc();
                }
                const std::size_t growth = capacity - header.capacity;
                chargeScriptHeap(growth);
                auto* block =
                    static_cast<char*>(std::realloc(a - sizeof(TextHeader), sizeof(TextHeader) + capacity + 1));
                if (!block) {
                    releaseScriptHeap(growth);
                    throw std::bad_alloc();
                }
                joined = block + sizeof(TextHeader);
                headerOf(joined).capacity = static_cast<uint32_t>(capacity);
            }
        } else {
            joined = allocateText(length);
            std::memcpy(joined, a, lengthA);
            freeText(a);
        }
    } catch (...) {
        freeText(b);
        throw;
    }
    std::memcpy(joined + lengthA, b, lengthB + 1);
    headerOf(joined).length = static_cast<uint32_t>(length);
    freeText(b);
    return joined;
}

}  // namespace kestrel

// Texts held by string cells (value stacks, globals, array elements): NUL-terminated byte texts with a small
// header in front that counts the cells holding the text and keeps its length and capacity. A text is never
// changed while more than one cell holds it, so loading a variable hands out one more reference instead of a copy;
// "a pushed text is a copy" holds for everything a script or host can observe. Every cell releases its text with
// freeText. Empty texts share one engine-held text that is never freed, and so do the texts of one character (a
// text scanned a character at a time makes one per position).
#pragma once

#include <algorithm>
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

// The 256 texts of one byte. Each is counted like any other text, from a start so high that the cells holding it
// never bring the count to 0 or 1: such a text is never freed and never changed in place, so the cells need no
// test for it.
struct SharedCharacterTexts {
    struct Entry {
        TextHeader header;
        char characters[4];
    };
    Entry entries[256];
    constexpr SharedCharacterTexts() : entries{} {
        for (int c = 0; c < 256; ++c) {
            entries[c].header = TextHeader{1u << 31, 1, 1};
            entries[c].characters[0] = static_cast<char>(c);
        }
    }
};
constinit inline SharedCharacterTexts sharedCharacterTexts;

// The smallest block of the C allocator.
inline constexpr std::size_t kSmallTextBlock = 24;

// Freed blocks of the smallest size, each holding the next, kept for the next short text: short texts come and go
// at a high rate (keys built in a loop), and a block from this list costs less than one from the C allocator. Like
// the script heap's count, the list belongs to the one thread that runs the engine.
struct SmallTextBlocks {
    void* first = nullptr;
    std::size_t count = 0;
};
inline SmallTextBlocks smallTextBlocks;
#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::size_t kKeptSmallTextBlocks = 0;  // every block goes back, so that a use after free is caught
#else
inline constexpr std::size_t kKeptSmallTextBlocks = 1024;
#endif

inline Text emptyText() { return sharedEmptyText.characters; }

inline TextHeader& headerOf(Text text) { return *reinterpret_cast<TextHeader*>(text - sizeof(TextHeader)); }

inline std::size_t textLength(Text text) { return headerOf(text).length; }

// Bytes of a block for at least `capacity` characters, the header and the NUL: at least the 24 bytes that the C
// allocator hands out for the smallest block anyway, so that a short text can grow in place ("w" + a number).
inline std::size_t textBlockSize(std::size_t capacity) {
    return std::max(kSmallTextBlock, sizeof(TextHeader) + capacity + 1);
}

// A block for at least `capacity` characters and the NUL, holding nothing yet, with one reference.
inline Text allocateText(std::size_t capacity) {
    if (capacity > UINT32_MAX - sizeof(TextHeader) - 1) {
        throw std::bad_alloc();
    }
    const std::size_t size = textBlockSize(capacity);
    chargeScriptHeap(size);
    char* block;
    if (size == kSmallTextBlock && smallTextBlocks.first) {
        block = static_cast<char*>(smallTextBlocks.first);
        std::memcpy(&smallTextBlocks.first, block, sizeof(void*));
        --smallTextBlocks.count;
    } else {
        block = static_cast<char*>(std::malloc(size));
    }
    if (!block) {
        releaseScriptHeap(size);
        throw std::bad_alloc();
    }
    auto* header = reinterpret_cast<TextHeader*>(block);
    header->references = 1;
    header->length = 0;
    header->capacity = static_cast<uint32_t>(size - sizeof(TextHeader) - 1);
    return block + sizeof(TextHeader);
}

// The shared text of the one byte.
inline Text characterText(char byte) {
    return sharedCharacterTexts.entries[static_cast<unsigned char>(byte)].characters;
}

// A new text holding a copy of the first length bytes.
inline Text newText(const char* bytes, std::size_t length) {
    if (length == 0) {
        return emptyText();
    }
    if (length == 1) {
        Text shared = characterText(bytes[0]);
        ++headerOf(shared).references;
        return shared;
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
        const std::size_t size = sizeof(TextHeader) + headerOf(text).capacity + 1;
        releaseScriptHeap(size);
        char* block = text - sizeof(TextHeader);
        if (size == kSmallTextBlock && smallTextBlocks.count < kKeptSmallTextBlocks) {
            std::memcpy(block, &smallTextBlocks.first, sizeof(void*));
            smallTextBlocks.first = block;
            ++smallTextBlocks.count;
            return;
        }
        std::free(block);
    }
}

// Appends the bytes to a, consuming a; the result has one reference. When the caller holds the only reference to a
// (`ownsA`), a grows in place with room to spare, so a text built piece by piece is not copied on every step;
// otherwise the joined text is allocated once at its final size. When memory runs out (std::bad_alloc) a stays the
// caller's as it was. The bytes may not lie inside a.
inline Text appendBytes(Text a, const char* bytes, std::size_t lengthB, bool ownsA) {
    if (lengthB == 0) {
        return a;
    }
    if (a == emptyText()) {
        return newText(bytes, lengthB);
    }
    const std::size_t lengthA = textLength(a);
    const std::size_t length = lengthA + lengthB;
    Text joined;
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
            auto* block = static_cast<char*>(std::realloc(a - sizeof(TextHeader), sizeof(TextHeader) + capacity + 1));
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
    std::memcpy(joined + lengthA, bytes, lengthB);
    joined[length] = 0;
    headerOf(joined).length = static_cast<uint32_t>(length);
    return joined;
}

// Appends b to a, consuming both; as appendBytes, and only b is consumed when memory runs out.
inline Text appendText(Text a, Text b, bool ownsA) {
    if (textLength(b) == 0) {
        freeText(b);
        return a;
    }
    if (a == emptyText()) {
        return b;
    }
    Text joined;
    try {
        joined = appendBytes(a, b, textLength(b), ownsA);
    } catch (...) {
        freeText(b);
        throw;
    }
    freeText(b);
    return joined;
}

}  // namespace kestrel

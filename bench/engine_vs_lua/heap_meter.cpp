// The C heap's entry points of this program, counting while a window is open (heap_meter.h). They forward to the
// C library's own allocator under its internal names; operator new reaches them through malloc. The Lua libraries
// are opened with RTLD_DEEPBIND and so call the C library directly: their memory is counted by their own
// allocator hook instead (lua_side.cpp).
#include "heap_meter.h"

#include <malloc.h>

#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace bench {
namespace {

bool counting = false;
HeapWindow window;

inline void added(void* block) {
    if (counting && block) {
        window.live += static_cast<int64_t>(malloc_usable_size(block));
        if (window.live > window.peak) window.peak = window.live;
    }
}

inline void removed(void* block) {
    if (counting && block) window.live -= static_cast<int64_t>(malloc_usable_size(block));
}

}  // namespace

void openHeapWindow() {
    window = HeapWindow{};
    counting = true;
}

HeapWindow heapWindow() { return window; }

HeapWindow closeHeapWindow() {
    counting = false;
    return window;
}

}  // namespace bench

using bench::added;
using bench::removed;

extern "C" {

void* malloc(std::size_t size) {
    void* block = __libc_malloc(size);
    added(block);
    return block;
}

void* calloc(std::size_t count, std::size_t size) {
    void* block = __libc_calloc(count, size);
    added(block);
    return block;
}

void* realloc(void* block, std::size_t size) {
    removed(block);
    void* moved = __libc_realloc(block, size);
    added(moved ? moved : (size == 0 ? nullptr : block));
    return moved;
}

void free(void* block) {
    removed(block);
    __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) {
    void* block = __libc_memalign(alignment, size);
    added(block);
    return block;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* block = memalign(alignment, size);
    if (!block) return 12;  // ENOMEM
    *out = block;
    return 0;
}

}  // extern "C"

// Counts the bytes the C heap hands out while a measurement is open: the program replaces malloc and its kin with
// thin wrappers around the C library's own, which add and subtract each block's usable size while counting is on.
// Blocks made before and freed during a measurement count as negative, so "live" is the change over the window.
#pragma once

#include <cstdint>

namespace bench {

struct HeapWindow {
    int64_t live = 0;  // bytes held now, against the start of the window
    int64_t peak = 0;  // the most held at any moment of the window, against its start
};

// Starts counting from zero; the figures so far are dropped.
void openHeapWindow();
// The figures since openHeapWindow; counting goes on.
HeapWindow heapWindow();
// Stops counting and returns the figures.
HeapWindow closeHeapWindow();

}  // namespace bench

// The engine's script heap: the memory that scripts' values hold across every context (texts, objects and arrays),
// counted as it is allocated and freed, so that a script cannot take the host's memory. While a context is
// selected, the heap may not grow past that context's limit (the "!heapLimit" option of the command set it was made
// for, in megabytes, else kDefaultHeapLimitMegabytes); an allocation past it fails as running out of memory does,
// which ends the run with "Out of memory".
#pragma once

#include <cstddef>

namespace kestrel {

inline constexpr std::size_t kDefaultHeapLimitMegabytes = 1024;

// Bytes held by scripts' values now, in all contexts.
inline std::size_t scriptHeapBytes = 0;

// Charges an allocation of that many bytes; throws std::bad_alloc, charging nothing, when the heap would grow past
// the limit.
void chargeScriptHeap(std::size_t bytes);
// Gives back what a freed value was charged.
inline void releaseScriptHeap(std::size_t bytes) noexcept { scriptHeapBytes -= bytes; }

}  // namespace kestrel

// The script heap's limit check: the selected context's limit, or the default.
#include "engine/runtime/script_heap.h"

#include <new>

#include "engine/runtime/context.h"
#include "engine/runtime/engine.h"

namespace kestrel {

void chargeScriptHeap(std::size_t bytes) {
    const Context* selected = engine().selectedContext;
    const std::size_t limit = selected != nullptr ? selected->heapLimit : kDefaultHeapLimitMegabytes << 20;
    if (bytes > limit || scriptHeapBytes > limit - bytes) throw std::bad_alloc();
    scriptHeapBytes += bytes;
}

}  // namespace kestrel

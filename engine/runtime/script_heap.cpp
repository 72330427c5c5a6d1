// The script heap's count, kept by the Engine, and its limit check: the selected context's limit, or the default.
#include "engine/runtime/script_heap.h"

#include "engine/runtime/context.h"
#include "engine/runtime/engine.h"

namespace kestrel {

void requireScriptHeapRoom(std::size_t bytes) {
    const Engine& theEngine = engine();
    const Context* selected = hostSelection.context;
    const std::size_t limit = selected != nullptr ? selected->heapLimit : kDefaultHeapLimitMegabytes << 20;
    if (bytes > limit || theEngine.scriptHeapBytes > limit - bytes) throw std::bad_alloc();
}

void chargeScriptHeap(std::size_t bytes) {
    requireScriptHeapRoom(bytes);
    engine().scriptHeapBytes += bytes;
}

void releaseScriptHeap(std::size_t bytes) noexcept { engine().scriptHeapBytes -= bytes; }

}  // namespace kestrel

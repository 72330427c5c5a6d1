// The script heap's count, kept by the Engine, and its limit check: the selected context's limit, or the default.
#include "engine/runtime/script_heap.h"

#include "engine/runtime/context.h"
#include "engine/runtime/engine.h"

namespace kestrel {

namespace {

void requireRoom(const Engine& theEngine, std::size_t bytes) {
    const Context* selected = hostSelection.context;
    const std::size_t limit = selected != nullptr ? selected->heapLimit : kDefaultHeapLimitMegabytes << 20;
    if (bytes > limit || theEngine.scriptHeapBytes > limit - bytes) throw std::bad_alloc();
}

}  // namespace

void requireScriptHeapRoom(std::size_t bytes) { requireRoom(engine(), bytes); }

void chargeScriptHeap(std::size_t bytes) {
    Engine& theEngine = engine();
    requireRoom(theEngine, bytes);
    theEngine.scriptHeapBytes += bytes;
    theEngine.scriptHeapCharged += bytes;
}

void releaseScriptHeap(std::size_t bytes) noexcept { engine().scriptHeapBytes -= bytes; }

}  // namespace kestrel

// The engine's one owner of state, its teardown and the lifecycle of contexts.
#include "engine/runtime/engine.h"

#include <algorithm>

#include "engine/runtime/command_set.h"
#include "engine/runtime/context.h"
#include "engine/runtime/integer_map.h"

namespace kestrel {

// Creates, finds and destroys contexts, which the handle registry owns. The live list and the
// host's selection hold plain pointers to the same objects, so deletion drops those pointers
// before the registry destroys the context. The built-in units register in the constructor's body,
// when every member they may fill already exists.
Engine::Engine()
    : integerMapCells(HandleFamily::IntegerMapCell),
      integerMaps(HandleFamily::IntegerMap),
      commandSets(HandleFamily::CommandSet),
      contexts(HandleFamily::Context) {
    registerBuiltinUnits(*this);
}

Engine::~Engine() {
    deleteAllContexts();
    // The selection lies outside the engine, so no member's destructor frees this text; resetting
    // it leaves no dangling pointer.
    freeText(hostSelection.poppedString);
    hostSelection.poppedString = emptyText();
}

Handle Engine::createContext(Handle commandSetHandle, bool dynamicMode) {
    auto* set = commandSets.find(commandSetHandle);
    if (!set) {
        setError(kErrCommandSetHandle, "Invalid command set handle");
        return 0;
    }
    auto created = std::make_unique<Context>(commandSetHandle, (*set)->name, dynamicMode);
    Context* context = created.get();
    if ((*set)->options.heapLimitMegabytes > 0) {
        // Widened before the shift, so 64 megabytes become 67108864 bytes without int overflow;
        // zero or less keeps the context's own limit.
        context->heapLimit = static_cast<std::size_t>((*set)->options.heapLimitMegabytes) << 20;
    }
    context->handle = contexts.add(std::move(created));
    if (!hostSelection.context) {
        hostSelection.context = context;
    }
    liveContexts.push_back(context);
    return context->handle;
}

void Engine::deleteContext(Context& context) {
    if (hostSelection.context == &context) {
        hostSelection.context = nullptr;
    }
    // Taken while the context still exists; the reference is dead once the registry removes it.
    savedStackTrace = context.stackTrace();
    liveContexts.erase(std::remove(liveContexts.begin(), liveContexts.end(), &context), liveContexts.end());
    contexts.remove(context.handle);  // destroys the context
}

void Engine::deleteAllContexts() {
    hostSelection.context = nullptr;
    liveContexts.clear();
    contexts.clear();
}

Context* Engine::findContext(Handle handle) {
    std::unique_ptr<Context>* context = contexts.findOrFail(handle, kErrContext, "Invalid context handle");
    return context ? context->get() : nullptr;
}

}  // namespace kestrel

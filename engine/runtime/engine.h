// The one owner of the engine's state: the script heap's count, the last error, the built-in tables, the integer
// maps, the repositories, the command sets, the loaded modules and the execution contexts, and the texts handed to
// the host. The C interface carries no engine argument, so its exports reach the one engine through engine();
// everything below them is handed what it works on. The host's selection lies beside it (hostSelection), where the
// exports of every host command reach it without the engine's made-on-first-use test.
//
// Teardown runs in a declared order: the contexts go first (they release their mappings of modules and free the
// texts on their stacks), then the members in reverse order of declaration: modules, command sets, integer maps,
// their value cells, the built-in tables, the chunk reserve. Nothing is left behind when the library unloads.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/builtin_commands.h"
#include "engine/runtime/chunk_reserve.h"
#include "engine/runtime/debugger_link.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/handle_registry.h"
#include "engine/runtime/module_manager.h"
#include "engine/paths/repository.h"
#include "engine/runtime/script_text.h"

namespace kestrel {

class CommandSet;
class Context;
class I2IMap;

// The context the stack, entry-point and run exports act on, and the text of the last KRL_PopString, valid until
// the next call that hands out another. Constant-initialised, so that reaching it costs no test.
struct HostSelection {
    Context* context = nullptr;
    Text poppedString = sharedEmptyText.characters;
};
inline constinit HostSelection hostSelection;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Creates a context (selected when none is) and returns its handle, or 0 with code 4 for an invalid command set.
    Handle createContext(Handle commandSetHandle, bool dynamicMode);
    // Deletes one context, keeping its stack trace for the host.
    void deleteContext(Context& context);
    void deleteAllContexts();
    // The context of a handle, or nullptr with code 7 "Invalid context handle".
    Context* findContext(Handle handle);

    // Bytes held by scripts' values now, in all contexts (script_heap.h). First, so that it outlives every member
    // that frees such values.
    std::size_t scriptHeapBytes = 0;
    // The chunks that compiles' stores and modules' record stores gave back, for the next compile. Before the
    // modules, which give theirs back as they go.
    ChunkReserve chunkReserve;

    LastError lastError;

    // Indexed by built-in id and by extension index; the built-in units register themselves here.
    std::vector<BuiltinCommand> builtinCommands;
    std::vector<ExtensionFactory> extensionFactories;
    // The object handles made by all contexts so far; it only grows, so no handle text comes twice.
    uint64_t handleCounter = 0;
    // Bytes ever charged to the script heap (script_heap.h): what scripts allocated, copies included, whatever they
    // gave back.
    std::size_t scriptHeapCharged = 0;

    // The live value cells of the integer maps (each id points at the value of its entry), then the maps, which
    // release their cells into the registry above.
    HandleRegistry<int32_t*> integerMapCells;
    HandleRegistry<std::unique_ptr<I2IMap>> integerMaps;

    // The module, script and command-set folders; all three start without a root.
    Repositories repositories;

    HandleRegistry<std::unique_ptr<CommandSet>> commandSets;
    ModuleManager modules;

    HandleRegistry<std::unique_ptr<Context>> contexts;
    std::vector<Context*> liveContexts;  // in creation order
    std::string savedStackTrace;  // the stack trace of the context deleted last

    // Handed to the host: the last stack trace, valid until the next call that hands out another.
    std::string stackTraceText;
    // The last variable name and the last value description the debugging queries handed out.
    std::string debugName;
    std::string debugValue;

    DebuggerLink debugger;
};

// The engine, made on first use and torn down when the library unloads. Inline, so that each use costs a test of
// the made-flag, not a call.
inline Engine& engine() {
    static Engine theEngine;
    return theEngine;
}

}  // namespace kestrel

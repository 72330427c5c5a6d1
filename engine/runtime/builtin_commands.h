// The framework of the engine's built-in commands: the entries of the engine's table of commands that the
// interpreter calls without returning to the host, the factories that give every new context one store per
// built-in unit, their registration, and the store's interface towards the garbage collector.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/symbol_table.h"

namespace kestrel {

class Context;
struct ObjectHeader;

// Hands one object to the collector; false stops the visit.
using MarkFunction = bool (*)(Context* context, ObjectHeader* object);

// A built-in unit's store in one context; the context owns it.
class ContextExtension {
public:
    virtual ~ContextExtension() = default;
    // Hands every object the store holds to mark, stopping when it returns false.
    virtual void visit(Context* context, MarkFunction mark) = 0;
};

using ExtensionFactory = std::unique_ptr<ContextExtension> (*)();

// A command takes its arguments from the context's value stacks (last argument first) and pushes its result there.
using BuiltinCallback = void (*)(Context* context, ContextExtension* store);

struct BuiltinCommand {
    BuiltinCallback callback = nullptr;
    int32_t extensionIndex = -1;
    CallShape shape;  // what the command takes off the value stacks and leaves there
};

// Fixed extension indexes of the built-in units.
enum ExtensionIndex : int32_t {
    EXTENSION_DICTIONARY = 0,
    EXTENSION_LIST = 1,
    EXTENSION_BAG = 2,
    EXTENSION_HANDLE = 3,
};

// Stores the unit's factory at its index, growing the table with empty slots.
void registerExtensionFactory(int32_t extensionIndex, ExtensionFactory factory);
// Stores the command's entry at its built-in id, growing the table with empty entries.
void registerBuiltinCommand(int32_t builtinId, BuiltinCallback callback, int32_t extensionIndex,
                            const CallShape& shape);

// One store per registered factory, at the factory's index (empty where no factory is registered).
std::vector<std::unique_ptr<ContextExtension>> createExtensions();

}  // namespace kestrel

// The framework of the engine's built-in commands: the entries of the engine's table of commands that the
// interpreter calls without returning to the host, the factories that give every new context one store per
// built-in unit, their registration, and the store's interface towards the garbage collector.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/script_text.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {

class Context;
class Engine;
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

// What a built-in command takes or gives: an int, a text, an object reference (typed as the root class "Object"),
// or nothing.
enum class BuiltinValue : uint8_t { NONE, INT, STRING, OBJECT };

struct BuiltinParameter {
    const char* name;
    BuiltinValue kind;
};

// A command as scripts see it: its name, parameters in declaration order and result.
struct BuiltinDeclaration {
    const char* name = nullptr;
    std::vector<BuiltinParameter> parameters;
    BuiltinValue result = BuiltinValue::NONE;
};

struct BuiltinCommand {
    BuiltinCallback callback = nullptr;
    int32_t extensionIndex = -1;
    BuiltinDeclaration declaration;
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
void registerExtensionFactory(Engine& engine, int32_t extensionIndex, ExtensionFactory factory);
// Stores the command's entry at its built-in id, growing the table with empty entries.
void registerBuiltinCommand(Engine& engine, int32_t builtinId, BuiltinCallback callback, int32_t extensionIndex,
                            BuiltinDeclaration declaration);
// Arguments and results of the callbacks on the running context's value stacks: context.h (inline there, since
// every command call makes several).

// Registers the four built-in units (dictionaries, lists, bags, object handles); run once as the engine is made.
void registerBuiltinUnits(Engine& engine);

// One store per registered factory, at the factory's index (empty where no factory is registered).
std::vector<std::unique_ptr<ContextExtension>> createExtensions();

// A command as one context calls it: its callback and that context's store of its unit (none for a command without
// one); no callback where no command is registered.
struct BoundBuiltin {
    BuiltinCallback callback = nullptr;
    ContextExtension* store = nullptr;
};
// The engine's commands bound to a context's stores, at their built-in ids.
std::vector<BoundBuiltin> bindBuiltins(const std::vector<std::unique_ptr<ContextExtension>>& stores);

}  // namespace kestrel

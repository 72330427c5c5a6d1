// Registration in the engine's tables of built-in commands and of the built-in units' store factories, their
// binding to a new context's stores, and the text result the commands give (the other value-stack helpers are
// inline in context.h).
#include "engine/runtime/builtin_commands.h"
#include "engine/runtime/builtin_containers.h"
#include "engine/runtime/context.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/object_handles.h"
#include "engine/runtime/object_heap.h"

namespace kestrel {

// Registration order does not matter, and registering an index again replaces its factory. The
// index must be 0 or more. Registering index 3 first makes a table of four slots with null in 0 to
// 2.
void registerExtensionFactory(Engine& engine, int32_t extensionIndex, ExtensionFactory factory) {
    auto& table = engine.extensionFactories;
    if (table.size() <= static_cast<std::size_t>(extensionIndex)) {
        table.resize(static_cast<std::size_t>(extensionIndex) + 1, nullptr);
    }
    table[static_cast<std::size_t>(extensionIndex)] = factory;
}

namespace {

int builtinValueClass(BuiltinValue kind) {
    switch (kind) {
        case BuiltinValue::INT: return VALUE_INT;
        case BuiltinValue::STRING: return VALUE_STRING;
        case BuiltinValue::OBJECT: return VALUE_OBJECT;
        // NONE belongs to no value stack. The result -1 suits a command's result only: a
        // parameter's class is used as an array index below, so each parameter needs a real kind.
        default: return -1;
    }
}

}  // namespace

void registerBuiltinCommand(Engine& engine, int32_t builtinId, BuiltinCallback callback, int32_t extensionIndex,
                            BuiltinDeclaration declaration) {
    auto& table = engine.builtinCommands;
    if (table.size() <= static_cast<std::size_t>(builtinId)) {
        table.resize(static_cast<std::size_t>(builtinId) + 1);
    }
    // Counts the parameters by value class: one int, one text and one object for AddDicElement,
    // whose result class is -1.
    CallShape shape;
    for (const BuiltinParameter& parameter : declaration.parameters) {
        ++shape.parameters[static_cast<std::size_t>(builtinValueClass(parameter.kind))];
    }
    shape.resultClass = builtinValueClass(declaration.result);
    // The shape must be complete by now, since the declaration it is counted from is moved away
    // here.
    table[static_cast<std::size_t>(builtinId)] = BuiltinCommand{callback, extensionIndex, std::move(declaration), shape};
}

void pushTextResult(Context& context, const char* bytes, std::size_t length) {
    Text text = newText(bytes, length);
    // A push that fails leaves the text with this function, which must free it.
    if (!context.strings.push(text)) freeText(text);
}

void registerBuiltinUnits(Engine& engine) {
    registerContainerUnits(engine);
    registerHandleUnit(engine);
}

std::vector<std::unique_ptr<ContextExtension>> createExtensions() {
    std::vector<std::unique_ptr<ContextExtension>> stores;
    for (ExtensionFactory factory : engine().extensionFactories) {
        // A slot without a factory still gets an empty store, so that positions keep matching the
        // extension indexes bindBuiltins looks up.
        stores.push_back(factory ? factory() : nullptr);
    }
    return stores;
}

std::vector<BoundBuiltin> bindBuiltins(const std::vector<std::unique_ptr<ContextExtension>>& stores) {
    std::vector<BoundBuiltin> bound;
    for (const BuiltinCommand& command : engine().builtinCommands) {
        // For a command without a unit the cast turns -1 into a huge number, so the sign is tested
        // before the value is used.
        const auto unit = static_cast<std::size_t>(command.extensionIndex);
        bound.push_back({command.callback, command.extensionIndex >= 0 && unit < stores.size() ? stores[unit].get()
                                                                                             : nullptr});
    }
    return bound;
}

}  // namespace kestrel

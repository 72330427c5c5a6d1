// The engine-wide tables of built-in commands and of the factories of the built-in units' per-context stores.
#include "engine/runtime/builtin_commands.h"

namespace kestrel {

std::vector<BuiltinCommand>& builtinCommands() {
    static std::vector<BuiltinCommand> table;
    return table;
}

std::vector<ExtensionFactory>& extensionFactories() {
    static std::vector<ExtensionFactory> table;
    return table;
}

void registerExtensionFactory(int32_t extensionIndex, ExtensionFactory factory) {
    auto& table = extensionFactories();
    if (table.size() <= static_cast<std::size_t>(extensionIndex)) {
        table.resize(static_cast<std::size_t>(extensionIndex) + 1, nullptr);
    }
    table[static_cast<std::size_t>(extensionIndex)] = factory;
}

void registerBuiltinCommand(int32_t builtinId, BuiltinCallback callback, int32_t extensionIndex,
                            const CallShape& shape) {
    auto& table = builtinCommands();
    if (table.size() <= static_cast<std::size_t>(builtinId)) {
        table.resize(static_cast<std::size_t>(builtinId) + 1);
    }
    table[static_cast<std::size_t>(builtinId)] = BuiltinCommand{callback, extensionIndex, shape};
}

std::vector<std::unique_ptr<ContextExtension>> createExtensions() {
    std::vector<std::unique_ptr<ContextExtension>> stores;
    for (ExtensionFactory factory : extensionFactories()) {
        stores.push_back(factory ? factory() : nullptr);
    }
    return stores;
}

}  // namespace kestrel

// Registration in the engine's tables of built-in commands and of the built-in units' store factories.
#include "engine/runtime/builtin_commands.h"
#include "engine/runtime/engine.h"

namespace kestrel {

void registerExtensionFactory(int32_t extensionIndex, ExtensionFactory factory) {
    auto& table = engine().extensionFactories;
    if (table.size() <= static_cast<std::size_t>(extensionIndex)) {
        table.resize(static_cast<std::size_t>(extensionIndex) + 1, nullptr);
    }
    table[static_cast<std::size_t>(extensionIndex)] = factory;
}

void registerBuiltinCommand(int32_t builtinId, BuiltinCallback callback, int32_t extensionIndex,
                            const CallShape& shape) {
    auto& table = engine().builtinCommands;
    if (table.size() <= static_cast<std::size_t>(builtinId)) {
        table.resize(static_cast<std::size_t>(builtinId) + 1);
    }
    table[static_cast<std::size_t>(builtinId)] = BuiltinCommand{callback, extensionIndex, shape};
}

std::vector<std::unique_ptr<ContextExtension>> createExtensions() {
    std::vector<std::unique_ptr<ContextExtension>> stores;
    for (ExtensionFactory factory : engine().extensionFactories) {
        stores.push_back(factory ? factory() : nullptr);
    }
    return stores;
}

}  // namespace kestrel

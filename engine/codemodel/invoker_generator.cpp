// The engine-wide registry of invoker generators.
#include "engine/codemodel/invoker_generator.h"

#include "engine/codemodel/scripted/script_generators.h"
#include "engine/generators/blitzbasic_builder.h"
#include "engine/generators/blitzmax_builder.h"

namespace kestrel {

std::vector<std::unique_ptr<InvokerGenerator>>& invokerGenerators() {
    static std::vector<std::unique_ptr<InvokerGenerator>> gInvokerGenerators;
    return gInvokerGenerators;
}

void registerInvokerGenerators() {
    auto& generators = invokerGenerators();
    if (generators.empty()) {
        generators.push_back(std::make_unique<BlitzBasicGenerator>());
        generators.push_back(std::make_unique<BlitzMaxGenerator>());
    }
    registerScriptGenerators(generators);
}

const InvokerGenerator* findInvokerGenerator(int index) {
    const auto& generators = invokerGenerators();
    if (index < 0 || static_cast<std::size_t>(index) >= generators.size()) {
        return nullptr;
    }
    return generators[static_cast<std::size_t>(index)].get();
}

}  // namespace kestrel

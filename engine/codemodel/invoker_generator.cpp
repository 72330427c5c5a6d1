// The engine-wide registry of invoker generators.
#include "engine/codemodel/invoker_generator.h"

namespace kestrel {

std::vector<std::unique_ptr<InvokerGenerator>>& invokerGenerators() {
    static std::vector<std::unique_ptr<InvokerGenerator>> gInvokerGenerators;
    return gInvokerGenerators;
}

const InvokerGenerator* findInvokerGenerator(int index) {
    const auto& generators = invokerGenerators();
    if (index < 0 || static_cast<std::size_t>(index) >= generators.size()) {
        return nullptr;
    }
    return generators[static_cast<std::size_t>(index)].get();
}

}  // namespace kestrel

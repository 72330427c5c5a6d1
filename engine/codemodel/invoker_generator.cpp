// The engine-wide registry of invoker generators.
#include "engine/codemodel/invoker_generator.h"

#include "engine/codemodel/scripted/script_generators.h"
#include "engine/generators/blitzbasic_builder.h"
#include "engine/generators/blitzmax_builder.h"
#include "engine/paths/repository.h"
#include "engine/runtime/error_state.h"

namespace kestrel {

InvokerGeneratorRegistry& invokerGenerators() {
    static InvokerGeneratorRegistry gInvokerGenerators;
    return gInvokerGenerators;
}

const InvokerGenerator* InvokerGeneratorRegistry::at(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return nullptr;
    return entries_[static_cast<std::size_t>(index)].get();
}

bool InvokerGeneratorRegistry::fill() {
    if (entries_.empty()) {
        entries_.push_back(std::make_unique<BlitzBasicGenerator>());
        entries_.push_back(std::make_unique<BlitzMaxGenerator>());
    }
    // Reading a module's annotations clears the last error first: the error of the last module that could not be
    // read is kept for the end.
    int failedCode = kErrNone;
    std::string failedMessage;
    const std::string folder = generatorModuleFolder();
    for (std::string& file : listFolderFiles(folder, "invgen_", ".bbm")) {
        if (!scriptModules_.insert(folder + file).second) continue;
        auto generator = std::make_unique<ScriptInvokerGenerator>(folder, std::move(file));
        if (!generator->described()) {
            failedCode = getErrorCode();
            failedMessage = getErrorMessage();
        }
        entries_.push_back(std::move(generator));
    }
    if (failedCode == kErrNone) return true;
    setError(failedCode, "%s", failedMessage.c_str());
    return false;
}

}  // namespace kestrel

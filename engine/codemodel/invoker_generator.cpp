// The engine-wide registry of invoker generators.
#include "engine/codemodel/invoker_generator.h"

#include "engine/codemodel/scripted/script_generators.h"
#include "engine/generators/blitzbasic_builder.h"
#include "engine/generators/blitzmax_builder.h"
#include "engine/paths/repository.h"

namespace kestrel {

// Builds the one registry on first use and hands every caller the same object. Filling it only
// appends, built-in generators before script ones, so a later scan for new modules leaves earlier
// positions unchanged.
InvokerGeneratorRegistry& invokerGenerators() {
    static InvokerGeneratorRegistry gInvokerGenerators;
    return gInvokerGenerators;
}

const InvokerGenerator* InvokerGeneratorRegistry::at(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return nullptr;
    return entries_[static_cast<std::size_t>(index)].get();
}

void InvokerGeneratorRegistry::registerInvokerGenerators() {
    if (entries_.empty()) {
        entries_.push_back(std::make_unique<BlitzBasicGenerator>());
        entries_.push_back(std::make_unique<BlitzMaxGenerator>());
    }
    const std::string folder = generatorModuleFolder();
    for (std::string& file : listFolderFiles(folder, "invgen_", ".bbm")) {
        // The insert is also the test: a key already in the set belongs to a module added earlier,
        // so a repeated scan appends only new files. The key has to be formed here, before the
        // file name is moved away.
        if (!scriptModules_.insert(folder + file).second) continue;
        entries_.push_back(std::make_unique<ScriptInvokerGenerator>(folder, std::move(file)));
    }
}

}  // namespace kestrel

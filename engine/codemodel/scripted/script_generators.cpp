// Script generators in the registry: finding the generator modules and reading their annotations.
#include "engine/codemodel/scripted/script_generators.h"

#include <algorithm>

#include "engine/codemodel/scripted/script_builder.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/module.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {

namespace {

// The value of the annotation (names compared without regard to case), or "" when the module has none.
std::string annotation(const Module& module, const char* name) {
    for (const Annotation& entry : module.annotations) {
        if (sameName(entry.name, name)) return entry.value;
    }
    return "";
}

ScriptInvokerGenerator::Description describe(const std::string& moduleFileName) {
    ScriptInvokerGenerator::Description descriptor;
    clearError();
    const KRL_Module handle = KRL_LoadModule(moduleFileName.c_str());
    const Module* module = handle ? engine().modules.moduleOfHandle(handle) : nullptr;
    if (!module) {
        if (getErrorCode() == kErrNone) setError(kErrFile, "Module '%s' not found", moduleFileName.c_str());
        return descriptor;
    }
    if (std::string name = annotation(*module, "name"); !name.empty()) descriptor.name = std::move(name);
    if (std::string text = annotation(*module, "description"); !text.empty()) descriptor.description = std::move(text);
    // Every piece between bars is an extension, empty ones included.
    if (const std::string extensions = annotation(*module, "extensions"); !extensions.empty()) {
        std::size_t start = 0;
        for (std::size_t bar = extensions.find('|'); bar != std::string::npos; bar = extensions.find('|', start)) {
            descriptor.extensions.push_back(extensions.substr(start, bar - start));
            start = bar + 1;
        }
        descriptor.extensions.push_back(extensions.substr(start));
    }
    KRL_ReleaseModule(handle);
    return descriptor;
}

}  // namespace

ScriptInvokerGenerator::ScriptInvokerGenerator(std::string moduleFileName)
    : ScriptInvokerGenerator(moduleFileName, describe(moduleFileName)) {}

std::unique_ptr<CodeModelBuilder> ScriptInvokerGenerator::createInstance(std::FILE* stream) const {
    return std::make_unique<ScriptCodeModelBuilder>(CodeWriter(stream), moduleFileName_);
}

void registerScriptGenerators(std::vector<std::unique_ptr<InvokerGenerator>>& generators) {
    const std::string folder = engine().repositories.module.getRoot();
    for (const std::string& file : listFolderFiles(folder, "invgen_", ".bbm")) {
        const bool known = std::any_of(generators.begin(), generators.end(), [&](const auto& generator) {
            const auto* script = dynamic_cast<const ScriptInvokerGenerator*>(generator.get());
            return script && script->moduleFileName() == file;
        });
        if (!known) generators.push_back(std::make_unique<ScriptInvokerGenerator>(file));
    }
}

}  // namespace kestrel

// Script generators in the registry: the folder their modules are found in, and the modules' annotations.
#include "engine/codemodel/scripted/script_generators.h"

#include "engine/codemodel/scripted/script_builder.h"
#include "engine/paths/repository.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/module.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {

namespace {

// The value of the annotation (names compared without regard to case), or "" when the module has none.
std::string annotation(const Module& module, const char* name) {
    // The first match wins; a repeated annotation is ignored.
    for (const Annotation& entry : module.annotations) {
        if (sameName(entry.name, name)) return entry.value;
    }
    return "";
}

// Starts from the defaults and overwrites them only with non-empty values, so an annotation that
// is present but empty counts as missing.
ScriptInvokerGenerator::Description describe(const std::string& moduleFileName) {
    ScriptInvokerGenerator::Description descriptor;
    clearError();
    const KRL_Module handle = KRL_LoadModule(moduleFileName.c_str());
    const Module* module = handle ? engine().modules.moduleOfHandle(handle) : nullptr;
    if (!module) {
        // The load's own error says more, so the general one is set only when the load left none.
        if (getErrorCode() == kErrNone) setError(kErrFile, "Module '%s' not found", moduleFileName.c_str());
        return descriptor;
    }
    if (std::string name = annotation(*module, "name"); !name.empty()) descriptor.name = std::move(name);
    if (std::string text = annotation(*module, "description"); !text.empty()) descriptor.description = std::move(text);
    // Every piece between bars is an extension, empty ones included.
    if (const std::string extensions = annotation(*module, "extensions"); !extensions.empty()) {
        // "bas||bb" gives "bas", "" and "bb". Without a bar the loop does not run and the whole
        // text is pushed after it.
        std::size_t start = 0;
        for (std::size_t bar = extensions.find('|'); bar != std::string::npos; bar = extensions.find('|', start)) {
            descriptor.extensions.push_back(extensions.substr(start, bar - start));
            start = bar + 1;
        }
        descriptor.extensions.push_back(extensions.substr(start));
    }
    // Released only now because module points into the loaded module; the descriptor holds its own
    // string copies.
    KRL_ReleaseModule(handle);
    return descriptor;
}

}  // namespace

// The file name is copied, not moved, because describe reads it in the same argument list and the
// order of evaluation is not fixed.
ScriptInvokerGenerator::ScriptInvokerGenerator(std::string folder, std::string moduleFileName)
    : ScriptInvokerGenerator(std::move(folder), moduleFileName, describe(moduleFileName)) {}

std::unique_ptr<CodeModelBuilder> ScriptInvokerGenerator::createInstance(std::FILE* stream) const {
    return std::make_unique<ScriptCodeModelBuilder>(CodeWriter(stream), folder_, moduleFileName_);
}

std::string generatorModuleFolder() {
    const std::string& root = engine().repositories.module.getRoot();
    if (!root.empty()) return root;
    // "/home/gen" becomes "/home/gen/", while "/" and an empty folder stay as they are.
    const std::string current = getCurrentFolder();
    return current.empty() || current.back() == '/' ? current : current + "/";
}

}  // namespace kestrel

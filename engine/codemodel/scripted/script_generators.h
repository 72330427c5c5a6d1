// The generators written as scripts: one registry entry per generator module "invgen_*.bbm" of the module
// repository, named, described and given its file extensions by the module's annotations.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/codemodel/invoker_generator.h"

namespace kestrel {

class ScriptInvokerGenerator : public InvokerGenerator {
public:
    // The module of that file name in the folder, which is the one generator modules are found in at the time
    // (generatorModuleFolder). Reads the module's annotations "name", "description" and "extensions" (cut at every
    // "|"); the defaults "Unknown generator", "No description" and none stay for what is missing. The last error is
    // cleared before the load; a module that cannot be loaded keeps all the defaults and leaves the load's error, or
    // code 3 "Module '%s' not found", set.
    ScriptInvokerGenerator(std::string folder, std::string moduleFileName);

    std::unique_ptr<CodeModelBuilder> createInstance(std::FILE* stream) const override;

    // What the module's annotations say.
    struct Description {
        std::string name = "Unknown generator";
        std::string description = "No description";
        std::vector<std::string> extensions;
    };

private:
    ScriptInvokerGenerator(std::string folder, std::string moduleFileName, Description description)
        : InvokerGenerator(std::move(description.name), std::move(description.description),
                           std::move(description.extensions)),
          folder_(std::move(folder)),
          moduleFileName_(std::move(moduleFileName)) {}

    std::string folder_;
    std::string moduleFileName_;
};

// The folder generator modules are found and loaded in: the module repository's root, or the current folder when
// the repository has none; a full path ending in "/".
std::string generatorModuleFolder();

}  // namespace kestrel

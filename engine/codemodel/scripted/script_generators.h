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
    // Reads the module's annotations "name", "description" and "extensions" (cut at every "|"); the defaults
    // "Unknown generator", "No description" and none stay for what is missing, also when the module cannot be
    // loaded (then with the load's error, or code 3 "Module '%s' not found").
    explicit ScriptInvokerGenerator(std::string moduleFileName);

    std::unique_ptr<CodeModelBuilder> createInstance(std::FILE* stream) const override;
    const std::string& moduleFileName() const { return moduleFileName_; }

    // What the module's annotations say.
    struct Description {
        std::string name = "Unknown generator";
        std::string description = "No description";
        std::vector<std::string> extensions;
    };

private:
    ScriptInvokerGenerator(const std::string& moduleFileName, Description description)
        : InvokerGenerator(std::move(description.name), std::move(description.description),
                           std::move(description.extensions)),
          moduleFileName_(moduleFileName) {}

    std::string moduleFileName_;
};

// Appends an entry for every generator module of the module repository's root folder that has none yet, in the
// order of the folder's listing.
void registerScriptGenerators(std::vector<std::unique_ptr<InvokerGenerator>>& generators);

}  // namespace kestrel

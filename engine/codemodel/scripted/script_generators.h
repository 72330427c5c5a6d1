// The generators written as scripts: one registry entry per generator module of the module repository (a module
// "invgen_*.bbm"), named and described by the module's annotations. Not built yet: finding and loading those
// modules needs the module repository and module loading, so no script generator is registered.
#pragma once

#include <memory>
#include <vector>

namespace kestrel {

class InvokerGenerator;

inline void registerScriptGenerators(std::vector<std::unique_ptr<InvokerGenerator>>&) {}

}  // namespace kestrel

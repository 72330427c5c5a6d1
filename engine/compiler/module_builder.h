// Module building: after both passes of a compilation, the compiler's tables become a Module whose functions are
// numbered, generated and laid out, and which is registered as loaded with one reference.
#pragma once

#include <string>

namespace kestrel {

class Module;

// The new module, registered and holding one reference, or none with the engine error set. The compiler's tables
// are emptied in every case.
Module* buildModule(const std::string& moduleName, int flags);

}  // namespace kestrel

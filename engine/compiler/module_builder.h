// Module building: after both passes of a compilation, the compilation's tables become a Module whose functions are
// numbered, generated and laid out; and the whole road from a script text to a module registered with the module
// manager.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/compiler/scanner.h"

namespace kestrel {

class CommandSet;
class Compilation;
class Module;

// The module of a compilation whose front end has run; throws CompileError (code 1 or 2) when it cannot be built.
std::unique_ptr<Module> buildModule(Compilation& compilation, const std::string& moduleName, int flags);

// Compiles the script text (read from the source of that name) against the command set and registers the module
// with one reference of the host; the module, or none with the engine's last error set once (compile errors code
// 2, build failures code 1).
Module* compileModule(std::string_view text, const CommandSet& commandSet, const std::string& moduleName, int flags,
                      IncludeResolver includes = {}, std::string sourceName = "<string>");

}  // namespace kestrel

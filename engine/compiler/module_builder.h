// Module building: a compilation's tables become a Module whose functions are numbered, generated and laid out,
// either from the trees of a finished parse or body by body while the full pass reads them; and the whole road from
// a script text to a module registered with the module manager.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/compiler/scanner.h"

namespace kestrel {

class CommandSet;
class Compilation;
class Module;

// The module of a compilation whose front end has run, with every tree kept; throws CompileError (code 1 or 2) when
// it cannot be built.
std::unique_ptr<Module> buildModule(Compilation& compilation, const std::string& moduleName, int flags);

// Both passes of the compilation over the script text read from the source of that name, each body built as soon
// as it is read; throws CompileError (code 1 or 2) when the module cannot be built.
std::unique_ptr<Module> buildModuleWhileParsing(Compilation& compilation, std::string_view text,
                                                std::string sourceName, const std::string& moduleName, int flags);

// Compiles the script text (read from the source of that name) against the command set and registers the module
// with one reference of the host; the module, or none with the engine's last error set once (compile errors code
// 2, build failures code 1).
Module* compileModule(std::string_view text, const CommandSet& commandSet, const std::string& moduleName, int flags,
                      IncludeResolver includes = {}, std::string sourceName = "<string>");

}  // namespace kestrel

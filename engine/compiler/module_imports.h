// Importing modules into a compilation (the Using lines): the imported module is loaded through the module manager
// and what it exports is declared in the compilation's tables, its classes with their fields and methods and its
// functions, each remembered with its number in the import so that the built module's import record names it.
#pragma once

#include <string>

namespace kestrel {

class Compilation;

// Imports the module of that name; throws the compile error when it cannot ("Duplicate module import (%s)",
// "Module '%s' not found", a class or function that clashes with one already declared).
void importModule(Compilation& compilation, const std::string& moduleName);

}  // namespace kestrel

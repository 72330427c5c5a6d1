// Module files: the order of the records in a file and the reader that turns a whole file into a Module. The
// writers of each record are members of the records (module.h, line_table.h); the byte forms are module_stream.h.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/runtime/module.h"

namespace kestrel {

// The number every module file starts with.
inline constexpr uint32_t kModuleMagic = 0x1FD0E75E;
// The format version, the file's second header word. Files of version 1 (and the 0 of a header never set) leave out
// the import of an object-array field's element class (such a class reads as one of the module's own); since version
// 2 that field carries its import as a scalar class-typed field does. A reader takes these and refuses later ones.
inline constexpr uint32_t kModuleFormatVersion = 2;

// Reads a whole module file held in memory under the caller's name (the name is not in the file). None, with code
// 1 and "Invalid module file format" (or "Invalid module name" for an empty name), when the bytes are not a module
// file this engine can load; every count, index and size is checked before it is used. The module has no
// references yet.
std::unique_ptr<Module> readModule(std::span<const uint8_t> bytes, const std::string& moduleName);

}  // namespace kestrel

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
// The two header words after the magic: written 0 and 1, ignored on reading (the file has no version).
inline constexpr uint32_t kModuleHeaderWords[2] = {0, 1};

// Reads a whole module file held in memory under the caller's name (the name is not in the file). None, with code
// 1 and "Invalid module file format" (or "Invalid module name" for an empty name), when the bytes are not a module
// file this engine can load; every count, index and size is checked before it is used. The module has no
// references yet.
std::unique_ptr<Module> readModule(std::span<const uint8_t> bytes, const std::string& moduleName);

}  // namespace kestrel

// The per-context side of a module: its global variables by value class, the arrays it created, its import map
// and, in a dynamic context, the cache of command ids resolved by name.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/runtime/script_array.h"
#include "engine/runtime/script_text.h"

namespace kestrel {

class Context;
class Module;
struct ObjectHeader;

class MappedModule {
public:
    MappedModule(Context& owner, Module& mappedModule, int32_t index);
    ~MappedModule();
    MappedModule(const MappedModule&) = delete;
    MappedModule& operator=(const MappedModule&) = delete;

    // Links the module's imports; false with the error set.
    bool linkImports();

    // Takes a new array into the chain of its element class.
    void adoptArray(ScriptArray* array);

    Context* context;
    Module* module;
    int32_t ownIndex;
    bool mainProgramRan = false;

    std::vector<int32_t> intGlobals;
    std::vector<float> floatGlobals;
    std::vector<Text> stringGlobals;
    std::vector<ObjectHeader*> objectGlobals;
    std::array<std::vector<ScriptArray*>, ARRAY_CLASS_COUNT> arrayGlobals;
    std::array<ScriptArray*, ARRAY_CLASS_COUNT> arrayChains{};  // newest array of each class

    std::vector<int32_t> importMap;     // per import: the mapped-module index, -1 until linked
    std::vector<int32_t> commandLinks;  // dynamic contexts: per command binding its id, -1 until resolved
};

}  // namespace kestrel

// Reading a command set for the invoker-module builders.
#include "engine/codemodel/command_set_reading.h"

#include <algorithm>

namespace kestrel {

// Reduces the types of a command set to the few kinds the glue handles and lists its classes in a
// stable numbering order. A builder first gets a GlueKind from a type, then uses it to pick the
// push or pop export. An array is Other here whatever its elements are, while elementKindOf
// ignores the dimensions.
GlueKind glueKindOf(const TypeDesc& type) { return type.dimensionCount > 0 ? GlueKind::Other : elementKindOf(type); }

GlueKind elementKindOf(const TypeDesc& type) {
    switch (type.kind) {
        case kTypeVoid: return GlueKind::Void;
        case kTypeInt: return GlueKind::Int;
        case kTypeFloat: return GlueKind::Float;
        case kTypeString: return GlueKind::String;
        case kTypeScriptClass: return GlueKind::ScriptObject;
        case kTypeHostType: return GlueKind::HostObject;
        default: return GlueKind::Other;
    }
}

// HostObject gives null although its handle travels as an integer, so a caller asks with Int
// instead, as buildCommandCase does when popping.
const char* pushExport(GlueKind kind) {
    switch (kind) {
        case GlueKind::Int: return "KRL_PushInt";
        case GlueKind::Float: return "KRL_PushFloat";
        case GlueKind::String: return "KRL_PushString";
        default: return nullptr;
    }
}

const char* popExport(GlueKind kind) {
    switch (kind) {
        case GlueKind::Int: return "KRL_PopInt";
        case GlueKind::Float: return "KRL_PopFloat";
        case GlueKind::String: return "KRL_PopString";
        default: return nullptr;
    }
}

// The cast also gives null when the type has no symbol or its symbol is not a ClassSymbol.
const ClassSymbol* classOf(const TypeDesc& type) { return dynamic_cast<const ClassSymbol*>(type.classSymbol); }

std::vector<const ClassSymbol*> ownClassesByIndex(const CommandSet& set) {
    std::vector<const ClassSymbol*> classes;
    for (const auto& [name, cls] : set.classes) classes.push_back(cls.get());
    // Classes with equal indexes keep the order in which the set's container lists them.
    std::stable_sort(classes.begin(), classes.end(),
                     [](const ClassSymbol* a, const ClassSymbol* b) { return a->index < b->index; });
    return classes;
}

std::vector<const ClassSymbol*> allClassesByIndex(const CommandSet& set) {
    std::vector<const ClassSymbol*> classes;
    // Reads the root set's table, so an included set yields the same list as its root. Empty slots
    // are skipped, so a class must be identified by its index, not by its position in the result.
    for (const ClassSymbol* cls : set.rootSet->classesByIndex) {
        if (cls) classes.push_back(cls);
    }
    return classes;
}

}  // namespace kestrel

// What the invoker-module builders read of a command set: the kind of value a type stands for in the generated
// glue, the class of a host-object type, and a set's own host classes in class-index order.
#pragma once

#include <vector>

#include "engine/runtime/command_set.h"

namespace kestrel {

enum class GlueKind { Void, Int, Float, String, ScriptObject, HostObject, Other };

// The kind of a scalar type; arrays and function pointers are Other.
GlueKind glueKindOf(const TypeDesc& type);
// The kind of a type's elements: the type's own kind without its dimensions.
GlueKind elementKindOf(const TypeDesc& type);

// The engine's value-stack exports for the Int, Float and String kinds ("KRL_PushInt" ...), else null.
const char* pushExport(GlueKind kind);
const char* popExport(GlueKind kind);

// The class of a script- or host-object type (null for other types).
const ClassSymbol* classOf(const TypeDesc& type);

// The classes the set itself declares (not those of its included sets), in class-index order.
std::vector<const ClassSymbol*> ownClassesByIndex(const CommandSet& set);

// Every class of the whole numbering (the set's and its included sets'), in class-index order.
std::vector<const ClassSymbol*> allClassesByIndex(const CommandSet& set);

}  // namespace kestrel

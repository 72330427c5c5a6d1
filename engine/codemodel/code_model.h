// Every class of the code model: include this to build or print a tree.
#pragma once

#include "engine/codemodel/code_model_builder.h"
#include "engine/codemodel/code_writer.h"
#include "engine/codemodel/expression_nodes.h"
#include "engine/codemodel/function_nodes.h"
#include "engine/codemodel/module_nodes.h"
#include "engine/codemodel/node_base.h"
#include "engine/codemodel/statement_nodes.h"
#include "engine/codemodel/variable_nodes.h"

// The object operations on host classes by name, and those on the host objects registered with the current script
// context; a printer prints one family and marks the other unsupported. Use with X(NodeClass).
#define KESTREL_CLASS_OBJECT_OPERATIONS(X) \
    X(ObjFirst) X(ObjLast) X(ObjBefore) X(ObjAfter) X(ObjDelete) X(ObjDeleteEach) X(ObjInsertBefore) \
    X(ObjInsertAfter) X(ObjObjectToString)
#define KESTREL_SCRIPT_OBJECT_OPERATIONS(X)                                                                       \
    X(ObjScriptCurrentContext) X(ObjScriptNew) X(ObjScriptFirst) X(ObjScriptLast) X(ObjScriptBefore)           \
    X(ObjScriptAfter) X(ObjScriptFirstSub) X(ObjScriptLastSub) X(ObjScriptBeforeSub) X(ObjScriptAfterSub)      \
    X(ObjScriptDelete) X(ObjScriptDeleteEach) X(ObjScriptInsertBefore) X(ObjScriptInsertAfter)                 \
    X(ObjScriptObjectToString)

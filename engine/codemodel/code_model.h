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

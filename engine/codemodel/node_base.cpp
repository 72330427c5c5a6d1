// The base of every code-model node.
#include "engine/codemodel/node_base.h"

#include "engine/codemodel/code_model_builder.h"

namespace kestrel {

CodeWriter& ObjBase::gen() { return gen(builder_->writer()); }

}  // namespace kestrel

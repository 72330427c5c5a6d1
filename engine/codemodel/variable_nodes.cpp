// Variables, constants and declarations of the code model.
#include "engine/codemodel/variable_nodes.h"

namespace kestrel {

const std::string& variableName(NodeRef variable) {
    static const std::string kNoName;
    const auto* var = variable.as<ObjVar>();
    return var ? var->getName() : kNoName;
}

}  // namespace kestrel

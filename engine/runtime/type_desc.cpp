// Comparison and signature encoding of value types.
#include "engine/runtime/type_desc.h"

#include "engine/runtime/symbol_table.h"

namespace kestrel {

bool TypeDesc::sameType(const TypeDesc& other) const {
    return kind == other.kind && classSymbol == other.classSymbol;
}

bool TypeDesc::equals(const TypeDesc& other) const {
    return dimensionCount() == other.dimensionCount() && sameType(other);
}

void TypeDesc::encode(std::string& out) const {
    switch (kind) {
        case TYPE_INT: out += '%'; break;
        case TYPE_FLOAT: out += '#'; break;
        case TYPE_STRING: out += '$'; break;
        case TYPE_SCRIPT_CLASS:
        case TYPE_HOST_TYPE:
            out += ':';
            if (classSymbol) out += classSymbol->name;
            break;
        default: break;
    }
    if (!dimensions.empty()) {
        out += '[';
        out.append(dimensions.size() - 1, ',');
        out += ']';
    }
}

}  // namespace kestrel

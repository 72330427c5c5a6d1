// Minimal value type of variables, fields, parameters and results, as the symbol tables need it.
#pragma once

#include <string>
#include <vector>

namespace kestrel {

class ClassSymbol;

enum TypeKind : int {
    TYPE_UNRESOLVED = -2,
    TYPE_VOID = -1,
    TYPE_INT = 0,
    TYPE_FLOAT = 1,
    TYPE_STRING = 2,
    TYPE_SCRIPT_CLASS = 3,
    TYPE_HOST_TYPE = 4,
    TYPE_FUNCTION_POINTER = 5,
};

struct TypeDesc {
    int kind = TYPE_UNRESOLVED;
    ClassSymbol* classSymbol = nullptr;
    std::vector<int> dimensions;

    TypeDesc() = default;
    explicit TypeDesc(int k, ClassSymbol* c = nullptr) : kind(k), classSymbol(c) {}

    int dimensionCount() const { return static_cast<int>(dimensions.size()); }
    bool sameType(const TypeDesc& other) const;
    bool equals(const TypeDesc& other) const;
    // Appends the signature encoding of this type.
    void encode(std::string& out) const;
};

}  // namespace kestrel

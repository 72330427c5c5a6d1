// Type descriptors: the value type of a variable, field, parameter or function result as the command-set parser, the
// compiler and the symbol tables see it, with its display text and its signature encoding. Encoded signatures make up
// the full names that identify functions in module files, so the encoding is part of the module format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrel {

class TypeDesc;

// What a type needs of the class it names: the symbol tables' ClassSymbol derives from this.
class ClassSymbolBase {
public:
    explicit ClassSymbolBase(std::string className) : name(std::move(className)) {}
    virtual ~ClassSymbolBase() = default;

    std::string name;
};

// What a function-pointer type needs of the function symbol describing its signature: the symbol tables' FuncSymbol
// derives from this. Types that hold the symbol as their signature count themselves in refCount; the last one to
// let go deletes the symbol.
class FuncSymbolBase {
public:
    virtual ~FuncSymbolBase() = default;

    virtual const TypeDesc& resultType() const = 0;
    // The parameters in declaration order, a method's receiver included.
    virtual int parameterCount() const = 0;
    virtual std::string_view parameterName(int index) const = 0;
    virtual const TypeDesc& parameterType(int index) const = 0;
    // True for a method (a function with an owner class).
    virtual bool isOwnedByClass() const = 0;

    // The number of characters of the signature encoding, without the terminating zero.
    int signatureLength() const;
    // Writes the result's encoding, "(", the parameters' encodings separated by ",", ")" and a terminating zero; a
    // method's list ends before its first parameter named "Self" (any case). Returns the position of the zero.
    char* encodeSignature(char* out) const;
    // The same without the terminating zero; returns the position after the written characters.
    char* writeSignature(char* out) const;

    int32_t refCount = 0;

private:
    int encodedParameterCount() const;
};

// The sizes an array type's dimensions were declared with. Most types keep none, so that is a null pointer; a list is
// one heap block of the count and then the sizes. Copies copy the block.
class DimensionSizes {
public:
    using const_iterator = const int32_t*;
    using iterator = const_iterator;
    using value_type = int32_t;

    DimensionSizes() = default;
    explicit DimensionSizes(const std::vector<int32_t>& sizes);
    DimensionSizes(const DimensionSizes& other) : block_(other.block_ ? copyOf(other.block_) : nullptr) {}
    DimensionSizes(DimensionSizes&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    DimensionSizes& operator=(const DimensionSizes& other);
    DimensionSizes& operator=(DimensionSizes&& other) noexcept {
        std::swap(block_, other.block_);
        other.clear();
        return *this;
    }
    ~DimensionSizes() { delete[] block_; }

    bool empty() const { return block_ == nullptr; }
    std::size_t size() const { return block_ ? static_cast<std::size_t>(block_[0]) : 0; }
    int32_t operator[](std::size_t i) const { return block_[i + 1]; }
    const_iterator begin() const { return block_ ? block_ + 1 : nullptr; }
    const_iterator end() const { return block_ ? block_ + 1 + block_[0] : nullptr; }
    void clear() {
        delete[] block_;
        block_ = nullptr;
    }

    bool operator==(const std::vector<int32_t>& sizes) const;

private:
    static int32_t* copyOf(const int32_t* block);

    int32_t* block_ = nullptr;
};

enum TypeKind : int32_t {
    kTypeUnresolved = -2,
    kTypeVoid = -1,
    kTypeInt = 0,
    kTypeFloat = 1,
    kTypeString = 2,
    kTypeScriptClass = 3,  // a reference to an engine object, kept in object slots
    kTypeHostType = 4,     // a class a command set declares; the value is a host handle in int slots
    kTypeFunctionPointer = 5,
};

class TypeDesc {
public:
    TypeDesc() = default;
    explicit TypeDesc(int32_t typeKind) : kind(typeKind) {}
    TypeDesc(int32_t typeKind, ClassSymbolBase* typeClass) : kind(typeKind), classSymbol(typeClass) {}
    // A scalar with the given signature (function-pointer types); takes a reference on it.
    TypeDesc(int32_t typeKind, FuncSymbolBase* typeSignature);
    TypeDesc(const TypeDesc& other)
        : kind(other.kind),
          dimensionCount(other.dimensionCount),
          classSymbol(other.classSymbol),
          signature(other.signature),
          dimensionSizes(other.dimensionSizes) {
        if (signature) ++signature->refCount;
    }
    // Inline for the common case of plain types on both sides: no signature reference and no sizes to copy.
    TypeDesc& operator=(const TypeDesc& other) {
        if (signature || other.signature || !dimensionSizes.empty() || !other.dimensionSizes.empty()) {
            return assignFrom(other);
        }
        kind = other.kind;
        dimensionCount = other.dimensionCount;
        classSymbol = other.classSymbol;
        return *this;
    }
    // Moving hands the signature reference over and leaves the source an unresolved type. Inline, as copying: the
    // compiler moves and copies types by the hundred thousand.
    TypeDesc(TypeDesc&& other) noexcept
        : kind(std::exchange(other.kind, kTypeUnresolved)),
          dimensionCount(std::exchange(other.dimensionCount, 0)),
          classSymbol(std::exchange(other.classSymbol, nullptr)),
          signature(std::exchange(other.signature, nullptr)),
          dimensionSizes(std::move(other.dimensionSizes)) {}
    TypeDesc& operator=(TypeDesc&& other) noexcept {
        if (this != &other) {
            if (signature) release();
            kind = std::exchange(other.kind, kTypeUnresolved);
            dimensionCount = std::exchange(other.dimensionCount, 0);
            classSymbol = std::exchange(other.classSymbol, nullptr);
            signature = std::exchange(other.signature, nullptr);
            dimensionSizes = std::move(other.dimensionSizes);
        }
        return *this;
    }
    // Inline: most types hold no signature, and syntax trees destroy one per node.
    ~TypeDesc() {
        if (signature) release();
    }

    // Makes the type an array of count dimensions, with the given sizes (-1 where none is given) or none.
    void setDimensions(int32_t count, const std::vector<int32_t>& sizes = {});

    // Same kind and class; for function pointers also results and parameters of the same type and dimension count.
    // The dimension counts of the two types themselves do not count.
    bool sameType(const TypeDesc& other) const;
    // The same type with the same dimension count; sizes are not compared.
    bool equals(const TypeDesc& other) const;
    // Strict order over kind, class identity, dimension count, dimension sizes and signature identity.
    bool lessThan(const TypeDesc& other) const;

    // The display text ("%", "#", "$", the class name, "->", "?" or "void", followed by "[]" for arrays) in one of
    // two buffers used in turn: a text stays valid until the second following call.
    const char* toString() const;

    // The number of characters encode writes.
    int getEncodedLength() const;
    // Writes the encoding (no terminating zero) and returns the position after it.
    char* encode(char* out) const;

    // Ordered so that the descriptor packs without holes: syntax trees and symbols hold one each.
    int32_t kind = kTypeUnresolved;
    int32_t dimensionCount = 0;
    ClassSymbolBase* classSymbol = nullptr;  // kinds 3 and 4; not owned
    FuncSymbolBase* signature = nullptr;  // kind 5; one reference held
    DimensionSizes dimensionSizes;  // empty when no sizes are kept

private:
    TypeDesc& assignFrom(const TypeDesc& other);
    void release();
};

}  // namespace kestrel

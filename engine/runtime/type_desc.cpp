// Type descriptors: copying with signature references, comparison, display and signature encoding.
#include "engine/runtime/type_desc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "engine/runtime/symbol_table.h"

namespace kestrel {
namespace {

// The one-character code of the value kinds, both in the encoding and in the display text.
const char* valueKindCode(int32_t kind) {
    switch (kind) {
        case kTypeInt: return "%";
        case kTypeFloat: return "#";
        case kTypeString: return "$";
        // Null also tells callers that the kind has no one-character code, so toString,
        // getEncodedLength and encode go on to test for classes and function pointers.
        default: return nullptr;
    }
}

bool isClassKind(int32_t kind) { return kind == kTypeScriptClass || kind == kTypeHostType; }

// Same type and same dimension count: how results and parameters of function pointers are compared.
bool sameTypeAndDimensions(const TypeDesc& a, const TypeDesc& b) {
    // The counts are compared here because sameType leaves them out; without this test an int
    // result would match an int array result.
    return a.dimensionCount == b.dimensionCount && a.sameType(b);
}

// Compares structurally, so two separate symbols match when their results and parameters do. A
// parameter that is itself a function pointer comes back here through sameType. Two null
// signatures match by the identity test; one null against a symbol does not.
bool sameSignatureShape(const FuncSymbolBase* a, const FuncSymbolBase* b) {
    if (a == b) {
        return true;
    }
    if (!a || !b || !sameTypeAndDimensions(a->resultType(), b->resultType()) ||
        a->parameterCount() != b->parameterCount()) {
        return false;
    }
    for (int i = 0; i < a->parameterCount(); ++i) {
        if (!sameTypeAndDimensions(a->parameterType(i), b->parameterType(i))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The count goes in front of the sizes: {3, -1} is stored as {2, 3, -1}. An empty list allocates
// nothing, which keeps a null block the one form of "no sizes".
DimensionSizes::DimensionSizes(const std::vector<int32_t>& sizes) {
    if (sizes.empty()) return;
    block_ = new int32_t[sizes.size() + 1];
    block_[0] = static_cast<int32_t>(sizes.size());
    std::copy(sizes.begin(), sizes.end(), block_ + 1);
}

DimensionSizes& DimensionSizes::operator=(const DimensionSizes& other) {
    if (this != &other) {
        // The copy is made before the old block is freed, so if the allocation throws, this object
        // still holds its old sizes.
        int32_t* copy = other.block_ ? copyOf(other.block_) : nullptr;
        delete[] block_;
        block_ = copy;
    }
    return *this;
}

bool DimensionSizes::operator==(const std::vector<int32_t>& sizes) const {
    return std::equal(begin(), end(), sizes.begin(), sizes.end());
}

int32_t* DimensionSizes::copyOf(const int32_t* block) {
    int32_t* copy = new int32_t[static_cast<std::size_t>(block[0]) + 1];
    std::copy(block, block + block[0] + 1, copy);
    return copy;
}

// The index of the receiver serves as the count of parameters before it: a method with parameters
// a, b, self, c gives 2. Outside a class the name has no special meaning and every parameter
// counts.
int FuncSymbolBase::encodedParameterCount() const {
    const int count = parameterCount();
    if (!isOwnedByClass()) {
        return count;
    }
    for (int i = 0; i < count; ++i) {
        if (sameName(parameterName(i), "self")) {
            return i;
        }
    }
    return count;
}

// Must stay in step with writeSignature, since callers size buffers from it. An int result with an
// int and a string parameter is "%(%,$)": 1 + 2, then 1, then 1 + 1 for the comma, 6 in all.
int FuncSymbolBase::signatureLength() const {
    const int count = encodedParameterCount();
    int length = resultType().getEncodedLength() + 2;  // "(" and ")"
    for (int i = 0; i < count; ++i) {
        length += parameterType(i).getEncodedLength() + (i > 0 ? 1 : 0);
    }
    return length;
}

// The buffer needs signatureLength() + 1 characters, the last for the zero.
char* FuncSymbolBase::encodeSignature(char* out) const {
    out = writeSignature(out);
    *out = '\0';
    return out;
}

char* FuncSymbolBase::writeSignature(char* out) const {
    out = resultType().encode(out);
    *out++ = '(';
    const int count = encodedParameterCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            *out++ = ',';
        }
        out = parameterType(i).encode(out);
    }
    *out++ = ')';
    return out;
}

TypeDesc::TypeDesc(int32_t typeKind, FuncSymbolBase* typeSignature) : kind(typeKind), signature(typeSignature) {
    if (signature) {
        ++signature->refCount;
    }
}

TypeDesc& TypeDesc::assignFrom(const TypeDesc& other) {
    if (this == &other) {
        return *this;
    }
    if (other.signature) {  // before releasing ours, which may be the same symbol
        ++other.signature->refCount;
    }
    // Must run while signature still holds the old symbol, as it drops the reference found there.
    release();
    kind = other.kind;
    classSymbol = other.classSymbol;
    dimensionCount = other.dimensionCount;
    dimensionSizes = other.dimensionSizes;
    signature = other.signature;
    return *this;
}

void TypeDesc::release() {
    if (signature && --signature->refCount <= 0) {
        delete signature;
    }
    signature = nullptr;
}

void TypeDesc::setDimensions(int32_t count, const std::vector<int32_t>& sizes) {
    dimensionCount = count;
    dimensionSizes = DimensionSizes(sizes);
}

// Classes are compared by address, not by name.
bool TypeDesc::sameType(const TypeDesc& other) const {
    if (kind != other.kind || classSymbol != other.classSymbol) {
        return false;
    }
    return kind != kTypeFunctionPointer || sameSignatureShape(signature, other.signature);
}

bool TypeDesc::equals(const TypeDesc& other) const {
    return dimensionCount == other.dimensionCount && sameType(other);
}

// Finer than equals: types that differ just in sizes, or hold distinct signature symbols of the
// same shape, are equal there but ordered here.
bool TypeDesc::lessThan(const TypeDesc& other) const {
    if (kind != other.kind) {
        return kind < other.kind;
    }
    if (classSymbol != other.classSymbol) {
        return std::less<const ClassSymbolBase*>()(classSymbol, other.classSymbol);
    }
    if (dimensionCount != other.dimensionCount) {
        return dimensionCount < other.dimensionCount;
    }
    // A dimension without a stored size reads as -1, so an array without sizes ties with one
    // declared as {-1} and sorts before one declared as {4}.
    const auto sizeAt = [](const TypeDesc& type, int32_t i) {
        return static_cast<std::size_t>(i) < type.dimensionSizes.size() ? type.dimensionSizes[i] : -1;
    };
    for (int32_t i = 0; i < dimensionCount; ++i) {
        if (sizeAt(*this, i) != sizeAt(other, i)) {
            return sizeAt(*this, i) < sizeAt(other, i);
        }
    }
    // std::less gives a total order even for pointers to unrelated objects, which the built-in <
    // does not promise.
    return std::less<const FuncSymbolBase*>()(signature, other.signature);
}

const char* TypeDesc::toString() const {
    static char buffers[2][256];
    static int next = 0;
    char* buffer = buffers[next];
    next ^= 1;

    const char* text = valueKindCode(kind);
    if (!text) {
        if (isClassKind(kind)) {
            text = classSymbol ? classSymbol->name.c_str() : "";
        } else if (kind == kTypeFunctionPointer) {
            text = "->";
        } else {
            text = kind == kTypeVoid ? "void" : "?";
        }
    }
    // A long class name is cut so that "[]" still fits.
    std::snprintf(buffer, sizeof buffers[0], "%.253s%s", text, dimensionCount > 0 ? "[]" : "");
    return buffer;
}

// Mirrors encode branch by branch, so a change to one needs the same change in the other. Void and
// unresolved types add no characters of their own.
int TypeDesc::getEncodedLength() const {
    int length = 0;
    if (valueKindCode(kind)) {
        length = 1;
    } else if (isClassKind(kind)) {
        length = static_cast<int>(classSymbol ? classSymbol->name.size() : 0) + 1;
    } else if (kind == kTypeFunctionPointer && signature) {
        length = signature->signatureLength();
    }
    // An array suffix is two brackets and one comma fewer than the dimensions, hence
    // dimensionCount + 1: a two-dimensional int is "%[,]", 4 characters.
    return dimensionCount > 0 ? length + dimensionCount + 1 : length;
}

// Writes without a bounds check, so the caller provides at least getEncodedLength() characters.
// Declared sizes are left out: arrays differing in sizes alone encode alike.
char* TypeDesc::encode(char* out) const {
    if (const char* code = valueKindCode(kind)) {
        *out++ = *code;
    } else if (isClassKind(kind)) {
        *out++ = ':';
        // Without a class the colon stands alone, matching the length of 1 that getEncodedLength
        // reports.
        if (classSymbol) {
            out = std::copy(classSymbol->name.begin(), classSymbol->name.end(), out);
        }
    } else if (kind == kTypeFunctionPointer && signature) {
        out = signature->writeSignature(out);
    }
    if (dimensionCount > 0) {
        *out++ = '[';
        for (int32_t i = 1; i < dimensionCount; ++i) {
            *out++ = ',';
        }
        *out++ = ']';
    }
    return out;
}

}  // namespace kestrel

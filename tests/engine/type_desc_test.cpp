// Type descriptors: the signature encodings, display texts, comparisons, ordering and the signature references that
// function-pointer types hold.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/type_desc.h"

namespace {

using namespace kestrel;

// A function symbol as the symbol tables would give it: a result and named parameters.
class TestSignature : public FuncSymbolBase {
public:
    // The destructor sets the optional flag, so a test can learn of the deletion without touching
    // the freed object; the flag must outlive the signature.
    TestSignature(TypeDesc result, std::vector<std::pair<std::string, TypeDesc>> parameters, bool method = false,
                  bool* deleted = nullptr)
        : result_(std::move(result)), parameters_(std::move(parameters)), method_(method), deleted_(deleted) {}
    ~TestSignature() override {
        if (deleted_) {
            *deleted_ = true;
        }
    }

    const TypeDesc& resultType() const override { return result_; }
    int parameterCount() const override { return static_cast<int>(parameters_.size()); }
    std::string_view parameterName(int index) const override { return parameters_[index].first; }
    const TypeDesc& parameterType(int index) const override { return parameters_[index].second; }
    bool isOwnedByClass() const override { return method_; }

    // The buffer is one character longer than signatureLength(), because encodeSignature() also
    // puts a zero at the end it returns: "%(#,$)" has length 6 and needs 7. The zero is trimmed
    // off, and a length that disagrees with the written text fails here.
    std::string encoded() const {
        std::string text(static_cast<std::size_t>(signatureLength()) + 1, '?');
        char* end = encodeSignature(text.data());
        EXPECT_EQ(end - text.data(), signatureLength());
        EXPECT_EQ(*end, '\0');
        text.resize(static_cast<std::size_t>(end - text.data()));
        return text;
    }

private:
    TypeDesc result_;
    std::vector<std::pair<std::string, TypeDesc>> parameters_;
    bool method_;
    bool* deleted_;
};

TypeDesc array(TypeDesc type, int dimensions) {
    type.setDimensions(dimensions);
    return type;
}

// Unlike a signature's text, this one gets a buffer of exactly getEncodedLength() characters, with
// no extra one for a closing zero. An int array of two dimensions must fill all 4 characters of
// "%[,]".
std::string encoded(const TypeDesc& type) {
    std::string text(static_cast<std::size_t>(type.getEncodedLength()), '?');
    char* end = type.encode(text.data());
    EXPECT_EQ(end - text.data(), type.getEncodedLength());
    return text;
}

const TypeDesc kInt(kTypeInt), kFloat(kTypeFloat), kString(kTypeString), kVoid(kTypeVoid);

// The encoding has one comma fewer than the dimensions, so three give "[,,]", while the display
// text shows "[]" for one, two or three alike. Void and an unset type share the empty encoding and
// differ only in display.
TEST(TypeDescTest, EncodingsAndDisplayTexts) {
    ClassSymbolBase ship("Ship");
    struct Case {
        TypeDesc type;
        const char* encoding;
        const char* display;
    };
    // Signature symbols are handed to the types, which delete them with their last reference.
    const Case cases[] = {
        {kInt, "%", "%"},
        {kFloat, "#", "#"},
        {kString, "$", "$"},
        {kVoid, "", "void"},
        {TypeDesc(), "", "?"},
        {array(kInt, 1), "%[]", "%[]"},
        {array(kInt, 2), "%[,]", "%[]"},
        {array(kString, 3), "$[,,]", "$[]"},
        {TypeDesc(kTypeHostType, &ship), ":Ship", "Ship"},
        {array(TypeDesc(kTypeScriptClass, &ship), 1), ":Ship[]", "Ship[]"},
        {TypeDesc(kTypeFunctionPointer, new TestSignature(kInt, {{"a", kFloat}})), "%(#)", "->"},
        {array(TypeDesc(kTypeFunctionPointer, new TestSignature(kVoid, {})), 1), "()[]", "->[]"},
        {array(kVoid, 1), "[]", "void[]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encoded(c.type), c.encoding) << c.encoding;
        EXPECT_STREQ(c.type.toString(), c.display) << c.encoding;
    }
}

TEST(TypeDescTest, SignatureEncodings) {
    ClassSymbolBase ship("Ship");
    const TypeDesc pointer(kTypeFunctionPointer, new TestSignature(kInt, {{"x", kFloat}}));
    struct Case {
        TestSignature signature;
        const char* encoding;
    };
    // The receiver's name is matched without regard to case. With SELF second, "%(#)" still lists
    // a; with self first, "#()" leaves out the a that follows it.
    const Case cases[] = {
        {TestSignature(kInt, {{"a", kFloat}, {"b", kString}}), "%(#,$)"},
        {TestSignature(kVoid, {}), "()"},
        {TestSignature(kString, {}), "$()"},
        {TestSignature(kVoid, {{"values", array(kInt, 1)}}), "(%[])"},
        {TestSignature(TypeDesc(kTypeHostType, &ship), {{"callback", pointer}, {"n", kInt}}), ":Ship(%(#),%)"},
        // A method's list ends before its receiver, wherever it stands.
        {TestSignature(kInt, {{"a", kFloat}, {"SELF", kInt}}, true), "%(#)"},
        {TestSignature(kFloat, {{"self", kInt}, {"a", kFloat}}, true), "#()"},
        {TestSignature(kInt, {{"self", kInt}}, false), "%(%)"},  // only methods have a receiver
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.signature.encoded(), c.encoding);
    }
}

// sameType() ignores a type's own dimension count and equals() includes it. Inside a signature,
// though, the dimensions of the result and the parameters count even for sameType().
TEST(TypeDescTest, SameTypeAndEquality) {
    ClassSymbolBase ship("Ship"), station("Station");
    const TypeDesc scalar(kTypeScriptClass, &ship);
    const TypeDesc list = array(TypeDesc(kTypeScriptClass, &ship), 1);
    EXPECT_TRUE(scalar.sameType(list));
    EXPECT_FALSE(scalar.equals(list));
    EXPECT_FALSE(scalar.sameType(TypeDesc(kTypeScriptClass, &station)));
    EXPECT_FALSE(scalar.sameType(TypeDesc(kTypeHostType, &ship)));

    TypeDesc sized = array(kInt, 2), unsized = array(kInt, 2);
    sized.setDimensions(2, {4, 5});
    EXPECT_TRUE(sized.equals(unsized));  // sizes are never compared

    // Each call makes a separate signature object, so a match below can only come from comparing
    // results and parameters, not from a shared pointer.
    const auto pointer = [](TypeDesc result, std::vector<std::pair<std::string, TypeDesc>> parameters) {
        return TypeDesc(kTypeFunctionPointer, new TestSignature(std::move(result), std::move(parameters)));
    };
    const TypeDesc base = pointer(kInt, {{"a", kFloat}, {"b", array(kString, 1)}});
    EXPECT_TRUE(base.sameType(pointer(kInt, {{"other", kFloat}, {"names", array(kString, 1)}})));
    EXPECT_FALSE(base.sameType(pointer(kInt, {{"a", kFloat}, {"b", kString}})));  // parameter dimensions differ
    EXPECT_FALSE(base.sameType(pointer(array(kInt, 1), {{"a", kFloat}, {"b", array(kString, 1)}})));
    EXPECT_FALSE(base.sameType(pointer(kFloat, {{"a", kFloat}, {"b", array(kString, 1)}})));
    EXPECT_FALSE(base.sameType(pointer(kInt, {{"a", kFloat}})));
}

// The ordering must tell apart even types that the comparisons above treat as alike: the sized and
// unsized int arrays, and the two pointers whose separate signatures have the same content.
TEST(TypeDescTest, OrderingIsStrict) {
    ClassSymbolBase a("A"), b("B");
    TypeDesc sized = array(kInt, 1);
    sized.setDimensions(1, {10});
    const std::vector<TypeDesc> types = {
        kVoid, kInt, array(kInt, 1), sized, array(kInt, 2), kString, TypeDesc(kTypeScriptClass, &a),
        TypeDesc(kTypeScriptClass, &b), TypeDesc(kTypeFunctionPointer, new TestSignature(kInt, {})),
        TypeDesc(kTypeFunctionPointer, new TestSignature(kInt, {})),
    };
    for (std::size_t i = 0; i < types.size(); ++i) {
        EXPECT_FALSE(types[i].lessThan(types[i])) << i;
        for (std::size_t j = 0; j < types.size(); ++j) {
            if (i != j) {
                // Exactly one direction may hold: two false answers would make the entries
                // equivalent, two true ones would contradict each other.
                EXPECT_NE(types[i].lessThan(types[j]), types[j].lessThan(types[i])) << i << " " << j;
            }
        }
    }
    EXPECT_TRUE(array(kInt, 1).lessThan(kString));  // the kind decides first
}

TEST(TypeDescTest, DisplayTextsAlternateBetweenTwoBuffers) {
    const char* first = kInt.toString();
    const char* second = kFloat.toString();
    EXPECT_STREQ(first, "%");
    EXPECT_STREQ(second, "#");
    // The third call reuses the first buffer and leaves the second alone, so a caller has to copy
    // a text it still needs after two more calls.
    kString.toString();
    EXPECT_STREQ(first, "$");
    EXPECT_STREQ(second, "#");

    ClassSymbolBase longName(std::string(400, 'c'));
    const std::string text = array(TypeDesc(kTypeHostType, &longName), 1).toString();
    // Name and brackets would take 402 characters. The text is cut to 255 by shortening the name
    // to 253, so the brackets that mark an array survive.
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(253), "[]");
}

TEST(TypeDescTest, SignatureReferencesFollowCopies) {
    bool deleted = false;
    // The raw pointer counts as no reference: the count reaches 1 with the first type built from
    // it, and the last type to go deletes the signature.
    auto* signature = new TestSignature(kInt, {}, false, &deleted);
    {
        TypeDesc pointer(kTypeFunctionPointer, signature);
        EXPECT_EQ(signature->refCount, 1);
        {
            TypeDesc copy(pointer);
            TypeDesc assigned;
            assigned = copy;
            // pointer, copy and assigned make three holders; assigning to itself must neither add
            // a reference nor drop one.
            assigned = assigned;
            EXPECT_EQ(signature->refCount, 3);
            assigned = kInt;  // assignment lets go of what the target held
            EXPECT_EQ(signature->refCount, 2);
        }
        EXPECT_EQ(signature->refCount, 1);
        EXPECT_FALSE(deleted);
        // The count is 1 here, so a self-assignment that released its reference before taking it
        // again would delete the signature and leave a dangling pointer.
        pointer = pointer;
        EXPECT_FALSE(deleted);
    }
    // The signature is gone by now, so only the flag may be read.
    EXPECT_TRUE(deleted);
}

TEST(TypeDescTest, MovesHandOverTheSignatureReference) {
    bool deleted = false;
    auto* signature = new TestSignature(kInt, {}, false, &deleted);
    {
        TypeDesc pointer(kTypeFunctionPointer, signature);
        TypeDesc moved(std::move(pointer));
        EXPECT_EQ(signature->refCount, 1);
        // The emptied source has nothing to release when it is destroyed; otherwise the count
        // would drop twice for one reference.
        EXPECT_EQ(pointer.signature, nullptr);
        TypeDesc target(kTypeFunctionPointer, signature);
        EXPECT_EQ(signature->refCount, 2);
        target = std::move(moved);  // lets go of the target's own reference
        EXPECT_EQ(signature->refCount, 1);
        EXPECT_EQ(target.signature, signature);
    }
    EXPECT_TRUE(deleted);
}

TEST(TypeDescTest, AssignmentCopiesDimensionSizes) {
    TypeDesc sized(kTypeInt);
    sized.setDimensions(2, {3, 4});
    TypeDesc target(kTypeFloat);
    target = sized;
    EXPECT_EQ(target.dimensionSizes, (std::vector<int32_t>{3, 4}));
    // The temporary here and the named plain below assign from an rvalue and an lvalue, and both
    // must clear the old sizes 3 and 4.
    target = TypeDesc(kTypeString);
    EXPECT_TRUE(target.dimensionSizes.empty());
    target = sized;
    const TypeDesc plain(kTypeInt);
    target = plain;  // a type without sizes clears the target's
    EXPECT_TRUE(target.dimensionSizes.empty());
    EXPECT_EQ(target.dimensionCount, 0);
}

}  // namespace

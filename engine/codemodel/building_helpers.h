// Helpers that keep the code building an invoker module close to the shape of the code it makes: a cursor with
// nesting operators and markers that move in and out of flow-control statements, end markers for types and
// functions, named handles that declare the variable or constant they name on first use, and shorthands for
// statements and operators (operands grouped by precedence). Nothing here prints.
//
// Decimal texts of integers come from intToNewString and lower-cased copies from toLowerInPlace (value_text.h).
//
// Where the order of declarations matters, obtain named locals into variables in that order before building the
// statement that uses them: the order in which C++ evaluates function arguments is unspecified. The operands of a
// chain of << and the elements of a braced list are evaluated left to right.
#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/codemodel/code_model.h"

namespace kestrel {

// Markers of the flow-control statements.
struct ThenMarker {};
struct ElseMarker {};
struct EndIfMarker {};
struct DefaultMarker {};
struct EndSelectMarker {};
struct ForeverMarker {};
struct NextMarker {};
struct WendMarker {};
inline constexpr ThenMarker Then{};
inline constexpr ElseMarker Else{};
inline constexpr EndIfMarker EndIf{};
inline constexpr DefaultMarker Default{};
inline constexpr EndSelectMarker EndSelect{};
inline constexpr ForeverMarker Forever{};
inline constexpr NextMarker Next{};
inline constexpr WendMarker Wend{};

// Opens a case of a Select with its values (literal nodes).
struct Case {
    Case(std::initializer_list<NodeRef> caseValues) : values(caseValues) {}
    std::vector<NodeRef> values;
};

// Closes a Repeat with its test.
struct Until {
    NodeRef test;
};

// The flow-control statement or function that new statements go into. Each operator takes the cursor and a
// statement or marker and answers the next cursor: a flow-control statement is nested (added and made the
// cursor, with the old cursor as its parent), any other statement appended; a marker goes to the cursor's
// statement, and the cursor moves back to the parent when the statement answers leave. A marker the statement
// does not understand leaves the cursor where it is.
class Cursor {
public:
    explicit Cursor(NodeRef at) : at_(at.as<ObjFlowControlStatement>()) {}

    ObjFlowControlStatement* statement() const { return at_; }
    NodeRef node() const { return at_; }

    Cursor operator<<(NodeRef stmt) const;
    Cursor operator<<(ThenMarker) const { return follow(at_ && at_->onThen()); }
    Cursor operator<<(ElseMarker) const { return follow(at_ && at_->onElse()); }
    Cursor operator<<(EndIfMarker) const { return follow(at_ && at_->onEndIf()); }
    Cursor operator<<(DefaultMarker) const { return follow(at_ && at_->onDefault()); }
    Cursor operator<<(EndSelectMarker) const { return follow(at_ && at_->onEndSelect()); }
    Cursor operator<<(ForeverMarker) const { return follow(at_ && at_->onForever()); }
    Cursor operator<<(NextMarker) const { return follow(at_ && at_->onNext()); }
    Cursor operator<<(WendMarker) const { return follow(at_ && at_->onWend()); }
    Cursor operator<<(const Case& c) const { return follow(at_ && at_->onCase(c.values)); }
    Cursor operator<<(const Until& u) const { return follow(at_ && at_->onUntil(u.test)); }

private:
    // Stays for true; for false (leave) moves to the parent.
    Cursor follow(bool stay) const;

    ObjFlowControlStatement* at_;
};

// Clears the current type of the node's builder; answers the node.
NodeRef endType(NodeRef node);
// Answers the current function of the node's builder and clears it (null when there is none).
NodeRef endFunction(NodeRef node);

// Statement shorthands: each adds its statement at the cursor.
Cursor appendRepeat(Cursor cursor);  // answers the Repeat, nested
Cursor appendDiscard(Cursor cursor, NodeRef expr);
Cursor appendEmptyLine(Cursor cursor);

// Operator shorthands, made with the operand's builder. An operand that binds more loosely than the operator
// (a strictly lower precedence) is wrapped in a group; an operand of equal precedence is not.
NodeRef makeNot(NodeRef operand);
NodeRef makeBinary(NodeRef (CodeModelBuilder::*createOperator)(NodeRef, NodeRef), NodeRef left, NodeRef right);
NodeRef makeAssign(NodeRef target, NodeRef value);
// makeBinary with the operators the invoker-module builders use.
inline NodeRef makeEqual(NodeRef left, NodeRef right) {
    return makeBinary(&CodeModelBuilder::createEqual, left, right);
}
inline NodeRef makeNotEqual(NodeRef left, NodeRef right) {
    return makeBinary(&CodeModelBuilder::createNotEqual, left, right);
}
inline NodeRef makeAdd(NodeRef left, NodeRef right) { return makeBinary(&CodeModelBuilder::createAdd, left, right); }
inline NodeRef makeSub(NodeRef left, NodeRef right) { return makeBinary(&CodeModelBuilder::createSub, left, right); }
inline NodeRef makeShr(NodeRef left, NodeRef right) { return makeBinary(&CodeModelBuilder::createShr, left, right); }
inline NodeRef makeAnd(NodeRef left, NodeRef right) {
    return makeBinary(&CodeModelBuilder::createLogicalAnd, left, right);
}
inline NodeRef makeOr(NodeRef left, NodeRef right) {
    return makeBinary(&CodeModelBuilder::createLogicalOr, left, right);
}

// A local of the builder's current function, or a parameter by that name. The value is the initial value when
// the handle declares the local and the default value when it makes a parameter.
template <class T, class Arg, NodeRef (ObjFunc::*obtain)(const std::string&, Arg),
          NodeRef (CodeModelBuilder::*makeParam)(const std::string&, bool, Arg)>
class LocalVarRef {
public:
    // Value 0 (the empty text), no default.
    LocalVarRef(CodeModelBuilder* builder, std::string name) : builder_(builder), name_(std::move(name)) {}
    // The value as the default; a text handle has a default only for a non-empty text.
    LocalVarRef(CodeModelBuilder* builder, std::string name, T value)
        : builder_(builder), name_(std::move(name)), value_(std::move(value)), hasDefault_(true) {
        if constexpr (std::is_same_v<T, std::string>) hasDefault_ = !value_.empty();
    }
    LocalVarRef(CodeModelBuilder* builder, std::string name, T value, bool hasDefault)
        : builder_(builder), name_(std::move(name)), value_(std::move(value)), hasDefault_(hasDefault) {}

    // The local (declared at the top of the body on first use) or the parameter's variable; null without a
    // current function.
    NodeRef variable() const {
        ObjFunc* function = builder_->currentFunction();
        return function ? (function->*obtain)(name_, value_) : nullptr;
    }
    NodeRef value() const { return builder_->createLocalVarValue(variable()); }
    // A parameter of the name, for the caller to add to a signature.
    NodeRef param() const { return (builder_->*makeParam)(name_, hasDefault_, value_); }

private:
    CodeModelBuilder* builder_;
    std::string name_;
    T value_{};
    bool hasDefault_ = false;
};

using LocalBoolVarRef = LocalVarRef<bool, bool, &ObjFunc::obtainLocalBoolVar, &CodeModelBuilder::createBoolParam>;
using LocalIntVarRef = LocalVarRef<int32_t, int32_t, &ObjFunc::obtainLocalIntVar, &CodeModelBuilder::createIntParam>;
using LocalFloatVarRef = LocalVarRef<float, float, &ObjFunc::obtainLocalFloatVar, &CodeModelBuilder::createFloatParam>;
using LocalStringVarRef = LocalVarRef<std::string, const std::string&, &ObjFunc::obtainLocalStringVar,
                                      &CodeModelBuilder::createStringParam>;

class LocalObjectVarRef {
public:
    LocalObjectVarRef(CodeModelBuilder* builder, std::string name, std::string className)
        : builder_(builder), name_(std::move(name)), className_(std::move(className)) {}

    NodeRef variable() const;
    NodeRef value() const { return builder_->createLocalVarValue(variable()); }
    NodeRef param() const { return builder_->createObjectParam(name_, className_); }

private:
    CodeModelBuilder* builder_;
    std::string name_;
    std::string className_;
};

// A global, global array or constant of the builder's current type, or of the root module when no type is
// current: obtained there by name with the value (initial value, dimension count or constant value) and linkage.
template <class T, class Arg, NodeRef (ObjCodeModule::*obtain)(const std::string&, int, Arg),
          NodeRef (CodeModelBuilder::*makeValue)(NodeRef)>
class ModuleItemRef {
public:
    // Declared by the host binding: value 0, external linkage.
    ModuleItemRef(CodeModelBuilder* builder, std::string name)
        : builder_(builder), name_(std::move(name)), linkage_(kLinkageExternal) {}
    ModuleItemRef(CodeModelBuilder* builder, std::string name, T value, int linkage)
        : builder_(builder), name_(std::move(name)), value_(std::move(value)), linkage_(linkage) {}

    // The variable, array variable or constant.
    NodeRef variable() const {
        ObjCodeModule* module = builder_->currentModule();
        return module ? (module->*obtain)(name_, linkage_, value_) : nullptr;
    }
    NodeRef value() const { return (builder_->*makeValue)(variable()); }
    CodeModelBuilder* builder() const { return builder_; }

private:
    CodeModelBuilder* builder_;
    std::string name_;
    T value_{};
    int linkage_;
};

using GlobalIntVarRef = ModuleItemRef<int32_t, int32_t, &ObjCodeModule::obtainGlobalIntVar,
                                      &CodeModelBuilder::createGlobalVarValue>;
using GlobalFloatVarRef = ModuleItemRef<float, float, &ObjCodeModule::obtainGlobalFloatVar,
                                        &CodeModelBuilder::createGlobalVarValue>;
using GlobalStringVarRef = ModuleItemRef<std::string, const std::string&, &ObjCodeModule::obtainGlobalStringVar,
                                         &CodeModelBuilder::createGlobalVarValue>;
// The value is the dimension count.
using GlobalIntArrayRef = ModuleItemRef<int32_t, int32_t, &ObjCodeModule::obtainGlobalIntArray,
                                        &CodeModelBuilder::createGlobalVarValue>;
using GlobalFloatArrayRef = ModuleItemRef<int32_t, int32_t, &ObjCodeModule::obtainGlobalFloatArray,
                                          &CodeModelBuilder::createGlobalVarValue>;
using GlobalStringArrayRef = ModuleItemRef<int32_t, int32_t, &ObjCodeModule::obtainGlobalStringArray,
                                           &CodeModelBuilder::createGlobalVarValue>;
using IntConstRef =
    ModuleItemRef<int32_t, int32_t, &ObjCodeModule::obtainIntConst, &CodeModelBuilder::createConstValue>;
using StringConstRef = ModuleItemRef<std::string, const std::string&, &ObjCodeModule::obtainStringConst,
                                     &CodeModelBuilder::createConstValue>;

// One element of a global array, by its index expressions in order.
template <class ArrayRef>
class ArrayElementRef {
public:
    ArrayElementRef(ArrayRef array, std::vector<NodeRef> indexes)
        : array_(std::move(array)), indexes_(std::move(indexes)) {}

    NodeRef subscript() const { return array_.builder()->createGlobalArraySubscript(array_.value(), indexes_); }
    NodeRef value() const { return array_.builder()->createArrayElementValue(subscript()); }

private:
    ArrayRef array_;
    std::vector<NodeRef> indexes_;
};

using IntArrayElementRef = ArrayElementRef<GlobalIntArrayRef>;
using FloatArrayElementRef = ArrayElementRef<GlobalFloatArrayRef>;
using StringArrayElementRef = ArrayElementRef<GlobalStringArrayRef>;

}  // namespace kestrel

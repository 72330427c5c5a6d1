// Expression nodes of the code model: field accesses and array subscripts (locators), the values that read
// variables, constants, fields and array elements, literals, unary and binary operators with their precedences,
// calls, the conversions between objects and integer handles, and the object operations on host classes and on
// objects registered with the current script context.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/codemodel/code_model_builder.h"
#include "engine/codemodel/node_base.h"
#include "engine/codemodel/variable_nodes.h"

namespace kestrel {

// Precedences of locators and operators; higher binds tighter.
inline constexpr int kPrecedenceLocator = 1220;

// The precedence of an operand: an expression's, a field access's or a subscript's own, else that of an atom.
int precedenceOf(NodeRef node);

// Locators.

class ObjFieldAccess : public ObjLocator {
public:
    ObjFieldAccess(CodeModelBuilder* builder, NodeRef object) : ObjLocator(builder), object_(object) {}
    // At 1220 a field access binds tighter than every operator below, the highest of which,
    // ObjLogicalNot, has 1210.
    virtual int getPrecedence() const { return kPrecedenceLocator; }
    NodeRef getExpr() const { return object_; }

private:
    NodeRef object_;
};

// A field access whose variable (a local variable of the field's type) names the field.
template <MakeByName makeVariable>
class ObjTypedFieldAccess : public ObjFieldAccess {
public:
    // Takes a ready variable node as it is; only the constructor by name below checks that there
    // is one.
    ObjTypedFieldAccess(CodeModelBuilder* builder, NodeRef object, NodeRef variable)
        : ObjFieldAccess(builder, object), variable_(variable) {}
    // Makes the naming variable with the builder operation given as the template argument, then
    // delegates. required() throws when the builder returns none, before any part of this node is
    // constructed. The variable only carries the field's name and type; no declaration is added to
    // a function here.
    ObjTypedFieldAccess(CodeModelBuilder* builder, NodeRef object, const std::string& fieldName)
        : ObjTypedFieldAccess(builder, object, required((builder->*makeVariable)(fieldName))) {}
    NodeRef getVariable() const { return variable_; }

private:
    NodeRef variable_;
};

// The four scalar accesses differ only in the create operation they pass on. A class for each lets
// a cast with as<> tell the field types apart.
class ObjBoolFieldAccess : public ObjTypedFieldAccess<&CodeModelBuilder::createLocalBoolVar> {
public: using ObjTypedFieldAccess::ObjTypedFieldAccess; };
class ObjIntFieldAccess : public ObjTypedFieldAccess<&CodeModelBuilder::createLocalIntVar> {
public: using ObjTypedFieldAccess::ObjTypedFieldAccess; };
class ObjFloatFieldAccess : public ObjTypedFieldAccess<&CodeModelBuilder::createLocalFloatVar> {
public: using ObjTypedFieldAccess::ObjTypedFieldAccess; };
class ObjStringFieldAccess : public ObjTypedFieldAccess<&CodeModelBuilder::createLocalStringVar> {
public: using ObjTypedFieldAccess::ObjTypedFieldAccess; };

// Stands beside ObjTypedFieldAccess instead of using it, because createLocalObjectVar needs a
// class name as well as the field name and so does not fit MakeByName. A cast to ObjFieldAccess
// still covers both.
class ObjRefFieldAccess : public ObjFieldAccess {
public:
    ObjRefFieldAccess(CodeModelBuilder* builder, NodeRef object, NodeRef variable)
        : ObjFieldAccess(builder, object), variable_(variable) {}
    ObjRefFieldAccess(CodeModelBuilder* builder, NodeRef object, const std::string& fieldName,
                      const std::string& className)
        : ObjRefFieldAccess(builder, object, required(builder->createLocalObjectVar(fieldName, className))) {}
    NodeRef getVariable() const { return variable_; }

private:
    NodeRef variable_;
};

// One node holds all the indexes of an access: an element addressed by two indexes is one
// subscript with countIndexes() of 2, not a subscript of a subscript.
class ObjArraySubscript : public ObjLocator {
public:
    ObjArraySubscript(CodeModelBuilder* builder, NodeRef array, std::vector<NodeRef> indexes)
        : ObjLocator(builder), array_(array), indexes_(std::move(indexes)) {}
    // Virtual because precedenceOf casts only to this base class; a derived subscript changes its
    // rank by overriding this.
    virtual int getPrecedence() const { return kPrecedenceAtom; }
    NodeRef getArrayExpr() const { return array_; }
    int countIndexes() const { return static_cast<int>(indexes_.size()); }
    // The index must lie from 0 to countIndexes() - 1; it is not checked, and a negative one
    // becomes a huge size_t.
    NodeRef getIndexExpr(int index) const { return indexes_[static_cast<std::size_t>(index)]; }

private:
    NodeRef array_;
    std::vector<NodeRef> indexes_;
};

// Holds the same data as a plain subscript and differs in precedence alone: it ranks as a locator,
// 1220, where the base ranks as an atom. precedenceOf needs no case of its own for it.
class ObjGlobalArraySubscript : public ObjArraySubscript {
public:
    using ObjArraySubscript::ObjArraySubscript;
    int getPrecedence() const override { return kPrecedenceLocator; }
};

// Values: expressions that read a constant or a locator.

class ObjLocatorValue : public ObjExpression {
public:
    using ObjExpression::ObjExpression;
};

// Derives from ObjExpression directly, since a constant is not wrapped as a locator here: code
// that handles values through ObjLocatorValue or getLocator() does not see constants.
class ObjConstValue : public ObjExpression {
public:
    ObjConstValue(CodeModelBuilder* builder, NodeRef constant) : ObjExpression(builder), constant_(constant) {}
    NodeRef getConstant() const { return constant_; }

private:
    NodeRef constant_;
};

// A value that reads the locator it wraps: a variable, a field access or an array subscript.
class ObjWrappingValue : public ObjLocatorValue {
public:
    ObjWrappingValue(CodeModelBuilder* builder, NodeRef locator) : ObjLocatorValue(builder), locator_(locator) {}
    NodeRef getLocator() const { return locator_; }

private:
    NodeRef locator_;
};

// The class, not the stored data, tells a local variable's value from a global one's; both return
// the wrapped locator as getVariable().
class ObjLocalVarValue : public ObjWrappingValue {
public:
    using ObjWrappingValue::ObjWrappingValue;
    NodeRef getVariable() const { return getLocator(); }
};

class ObjGlobalVarValue : public ObjWrappingValue {
public:
    using ObjWrappingValue::ObjWrappingValue;
    NodeRef getVariable() const { return getLocator(); }
};

// getFieldVar() returns the whole wrapped locator. When that is a typed field access, the variable
// naming the field is one step further, in the access's own getVariable().
class ObjFieldValue : public ObjWrappingValue {
public:
    using ObjWrappingValue::ObjWrappingValue;
    NodeRef getFieldVar() const { return getLocator(); }
};

// The array and its indexes are reached through getSubscript(); this node keeps no copy of them.
class ObjArrayElementValue : public ObjWrappingValue {
public:
    using ObjWrappingValue::ObjWrappingValue;
    NodeRef getSubscript() const { return getLocator(); }
};

// Literals.

class ObjLiteral : public ObjExpression {
public:
    using ObjExpression::ObjExpression;
};

// The value is fixed at construction, as there is no setter. It is taken by value and moved in, so
// a string literal owns its text.
template <class T>
class ObjValueLiteral : public ObjLiteral {
public:
    ObjValueLiteral(CodeModelBuilder* builder, T value) : ObjLiteral(builder), value_(std::move(value)) {}
    const T& getValue() const { return value_; }

private:
    T value_;
};

// Holds its truth value as the integer 0 or 1.
class ObjBoolLiteral : public ObjValueLiteral<int32_t> {
public:
    ObjBoolLiteral(CodeModelBuilder* builder, bool value) : ObjValueLiteral(builder, value ? 1 : 0) {}
};

// Shares the base ObjValueLiteral<int32_t> with ObjBoolLiteral, so a cast to that base matches
// both. Test for the derived class where the integer 1 and the truth value 1 must be told apart.
class ObjIntLiteral : public ObjValueLiteral<int32_t> { public: using ObjValueLiteral::ObjValueLiteral; };
class ObjFloatLiteral : public ObjValueLiteral<float> { public: using ObjValueLiteral::ObjValueLiteral; };
class ObjStringLiteral : public ObjValueLiteral<std::string> { public: using ObjValueLiteral::ObjValueLiteral; };

// Carries no value and is not an ObjLiteral, so code that looks for literals has to handle it
// separately.
class ObjNil : public ObjExpression {
public:
    using ObjExpression::ObjExpression;
};

// Unary operators and conversions.

class ObjUnaryExpr : public ObjExpression {
public:
    ObjUnaryExpr(CodeModelBuilder* builder, NodeRef operand) : ObjExpression(builder), operand_(operand) {}
    NodeRef getSubExpr() const { return operand_; }
    // Swaps the operand after construction, which allows another node, such as an ObjGroup, to be
    // put around it while this node stays in place.
    void setSubExpr(NodeRef operand) { operand_ = operand; }

private:
    NodeRef operand_;
};

// The precedence is part of the type, so it is the same for every instance of an operator and
// needs no field.
template <int precedence>
class ObjUnaryOperator : public ObjUnaryExpr {
public:
    using ObjUnaryExpr::ObjUnaryExpr;
    int getPrecedence() const override { return precedence; }
};

// Parentheses around its operand.
class ObjGroup : public ObjUnaryExpr { public: using ObjUnaryExpr::ObjUnaryExpr; };
// The unary operators take 1210 down to 1180, each a level of its own, and all stay above ObjMul,
// the tightest binary operator at 1170. A new unary operator has to keep above that value to bind
// before the binary ones.
class ObjLogicalNot : public ObjUnaryOperator<1210> { public: using ObjUnaryOperator::ObjUnaryOperator; };
class ObjBitwiseNot : public ObjUnaryOperator<1200> { public: using ObjUnaryOperator::ObjUnaryOperator; };
class ObjMinus : public ObjUnaryOperator<1190> { public: using ObjUnaryOperator::ObjUnaryOperator; };
class ObjPlus : public ObjUnaryOperator<1180> { public: using ObjUnaryOperator::ObjUnaryOperator; };

// The object of a class (of the module itself) that an integer handle names.
class ObjIntToObject : public ObjUnaryExpr {
public:
    ObjIntToObject(CodeModelBuilder* builder, NodeRef expr, std::string targetClassName)
        : ObjUnaryExpr(builder, expr), targetClassName_(std::move(targetClassName)) {}
    const std::string& getTargetClassName() const { return targetClassName_; }

private:
    std::string targetClassName_;
};

// The host object that a handle registered in the current context names.
class ObjIntToRealObject : public ObjIntToObject { public: using ObjIntToObject::ObjIntToObject; };

// Needs no class name, unlike ObjIntToObject in the other direction; the derived class for host
// objects adds a class id expression.
class ObjObjectToInt : public ObjUnaryExpr { public: using ObjUnaryExpr::ObjUnaryExpr; };

// The handle of a host object, registered under the class id.
class ObjRealObjectToInt : public ObjObjectToInt {
public:
    // The class id is kept beside the operand, so getSubExpr() still gives the object alone and
    // setSubExpr() leaves the class id as it was.
    ObjRealObjectToInt(CodeModelBuilder* builder, NodeRef expr, NodeRef classId)
        : ObjObjectToInt(builder, expr), classId_(classId) {}
    NodeRef getClassIdExpr() const { return classId_; }

private:
    NodeRef classId_;
};

// Binary operators.

class ObjBinaryExpr : public ObjExpression {
public:
    // The operand order is kept as given and matters for operators such as ObjSub, ObjDiv and the
    // shifts.
    ObjBinaryExpr(CodeModelBuilder* builder, NodeRef left, NodeRef right)
        : ObjExpression(builder), left_(left), right_(right) {}
    NodeRef getLeftExpr() const { return left_; }
    NodeRef getRightExpr() const { return right_; }
    void setLeftExpr(NodeRef left) { left_ = left; }
    void setRightExpr(NodeRef right) { right_ = right; }

private:
    NodeRef left_;
    NodeRef right_;
};

// An operand with a lower number than its operator binds looser and needs parentheses to keep its
// place in printed text. With an ObjAdd (1140) as an operand of an ObjMul (1170), as in (a + b) *
// c, they are needed; with the ObjMul inside the ObjAdd they are not.
template <int precedence>
class ObjBinaryOperator : public ObjBinaryExpr {
public:
    using ObjBinaryExpr::ObjBinaryExpr;
    int getPrecedence() const override { return precedence; }
};

// The binary operators run from 1170 down to 1000 in steps of 10, and no two share a level.
// Operators that are equals in C are therefore ranked too: an ObjDiv (1160) inside an ObjMul
// (1170) counts as the looser one.
class ObjMul : public ObjBinaryOperator<1170> { public: using ObjBinaryOperator::ObjBinaryOperator; };
class ObjDiv : public ObjBinaryOperator<1160> { public: using ObjBinaryOperator::ObjBinaryOperator; };
class ObjMod : public ObjBinaryOperator<1150> { public: using ObjBinaryOperator::ObjBinaryOperator; };
class ObjAdd : public ObjBinaryOperator<1140> { public: using ObjBinaryOperator::ObjBinaryOperator; };
// Ranks below ObjAdd, so a subtraction used as an operand of an addition compares as looser, 1130
// against 1140.
class ObjSub : public ObjBinaryOperator<1130> { public: using ObjBinaryOperator::ObjBinaryOperator; };
class ObjShl : public ObjBinaryOperator<1120> { public: using ObjBinaryOperator::ObjBinaryOperator; };
class ObjShr : public ObjBinaryOperator<1110> { public: using ObjBinaryOperator::ObjBinaryOperator; };
// The comparisons, 1100 to 1050, rank below arithmetic and shifts but above the bitwise operators.
class ObjLess : public ObjBinaryOperator<1100> { public: using ObjBinaryOperator::ObjBinaryOperator; };
class ObjLessOrEqual : public ObjBinaryOperator<1090> { public: using ObjBinaryOperator::ObjBinaryOperator; };
class ObjGreater : public ObjBinaryOperator<1080> { public: using ObjBinaryOperator::ObjBinaryOperator; };
class ObjGreaterOrEqual : public ObjBinaryOperator<1070> { public: using ObjBinaryOperator::ObjBinaryOperator; };
class ObjEqual : public ObjBinaryOperator<1060> { public: using ObjBinaryOperator::ObjBinaryOperator; };
class ObjNotEqual : public ObjBinaryOperator<1050> { public: using ObjBinaryOperator::ObjBinaryOperator; };
// Looser than the comparisons: an ObjBitwiseAnd (1040) inside an ObjEqual (1060) needs
// parentheses, because a & b == c groups as a & (b == c).
class ObjBitwiseAnd : public ObjBinaryOperator<1040> { public: using ObjBinaryOperator::ObjBinaryOperator; };
// Or ranks above xor here, 1030 to 1020, the reverse of C, so C's order cannot be assumed when
// these numbers are edited.
class ObjBitwiseOr : public ObjBinaryOperator<1030> { public: using ObjBinaryOperator::ObjBinaryOperator; };
class ObjBitwiseXor : public ObjBinaryOperator<1020> { public: using ObjBinaryOperator::ObjBinaryOperator; };
class ObjLogicalAnd : public ObjBinaryOperator<1010> { public: using ObjBinaryOperator::ObjBinaryOperator; };
// The loosest operator: any other operator of this list can be its operand without parentheses.
class ObjLogicalOr : public ObjBinaryOperator<1000> { public: using ObjBinaryOperator::ObjBinaryOperator; };

// Calls.

class ObjCall : public ObjExpression {
public:
    ObjCall(CodeModelBuilder* builder, std::string funcName) : ObjExpression(builder), funcName_(std::move(funcName)) {}
    // Arguments are added after construction, in call order, since getArg() returns them by
    // position.
    void addArg(NodeRef arg) { args_.push_back(arg); }
    const std::string& getFuncName() const { return funcName_; }
    int getArgCount() const { return static_cast<int>(args_.size()); }
    // The index must lie from 0 to getArgCount() - 1; it is not checked.
    NodeRef getArg(int index) const { return args_[static_cast<std::size_t>(index)]; }

private:
    std::string funcName_;
    std::vector<NodeRef> args_;
};

// The object is kept outside the argument list: a method call with two arguments has getArgCount()
// of 2, and the object comes from getSelfExpr() alone. Code that walks the arguments must visit it
// separately.
class ObjCallMth : public ObjCall {
public:
    ObjCallMth(CodeModelBuilder* builder, std::string methodName, NodeRef self)
        : ObjCall(builder, std::move(methodName)), self_(self) {}
    NodeRef getSelfExpr() const { return self_; }

private:
    NodeRef self_;
};

// Object operations on host classes named by class.

class ObjClassOperation : public ObjExpression {
public:
    ObjClassOperation(CodeModelBuilder* builder, std::string className)
        : ObjExpression(builder), className_(std::move(className)) {}
    const std::string& getClassName() const { return className_; }

private:
    std::string className_;
};

// Also the base of ObjScriptNew, so a cast to ObjNew matches both; test for the script class first
// where they are handled differently.
class ObjNew : public ObjClassOperation { public: using ObjClassOperation::ObjClassOperation; };
class ObjFirst : public ObjClassOperation { public: using ObjClassOperation::ObjClassOperation; };
class ObjLast : public ObjClassOperation { public: using ObjClassOperation::ObjClassOperation; };

// Not an ObjUnaryExpr, although it has one operand: a pass that walks unary expressions does not
// reach this object, and there is no setter to replace it.
class ObjObjectOperation : public ObjExpression {
public:
    ObjObjectOperation(CodeModelBuilder* builder, NodeRef object) : ObjExpression(builder), object_(object) {}
    NodeRef getExpr() const { return object_; }

private:
    NodeRef object_;
};

class ObjBefore : public ObjObjectOperation { public: using ObjObjectOperation::ObjObjectOperation; };
class ObjAfter : public ObjObjectOperation { public: using ObjObjectOperation::ObjObjectOperation; };
class ObjObjectToString : public ObjObjectOperation { public: using ObjObjectOperation::ObjObjectOperation; };

// Object operations on host objects registered with the current script context, by handle and class id.

class ObjScriptCurrentContext : public ObjExpression {
public:
    using ObjExpression::ObjExpression;
};

// Holds both the class name, through ObjNew, and the class id expression, while the script
// operations for first and last below hold the class id only.
class ObjScriptNew : public ObjNew {
public:
    ObjScriptNew(CodeModelBuilder* builder, std::string className, NodeRef classId)
        : ObjNew(builder, std::move(className)), classId_(classId) {}
    NodeRef getClassIdExpr() const { return classId_; }

private:
    NodeRef classId_;
};

// Has no class name and does not derive from ObjClassOperation, so a cast to ObjFirst or ObjLast
// never matches the script variants.
class ObjScriptClassOperation : public ObjExpression {
public:
    ObjScriptClassOperation(CodeModelBuilder* builder, NodeRef classId) : ObjExpression(builder), classId_(classId) {}
    NodeRef getClassIdExpr() const { return classId_; }

private:
    NodeRef classId_;
};

class ObjScriptFirst : public ObjScriptClassOperation {
public:
    using ObjScriptClassOperation::ObjScriptClassOperation;
};
class ObjScriptLast : public ObjScriptClassOperation {
public:
    using ObjScriptClassOperation::ObjScriptClassOperation;
};
// The Sub variants include the objects of the classes derived from the given one.
class ObjScriptFirstSub : public ObjScriptFirst { public: using ObjScriptFirst::ObjScriptFirst; };
// Derives from ObjScriptLast, so a test for that class matches this one too. Where the two differ,
// the Sub class has to be tested first; the same holds for the other Sub variants.
class ObjScriptLastSub : public ObjScriptLast { public: using ObjScriptLast::ObjScriptLast; };

// Adds a class id to an existing object operation by deriving from it, so ObjScriptBefore is still
// an ObjBefore and getExpr() still gives the object. Base must be constructible from a builder and
// one node.
template <class Base>
class ObjScriptObjectOperation : public Base {
public:
    ObjScriptObjectOperation(CodeModelBuilder* builder, NodeRef object, NodeRef classId)
        : Base(builder, object), classId_(classId) {}
    NodeRef getClassIdExpr() const { return classId_; }

private:
    NodeRef classId_;
};

class ObjScriptBefore : public ObjScriptObjectOperation<ObjBefore> {
public: using ObjScriptObjectOperation::ObjScriptObjectOperation; };
class ObjScriptAfter : public ObjScriptObjectOperation<ObjAfter> {
public: using ObjScriptObjectOperation::ObjScriptObjectOperation; };
class ObjScriptBeforeSub : public ObjScriptBefore { public: using ObjScriptBefore::ObjScriptBefore; };
class ObjScriptAfterSub : public ObjScriptAfter { public: using ObjScriptAfter::ObjScriptAfter; };
// Adds no class id, unlike the other script operations on an object; only its type sets it apart
// from ObjObjectToString.
class ObjScriptObjectToString : public ObjObjectToString { public: using ObjObjectToString::ObjObjectToString; };

}  // namespace kestrel

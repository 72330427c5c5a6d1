// The roots of the binding code model: the handle nodes travel in and the base classes every node derives from.
// Nodes are made only through a builder's create operations and live in the builder's arena; the tree refers
// to them by plain pointers, so nothing in the tree destroys anything.
#pragma once

#include <cstddef>

namespace kestrel {

class CodeModelBuilder;
class CodeWriter;
class ObjBase;

// One node pointer, passed by value; null allowed. Converts to a handle of any base class unchanged.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(std::nullptr_t) {}
    NodeRef(ObjBase* node) : node_(node) {}

    ObjBase* get() const { return node_; }
    ObjBase* operator->() const { return node_; }
    explicit operator bool() const { return node_ != nullptr; }
    // The node as the given class, or nullptr when it is none or of another class.
    template <class T>
    T* as() const {
        return dynamic_cast<T*>(node_);
    }
    friend bool operator==(NodeRef a, NodeRef b) = default;

private:
    ObjBase* node_ = nullptr;
};

class ObjBase {
public:
    explicit ObjBase(CodeModelBuilder* builder) : builder_(builder) {}
    virtual ~ObjBase() = default;
    ObjBase(const ObjBase&) = delete;
    ObjBase& operator=(const ObjBase&) = delete;

    // Prints the node; every concrete builder's node classes supply it.
    virtual CodeWriter& gen(CodeWriter& writer) = 0;
    // Prints the node with the writer of its builder.
    CodeWriter& gen();

    CodeModelBuilder* builder() const { return builder_; }

private:
    CodeModelBuilder* builder_;
};

// Precedence of every expression that is neither an operator nor a locator: binds tightest.
inline constexpr int kPrecedenceAtom = 10000;

class ObjExpression : public ObjBase {
public:
    using ObjBase::ObjBase;
    virtual int getPrecedence() const { return kPrecedenceAtom; }
};

class ObjStatement : public ObjBase {
public:
    using ObjBase::ObjBase;
};

class ObjLocator : public ObjBase {
public:
    using ObjBase::ObjBase;
};

}  // namespace kestrel

// A concrete builder for a printer: every create operation makes the printing class of its kind, the model's
// class of the kind with a gen that hands the node to Printer::print. A printer is a class with one static
// print (const Node&, CodeWriter&) -> CodeWriter& per concrete node kind; a generator derives its builder from
// PrintingBuilder<ItsPrinter> and adds beginGeneration and endGeneration.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/codemodel/code_model.h"

namespace kestrel {

template <class Node, class Printer>
class PrintedNode final : public Node {
public:
    using Node::Node;
    CodeWriter& gen(CodeWriter& writer) override { return Printer::print(static_cast<const Node&>(*this), writer); }
};

template <class Printer>
class PrintingBuilder : public CodeModelBuilder {
public:
    // Makes the initial root module "test".
    explicit PrintingBuilder(CodeWriter writer) : CodeModelBuilder(std::move(writer)) { createCodeModule("test"); }

#define CREATE_OPERATION(name, NodeClass, params, args) \
    NodeRef name params override { return node<NodeClass> args; }
#include "engine/codemodel/create_operations.h"
#undef CREATE_OPERATION

private:
    template <class Node, class... Args>
    NodeRef node(Args&&... args) {
        return this->template make<PrintedNode<Node, Printer>>(std::forward<Args>(args)...);
    }
};

}  // namespace kestrel

// The script-driven builder: builds the invoker module like the built-in builders, but every node it makes prints
// by running the generator script's handler for the node's kind, and a generation starts by loading the script and
// letting its "initGenConfig" configure the run.
#pragma once

#include <string>

#include "engine/codemodel/printing_builder.h"
#include "engine/codemodel/scripted/generator_script.h"

namespace kestrel {

// Prints a node of any kind through the handler of its kind in its builder's generator script.
struct ScriptPrinter {
    template <class Node>
    static CodeWriter& print(const Node& node, CodeWriter& writer);
};

// The printing classes of every node kind are slow to compile: they are instantiated once, in script_builder.cpp,
// not in every file that makes this builder.
extern template class PrintingBuilder<ScriptPrinter>;

class ScriptCodeModelBuilder : public PrintingBuilder<ScriptPrinter> {
public:
    ScriptCodeModelBuilder(CodeWriter writer, std::string folder, std::string moduleFileName)
        : PrintingBuilder(std::move(writer)), script_(std::move(folder), std::move(moduleFileName)) {}
    ~ScriptCodeModelBuilder() override;

    // Makes this builder's the current generation, loads the script and runs its "initGenConfig" with the
    // GenConfig object; false, with the generation marked failed, when any of that fails.
    bool beginGeneration() override;
    // Releases the script.
    void endGeneration() override { script_.release(); }
    // Whether a handler could not be started or failed (the engine's last error says why).
    bool generationFailed() const override;

    const GeneratorScript& script() const { return script_; }

    // Runs the handler for the node (registered under the type id of typeName) and answers its result; prints the
    // missing-handler text when the script has no such handler; nothing while the generation has failed.
    int printNode(int handler, const char* typeName, const void* node);

private:
    GeneratorScript script_;
    bool config_ = false;  // the GenConfig object the script configures
};

template <class Node>
struct ScriptKind;
#define KESTREL_SCRIPT_KIND(Kind, NodeClass)                            \
    template <>                                                         \
    struct ScriptKind<NodeClass> {                                      \
        static constexpr int handler = HANDLER_##Kind;                  \
        static constexpr const char* typeName = "Node" #Kind;           \
    };
#define KESTREL_SCRIPT_HOOK(Kind, hook)
KESTREL_SCRIPT_HANDLERS(KESTREL_SCRIPT_KIND, KESTREL_SCRIPT_HOOK)
#undef KESTREL_SCRIPT_KIND
#undef KESTREL_SCRIPT_HOOK

template <class Node>
CodeWriter& ScriptPrinter::print(const Node& node, CodeWriter& writer) {
    static_cast<ScriptCodeModelBuilder*>(node.builder())
        ->printNode(ScriptKind<Node>::handler, ScriptKind<Node>::typeName, &node);
    return writer;
}

}  // namespace kestrel

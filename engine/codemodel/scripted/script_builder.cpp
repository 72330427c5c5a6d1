// The script-driven builder's run: loading the script into the generation, the GenConfig hand-over, and the
// dispatch of node printing to the script's handlers.
#include "engine/codemodel/scripted/script_builder.h"

#include "engine/codemodel/scripted/invgen_command_set.h"
#include "engine/codemodel/scripted/invgen_invoker.h"
#include "engine/runtime/error_state.h"

namespace kestrel {

namespace {

// How deep handlers may nest through printing their children; a code model is far shallower.
constexpr int kMaxPrintNesting = 200;

}  // namespace

template class PrintingBuilder<ScriptPrinter>;

// The generation record is shared by the whole process, so its pointers are cleared only if they
// still name this builder; a later builder may have taken the record over.
ScriptCodeModelBuilder::~ScriptCodeModelBuilder() {
    ScriptGeneration& generation = scriptGeneration();
    if (generation.builder == this) {
        generation.builder = nullptr;
        generation.writer = nullptr;
    }
}

bool ScriptCodeModelBuilder::beginGeneration() {
    ScriptGeneration& generation = scriptGeneration();
    // Replacing the whole record drops a failed flag or nesting count left by an earlier run. It
    // comes before the load so that a load failure is recorded against this builder.
    generation = ScriptGeneration{false, this, &writer(), 0};
    if (!script_.load()) {
        generation.failed = true;
        return false;
    }
    if (script_.initGenConfig() == -1) return false;
    InvgenContext& context = *script_.context();
    InvgenContext::makeCurrent(&context);
    // Seeded with the current setting, so a script that leaves the object alone changes nothing;
    // the value is written back only after the entry point succeeded.
    config_ = generateAsOO();
    KRL_PushInt(context.registerObject(&config_, context.invgen().typeId("GenConfig")));
    if (KRL_SelectEntryPoint(script_.initGenConfig()) == 0 || !invgenInvoke()) {
        generation.failed = true;
        return false;
    }
    setGenerateAsOO(config_);
    return true;
}

bool ScriptCodeModelBuilder::generationFailed() const {
    const ScriptGeneration& generation = scriptGeneration();
    return generation.builder == this && generation.failed;
}

int ScriptCodeModelBuilder::printNode(int handler, const char* typeName, const void* node) {
    ScriptGeneration& generation = scriptGeneration();
    if (generation.failed || !generation.writer) return 0;
    const int entryPoint = script_.handler(handler);
    if (entryPoint == -1) {
        // A missing handler leaves its mark in the output and does not fail the generation, so the
        // other nodes still print.
        generation.writer->writeString(std::string("<!!! missing ") + scriptHandlerName(handler) + " !!!>");
        return 0;
    }
    InvgenContext* context = InvgenContext::current();
    if (!context) {
        generation.failed = true;
        return 0;
    }
    // A handler that prints a child re-enters this method. With 199 handlers running a 200th may
    // start; with 200 running the next is refused.
    if (generation.nesting >= kMaxPrintNesting) {
        setError(kErrGeneral, "Generator script stopped: node printing nested deeper than %d levels",
                 kMaxPrintNesting);
        generation.failed = true;
        return 0;
    }
    KRL_PushInt(context->registerObject(node, context->invgen().typeId(typeName)));
    if (KRL_SelectEntryPoint(entryPoint) == 0) {
        generation.failed = true;
        return 0;
    }
    // Lowered again before the result is looked at, so a failed run leaves the count balanced too.
    ++generation.nesting;
    const bool ran = invgenInvoke();
    --generation.nesting;
    if (!ran) {
        generation.failed = true;
        return 0;
    }
    return KRL_PopInt();
}

}  // namespace kestrel

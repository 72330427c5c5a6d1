// Mapped modules: globals of a module in one context, the arrays it created and its links.
#include "engine/runtime/mapped_module.h"

#include <algorithm>

#include "engine/runtime/code_verifier.h"
#include "engine/runtime/context.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/module.h"

namespace kestrel {

MappedModule::MappedModule(Context& owner, Module& mappedModule, int32_t index)
    : context(&owner), module(&mappedModule), ownIndex(index) {
    // A module whose global counts were never set (-1) has no globals.
    const auto count = [&](int valueClass) {
        return static_cast<std::size_t>(std::max<int32_t>(0, mappedModule.globalCounts[valueClass]));
    };
    intGlobals.assign(count(VALUE_INT), 0);
    floatGlobals.assign(count(VALUE_FLOAT), 0.0f);
    stringGlobals.assign(count(VALUE_STRING), emptyText());
    objectGlobals.assign(count(VALUE_OBJECT), nullptr);
    for (int c = 0; c < ARRAY_CLASS_COUNT; ++c) {
        arrayGlobals[c].assign(count(VALUE_INT_ARRAY + c), nullptr);
    }
    importMap.assign(mappedModule.imports.size(), -1);
}

MappedModule::~MappedModule() {
    for (Text text : stringGlobals) {
        freeText(text);
    }
    for (ScriptArray*& head : arrayChains) {
        while (head) {
            ScriptArray* next = head->next;
            delete head;
            head = next;
        }
    }
}

bool MappedModule::linkImports() {
    if (!module->imports.empty()) {
        // Import linking (loading and mapping imported modules, resolving their names) is not part of this engine
        // yet: a module that imports others is refused instead of running with unresolved calls.
        setError(kErrGeneral, "Cannot map module '%s': it imports module '%s', and imports are not supported yet",
                 module->name.c_str(), module->imports.front().moduleName.c_str());
        return false;
    }
    return true;
}

bool MappedModule::gatherFunctions() {
    std::vector<VerifiedFunction> verified;
    std::string problem;
    if (!verifyModule(*module, context->commandSet(), verified, problem)) {
        setError(kErrGeneral, "Cannot map module '%s': %s", module->name.c_str(), problem.c_str());
        return false;
    }
    commandLinks.resize(module->commandBindings.size());
    for (std::size_t b = 0; b < commandLinks.size(); ++b) {
        const CommandBinding& binding = module->commandBindings[b];
        commandLinks[b].compiledId = binding.commandId;
        CallShape shape;
        if (commandBindingShape(context->commandSet(), binding, shape)) commandLinks[b].answer = answerChange(shape);
    }
    functions.resize(static_cast<std::size_t>(module->functionCount()));
    for (int32_t i = 0; i < module->functionCount(); ++i) {
        const FunctionRecord* record = module->function(i);
        FunctionEntry& entry = functions[static_cast<std::size_t>(i)];
        entry.requests = std::move(verified[static_cast<std::size_t>(i)].requests);
        entry.record = record;
        entry.code = record->code.data();
        entry.shape = record->callShape();
        entry.intsOnly = true;
        for (int c = 0; c < VALUE_CLASS_COUNT; ++c) {
            entry.room[c] = record->frameSizes[c];
            entry.reserve[c] = record->localCounts[c] - record->paramCounts[c];
            entry.frame[c] = record->localCounts[c];
            if (c != VALUE_INT && (entry.room[c] || entry.reserve[c] || entry.frame[c])) {
                entry.intsOnly = false;
            }
        }
    }
    return true;
}

CallShape FunctionEntry::pointerCallShape(int32_t offset) const {
    for (const PointerCall& call : record->pointerCalls) {
        if (call.offset == offset) return call.shape;
    }
    return {};  // the verifier saw every call through a pointer
}

void MappedModule::adoptArray(ScriptArray* array) {
    ScriptArray*& head = arrayChains[array->elementClass];
    array->next = head;
    head = array;
}

}  // namespace kestrel

// Execution contexts: construction and destruction, mapping modules, entering and leaving functions, selecting
// entry points, run-time error positions and stack traces.
#include "engine/runtime/context.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>

#include "engine/runtime/code_verifier.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/debugging.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/entry_point.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/frame_entry.h"
#include "engine/runtime/host_requests.h"
#include "engine/runtime/instrumented_code.h"
#include "engine/runtime/mapped_module.h"
#include "engine/runtime/module.h"
#include "engine/runtime/module_manager.h"
#include "engine/runtime/opcodes.h"

namespace kestrel {

int64_t monotonicMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Context::Context(Handle commandSetHandle, const std::string& commandSetName, bool dynamicMode)
    : commandSetHandle(commandSetHandle),
      creationName(commandSetName),
      dynamic(dynamicMode),
      createdAt(static_cast<int32_t>(std::time(nullptr))),
      extensions(createExtensions()),
      builtins(bindBuiltins(extensions)),
      resumption(idleResumption()) {
    noFrameReachesArrayBound();
    mappedModules.reserve(20);
}

Context::~Context() {
    endDebug();
    freePendingObjects();
    releaseMappings();
    extensions.clear();
    while (!strings.empty()) {
        freeText(*strings.top--);
    }
    closeTextChains();
}

void Context::closeTextChains() {
    for (std::size_t i = 0; i < openTextChains; ++i) freeText(textChainTails[i].base);
    openTextChains = 0;
    textChainTails.clear();
}

void Context::releaseMappings() {
    while (!mappedModules.empty()) {
        Module* module = mappedModules.back()->module;
        mappedModules.pop_back();
        engine().modules.releaseMapping(*module);
    }
}

CommandSet* Context::commandSet() const {
    auto* set = engine().commandSets.find(commandSetHandle);
    return set ? set->get() : nullptr;
}

int Context::mapModule(Module& module) {
    engine().modules.addMapping(module);
    auto mapping = std::make_unique<MappedModule>(*this, module, -1);
    modulesBeingMapped.push_back(&module);
    const bool linked = mapping->linkImports();
    modulesBeingMapped.pop_back();
    // The mapping comes right after the mappings its imports made.
    const auto index = static_cast<int32_t>(mappedModules.size());
    mapping->ownIndex = index;
    if (!linked || !module.checkImportFingerprints() || !mapping->gatherFunctions() || !mapping->mapClasses()) {
        mapping.reset();
        engine().modules.releaseMapping(module);
        return -1;
    }
    mappedModules.push_back(std::move(mapping));
    if (debugging) {
        mappedModules.back()->debugged = true;
        module.debugAcquire();
    }
    return index;
}

int Context::findMappedIndex(const std::string& moduleName) const {
    for (std::size_t i = 0; i < mappedModules.size(); ++i) {
        if (sameName(mappedModules[i]->module->name, moduleName)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Context::runsFunction(const Module& module, std::string_view functionName) const {
    const auto named = [&](int32_t mappedIndex, int32_t functionIndex) {
        if (mappedIndex < 0 || static_cast<std::size_t>(mappedIndex) >= mappedModules.size()) return false;
        const Module& owner = *mappedModules[static_cast<std::size_t>(mappedIndex)]->module;
        return &owner == &module && functionIndex >= 0 && functionIndex < owner.functionCount() &&
               sameName(owner.function(functionIndex)->signature.shortName(), functionName);
    };
    for (int i = 0; i < frames.used(); ++i) {
        const CallFrame& frame = frames.at(i);
        if (frame.entry && named(frame.entry->mappedIndex, frame.entry->index)) return true;  // no host marker
    }
    return currentEntry && named(currentMappedIndex, currentFunction());
}

bool anyContextRunsFunction(const Module& module, std::string_view functionName) {
    const auto& contexts = engine().liveContexts;
    return std::any_of(contexts.begin(), contexts.end(),
                       [&](const Context* context) { return context->runsFunction(module, functionName); });
}

void Context::setCurrentModule(int32_t mappedIndex) {
    currentMappedIndex = mappedIndex;
    currentMapped = mappedIndex < 0 ? nullptr : mappedModules[static_cast<std::size_t>(mappedIndex)].get();
    currentModule = currentMapped ? currentMapped->module : nullptr;
    currentEntry = nullptr;
    codePosition = nullptr;
}

void Context::setCurrentFunction(int32_t functionIndex) {
    currentEntry = &currentMapped->functions[static_cast<std::size_t>(functionIndex)];
    codePosition = currentEntry->code;
}

int32_t Context::currentFunction() const { return currentEntry ? currentEntry->index : -1; }

const FunctionRecord* Context::currentRecord() const { return currentEntry ? currentEntry->record : nullptr; }

int32_t Context::codeOffset() const {
    if (!currentEntry) return 0;
    return static_cast<int32_t>(codePosition - currentEntry->code);
}

int Context::selectEntryPoint(int32_t entryPoint) {
    const int32_t mappedIndex = mappedIndexOf(entryPoint);
    const int32_t functionIndex = functionIndexOf(entryPoint);
    // Handles are checked against this context, so a handle of another context or a stale one cannot reach
    // outside the tables.
    if (static_cast<std::size_t>(mappedIndex) >= mappedModules.size() ||
        functionIndex >= mappedModules[static_cast<std::size_t>(mappedIndex)]->module->functionCount()) {
        setError(kErrGeneral, "Invalid entry point");
        return 0;
    }
    MappedModule& mapping = *mappedModules[static_cast<std::size_t>(mappedIndex)];
    if (functionIndex != 0 && !mapping.mainProgramRan) {
        setError(kErrGeneral, "Module mapping not initialized (the main program was not called)");
        return 0;
    }
    const FunctionEntry& callee = mapping.functions[static_cast<std::size_t>(functionIndex)];
    const SlotCounts parameters = callee.record->slotCounts.parameters();
    // The host pushed the arguments: the parameters' cells must be there, or the function would read below its
    // stacks. Above a run that stands (suspended, or failed) they must lie above what that run owns, or the function
    // would take the run's own values as its arguments.
    const bool aboveRun = currentEntry != nullptr;
    const StackTops below = resumption.floors();
    const long pushed[4] = {ints.top - below.ints, floats.top - below.floats, strings.top - below.strings,
                            objects.top - below.objects};
    for (int c = 0; c < 4; ++c) {
        if (pushed[c] < parameters[static_cast<std::size_t>(c)]) {
            setError(kErrGeneral, "The entry point '%s' takes more arguments than the host pushed",
                     callee.record->signature.fullName().data());
            return 0;
        }
    }
    // A run that failed stood until now; the entry point is selected on an idle context instead of above it.
    if (aboveRun && !resumption.resumable()) [[unlikely]] endFailedRuns(parameters);
    // Once the frames that may reach the last frame cell of an array stack have returned, entries are quick again.
    if (frames.used() <= arrayBoundFrom) noFrameReachesArrayBound();
    if (frames.used() + 2 > kCallFrames - 1) {
        setError(kErrStackOverflow, "Stack overflow");
        return 0;
    }
    if (!enterCheckingEveryStack(*this, callee)) {
        setError(kErrStackOverflow, "Stack overflow");
        return 0;
    }
    frames.push(frameOfCurrent(*this, codeOffset()));
    frames.push(CallFrame{positionAfterRequest ? 1 : 0, nullptr});
    positionAfterRequest = false;
    setCurrentModule(mappedIndex);
    setCurrentFunction(functionIndex);
    selectedAbove.push_back(stateBelow());
    resumption = resumptionAsLeft();
    noteRunBegun(frames.used() - 2);
    if (debugging) recordDebugLevel(*this, callee, ints.top, floats.top, strings.top, objects.top);
    return 1;
}

Resumption Context::idleResumption() const {
    return Resumption::at({ints.emptyTop(), floats.emptyTop(), strings.emptyTop(), objects.emptyTop()}, 0, true);
}

const RequestSite* Context::requestSiteAt(int32_t runOffset) const {
    const int32_t offset = plainCodeOffset(*currentEntry->record, runOffset);
    const std::vector<RequestSite>& requests = currentEntry->requests;
    const auto site = std::lower_bound(requests.begin(), requests.end(), offset,
                                       [](const RequestSite& r, int32_t at) { return r.offset < at; });
    return site != requests.end() && site->offset == offset ? &*site : nullptr;
}

namespace {

// Takes every cell off a stack but the `kept` cells on top, which move down to its base. Each cell taken is handed to
// `release` first.
template <class T, class Release>
void keepTopCells(ValueStack<T>& stack, int32_t kept, Release release) {
    const int32_t ended = stack.used() - kept;
    if (ended <= 0) return;
    T* const first = stack.base();
    for (T* cell = first; cell < first + ended; ++cell) release(*cell);
    std::move(first + ended, stack.top + 1, first);
    stack.top -= ended;
}

}  // namespace

void Context::endFailedRuns(const SlotCounts& arguments) {
    const auto cut = [&](auto& stack, int valueClass, auto release) {
        keepTopCells(stack, arguments[static_cast<std::size_t>(valueClass)], release);
    };
    // Only texts belong to their cells; objects and arrays stay with their mappings until a collection.
    const auto nothingToFree = [](auto) {};
    cut(ints, VALUE_INT, nothingToFree);
    cut(floats, VALUE_FLOAT, nothingToFree);
    cut(strings, VALUE_STRING, [](Text text) { freeText(text); });
    cut(objects, VALUE_OBJECT, nothingToFree);
    for (int c = 0; c < ARRAY_CLASS_COUNT; ++c) {
        cut(arrays[static_cast<std::size_t>(c)], VALUE_INT_ARRAY + c, nothingToFree);
    }
    closeTextChains();
    frames.clear();
    selectedAbove.clear();
    resumption = idleResumption();
    positionAfterRequest = false;
    setCurrentModule(-1);
}

Resumption* Context::resumptionAt(int frame) {
    if (frame < 0) return &resumption;
    if (deleteRunDepth != 0 && deleteRunEndsRun && frame == deleteRunDepth - 1) return &beforeDeleteRun.resumption;
    if (frame + 1 >= frames.used() || frames.at(frame + 1).entry) return nullptr;
    // Host frames are the frames without a function above the bottom one (which keeps an idle context's state).
    std::size_t hostFrames = 0;
    for (int i = 1; i <= frame + 1; ++i) hostFrames += frames.at(i).entry ? 0 : 1;
    return &selectedAbove[hostFrames - 1].resumption;
}

void Context::resumeStateBelow(const StateBelow& below) {
    resumption = below.resumption;
    if (resumption.request != kRunDebugStop) return;
    stepCommand = below.stepCommand;
    stepDepth = below.stepDepth;
}

void Context::endEntryPoint() {
    resumeStateBelow(selectedAbove.back());
    selectedAbove.pop_back();
}

void Context::abandonFailedRun() {
    resumption = Resumption::at({ints.top, floats.top, strings.top, objects.top}, 0, true);
    if (deleteRunDepth != 0) abandonDeleteRun();
    records.abandon();
}

void Context::awaitRequestAnswer(int32_t code, int32_t runOffset) {
    resumption = resumptionAsLeft(code);
    const RequestSite* site = requestSiteAt(runOffset);
    const HostRequestInfo* info = hostRequestInfo(code);
    if (!site || !info) return;
    int answerClass = valueClassOf(info->answered);
    if (info->answered == HostValue::MEMBER) {
        // A host field's or global's value: a float, string or object cell is all the answer adds there; else an int.
        answerClass = VALUE_INT;
        for (const int valueClass : {VALUE_FLOAT, VALUE_STRING, VALUE_OBJECT}) {
            if (site->change[static_cast<std::size_t>(valueClass)] > 0) answerClass = valueClass;
        }
    }
    resumption.awaitAnswer(site->change, answerClass);
}

int32_t Context::selectedEntryPoint() const {
    return currentEntry ? packEntryPoint(currentMappedIndex, currentEntry->index) : -1;
}

void Context::runtimeError(int code, const char* format, ...) {
    char message[kErrorMessageCapacity];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    if (!currentEntry) {
        setError(code, "%s", message);
        return;
    }
    const int32_t offset = codeOffset();
    setError(code, "Line %d of file '%s': %s", sourceLineAt(*currentEntry->record, offset),
             sourceFileAt(*currentEntry->record, offset).c_str(), message);
}

std::string Context::stackTrace() const {
    if (frames.used() == 0 || !currentEntry) {
        return {};
    }
    struct Entry {
        const FunctionRecord* record;
        int32_t offset;
    };
    // Each entry is looked up at a byte of the instruction the level stands at: the current instruction, or the
    // request the host is serving; in a caller, the call, which ends where the frame's offset continues.
    std::vector<Entry> entries;
    entries.push_back({currentEntry->record, codeOffset() - (positionAfterRequest ? 1 : 0)});
    for (int i = frames.used() - 1; i >= 0; --i) {
        const CallFrame& frame = frames.at(i);
        if (!frame.entry) {
            break;
        }
        entries.push_back({frame.entry->record, frame.codeOffset - 1});
    }
    std::string text;
    std::size_t length = 0;
    std::vector<std::string> lines;
    for (const Entry& entry : entries) {
        char line[32];
        std::snprintf(line, sizeof line, ":%d>", sourceLineAt(*entry.record, entry.offset));
        lines.push_back(std::string(entry.record->signature.fullName()) + " <" + sourceFileAt(*entry.record, entry.offset) + line);
        length += lines.back().size() + 2;
    }
    text.reserve(length);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) {
            text += "\r\n";
        }
        text += lines[i];
    }
    return text;
}

void Context::holdCommandSet(Handle set) {
    commandSetHandle = set;
    for (const auto& mapped : mappedModules) mapped->unlinkCommands();
}

void Context::setDynamic(bool on) {
    dynamic = on;
    for (const auto& mapped : mappedModules) mapped->unlinkCommands();
}

}  // namespace kestrel

// Debugging a context (debugging.h): the debugging switch, the step markers and Stop, the variables of each call
// level, and the level view with its value texts.
#include "engine/runtime/debugging.h"

#include <algorithm>
#include <cstring>

#include "engine/runtime/engine.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/instrumented_code.h"
#include "engine/runtime/mapped_module.h"
#include "engine/runtime/module.h"
#include "engine/runtime/object_heap.h"
#include "engine/runtime/opcodes.h"
#include "engine/runtime/value_text.h"

namespace kestrel {

void Context::startDebug() {
    if (debugging) return;
    debugging = true;
    // The levels recorded before debugging ended still hold for the frames that have stood since, each with every
    // frame below it, and no run begun above them.
    int standing = 0;
    const int kept = std::min({frames.used(), static_cast<int>(framesAtEndDebug.size()), runsBegunAbove});
    while (standing < kept && frames.at(standing).entry == framesAtEndDebug[static_cast<std::size_t>(standing)].entry &&
           frames.at(standing).codeOffset == framesAtEndDebug[static_cast<std::size_t>(standing)].codeOffset) {
        ++standing;
    }
    debugLevels.resize(kCallFrames);
    std::fill(debugLevels.begin() + standing, debugLevels.end(), DebugLevel{});
    framesAtEndDebug.clear();
    for (const auto& mapping : mappedModules) {
        if (mapping->debugged) continue;
        mapping->debugged = true;
        mapping->module->debugAcquire();
    }
}

void Context::endDebug() {
    if (!debugging) return;
    debugging = false;
    for (const auto& mapping : mappedModules) {
        if (!mapping->debugged) continue;
        mapping->debugged = false;
        mapping->module->debugRelease();
        // Code that other contexts keep debugging stays hooked: a stop of this context there is let go all the same.
        if (mapping->module->debuggingUsers > 0) {
            StandingPositions positions(*mapping->module);
            positions.place(*mapping->module, true);
            positions.restore();
        }
    }
    framesAtEndDebug.assign(&frames.at(0), &frames.at(0) + frames.used());
    runsBegunAbove = frames.used();
}

void recordDebugLevel(Context& ctx, const FunctionEntry& entry, const int32_t* ints, const float* floats,
                      const Text* strings, ObjectHeader* const* objects) {
    const int height = ctx.frames.used() - 1;
    if (height < 0 || static_cast<std::size_t>(height) >= ctx.debugLevels.size()) return;
    DebugLevel& level = ctx.debugLevels[static_cast<std::size_t>(height)];
    level.entry = &entry;
    const int32_t used[VALUE_CLASS_COUNT] = {
        static_cast<int32_t>(ints - ctx.ints.base() + 1),
        static_cast<int32_t>(floats - ctx.floats.base() + 1),
        static_cast<int32_t>(strings - ctx.strings.base() + 1),
        static_cast<int32_t>(objects - ctx.objects.base() + 1),
        ctx.arrays[0].used(),
        ctx.arrays[1].used(),
        ctx.arrays[2].used(),
        ctx.arrays[3].used(),
    };
    for (int c = 0; c < VALUE_CLASS_COUNT; ++c) level.firstCell[static_cast<std::size_t>(c)] = used[c] - entry.frame[c];
}

namespace {

constexpr const char* kInvalidStep = "Invalid value returned by KRL_DBG_OnDebugStep()";

// The step command asks for a stop at this line: halt (0) and step into (3) stop anywhere, step over (2) once the
// frames are back at or below the depth where the step began, step out (4) once they are below it.
bool stopsHere(const Context& ctx) {
    const int depth = ctx.frames.used();
    switch (ctx.stepCommand) {
        case 0:
        case 3: return true;
        case 2: return ctx.stepDepth >= depth;
        case 4: return depth < ctx.stepDepth;
        default: return false;
    }
}

bool validStep(int32_t command) { return command >= 0 && command <= 5; }

// A step that is none: the run over.
int failStep(Context& ctx) {
    ctx.resumption.endRun();
    setError(kErrGeneral, "%s", kInvalidStep);
    return kRunFailed;
}

// The failure of a marker: the position back on the marker, the run over.
int failMarker(Context& ctx) {
    --ctx.codePosition;
    return failStep(ctx);
}

// A stop: the run ends where it stands, awaiting the step the host pushes.
int stop(Context& ctx, bool inHook) {
    ctx.resumption = ctx.resumptionAsLeft();
    ctx.resumption.awaitStepAnswer(inHook);
    return kRunDebugStop;
}

// Step command 5 ends the run as if the current function had returned its type's default value; the frames stay,
// and a later run goes on in the script once the host has taken that value.
int endWithDefaultResult(Context& ctx) {
    ctx.resumption = ctx.resumptionAsLeft();
    switch (const int c = valueClassOfRecord(ctx.currentRecord()->signature.result)) {
        case -1: break;
        case VALUE_INT: *++ctx.ints.top = 0; break;
        case VALUE_FLOAT: *++ctx.floats.top = 0.0f; break;
        case VALUE_STRING: *++ctx.strings.top = emptyText(); break;
        case VALUE_OBJECT: *++ctx.objects.top = nullptr; break;
        default: *++ctx.arrays[static_cast<std::size_t>(c - VALUE_INT_ARRAY)].top = nullptr; break;
    }
    ctx.positionAfterRequest = true;
    return kRunReturned;
}

// Takes the step the host answered a stop with from the top of the int stack, in the stop's hook (the code position
// just past it) or aside (at the instruction where the run stands): 0 stops again, 5 ends the run with the default
// result, the others go on with that step. kDebugGoOn, or the result that ends the run.
int takeStepAnswer(Context& ctx, bool inHook) {
    ctx.resumption.request = 0;  // taken once; the hooks met later in this run have none to take
    const int32_t command = *ctx.ints.top--;
    if (!validStep(command)) return inHook ? failMarker(ctx) : failStep(ctx);
    ctx.stepCommand = command;
    switch (command) {
        case 0:
            if (!inHook) return stop(ctx, false);  // at once, where the run stands
            ctx.codePosition -= 2;  // onto the stopping marker, which stops again
            return kDebugGoOn;
        case 5: return endWithDefaultResult(ctx);
        case 1: return kDebugGoOn;
        default: ctx.stepDepth = ctx.frames.used(); return kDebugGoOn;
    }
}

}  // namespace

int debugMarker(Context& ctx, int opcode) {
    switch (opcode) {
        case op::STOP:
            ctx.stepCommand = 0;
            return kDebugGoOn;
        case op::DBG_SRC_LINE_MARKER_START__BREAKPOINT:
            ctx.stepCommand = 0;
            break;
        case op::DBG_SRC_LINE_MARKER_START:
            if (!validStep(ctx.stepCommand)) return failMarker(ctx);
            if (!stopsHere(ctx)) return kDebugGoOn;
            break;
        default:  // DBG_SRC_LINE_MARKER_END: where a stop left the run, it takes the answer the host pushed
            return ctx.resumption.request == kRunDebugStop ? takeStepAnswer(ctx, true) : kDebugGoOn;
    }
    // A stop: the run ends on the hook's second byte, which takes the int the host pushes.
    return stop(ctx, true);
}

int Context::takeAnswerAside() {
    const StackTops expected = resumption.expectedTops();
    if (!resumption.answerAside() || ints.top != expected.ints || floats.top != expected.floats ||
        strings.top != expected.strings || objects.top != expected.objects) {
        return refuseRun();
    }
    const int result = takeStepAnswer(*this, false);
    if (result == kRunFailed) abandonFailedRun();
    return result;
}

bool setBreakPoint(const std::string& file, int32_t line, bool on) {
    if (!file.empty()) return engine().modules.setBreakPoint(file, line, on);
    const Context* context = hostSelection.context;
    return context && context->currentEntry && setFunctionBreakPoint(*context->currentRecord(), nullptr, line, on);
}

int debugStackHeight(const Context& ctx) { return ctx.frames.used() - 1; }

bool debugLevelAt(const Context& ctx, int level, DebugLevelView& view) {
    const int height = debugStackHeight(ctx);
    if (level < 0 || level >= height) return false;
    view = DebugLevelView{};
    const FunctionEntry* entry;
    if (level == 0) {
        entry = ctx.currentEntry;
        view.offset = ctx.codeOffset() - (ctx.positionAfterRequest ? 1 : 0);
    } else {
        // A caller stands on its call, whose last byte lies just before the position it returns to.
        const CallFrame& frame = ctx.frames.at(height - level + 1);
        entry = frame.entry;
        view.offset = frame.codeOffset - 1;
    }
    const int32_t mappedIndex = entry ? entry->mappedIndex : -1;
    const int32_t functionIndex = entry ? entry->index : -1;
    if (functionIndex < 0 || mappedIndex < 0 || static_cast<std::size_t>(mappedIndex) >= ctx.mappedModules.size()) {
        return true;
    }
    view.mapping = ctx.mappedModules[static_cast<std::size_t>(mappedIndex)].get();
    view.record = view.mapping->module->function(functionIndex);
    if (!view.record) {
        view.mapping = nullptr;
        return true;
    }
    const auto tableIndex = static_cast<std::size_t>(height - level);
    if (ctx.debugging && tableIndex < ctx.debugLevels.size() && ctx.debugLevels[tableIndex].entry == entry) {
        view.cells = &ctx.debugLevels[tableIndex];
    }
    return true;
}

namespace {

bool hasVariableInfo(const DebugLevelView& view) {
    return view.record && (view.mapping->module->flags & kModuleVariableInfo) != 0;
}

int32_t parameterCount(const FunctionRecord& record) {
    int32_t count = 0;
    for (int32_t n : record.slotCounts.parameters()) count += n;
    return count;
}

// The record of local i: a parameter's from the signature, another local's from the function's records.
const VarRecord* localRecord(const FunctionRecord& record, int32_t index) {
    const int32_t parameters = parameterCount(record);
    if (index < parameters) {
        return static_cast<std::size_t>(index) < record.signature.parameters.size()
                   ? &record.signature.parameters[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    const auto other = static_cast<std::size_t>(index - parameters);
    return other < record.localRecords.size() ? &record.localRecords[other] : nullptr;
}

// The address of a cell of value class c at index `slot` of a stack or a global table; none outside it.
template <class T>
const void* cellOf(const T* first, int32_t slot, std::size_t count) {
    return slot >= 0 && static_cast<std::size_t>(slot) < count ? first + slot : nullptr;
}

}  // namespace

int32_t debugLocalCount(const DebugLevelView& view) {
    if (!hasVariableInfo(view)) return 0;
    int32_t count = 0;
    for (int32_t n : view.record->slotCounts.locals()) count += n;
    return count;
}

int32_t debugGlobalCount(const DebugLevelView& view) {
    return hasVariableInfo(view) ? static_cast<int32_t>(view.mapping->module->globalRecords.size()) : 0;
}

std::string_view debugLocalName(const DebugLevelView& view, int32_t index) {
    if (index < 0 || index >= debugLocalCount(view)) return {};
    return view.record->localName(index);
}

std::string_view debugGlobalName(const DebugLevelView& view, int32_t index) {
    if (index < 0 || index >= debugGlobalCount(view)) return {};
    return view.mapping->module->globalNames.at(static_cast<std::size_t>(index));
}

std::string debugLocalDescription(const Context& ctx, const DebugLevelView& view, int32_t index, std::size_t limit) {
    if (!ctx.debugging || !view.cells || index < 0 || index >= debugLocalCount(view)) return {};
    const VarRecord* record = localRecord(*view.record, index);
    if (!record) return {};
    const int c = valueClassOfRecord(*record);
    if (c < 0) return {};
    const SlotCounts locals = view.record->slotCounts.locals();
    if (record->slot < 0 || record->slot >= locals[static_cast<std::size_t>(c)]) return {};
    const int32_t cell = view.cells->firstCell[static_cast<std::size_t>(c)] + record->slot;
    const void* address = nullptr;
    switch (c) {
        case VALUE_INT: address = cellOf(ctx.ints.base(), cell, kValueStackCells); break;
        case VALUE_FLOAT: address = cellOf(ctx.floats.base(), cell, kValueStackCells); break;
        case VALUE_STRING: address = cellOf(ctx.strings.base(), cell, kValueStackCells); break;
        case VALUE_OBJECT: address = cellOf(ctx.objects.base(), cell, kValueStackCells); break;
        default:
            address = cellOf(ctx.arrays[static_cast<std::size_t>(c - VALUE_INT_ARRAY)].base(), cell, kValueStackCells);
            break;
    }
    return address ? describeValue(*record, address, limit) : std::string();
}

std::string debugGlobalDescription(const Context& ctx, const DebugLevelView& view, int32_t index,
                                   std::size_t limit) {
    if (!ctx.debugging || index < 0 || index >= debugGlobalCount(view)) return {};
    const VarRecord& record = view.mapping->module->globalRecords[static_cast<std::size_t>(index)];
    const MappedModule& m = *view.mapping;
    const void* address = nullptr;
    switch (const int c = valueClassOfRecord(record)) {
        case -1: break;
        case VALUE_INT: address = cellOf(m.intGlobals.data(), record.slot, m.intGlobals.size() - 1); break;
        case VALUE_FLOAT: address = cellOf(m.floatGlobals.data(), record.slot, m.floatGlobals.size()); break;
        case VALUE_STRING: address = cellOf(m.stringGlobals.data(), record.slot, m.stringGlobals.size()); break;
        case VALUE_OBJECT: address = cellOf(m.objectGlobals.data(), record.slot, m.objectGlobals.size()); break;
        default: {
            const auto& globals = m.arrayGlobals[static_cast<std::size_t>(c - VALUE_INT_ARRAY)];
            address = cellOf(globals.data(), record.slot, globals.size());
            break;
        }
    }
    return address ? describeValue(record, address, limit) : std::string();
}

std::string describeValue(const VarRecord& record, const void* cell, std::size_t limit) {
    if (record.flags & VAR_ARRAY) return {};
    std::string description;
    switch (valueClassOfRecord(record)) {
        case VALUE_INT: description = intToNewString(*static_cast<const int32_t*>(cell)); break;
        case VALUE_FLOAT:
            // A text without a decimal point or an exponent shows that it is a float with ".0".
            description = floatToText(*static_cast<const float*>(cell));
            if (description.find_first_of(".eE") == std::string::npos) description += ".0";
            break;
        case VALUE_STRING: {
            const Text text = *static_cast<const Text*>(cell);
            description = "\"";
            description.append(text, std::min(textLength(text), limit));
            description += "\"";
            break;
        }
        case VALUE_OBJECT:
            return objectText(liveOrNull(*static_cast<ObjectHeader* const*>(cell)), 3, true, limit);
        default: return {};
    }
    if (description.size() > limit) description.resize(limit);
    return description;
}

}  // namespace kestrel

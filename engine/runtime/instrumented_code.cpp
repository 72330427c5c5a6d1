// Debug instrumentation (instrumented_code.h): making and dropping the instrumented copies of a module's functions,
// moving every mapping of the module and every suspended position in it onto the code that now runs, the position
// lookups between the two forms of code, and the breakpoint hooks.
#include "engine/runtime/instrumented_code.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/runtime/context.h"
#include "engine/runtime/debugging.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mapped_module.h"
#include "engine/runtime/module.h"
#include "engine/runtime/opcodes.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {

namespace {

// Null while the module has no copies, that is, while it is not debugged. The pointer goes into
// the module's vector, so it lasts only until the copies are made again or dropped.
const InstrumentedCode* instrumentedOf(const FunctionRecord& record) {
    const auto& copies = record.module->instrumented;
    const auto index = static_cast<std::size_t>(record.functionIndex);
    return index < copies.size() ? &copies[index] : nullptr;
}

// The instrumented copy of a function's code. Hooks go before the first instruction of each line entry, when every
// entry begins an instruction; otherwise (a function without lines, or a line table that does not fit its code)
// the copy has no hooks. With debug information, assertions compiled as plain pops become checked ones.
InstrumentedCode instrument(const FunctionRecord& record, bool debugInformation) {
    const FixedArray<uint8_t>& code = record.code;
    const int size = static_cast<int>(code.size());
    std::vector<int> starts;
    int position = 0;
    // Records where each instruction starts, in ascending order. An opcode that cannot be decoded
    // ends the walk early; position then differs from size, and the copy gets no hooks.
    while (position < size) {
        const int length = instructionLength(code.data(), size, position);
        if (length <= 0) break;
        starts.push_back(position);
        position += length;
    }
    InstrumentedCode copy;
    std::vector<int32_t> lineStarts;
    if (debugInformation && position == size) {
        for (const LineTable::LineEntry& entry : record.lineTable.lines()) lineStarts.push_back(entry.offset);
        copy.hooked = !lineStarts.empty() && std::all_of(lineStarts.begin(), lineStarts.end(), [&](int32_t offset) {
            return std::binary_search(starts.begin(), starts.end(), offset);
        });
    }
    if (!copy.hooked) {
        copy.bytes.assign(code.begin(), code.end());
        if (debugInformation) {
            // Without hooks the copy keeps the plain layout, since this swaps one opcode byte for
            // another in place. Going through the instruction starts keeps an operand byte of the
            // same value from being changed.
            for (int start : starts) {
                if (copy.bytes[static_cast<std::size_t>(start)] == op::ASSERT_DISABLED) {
                    copy.bytes[static_cast<std::size_t>(start)] = op::ASSERT;
                }
            }
        }
        return copy;
    }
    // A plain position that begins a line lands on the line's hook, so jumps and returns to it run the hook.
    const LineTable& lines = record.lineTable;
    copy.bytes.reserve(code.size() + 2 * lineStarts.size());
    std::size_t nextLine = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int start = starts[i];
        const int end = i + 1 < starts.size() ? starts[i + 1] : size;
        // Line starts are consumed in step with the instructions, so one index is enough to find
        // the next line that needs a hook.
        if (nextLine < lineStarts.size() && lineStarts[nextLine] == start) {
            copy.bytes.push_back(op::DBG_SRC_LINE_MARKER_START);
            copy.bytes.push_back(op::DBG_SRC_LINE_MARKER_END);
            ++nextLine;
        }
        // Taken after the hook is pushed, so the patches below hit the copied instruction and not
        // its hook.
        const std::size_t at = copy.bytes.size();
        copy.bytes.insert(copy.bytes.end(), code.begin() + start, code.begin() + end);
        const uint8_t opcode = code[static_cast<std::size_t>(start)];
        if (opcode == op::ASSERT_DISABLED) copy.bytes[at] = op::ASSERT;
        const FlowKind flow = opcodeInfo(opcode).flow;
        if (flow == FLOW_JUMP || flow == FLOW_BRANCH) {
            // An operand counts from the end of its five-byte instruction. A plain jump at 10 with
            // operand 20 goes to 35. With three hooks up to the jump, it is copied to 16 and ends
            // at 21; with one more hook before the target, 35 becomes 43, so the new operand is 43
            // - 21 = 22.
            const int32_t target = start + 5 + readInt32(&code[static_cast<std::size_t>(start) + 1]);
            const int32_t newEnd = static_cast<int32_t>(at) + 5;
            writeInt32(&copy.bytes[at + 1], lines.instrumentedOffset(target) - newEnd);
        }
    }
    return copy;
}

// Runs `change` on the module's code forms with every mapping of the module, in every context, and every position
// that a suspended run holds in it carried over to the code that runs afterwards.
template <class Change>
void changeRunningCode(Module& module, Change change) {
    // Must be built before the change: turning running offsets into plain ones needs the line
    // hooks of the code that was running until now.
    StandingPositions positions(module);
    change();
    // Reads the user count, so debugAcquire and debugRelease update it before they call this.
    positions.place(module, module.debuggingUsers > 0);
    for (Context* context : engine().liveContexts) {
        for (const auto& mapping : context->mappedModules) {
            if (mapping->module != &module) continue;
            // Every function of the mapping is prepared, also those where no run stands, since any
            // of them may be called next.
            for (FunctionEntry& entry : mapping->functions) mapping->prepareRunCodeOf(entry);
        }
    }
    // Comes last, because it prepares the functions with suspended runs again, this time with
    // their positions, and points the runs into the result.
    positions.restore();
}

// Writes one byte of a function's instrumented code, and the same byte of every mapping's run code.
void setHookByte(const FunctionRecord& record, std::size_t at, uint8_t opcode) {
    Module& module = *record.module;
    // Each mapping has run code of its own, so the module's copy and every mapping's bytes are
    // written at the same offset. Both marker opcodes take one byte, so no position moves.
    module.instrumented[static_cast<std::size_t>(record.functionIndex)].bytes[at] = opcode;
    for (Context* context : engine().liveContexts) {
        for (const auto& mapping : context->mappedModules) {
            if (mapping->module == &module) {
                mapping->functions[static_cast<std::size_t>(record.functionIndex)].runCode[at] = opcode;
            }
        }
    }
}

}  // namespace

// The span borrows the bytes of the copy or the record; it must not be kept across a change
// between the two forms.
std::span<const uint8_t> activeCode(const FunctionRecord& record) {
    if (const InstrumentedCode* copy = instrumentedOf(record)) return copy->bytes;
    return {record.code.data(), record.code.size()};
}

// A copy without hooks has the same offsets as the plain code, so the conversions below depend on
// hooks and not on there being a copy.
bool runsHooked(const FunctionRecord& record) {
    const InstrumentedCode* copy = instrumentedOf(record);
    return copy && copy->hooked;
}

int32_t plainCodeOffset(const FunctionRecord& record, int32_t runOffset) {
    return runsHooked(record) ? record.lineTable.plainOffset(runOffset) : runOffset;
}

int32_t runCodeOffset(const FunctionRecord& record, int32_t plainOffset) {
    return runsHooked(record) ? record.lineTable.instrumentedOffset(plainOffset) : plainOffset;
}

StandingPositions::StandingPositions(const Module& module) {
    const auto keep = [&](Context* context, int frame, const FunctionEntry& entry, int32_t runOffset, bool goesOn) {
        const Resumption* resumption = context->resumptionAt(frame);
        // Only a run that can still resume and whose pending request is the debug stop counts as
        // standing at one; other suspended runs get no hook treatment in place and restore.
        const bool atStop = resumption && resumption->resumable() && resumption->request == kRunDebugStop;
        kept_.push_back({context, frame, entry.index, plainCodeOffset(*entry.record, runOffset), atStop, goesOn});
    };
    for (Context* context : engine().liveContexts) {
        for (int i = 0; i < context->frames.used(); ++i) {
            const CallFrame& frame = context->frames.at(i);
            if (frame.entry &&
                context->mappedModules[static_cast<std::size_t>(frame.entry->mappedIndex)]->module == &module) {
                // A call frame's position is always one a run may go on from, whereas the current
                // position below counts as such only if its run can resume.
                keep(context, i, *frame.entry, frame.codeOffset, true);
            }
        }
        if (context->currentModule == &module && context->currentEntry) {
            keep(context, -1, *context->currentEntry, context->codeOffset(), context->resumption.resumable());
        }
    }
}

namespace {

bool isHookStart(std::span<const uint8_t> code, int32_t at) {
    return at >= 0 && static_cast<std::size_t>(at) < code.size() &&
           (code[static_cast<std::size_t>(at)] == op::DBG_SRC_LINE_MARKER_START ||
            code[static_cast<std::size_t>(at)] == op::DBG_SRC_LINE_MARKER_START__BREAKPOINT);
}

// Whether an instruction of the code begins at the offset, a hook's second byte counting only `inHook`.
bool beginsInstruction(std::span<const uint8_t> code, int32_t offset, bool inHook) {
    // Instruction starts can only be found by decoding from the beginning. An offset at or past
    // the end, a negative one, or one behind an undecodable instruction gives false.
    const int size = static_cast<int>(code.size());
    int position = 0;
    while (position < offset) {
        const int length = instructionLength(code.data(), size, position);
        if (length <= 0) return false;
        position += length;
    }
    return position == offset && offset < size &&
           (inHook || code[static_cast<std::size_t>(offset)] != op::DBG_SRC_LINE_MARKER_END);
}

}  // namespace

void StandingPositions::place(const Module& content, bool debugged) {
    misfit_.clear();
    // Keyed by function index, so several frames in one function share one copy. The spans below
    // point into this map, whose nodes stay where they are as others are added.
    std::map<int32_t, InstrumentedCode> made;  // copies of a replacement's functions, which has none of its own
    for (Kept& position : kept_) {
        // A replacement may lack the function. The code span then stays empty, so a position a run
        // may go on from cannot fit and the misfit is reported as "?".
        const FunctionRecord* record = content.function(position.function);
        const InstrumentedCode* copy = record && debugged ? instrumentedOf(*record) : nullptr;
        if (record && debugged && !copy) {
            const auto [at, added] = made.try_emplace(position.function);
            if (added) at->second = instrument(*record, (content.flags & kModuleDebugInfo) != 0);
            copy = &at->second;
        }
        std::span<const uint8_t> code;
        if (copy) {
            code = copy->bytes;
        } else if (record) {
            code = {record->code.data(), record->code.size()};
        }
        const bool hooked = copy && copy->hooked;
        const int32_t at = hooked ? record->lineTable.instrumentedOffset(position.plain) : position.plain;
        // A plain offset at a line's start maps to the hook's first byte. If a stop maps to 43, it
        // is placed at 44, the hook's second byte; going on from 43 would run the first marker
        // again.
        position.inHook = position.atStop && position.context->debugging && hooked && isHookStart(code, at);
        position.placed = at + (position.inHook ? 1 : 0);
        // Only the first misfit is kept. The position of a run that cannot go on is still placed,
        // but it may fall anywhere without counting as a misfit.
        if (position.goesOn && misfit_.empty() && !beginsInstruction(code, position.placed, position.inHook)) {
            misfit_ = record ? record->signature.shortName() : std::string_view("?");
        }
    }
}

void StandingPositions::restore() const {
    // The entries stayed in place and hold the code that runs now.
    const auto entryOf = [](const Kept& position) -> FunctionEntry& {
        const Context& context = *position.context;
        const FunctionEntry& entry =
            position.frame < 0 ? *context.currentEntry : *context.frames.at(position.frame).entry;
        return context.mappedModules[static_cast<std::size_t>(entry.mappedIndex)]
            ->functions[static_cast<std::size_t>(entry.index)];
    };
    // Handles each function entry once, at its first kept position, and passes all its standing
    // offsets together. A recursive function with three frames in one context thus gets one call
    // with three offsets, not three calls with one each.
    for (std::size_t i = 0; i < kept_.size(); ++i) {
        FunctionEntry& entry = entryOf(kept_[i]);
        if (std::any_of(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const Kept& earlier) { return &entryOf(earlier) == &entry; })) {
            continue;
        }
        std::vector<int32_t> standing;
        for (const Kept& position : kept_) {
            if (position.goesOn && &entryOf(position) == &entry) standing.push_back(position.placed);
        }
        kept_[i].context->mappedModules[static_cast<std::size_t>(entry.mappedIndex)]->prepareRunCodeOf(entry,
                                                                                                        standing);
    }
    // A second pass, because the current position is a raw pointer into the entry's code and may
    // be taken only after that code has been prepared. Call frames hold plain numbers, relative to
    // the same code.
    for (const Kept& position : kept_) {
        Context& context = *position.context;
        if (position.frame < 0) {
            context.codePosition = entryOf(position).code + position.placed;
        } else {
            context.frames.at(position.frame).codeOffset = position.placed;
        }
        if (!position.atStop) continue;
        // A context no longer debugged lets its stops go on without the debugger's answer.
        Resumption& resumption = *context.resumptionAt(position.frame);
        if (context.debugging) {
            resumption.awaitStepAnswer(position.inHook);
        } else {
            resumption.forgoAnswer();
        }
    }
}

int32_t sourceLineAt(const FunctionRecord& record, int32_t runOffset) {
    return record.lineTable.lineAt(runOffset, runsHooked(record));
}

const std::string& sourceFileAt(const FunctionRecord& record, int32_t runOffset) {
    return record.lineTable.fileAt(runOffset, runsHooked(record), record.module->sourceFileNames());
}

bool setFunctionBreakPoint(const FunctionRecord& record, const std::string* file, int32_t line, bool on) {
    if (!runsHooked(record)) return false;
    const std::vector<uint8_t>& code = record.module->instrumented[static_cast<std::size_t>(record.functionIndex)].bytes;
    // The state a hook must be in before the change: setting looks for an ordinary marker,
    // clearing for a breakpoint marker.
    const uint8_t wanted = on ? op::DBG_SRC_LINE_MARKER_START : op::DBG_SRC_LINE_MARKER_START__BREAKPOINT;
    // Line 0 of the current function is its start: its first hook, whatever line that hook has.
    const bool atStart = !file && line == 0;
    const int size = static_cast<int>(code.size());
    for (int position = 0; position < size;) {
        const int length = instructionLength(code.data(), size, position);
        if (length <= 0) break;
        const uint8_t opcode = code[static_cast<std::size_t>(position)];
        // A named line matches only hooks still in the state to be changed, so the scan passes
        // over the others. The start case takes the first hook in either state, and the check
        // below returns false if it already is as asked.
        const bool found =
            atStart ? opcode == op::DBG_SRC_LINE_MARKER_START || opcode == op::DBG_SRC_LINE_MARKER_START__BREAKPOINT
                    : opcode == wanted && sourceLineAt(record, position) == line &&
                          (!file || sameName(sourceFileAt(record, position), *file));
        if (found) {
            if (opcode != wanted) return false;
            setHookByte(record, static_cast<std::size_t>(position),
                        on ? op::DBG_SRC_LINE_MARKER_START__BREAKPOINT : op::DBG_SRC_LINE_MARKER_START);
            return true;
        }
        position += length;
    }
    return false;
}

void Module::instrumentFunctions() {
    instrumented.clear();
    instrumented.reserve(functions.size());
    for (const auto& record : functions) {
        // A missing function still gets an empty entry, which keeps the vector's indexes equal to
        // the function indexes that instrumentedOf looks up.
        instrumented.push_back(record ? instrument(*record, (flags & kModuleDebugInfo) != 0) : InstrumentedCode{});
    }
}

void Module::debugAcquire() {
    // Only the first user switches the code. With two users, the second acquire just counts to 2
    // and the first release just counts back to 1.
    if (debuggingUsers++ > 0) return;
    changeRunningCode(*this, [&] { instrumentFunctions(); });
}

void Module::debugRelease() {
    // A release without a matching acquire does nothing. Breakpoints exist only as marker bytes in
    // the copies, so the last release drops them too, and a later acquire starts with none set.
    if (debuggingUsers == 0 || --debuggingUsers > 0) return;
    changeRunningCode(*this, [&] { instrumented.clear(); });
}

bool Module::setBreakPoint(const std::string& file, int32_t line, bool on) {
    for (const auto& record : functions) {
        if (record && setFunctionBreakPoint(*record, &file, line, on)) return true;
    }
    return false;
}

void Module::clearBreakPoints() {
    for (const auto& record : functions) {
        if (!record || !runsHooked(*record)) continue;
        const std::vector<uint8_t>& code = instrumented[static_cast<std::size_t>(record->functionIndex)].bytes;
        const int size = static_cast<int>(code.size());
        for (int position = 0; position < size;) {
            const int length = instructionLength(code.data(), size, position);
            if (length <= 0) break;
            if (code[static_cast<std::size_t>(position)] == op::DBG_SRC_LINE_MARKER_START__BREAKPOINT) {
                // Changes a byte of the vector being walked, which is harmless: its size stays the
                // same and the length of this instruction is already known.
                setHookByte(*record, static_cast<std::size_t>(position), op::DBG_SRC_LINE_MARKER_START);
            }
            position += length;
        }
    }
}

}  // namespace kestrel

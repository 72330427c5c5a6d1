// An execution context: one independent execution of scripts with its typed value stacks, call frames, the
// modules mapped into it, its current code position and the per-context stores of the built-in units. The host
// creates contexts for a command set and selects one; the stack, entry-point and run exports act on that one.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/builtin_commands.h"
#include "engine/runtime/handle_registry.h"
#include "engine/runtime/object_handles.h"
#include "engine/runtime/object_heap.h"
#include "engine/runtime/object_records.h"
#include "engine/runtime/script_array.h"
#include "engine/runtime/script_text.h"
#include "engine/runtime/value_stack.h"

namespace kestrel {

class CommandSet;
class FunctionRecord;
class MappedModule;
class Module;
struct RequestSite;

// Run results that are not command ids.
inline constexpr int kRunReturned = 0;
inline constexpr int kRunFailed = -1;
inline constexpr int kRunTimedOut = 1;
// The run loop's own: a call was entered out of the loop, which goes on from the context's state.
inline constexpr int kRunEnteredCheckingEveryStack = -2;
// The run result of a debugger stop: the host pushes what KRL_OnDebugStep answers and runs again.
inline constexpr int kRunDebugStop = 30;
// What a step of the debugger answers when the run goes on.
inline constexpr int kDebugGoOn = INT_MIN;

// The tops of the int, float, string and object stacks.
struct StackTops {
    int32_t* ints = nullptr;
    float* floats = nullptr;
    Text* strings = nullptr;
    ObjectHeader** objects = nullptr;
};

// The bytes of a cell of the int, float, string and object stacks.
inline constexpr std::array<uintptr_t, 4> kCellBytes{sizeof(int32_t), sizeof(float), sizeof(Text),
                                                     sizeof(ObjectHeader*)};

// What a suspended run needs before it may go on, and which cells are the host's meanwhile. After a request, the
// host's answer must leave the int, float, string and object stacks as the request needs them (its arguments taken,
// its answer pushed); after a stop, as the run left them with the debugger's answer pushed; after a time-out, as the
// run left them; after a failure the run does not go on.
// Both are kept in one address per stack, its mark: the top the run expects there, or one byte below it on the
// stack of the answer the run awaits (a byte into the answer's cell, whose place is the host's). A top lies above
// the mark exactly when its cell is the host's, so a host pop is one compare; and as cells are 4 or 8 bytes, a top
// lies 1 byte above a mark only where the answer goes and 0 bytes only where none does, so the run goes on when
// every top lies 0 or 1 byte above its mark (Context::run). A run that cannot go on has its int mark 2 bytes above
// the top it ended on (the empty stack's top when no run stands), where no top lies. A run standing at a debugger
// stop whose code has no hook there takes the debugger's answer aside before it goes on (Context::takeAnswerAside):
// its int mark lies 1 byte above the top it owns, where no top lies either, and the answer's cell is the host's.
struct Resumption {
    // The int mark of no run, whose marks lie above every cell: none is the host's, and no run goes on.
    static constexpr uintptr_t kNoRun = ~uintptr_t{1};

    // No run at first (a context sets its own at once).
    std::array<uintptr_t, 4> marks{kNoRun, ~uintptr_t{0}, ~uintptr_t{0}, ~uintptr_t{0}};
    int32_t request = 0;  // the request or command the host answers, 0 for none

    // The shifts of the marks from the tops a request or command leaves when the host's answer changes the stacks by
    // `change` (cells pushed minus cells taken) and its last cell pushed is of `answerClass` (-1: none).
    static std::array<intptr_t, 4> markShifts(const std::array<int32_t, 4>& change, int answerClass) {
        std::array<intptr_t, 4> shifts{};
        for (std::size_t c = 0; c < 4; ++c) {
            shifts[c] = change[c] * static_cast<intptr_t>(kCellBytes[c]) - (static_cast<int>(c) == answerClass);
        }
        return shifts;
    }
    // From the tops as the run left them, the marks of the host's answer as markShifts says.
    void awaitAnswer(const std::array<int32_t, 4>& change, int answerClass) {
        const std::array<intptr_t, 4> shifts = markShifts(change, answerClass);
        for (std::size_t c = 0; c < 4; ++c) marks[c] += static_cast<uintptr_t>(shifts[c]);
    }
    // The run goes on without an answer from the host (a stop let go when debugging ends): the tops it expects are
    // its own.
    void forgoAnswer() {
        for (std::size_t c = 0; c < 4; ++c) marks[c] = floor(c);
        request = 0;
    }
    // The run stands at a debugger stop and awaits the step the host answers on the int stack: taken in the stop's
    // hook when the run goes on there (`inHook`), else aside.
    void awaitStepAnswer(bool inHook) {
        forgoAnswer();
        marks[VALUE_INT] += inHook ? kCellBytes[VALUE_INT] - 1 : 1;
        request = kRunDebugStop;
    }
    bool answerAside() const { return (marks[VALUE_INT] & 3) == 1; }
    // After a failure no stack can match; the marks follow when the run is abandoned (Context::abandonFailedRun).
    void endRun() { marks[VALUE_INT] = kNoRun; }
    bool resumable() const { return (marks[VALUE_INT] & 3) != 2; }
    // Whether the stacks stand at the tops the run expects.
    bool expects(const int32_t* ints, const float* floats, const Text* strings, ObjectHeader* const* objects) const {
        return ((std::bit_cast<uintptr_t>(ints) - marks[0]) | (std::bit_cast<uintptr_t>(floats) - marks[1]) |
                (std::bit_cast<uintptr_t>(strings) - marks[2]) | (std::bit_cast<uintptr_t>(objects) - marks[3])) < 2;
    }
    // The tops of the cells the run owns, above which lie the host's, and the tops the run expects.
    StackTops floors() const { return tops(false); }
    StackTops expectedTops() const { return tops(true); }

    // A run standing at these tops, awaiting nothing; one that cannot go on when `ended`.
    static Resumption at(const StackTops& tops, int32_t request, bool ended = false) {
        Resumption r{{std::bit_cast<uintptr_t>(tops.ints), std::bit_cast<uintptr_t>(tops.floats),
                      std::bit_cast<uintptr_t>(tops.strings), std::bit_cast<uintptr_t>(tops.objects)},
                     request};
        if (ended) r.marks[VALUE_INT] += 2;
        return r;
    }

private:
    uintptr_t floor(std::size_t c) const { return marks[c] & ~(kCellBytes[c] - 1); }
    StackTops tops(bool withAnswer) const {
        std::array<uintptr_t, 4> at{};
        for (std::size_t c = 0; c < 4; ++c) at[c] = floor(c) + (withAnswer && (marks[c] & 1) ? kCellBytes[c] : 0);
        return {std::bit_cast<int32_t*>(at[0]), std::bit_cast<float*>(at[1]), std::bit_cast<Text*>(at[2]),
                std::bit_cast<ObjectHeader**>(at[3])};
    }
};

// A state that the host started other script code above (an entry point, or the collector's Delete methods), as it
// goes on once that code is done: its resumption and, for a run standing at a debugger stop, the step command and
// depth it stopped with, which the code above may change, so that the stopped run's hook still takes the answer.
struct StateBelow {
    Resumption resumption;
    int32_t stepCommand = 1;
    int32_t stepDepth = 0;
};

// Where the function entered at one frame height keeps its variables while the context is debugged: its entry in
// its mapping (which stays in place when the module is replaced), and per value class the index from the stack's
// base of the function's slot 0.
struct DebugLevel {
    const FunctionEntry* entry = nullptr;
    std::array<int32_t, 8> firstCell{};
};

// A text chain (s = s + a + b) whose pieces are joined aside until its last join (interpreter.cpp): the chain's cell
// on the string stack, the text that cell holds, which the chain started from and keeps a reference of, and the
// bytes of the pieces joined so far.
struct TextChainTail {
    Text* cell = nullptr;
    Text base = nullptr;
    HeapString tail;
};

class Context {
public:
    Context(Handle commandSetHandle, const std::string& commandSetName, bool dynamicMode);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The eight value stacks, in the order of the value classes.
    ValueStack<int32_t> ints;
    ValueStack<float> floats;
    ValueStack<Text> strings;
    ValueStack<ObjectHeader*> objects;
    std::array<ValueStack<ScriptArray*>, ARRAY_CLASS_COUNT> arrays;
    FrameStack frames;

    // Entering a function checks the int cells its frame reaches against `quickEntryLimit` first (frame_entry.h):
    // the int stack's last frame cell while no frame in use may reach the last frame cell of an array stack, so that a
    // function whose only array cells are those its element reads take one at a time (FunctionEntry::scalarsOnly) is
    // entered without a look at the array stacks, whose tops then lie below their last frame cells; 0 while such a
    // frame is in use, so that every entry checks its function's room on every stack. `arrayBoundFrom` is the fewest
    // frames that were in use when such a frame was entered (kCallFrames: none), so that a selection finds such frames
    // returned when no more are in use.
    uintptr_t quickEntryLimit = 0;
    int arrayBoundFrom = 0;
    // The frame entered at `height` frames may reach the last frame cell of an array stack.
    void frameReachesArrayBound(int height) {
        quickEntryLimit = 0;
        if (height < arrayBoundFrom) arrayBoundFrom = height;
    }
    // No frame in use may reach the last frame cell of an array stack.
    void noFrameReachesArrayBound() {
        quickEntryLimit = std::bit_cast<uintptr_t>(ints.lastFrameCell());
        arrayBoundFrom = kCallFrames;
    }

    Handle handle = 0;
    Handle commandSetHandle;  // the command set the context holds (0: none); looked up on use, set by holdCommandSet
    std::string creationName;
    bool dynamic;  // commands linked by name; changed with setDynamic
    int32_t createdAt;
    std::vector<std::unique_ptr<ContextExtension>> extensions;
    std::vector<BoundBuiltin> builtins;  // the engine's built-in commands bound to `extensions`
    std::vector<std::unique_ptr<MappedModule>> mappedModules;
    // The modules whose mapping is being made, the outermost first: an import of one of them is a cycle.
    std::vector<const Module*> modulesBeingMapped;

    // The current mapping: none is -1 / nullptr.
    int32_t currentMappedIndex = -1;
    MappedModule* currentMapped = nullptr;
    Module* currentModule = nullptr;
    // The current function's entry in the current mapping, none when no function is current; its number and record
    // are read from it, so that a run publishes one pointer for them.
    const FunctionEntry* currentEntry = nullptr;
    int32_t currentFunction() const;  // -1 when none
    const FunctionRecord* currentRecord() const;
    const uint8_t* codePosition = nullptr;  // in the current function's run code (mapped_module.h)
    // The code position lies right after an instruction that handed a request to the host (the run ended with a
    // command id, or an Abort with a code): the request's own line is where the script stands. Cleared when a run
    // starts; kept in the host frame of an entry point selected above it.
    bool positionAfterRequest = false;
    // The text chains whose pieces are being joined aside, the first `openTextChains`, the innermost last: a run
    // that fails or is left inside a chain leaves its tail here until a join below it, the end of the failed run or
    // the context's end lets it go. The entries after them keep the storage of earlier tails for the next chains.
    std::vector<TextChainTail> textChainTails;
    std::size_t openTextChains = 0;

    // The most the engine's script heap may hold while the context is selected (script_heap.h).
    std::size_t heapLimit = kDefaultHeapLimitMegabytes << 20;

    // Time-out deadline on the monotonic millisecond clock, -1 for none (also at creation, so that a timed run
    // before any KRL_StartTimeOut is not cut short).
    int64_t deadline = -1;

    // Debugging (debugging.cpp): the switch, the debugger's step command (0 to 5) and the frames in use when a
    // step over, into or out began; while debugging, the variables of each frame height.
    bool debugging = false;
    int32_t stepCommand = 1;
    int32_t stepDepth = 0;
    std::vector<DebugLevel> debugLevels;
    // Once debugging ends: the frames in use then, and the fewest frames in use since when a run began above them
    // (an entry point or a Delete run, whose cells lie wherever the host left its own), so that a debugger attached
    // again finds the variables of the frames that have stood since. A call's cells lie where its caller's code at
    // the call puts them, the same at every call from there.
    std::vector<CallFrame> framesAtEndDebug;
    int runsBegunAbove = 0;
    void noteRunBegun(int framesBelow) { runsBegunAbove = std::min(runsBegunAbove, framesBelow); }
    // Switches debugging on or off: every mapping of the context becomes, or stops being, a debugging user of its
    // module, whose code is instrumented while it has any.
    void startDebug();
    void endDebug();

    // Set to an idle context's in the constructor: no run stands, and every cell is the host's.
    Resumption resumption;
    std::vector<StateBelow> selectedAbove;  // per host frame: the state it was selected above
    StateBelow stateBelow() const { return {resumption, stepCommand, stepDepth}; }
    // Makes a state below current again.
    void resumeStateBelow(const StateBelow& below);
    // The resumption with which the state kept in call frame `frame` goes on (-1: the current state's): for the
    // frame below a host frame, that of the state the entry point was selected above; for the frame below a Delete
    // run the host runs, that of the state the collection found; none for a call's frame.
    Resumption* resumptionAt(int frame);

    // The object handles made by ObjectToHandle in this context.
    ObjectHandles handles;
    // The object graphs being written to or read from host streams.
    ObjectRecords records;

    // Garbage collection (garbage_collector.cpp).
    bool garbagePossible = false;  // an object was made since the last collection
    bool collecting = false;       // a collection or its Delete run is under way
    ObjectHeader* pendingDelete = nullptr;  // unreachable objects awaiting their Delete methods, first due first
    // While the collector's Delete method of the first pending object runs: the frames in use, whose top frame
    // records where the context stood; 0 when none runs.
    int deleteRunDepth = 0;
    // The Delete run ends the run (it was started by the host), restoring the resumption and request position the
    // context had; otherwise it began at a main program's return, which the run then completes.
    bool deleteRunEndsRun = false;
    StateBelow beforeDeleteRun;
    bool positionAfterRequestBeforeDeleteRun = false;
    // What the collector kept for the pending Delete methods although nothing else reaches it; garbage until the
    // Delete run has ended.
    std::vector<ObjectHeader*> keptForDelete;
    std::vector<ScriptArray*> arraysKeptForDelete;
    std::vector<ObjectHeader*> markStack;  // the objects marked but not yet looked into

    // Explicitly deleted objects keep their blocks while references to them may remain (they read as null). Once
    // `deletedSinceReclaim` reaches `reclaimAt`, a trace from every root (every live object and handle included)
    // frees the deleted objects that nothing reaches into their classes' reuse lists: it changes nothing a script
    // or the host can see, unlike a collection, which also finds unreachable Collectable objects.
    std::size_t deletedSinceReclaim = 0;
    std::size_t reclaimAt = kMinReclaim;
    static constexpr std::size_t kMinReclaim = 16384;
    bool reclaimDue() const { return deletedSinceReclaim >= reclaimAt && !collecting; }
    void reclaimDeletedObjects();

    // One collection: 0 nothing (more) to do, 1 a Delete method is due (the host runs it with KRL_Run), -1 failed
    // with the error set. When `endsRun`, the Delete run ends its run when the last Delete method has returned.
    int collectGarbage(bool endsRun);
    // The Delete method of the first pending object has returned: the object is deleted and the next pending
    // object's Delete method set up. 1 when one is due, 0 when the Delete run is over, -1 failed.
    int finishDeleteMethod();
    // A run failed during a Delete run: the object whose Delete method failed counts as deleted and the run is over;
    // the objects still pending wait for the next collection.
    void abandonDeleteRun();
    // A run failed: it cannot resume, and neither can a run suspended below it, so what they had under way ends (a
    // Delete run, the object records in progress), and what only that held is garbage for the next collection. Its
    // resumption keeps the tops it failed with, above which the host's cells lie.
    void abandonFailedRun();

    // The command set the context holds, or none when it was deleted or switched off.
    CommandSet* commandSet() const;
    // Holds another command set (0: none). Commands linked by name in the old one are linked again on their next
    // call, since the new set may number them otherwise or lack them.
    void holdCommandSet(Handle set);
    // Makes the context dynamic (its commands linked by name) or static (by their compiled ids); `dynamic` is
    // changed only here, as the mappings' command links follow it.
    void setDynamic(bool on);

    // Maps the module (one reference more) and returns the new mapped-module index, or -1 with the error set; a
    // failed mapping is destroyed and its reference dropped again. The modules it imports are mapped first (those
    // not mapped yet), so they get the lower indexes; a mapping that fails leaves them mapped.
    int mapModule(Module& module);
    // Index of the first mapping of a module of that name (any case), or -1.
    int findMappedIndex(const std::string& moduleName) const;
    // Whether the context stands in a function of the module of that short name (any case): one its call frames
    // return to, from the bottom, or the current function, in which a suspended run goes on.
    bool runsFunction(const Module& module, std::string_view functionName) const;

    // Makes the mapping at the index current (index -1: none), with no current function.
    void setCurrentModule(int32_t mappedIndex);
    // Makes the function of the current mapping current, its code position at the function's first byte.
    void setCurrentFunction(int32_t functionIndex);
    // The code position as an offset from the start of the current function's code; 0 when none is current.
    int32_t codeOffset() const;

    // Selects an entry point (mapped-module index in bits 0-15, function index in bits 16-31) above the current
    // state, whose resumption waits until the entry point has returned; 1, or 0 with the error set.
    int selectEntryPoint(int32_t entryPoint);
    // The entry point returned into its host frame: the state it was selected above is current again, and so is
    // that state's resumption.
    void endEntryPoint();
    // The resumption after host request `code` made by the current function's CMD at the offset: the host's answer
    // must change the stacks as the verifier found for that request.
    void awaitRequestAnswer(int32_t code, int32_t offset);
    // The packed entry point of the current function, -1 when none.
    int32_t selectedEntryPoint() const;

    // Runs from the current code position until the selected entry point returns, an error occurs or the host must
    // act. With a time-out the run also ends with kRunTimedOut once the deadline has passed. A run resumes only as
    // its resumption allows; whatever the host did, no run reads or writes outside its stacks. Inline, as the host
    // resumes the run after every command: the run loop is the only call. With no entry point selected the context
    // is idle, and an idle context's resumption is one that cannot go on (it is set when the context is made or its
    // failed runs end, and comes back when an entry point returns into it), so the check covers that case too.
    // A call that the loop leaves to be entered out of it (kRunEnteredCheckingEveryStack) goes on in a new pass.
    int run(bool withTimeOut) {
        if (!resumption.expects(ints.top, floats.top, strings.top, objects.top)) [[unlikely]] {
            const int answered = takeAnswerAside();
            if (answered != kDebugGoOn) return answered;
        }
        positionAfterRequest = false;
        int result = withTimeOut ? runLoop<true>() : runLoop<false>();
        if (result < 0) [[unlikely]] {
            while (result == kRunEnteredCheckingEveryStack) result = withTimeOut ? runLoop<true>() : runLoop<false>();
            if (result == kRunFailed) abandonFailedRun();
        }
        return result;
    }

    // Sets the last error with the "Line %d of file '%s': " prefix of the current code position.
    void runtimeError(int code, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // One entry per level, innermost first, up to the first host frame: "name <file:line>", joined by CR LF.
    std::string stackTrace() const;

    // Resumption as the stacks stand now.
    Resumption resumptionAsLeft(int32_t request = 0) const {
        return Resumption::at({ints.top, floats.top, strings.top, objects.top}, request);
    }

private:
    // The run loop (interpreter.cpp), with or without the deadline test.
    template <bool kTimed>
    int runLoop();
    // Why a run cannot start: no entry point selected, or stacks that the run's resumption does not allow; the
    // error set, kRunFailed.
    int refuseRun();
    // A run that stands at a debugger stop without a hook takes the step the host answered from the int stack
    // before it goes on (debugging.cpp): kDebugGoOn when it goes on from its position, else the result that ends
    // the run. Any other run whose stacks are not as it expects is refused (refuseRun).
    int takeAnswerAside();

    void releaseMappings();
    // Ends a failed run, which stood for the stack trace and the debugging queries until the host selected the next
    // entry point, and every run it was selected above: every frame goes, and every cell of every stack (the texts
    // freed) but the `arguments` cells on top of each, which the host pushed for the entry point being selected and
    // which move down to the stack's base. The context is then idle.
    void endFailedRuns(const SlotCounts& arguments);
    // The request site of the current function's CMD at the offset in its run code; none for a command.
    const RequestSite* requestSiteAt(int32_t runOffset) const;
    // Lets every open text chain go, with the texts they started from and the storage of their tails.
    void closeTextChains();
    // Frees the objects still waiting for their Delete methods (the context goes).
    void freePendingObjects();
    // The resumption of an idle context: no run to go on, every cell the host's.
    Resumption idleResumption() const;
};

// Arguments and results of the built-in commands' callbacks on the running context's value stacks (the verifier
// made sure the arguments are there and the result has room). A popped text belongs to the caller; a deleted object
// is taken as Null.
inline int32_t popIntArgument(Context& context) {
    int32_t value = 0;
    context.ints.pop(value);
    return value;
}
inline Text popTextArgument(Context& context) {
    Text value = emptyText();
    context.strings.pop(value);
    return value;
}
inline ObjectHeader* popObjectArgument(Context& context) {
    ObjectHeader* value = nullptr;
    context.objects.pop(value);
    return liveOrNull(value);
}
inline void pushIntResult(Context& context, int32_t value) { context.ints.push(value); }
void pushTextResult(Context& context, const char* bytes, std::size_t length);
inline void pushObjectResult(Context& context, ObjectHeader* object) { context.objects.push(liveOrNull(object)); }

// Whether some live context runs the function of the module (Context::runsFunction).
bool anyContextRunsFunction(const Module& module, std::string_view functionName);

// The monotonic clock in milliseconds that time-outs are measured on.
int64_t monotonicMilliseconds();

}  // namespace kestrel

// Debug instrumentation of a module's code: while some context debugs the module, each function runs a copy with
// a two-byte hook (DBG_SRC_LINE_MARKER_START, DBG_SRC_LINE_MARKER_END) before the first instruction of every line
// entry, jumps moved over the hooks and assertions switched on; a breakpoint is a hook whose first byte is
// DBG_SRC_LINE_MARKER_START__BREAKPOINT. Code positions (call frames, the current position, the verifier's
// offset tables) are kept in the form of the code that runs; the helpers here turn them into the plain code's.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kestrel {

class Context;
class FunctionRecord;
class Module;

// The code the function runs now: its instrumented copy while its module is debugged, else its plain code.
std::span<const uint8_t> activeCode(const FunctionRecord& record);

// The function runs an instrumented copy with line hooks.
bool runsHooked(const FunctionRecord& record);

// A position in the running code as a position in the plain code, and back.
int32_t plainCodeOffset(const FunctionRecord& record, int32_t runOffset);
int32_t runCodeOffset(const FunctionRecord& record, int32_t plainOffset);

// Where suspended runs stand in one module's code (the current positions and call frames of every context), kept
// as plain-code positions while the module's code changes under them (instrumented or plain, or the content of a
// replacement), then put on the code that runs afterwards at the same instruction. A run standing at a debugger stop
// goes on inside its line's hook, on the step that takes the debugger's answer, where that code has a hook at the
// stop and the context debugs; with no hook there it takes the answer aside before it goes on (Context::
// takeAnswerAside); in a context that no longer debugs it goes on without an answer.
class StandingPositions {
public:
    explicit StandingPositions(const Module& module);
    // Places every kept position on the code that the functions of `content` run: the module's own once its code
    // has changed, or a replacement's before it takes the module's place, instrumented when `debugged`.
    void place(const Module& content, bool debugged);
    // The short name of the first function in which a placed position that a run may go on from begins no
    // instruction of that code (inside a hook only at its second byte, for a stop); empty when every one does, as
    // always for the module's own code instrumented or not.
    const std::string& misfit() const { return misfit_; }
    // Stores the placed positions once the module runs that code, and makes again the run code of the functions
    // where runs stand, so that each goes on as the code would.
    void restore() const;

private:
    struct Kept {
        Context* context;
        int frame;  // the call frame's index, -1 for the current position
        int32_t function;  // the function's index in its module
        int32_t plain;
        bool atStop;  // a run standing at a debugger stop, awaiting the step the host answers
        bool goesOn;  // a run may go on from it (the current position of a failed run does not)
        int32_t placed = 0;  // in the code that runs afterwards
        bool inHook = false;
    };
    std::vector<Kept> kept_;
    std::string misfit_;
};

// The source line and file of a position in the running code.
int32_t sourceLineAt(const FunctionRecord& record, int32_t runOffset);
const std::string& sourceFileAt(const FunctionRecord& record, int32_t runOffset);

// Sets or clears the breakpoint at the first hook of the function whose line is `line` and, unless `file` is null,
// whose file is `file` (any case); with a null file, line 0 names the function's first hook, before its first
// statement. False when the function is not instrumented or has no such hook.
bool setFunctionBreakPoint(const FunctionRecord& record, const std::string* file, int32_t line, bool on);

}  // namespace kestrel

// The checks a module's code passes when it is mapped, before any context runs it, so that the interpreter can run
// it without testing operands or stack depths on every instruction: instructions end inside their code, jumps land
// on instructions, no path runs off the end, operands name functions, globals, locals, command bindings, classes,
// method-slot references and fields (a field that some class of the module has) that exist, and every path through a function keeps each of the eight value stacks between the function's locals and
// its recorded maximal depth, with the same depths wherever paths join and exactly the returned value left at a
// return. What an instruction does to the stacks comes from the opcode table; calls from the callee's record,
// commands from their binding's signature, host requests from the request table and the command set, element
// access from the dimensions of the array, which the verifier follows from where each array is made.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/module.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {

class CommandSet;
struct CommandBinding;
class Module;

// What the host's answer to a request must change on the int, float, string and object stacks (cells pushed minus
// cells taken), which a run checks when it resumes.
using AnswerChange = std::array<int32_t, 4>;

// A host request (not a command) at a CMD instruction: its offset and the change the answer makes.
struct RequestSite {
    int32_t offset;
    AnswerChange change;
};

// An array field read (AIGETFIELD .. ARGETFIELD) at a field slot where the module's classes have arrays of different
// dimension counts: the count the code indexes it with, which the object's array must have when it is read.
struct FieldArrayRead {
    int32_t offset;
    int32_t dimensions;
};

// What the verifier learned of one function.
struct VerifiedFunction {
    SlotCounts temporaries{};           // the deepest each stack goes above the locals on any path
    std::vector<RequestSite> requests;  // host requests by offset (commands are the same at every call)
    int32_t resultArray = -1;           // the dimension count of the arrays it returns, -1 when none
    std::vector<FieldArrayRead> fieldArrayReads;  // by offset
    // Calls through a pointer whose shape the module does not keep (a module read from a file): the shape of the
    // signature behind the pointer, taken from what pushed the pointer just before the call.
    std::vector<PointerCall> derivedPointerCalls;
};

// Verifies every function of the module, which is linked (the shapes of virtual calls come from the methods their
// method-slot references resolve to). The command set (none when the context holds none) gives the classes of
// the host fields and globals that host requests name. On success `functions` has one entry per function; otherwise
// false with the reason in `error`, naming the function.
bool verifyModule(const Module& module, CommandSet* commandSet, std::vector<VerifiedFunction>& functions,
                  std::string& error);

// The value stacks a call of a command takes and what it leaves, from the signature encoding in the command's
// internal full name; false when the name carries no signature that can be read. A host method's internal full
// name has neither a class part nor its receiver.
bool commandCallShape(const std::string& internalFullName, CallShape& shape);

// The same for the command a module's binding stands for: from the command the command set holds for it (a host
// method also takes its receiver's handle), or from the binding's name when the set holds none.
bool commandBindingShape(CommandSet* commandSet, const CommandBinding& binding, CallShape& shape);

// The change the host's answer to a call of that shape makes on the scalar stacks.
AnswerChange answerChange(const CallShape& shape);

}  // namespace kestrel

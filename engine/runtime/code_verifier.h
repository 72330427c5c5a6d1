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

// The place of a text join (SADD) in a chain of joins made from its left ("s = s + a + b + c"): the first whose
// result the next join takes as its left operand, one that takes such a result and passes its own on, the last, which
// takes such a result and whose own goes elsewhere; none for any other join. Between two joins of a chain the code
// runs straight on and nothing but the later join reads or takes the cell that holds the chain's text, so the pieces
// may be joined aside and the text they join onto left as it is until the last join (interpreter.cpp).
enum class TextJoin : uint8_t { NONE, FIRST, MIDDLE, LAST };

struct TextJoinSite {
    int32_t offset;
    TextJoin place;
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
    std::vector<TextJoinSite> textJoins;  // the joins of text chains, by offset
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

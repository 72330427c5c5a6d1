// The code a mapping runs: a copy of each verified function's code in which the first instruction of some common
// sequences carries an opcode of its own, above the last opcode of the instruction set, so that the interpreter runs
// the whole sequence in one step. Every other byte stays as it is, so positions, jump displacements, call frames and
// line lookups are those of the module's code, and a jump into the middle of such a sequence runs the rest of it
// instruction by instruction. Bytes that are no instruction become 0, so they stay no-operations.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/runtime/opcodes.h"

namespace kestrel {

// The sequences, by the opcode that their first byte gets, numbered on from the last opcode of the instruction set:
// FOR_*: a For loop's back edge from the limit's DUP: LOAD var; CONST step; ADD; DUP; STORE var; GE or LE; JMPT
// body, the variable a local (addressed as its load sees it) or a global, of the int or the float forms.
#define KRL_RUN_OPCODE_LIST(X) \
    X(FOR_INT_LOCAL)           \
    X(FOR_INT_GLOBAL)          \
    X(FOR_FLOAT_LOCAL)         \
    X(FOR_FLOAT_GLOBAL)

namespace run {
#define KRL_RUN_OPCODE_ENUM(name) name,
enum RunOpcode : uint8_t {
    BEFORE_FIRST_RUN_OPCODE = kLastOpcode,
    KRL_RUN_OPCODE_LIST(KRL_RUN_OPCODE_ENUM)
};
#undef KRL_RUN_OPCODE_ENUM
}  // namespace run

// The run code of a function's verified code.
std::vector<uint8_t> prepareRunCode(const std::vector<uint8_t>& code);

}  // namespace kestrel

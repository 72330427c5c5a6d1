// The code a mapping runs: a copy of each verified function's code in which the first instruction of some common
// sequences carries an opcode of its own, above the last opcode of the instruction set, so that the interpreter runs
// the whole sequence in one step. Every other byte stays as it is (save the first Case of a chain of int constant
// Cases, see kIntCaseTable, and the operand of most element steps and, where no jump lands among them, the bytes of
// their indexes, which hold the decoded indexes, see element_step), so positions, jump displacements, call frames
// and line lookups are those of the module's code, and a jump into the middle of such a sequence runs the rest of it
// instruction by instruction. Bytes that are no instruction become 0, so they stay no-operations.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/runtime/opcodes.h"

namespace kestrel {

// The sequences, by the opcode that their first byte gets, numbered on from the last opcode of the instruction set.
// Only the first byte changes, and stores, jumps, comparisons, arithmetic, element accesses and text loads never
// begin a sequence, so an instruction that looks at the one after it still finds those.
// FOR_*: a For loop's back edge from the limit's DUP: LOAD var; CONST step; ADD; DUP; STORE var; GE or LE; JMPT
// body, the variable an int local, or (one opcode for the two rarer kinds) a float local or an int global; a local
// is addressed as its load sees it.
// *_CONST_op: CONST c; op, the constant applied to the top ("n * 3", "x Mod m" with m not 0, "y + 0.25").
// CONST_COMPARE: CONST c; comparison, the int or float top compared with c (told apart by the comparison).
// SELECT_CASE: DUP; LOAD v; EQ; JMPF next, a Select's Case: the int, float or text top compared for equality with a
// value v of its class, a constant, a local below the DUP's copy or a global (told apart by the load), the top kept
// and the forward jump taken unless the comparison holds; where the jump reaches another SELECT_CASE of the same
// load, its test follows in the same step, so a chain of Cases is tested in its order in one step. A chain of more
// than one int constant Case is looked up in a table instead (kIntCaseTable).
// *_LOCAL_CONST_op: LOAD local; CONST c; op, the local's value with c applied pushed ("i * 3").
// INT_LOCAL_BRANCH: LILOAD local; ICONST c or LILOAD local; comparison; JMPT or JMPF ("If i < n Then", "If y > 16
// Then"), where no jump lands among them; the second opcode byte holds what the step needs (int_branch).
// FLOAT_LOCAL_CONST_BRANCH: LFLOAD local; FCONST c; comparison; JMPT or JMPF ("If y > 16.0 Then").
// LOCAL_CONST_TRUTH: LOAD local; CONST c; comparison with no jump after it, int or float, the truth pushed ("c >= 48
// And c <= 57").
// FLOAT_CONDITIONAL_STEP: LFLOAD local; FCONST c; comparison; JMPT or JMPF past a body of LFLOAD local; FCONST c;
// FADD or FSUB; LFSTORE local that follows the jump: the body run or not without a jump ("If y > 16.0 Then
// y = y - 15.0"). The body keeps its own sequence for any other way into it.
// FLOAT_LOCAL_LOCAL_op: LOAD local; LOAD local; op, the two locals' values combined and pushed ("z + v").
// FLOAT_LOCAL_PAIR: LFLOAD local; LFLOAD local, both pushed, where no other sequence takes either ("mix(y, z)").
// FLOAT_MULTIPLY_ADD: LOAD local; LOAD local; CONST c; MUL; ADD, a + b * c pushed ("x + v * 0.5");
// FLOAT_MULTIPLY_SUB_OR_BY_LOCAL the same with SUB, or with LOAD local in place of the constant (the one opcode, told
// apart by the instructions, "x - v * 0.5", "v + a * dt").
// *_ELEMENT (OBJECT_ELEMENT too): the load of an array, GAxLOAD global or LRLOAD object; AxGETFIELD field (an
// array field of an object in a local), then index; xGETELT, the element ("bodies(i)", "b\cells[i]"), or the load;
// index; index ...; xGETELT with an index per dimension ("a(i, k)", "g(x - 1, y + 1)", "u(x, y, z + 1)", "d(0,
// j)"), where an index is LILOAD local or GILOAD int global, followed by ICONST c; IADD or ISUB when they come next
// (a variable plus or minus a constant), and then by the load of a second one and IADD or ISUB, another ICONST c;
// IADD or ISUB after them too ("a(j + i)", "best(w - wi)", "d(i, j - g + 1)"), or ICONST c that no arithmetic or
// comparison takes (only an int or float global array's index takes a second variable). The same opcode on the load
// and indexes with no element access after them stores an element at once: an int one stored from such a load ("d(i,
// j) = m", whose value the step takes for one more index), a float one stored from a float local ("c(i, j) = s"), or
// one copied or updated in place (element_step::Update); other than that, only a global array at one local index has
// such a step, which pushes the array and the index for what follows ("a(i) = f(x)"). The indexes are decoded when
// the run code is made (element_step).
// FLOAT_FIELD_OF_ELEMENT: the load of an object array; indexes; RGETELT; FGETFIELD field, the float field of that
// element pushed ("heap(c)\time").
// TEXT_ELEMENT_EQUALITY_BRANCH: the load of a text array; indexes; SGETELT; LSLOAD text; SEQ or SNE; JMPT or JMPF,
// the element compared with a local text for the jump ("If words(j) = key Then").
// FLOAT_FIELD_OF_LOCAL: LRLOAD object; FGETFIELD field, the float field of an object in a local pushed ("m\x").
// FLOAT_FIELD_STORE_OF_LOCAL: LRLOAD object; FSETFIELD field, the top stored in a local object's field.
// FLOAT_FIELD_FIELD_op: LRLOAD object; FGETFIELD field; LRLOAD object; FGETFIELD field; op, two float fields of
// objects in locals combined and pushed ("m\x + m\vx").
// FLOAT_FIELD_CONST_op: LRLOAD object; FGETFIELD field; FCONST c; op, a local object's float field with c applied
// pushed ("m\x - 512.0").
// FLOAT_FIELD_CONST_BRANCH: LRLOAD object; FGETFIELD field; FCONST c; comparison; JMPT or JMPF ("If m\x > 512.0").
// EACH_STEP: RDUP; LRSTORE variable; NULL_REF; REQ; JMPF top, where top holds LRLOAD variable; AFTER: a For Each
// loop's back edge over a local, which stores the fetched object and, unless it is null, fetches the one after it.
// The four arithmetic forms of each kind keep the order ADD, SUB, MUL, then MOD for ints and DIV for floats; the
// field forms have no DIV (a field divided is rare, and the opcodes that a byte holds are all taken).
#define KRL_RUN_OPCODE_LIST(X) \
    X(FOR_INT_LOCAL)           \
    X(FOR_FLOAT_LOCAL_OR_INT_GLOBAL) \
    X(INT_CONST_ADD)           \
    X(INT_CONST_SUB)           \
    X(INT_CONST_MUL)           \
    X(INT_CONST_MOD)           \
    X(FLOAT_CONST_ADD)         \
    X(FLOAT_CONST_SUB)         \
    X(FLOAT_CONST_MUL)         \
    X(FLOAT_CONST_DIV)         \
    X(CONST_COMPARE)           \
    X(SELECT_CASE)             \
    X(INT_LOCAL_CONST_ADD)     \
    X(INT_LOCAL_CONST_SUB)     \
    X(INT_LOCAL_CONST_MUL)     \
    X(INT_LOCAL_CONST_MOD)     \
    X(FLOAT_LOCAL_CONST_ADD)   \
    X(FLOAT_LOCAL_CONST_SUB)   \
    X(FLOAT_LOCAL_CONST_MUL)   \
    X(FLOAT_LOCAL_CONST_DIV)   \
    X(INT_LOCAL_BRANCH)        \
    X(FLOAT_LOCAL_CONST_BRANCH) \
    X(LOCAL_CONST_TRUTH)       \
    X(FLOAT_CONDITIONAL_STEP)  \
    X(FLOAT_LOCAL_LOCAL_ADD)   \
    X(FLOAT_LOCAL_LOCAL_SUB)   \
    X(FLOAT_LOCAL_LOCAL_MUL)   \
    X(FLOAT_LOCAL_LOCAL_DIV)   \
    X(FLOAT_MULTIPLY_ADD)      \
    X(FLOAT_MULTIPLY_SUB_OR_BY_LOCAL) \
    X(INT_ELEMENT)   \
    X(FLOAT_ELEMENT) \
    X(TEXT_ELEMENT)  \
    X(TEXT_ELEMENT_EQUALITY_BRANCH) \
    X(OBJECT_ELEMENT) \
    X(FLOAT_FIELD_OF_ELEMENT)  \
    X(FLOAT_FIELD_OF_LOCAL)    \
    X(FLOAT_FIELD_STORE_OF_LOCAL) \
    X(FLOAT_FIELD_FIELD_ADD)   \
    X(FLOAT_FIELD_FIELD_SUB)   \
    X(FLOAT_FIELD_FIELD_MUL)   \
    X(FLOAT_FIELD_CONST_ADD)   \
    X(FLOAT_FIELD_CONST_SUB)   \
    X(FLOAT_FIELD_CONST_MUL)   \
    X(FLOAT_FIELD_CONST_BRANCH) \
    X(EACH_STEP)               \
    X(FLOAT_LOCAL_PAIR)

// The first Case of a chain of int constant Cases (SELECT_CASE; ICONST, each JMPF reaching the next Case) is looked
// up in a table that the run code holds behind the function's code: the byte after its SELECT_CASE is
// kIntCaseTable and the constant's operand the table's offset from the SELECT_CASE. The table is the number of
// Cases, the offset where the chain goes on when none holds, then each Case's value and the offset of its body, in
// the order the Cases are written, each value once: where the chain holds a value twice, the Case it tests first,
// the one written later, holds. Testing constants has no effect, so the table gives the chain's outcome. It is made
// only where no jump lands inside the first Case, whose bytes after the first nothing else reads.
inline constexpr uint8_t kIntCaseTable = 0;

// The byte of an INT_LOCAL_BRANCH step in place of its second operand's opcode: bits 0-2 the outcomes of the
// comparison (less, equal, greater) on which the jump jumps, and kSecondLocal when the second operand is a local
// (as its load sees it) rather than a constant.
namespace int_branch {
inline constexpr uint8_t kSecondLocal = 8;
}  // namespace int_branch

// The indexes of an element step, decoded when the run code is made, as entries of 3 bytes each: a cell (int8) and
// a constant (int16), the index being the int in the cell at (top + cell) plus the constant, wrapping, where top is
// the int stack's top as the step begins. A local below the indexes has a cell of 0 or below (a local further down
// is no decoded index, nor is a constant beyond 16 bits); a constant has kConstantCell, the cell above the top, which
// the step clears first, and so has an int global plus or minus a constant, for which the step puts the global's
// value there instead (a step reads constants or one int global, not both). A step with an index of two variables
// (kPairs: a local or the int global, plus or minus a local or the int global, plus or minus a constant: "a(j + i)",
// "best(w - wi)", "a(j + g + 1)") has entries of 5 bytes instead: the cell and the constant as above, then the
// second variable's cell (int8) and its sign (int8: 1 added, -1 subtracted, 0 for an index of one variable), the
// index being the first cell plus the constant plus the second cell times the sign, wrapping as IADD and ISUB do.
// A form byte tells the number of indexes, whether the element access follows them, kPairs, and the follower
// (below).
// The operand of the array's load in the run code tells the step's layout:
// - below kPlainLimit: a global array at one local index ("a(i)"), which keeps its operand, the global's number, and
//   is read as it stands;
// - kPlainLimit and above: the decoded form written over the step's own bytes, where no jump lands among them (a
//   global below kPlainLimit): the global's number in bytes 0-1, the offset from the operand of the instruction
//   after the indexes in byte 2 (below kMaxNext), where the step goes on (an element access when it reads or stores
//   an element), and the form in byte 3; the entries follow the operand, and the two bytes before the instruction
//   after the indexes hold the number (below kPlainLimit) of the int global an index reads, or else of the cell
//   after the mapping's int globals, which holds 0, so that the step fills kConstantCell without a test (an index of
//   two variables takes 11 bytes or more for its 5, so the entries fit there too);
// - below 0: the complement of a word that packs the offset, from the step's first byte, of a record behind the
//   function's code (bits 15 and up) with the global's number (bits 0-14; kFieldSource for an array field). The
//   record is 32-bit words, each at a multiple of 4 from the run code's start: the offset from the step's first
//   byte of the instruction after the indexes, for an array field the LRLOAD's operand and the field's offset (else
//   the number of the int global an index reads, or of the cell after the mapping's int globals, and 0), a word
//   whose top byte is the form, then the entries. A step with an int global index where a jump lands among its
//   bytes has a record.
// In both decoded layouts the form is the byte before the entries; the top bits of the operand (from kShapeShift)
// select the code that runs the step: the number of indexes, whether the step reads, and kPairs, or a record.
// A step whose global, record or cells lie beyond what these hold is left to its instructions.
namespace element_step {
inline constexpr uint32_t kPlainLimit = 1u << 16;
inline constexpr int kNextByte = 2;
// The form: the follower (bits 0-1), kPairs (bit 2), the number of indexes less 1 (bits 3-5) and kReads. Bit 7 stays
// 0, so that the operand of a step over its own bytes is positive.
inline constexpr int kFormByte = 3;
inline constexpr uint32_t kFollowerMask = 3;
inline constexpr uint32_t kPairs = 4;
inline constexpr int kCountShift = 3;
inline constexpr uint32_t kCountMask = 7;
inline constexpr uint32_t kReads = 0x40;
inline constexpr int kShapeShift = 24 + 2;
inline constexpr uint8_t formOf(int count, bool reads, uint32_t follower, bool pairs = false) {
    return static_cast<uint8_t>(follower | (pairs ? kPairs : 0) | static_cast<uint32_t>(count - 1) << kCountShift |
                                (reads ? kReads : 0));
}
inline constexpr int countOf(uint32_t form) { return static_cast<int>((form >> kCountShift & kCountMask) + 1); }
// The shape (the operand's bits from kShapeShift) of a step over its own bytes at that many indexes that reads, or
// that does not, with entries of one variable or of two (kPairs).
inline constexpr uint32_t readingShape(int count, bool pairs = false) {
    return uint32_t{formOf(count, true, 0, pairs)} >> (kShapeShift - 24);
}
inline constexpr uint32_t otherShape(int count, bool pairs = false) {
    return uint32_t{formOf(count, false, 0, pairs)} >> (kShapeShift - 24);
}
// The follower, the instruction that follows the element access and takes the element read at once, decoded too:
// IADD (ADD, "n + g(x, y)"), ICONST c; IADD (CONSTANT_ADD, "d(i - 1, j) + 1"), LILOAD local; IADD with the local
// below the element (LOCAL_ADD, "d(i - 1, j - 1) + cost"); FMUL (MULTIPLY) or FADD (ADD) for a float element ("s +
// a(i, k) * b(k, j)").
enum Follower : uint32_t { NO_FOLLOWER = 0, ADD, CONSTANT_ADD, LOCAL_ADD, MULTIPLY = CONSTANT_ADD };
// A store step's same bits tell what it stores: an int or float element at one index copied from the plain read of
// one of the same class at one local index that follows the index and comes before the store ("a(j + 1) = a(j)"),
// or the same int element read with indexes of the same forms after the indexes, a constant or a local below the
// indexes and the element added to it, and stored ("d(i, j) = d(i, j) + 1", "c(k) = c(k) + n").
enum Update : uint32_t { NO_UPDATE = 0, COPY, UPDATE_BY_CONSTANT, UPDATE_BY_LOCAL };
inline constexpr int32_t kMaxNext = 0x100;
inline constexpr uint32_t kSourceBits = 15;
inline constexpr uint32_t kFieldSource = (1u << kSourceBits) - 1;
inline constexpr int32_t kMaxRecordOffset = 0xFFFF;
inline constexpr int kNext = 0;
inline constexpr int kObject = 4;
inline constexpr int kField = 8;
inline constexpr int kRecordForm = 15;
inline constexpr int kEntries = 16;
inline constexpr int kEntrySize = 3;
inline constexpr int kPairEntrySize = 5;
inline constexpr int entrySize(bool pairs) { return pairs ? kPairEntrySize : kEntrySize; }
inline constexpr int32_t kConstantCell = 1;
inline constexpr int32_t kLowestCell = -128;
// The most indexes a step decodes; the ones after are left to their instructions.
inline constexpr int kMaxIndexes = 8;
}  // namespace element_step

namespace run {
#define KRL_RUN_OPCODE_ENUM(name) name,
enum RunOpcode : uint8_t {
    BEFORE_FIRST_RUN_OPCODE = kLastOpcode,
    KRL_RUN_OPCODE_LIST(KRL_RUN_OPCODE_ENUM)
};
#undef KRL_RUN_OPCODE_ENUM
}  // namespace run
static_assert(run::FLOAT_LOCAL_PAIR <= 255, "run opcodes fit in a byte");

// The run code of a function's verified code, for a mapping whose int global of that number holds 0 (element_step).
// The offsets where suspended runs stand in the function are landings as jump targets are: a run goes on from each
// as the code would.
std::vector<uint8_t> prepareRunCode(std::span<const uint8_t> code, int32_t zeroIntGlobal,
                                    std::span<const int32_t> standing = {});

// Whether the function whose code and run code these are puts arrays on the array stacks only in element steps that
// read an element of a global array: such a step's general path, for an element it does not reach at once, pushes
// the array and takes it off again at once, one array cell at a time, which the function's entry need not check
// while no frame may reach an array stack's last frame cell (Context::quickEntryLimit). `callReturnsArray` tells
// whether a CALL of the function with that number leaves an array; any other call, a command, and a step of the
// debugger or of records may leave one.
bool arraysOnlyInReadingSteps(std::span<const uint8_t> code, std::span<const uint8_t> runCode,
                              const std::function<bool(int32_t)>& callReturnsArray);

}  // namespace kestrel

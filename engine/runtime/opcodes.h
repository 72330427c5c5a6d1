// The bytecode instruction set: every opcode's number, name, operand kind and effect on the eight value stacks,
// defined once in one table that the code layout, module files, code generator, verifier and interpreter share.
#pragma once

#include <array>
#include <cstdint>

namespace kestrel {

// Opcode names live in their own namespace: several are also names of syntax-tree node kinds.
namespace op {
enum Opcode : uint8_t {
    ICONST = 1, FCONST, SCONST,
    LILOAD, LFLOAD, LSLOAD, LRLOAD,
    LAILOAD, LAFLOAD, LASLOAD, LARLOAD,
    LISTORE, LFSTORE, LSSTORE, LRSTORE,
    LAISTORE, LAFSTORE, LASSTORE, LARSTORE,
    GILOAD, GFLOAD, GSLOAD, GRLOAD,
    GAILOAD, GAFLOAD, GASLOAD, GARLOAD,
    GISTORE, GFSTORE, GSSTORE, GRSTORE,
    GAISTORE, GAFSTORE, GASSTORE, GARSTORE,
    IPOP, FPOP, SPOP, RPOP,
    AIPOP, AFPOP, ASPOP, ARPOP,
    IPOP_x, FPOP_x, SPOP_x, RPOP_x,
    AIPOP_x, AFPOP_x, ASPOP_x, ARPOP_x,
    JMP, JMPF, JMPT,
    IEQ, INE, IGT, IGE, ILT, ILE,
    FEQ, FNE, FGT, FGE, FLT, FLE,
    SEQ, SNE, SGT, SGE, SLT, SLE,
    REQ, RNE,
    IMUL, FMUL, IDIV, FDIV, IADD, FADD, SADD, ISUB, FSUB, INEG, FNEG, IMOD, FMOD, FPOW,
    OR, XOR, AND, NOT, SHL, SHR,
    I2F, I2S, F2I, F2S, S2I, S2F, R2S,
    IDUP, FDUP, SDUP, RDUP,
    AIDUP, AFDUP, ASDUP, ARDUP,
    CALL, RET_FROM_DEL, RET,
    IRET, FRET, SRET, RRET,
    AIRET, AFRET, ASRET, ARRET,
    CALL_EXT, CMD, NULL_REF, NULL_FUNC_PTR,
    NEW, FIRST, LAST, BEFORE, AFTER, AFTER_SUB, INSERT_BEFORE, INSERT_AFTER, DEL,
    INEWARRAY, FNEWARRAY, SNEWARRAY, RNEWARRAY,
    IGETELT, FGETELT, SGETELT, RGETELT,
    ISETELT, FSETELT, SSETELT, RSETELT,
    IGETFIELD, FGETFIELD, SGETFIELD, RGETFIELD,
    AIGETFIELD, AFGETFIELD, ASGETFIELD, ARGETFIELD,
    ISETFIELD, FSETFIELD, SSETFIELD, RSETFIELD,
    AISETFIELD, AFSETFIELD, ASSETFIELD, ARSETFIELD,
    IABS, FABS,
    IARRAY_SIZE, FARRAY_SIZE, SARRAY_SIZE, RARRAY_SIZE,
    NEW_EXT, DEL_EACH, DEL_EACH_EXT, INITIALIZED, INIT_IMPORT,
    FIRST_SUB, FIRST_EXT, LAST_EXT,
    VIRT_CALL, FUNCPTR, FUNCPTR_EXT, CALLPTR,
    OPEN_WRITE_STREAM, OPEN_READ_STREAM,
    WRITE_OBJ_REC, READ_OBJ_REC, START_WRITE_OBJ_REC, END_WRITE_OBJ_REC, START_READ_OBJ_REC, END_READ_OBJ_REC,
    CAST, ISA, REFLECT_API_PREFIX,
    DBG_SRC_LINE_MARKER_START, DBG_SRC_LINE_MARKER_START__BREAKPOINT, DBG_SRC_LINE_MARKER_END,
    STOP, ABORT, CALL_NATIVE, ASSERT, ASSERT_DISABLED,
    CALL_ON_READ_OBJECT, CALL_ON_WRITE_OBJECT, CALL_COMPARE, CALL_CLONE, CALL_TO_STRING,
    CALL_BASE_ON_READ_OBJECT, CALL_BASE_ON_WRITE_OBJECT, CALL_BASE_COMPARE, CALL_BASE_CLONE, CALL_BASE_TO_STRING,
};
}  // namespace op

// The highest opcode; a byte of 0 or above it is not an instruction (the interpreter steps over it).
constexpr int kLastOpcode = 208;
static_assert(op::CALL_BASE_TO_STRING == kLastOpcode, "opcode numbering");
static_assert(op::NULL_REF == 123 && op::CALL == 110 && op::CMD == 122 && op::IABS == 162 && op::CAST == 188, "opcode numbering");

// What follows the opcode byte.
enum OperandKind : uint8_t {
    OPERAND_NONE = 0,   // nothing: 1 byte in all
    OPERAND_INT = 1,    // one little-endian int32: 5 bytes
    OPERAND_FLOAT = 2,  // one little-endian IEEE single: 5 bytes
    OPERAND_TEXT = 3,   // the bytes of a text and a NUL: text length + 2 bytes
    OPERAND_INT2 = 4,   // two little-endian int32: 9 bytes
};

// How control leaves an instruction.
enum FlowKind : uint8_t {
    FLOW_NEXT = 0,     // continues with the next instruction
    FLOW_JUMP,         // JMP: always at its target
    FLOW_BRANCH,       // JMPF, JMPT: the target or the next instruction
    FLOW_RETURN,       // leaves the function
};

// A stack effect that the fixed deltas do not tell completely: the opcode also moves cells by an amount known
// only from its operand, from the array it reads, from the callee or from the host.
enum VariableEffect : uint8_t {
    VARIES_NOT = 0,
    VARIES_OPERAND_CELLS,  // IPOP_x .. RPOP_x: operand cells of its class popped (none for n <= 0)
    VARIES_OPERAND_INTS,   // INEWARRAY ..: operand ints (the sizes) popped
    VARIES_INDEXES,        // element access: one int per dimension of the array popped
    VARIES_CALL,           // the callee's parameters popped, its result pushed on return
    VARIES_HOST,           // CMD, CALL_NATIVE, REFLECT_API_PREFIX: by the command or operation
    VARIES_STEP,           // serialisation steps and debugger markers: by the state at run time
};

struct OpcodeInfo {
    const char* name;  // nullptr for the bytes that are not instructions (0)
    OperandKind operand;
    FlowKind flow;
    VariableEffect variable;
    // Fixed change of each value stack's depth (int, float, string, object, int/float/string/object array).
    std::array<int8_t, 8> delta;
};

// Entries 0..kLastOpcode; index with the opcode byte after checking it with isOpcode.
extern const std::array<OpcodeInfo, kLastOpcode + 1> opcodeTable;

inline bool isOpcode(int byte) { return byte >= 1 && byte <= kLastOpcode; }
inline const OpcodeInfo& opcodeInfo(int opcode) { return opcodeTable[isOpcode(opcode) ? opcode : 0]; }

// The operand kind of an opcode (none for a byte that is not an instruction).
inline OperandKind operandKind(int opcode) { return opcodeInfo(opcode).operand; }

// Bytes of an instruction by its operand kind; a text operand adds the text's length (without NUL).
int instructionSize(OperandKind kind, int textLength = 0);

// Bytes of the instruction at the position, or 0 when its operand runs past the end of the code (an inline text
// without its NUL or a cut number).
int instructionLength(const uint8_t* code, int codeSize, int position);

// Little-endian operand access.
int32_t readInt32(const uint8_t* bytes);
float readFloat32(const uint8_t* bytes);
void writeInt32(uint8_t* bytes, int32_t value);

}  // namespace kestrel

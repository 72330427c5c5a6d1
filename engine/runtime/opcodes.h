// The bytecode instruction set, written once: the list below gives every opcode's name (in the order of its number
// from 1), operand kind, control flow, the kind of stack effect beyond the fixed part, and the fixed change of each
// value stack's depth. The Opcode enum, the opcode table (used by the code layout, module files, the code generator,
// the verifier and the disassembler) and the interpreter's dispatch table are made from it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace kestrel {

// name, operand, flow, variable effect, and the fixed effect on the value stacks written as the instruction set writes
// it: per stack (I, F, S, O for int, float, string, object, IA, FA, SA, OA for the arrays of those) the cells taken
// (-n) and then the cells pushed (+n). NULL_REF is the opcode spelled "NULL", a name C keeps for itself.
#define KRL_OPCODE_LIST(X) \
    X(ICONST,                                INT,   NEXT,   NOT,           "I +1") \
    X(FCONST,                                FLOAT, NEXT,   NOT,           "F +1") \
    X(SCONST,                                TEXT,  NEXT,   NOT,           "S +1") \
    X(LILOAD,                                INT,   NEXT,   NOT,           "I +1") \
    X(LFLOAD,                                INT,   NEXT,   NOT,           "F +1") \
    X(LSLOAD,                                INT,   NEXT,   NOT,           "S +1") \
    X(LRLOAD,                                INT,   NEXT,   NOT,           "O +1") \
    X(LAILOAD,                               INT,   NEXT,   NOT,           "") \
    X(LAFLOAD,                               INT,   NEXT,   NOT,           "") \
    X(LASLOAD,                               INT,   NEXT,   NOT,           "") \
    X(LARLOAD,                               INT,   NEXT,   NOT,           "") \
    X(LISTORE,                               INT,   NEXT,   NOT,           "I -1") \
    X(LFSTORE,                               INT,   NEXT,   NOT,           "F -1") \
    X(LSSTORE,                               INT,   NEXT,   NOT,           "S -1") \
    X(LRSTORE,                               INT,   NEXT,   NOT,           "O -1") \
    X(LAISTORE,                              INT,   NEXT,   NOT,           "") \
    X(LAFSTORE,                              INT,   NEXT,   NOT,           "") \
    X(LASSTORE,                              INT,   NEXT,   NOT,           "") \
    X(LARSTORE,                              INT,   NEXT,   NOT,           "") \
    X(GILOAD,                                INT,   NEXT,   NOT,           "I +1") \
    X(GFLOAD,                                INT,   NEXT,   NOT,           "F +1") \
    X(GSLOAD,                                INT,   NEXT,   NOT,           "S +1") \
    X(GRLOAD,                                INT,   NEXT,   NOT,           "O +1") \
    X(GAILOAD,                               INT,   NEXT,   NOT,           "IA +1") \
    X(GAFLOAD,                               INT,   NEXT,   NOT,           "FA +1") \
    X(GASLOAD,                               INT,   NEXT,   NOT,           "SA +1") \
    X(GARLOAD,                               INT,   NEXT,   NOT,           "OA +1") \
    X(GISTORE,                               INT,   NEXT,   NOT,           "I -1") \
    X(GFSTORE,                               INT,   NEXT,   NOT,           "F -1") \
    X(GSSTORE,                               INT,   NEXT,   NOT,           "S -1") \
    X(GRSTORE,                               INT,   NEXT,   NOT,           "O -1") \
    X(GAISTORE,                              INT,   NEXT,   NOT,           "IA -1") \
    X(GAFSTORE,                              INT,   NEXT,   NOT,           "FA -1") \
    X(GASSTORE,                              INT,   NEXT,   NOT,           "SA -1") \
    X(GARSTORE,                              INT,   NEXT,   NOT,           "OA -1") \
    X(IPOP,                                  NONE,  NEXT,   NOT,           "I -1") \
    X(FPOP,                                  NONE,  NEXT,   NOT,           "F -1") \
    X(SPOP,                                  NONE,  NEXT,   NOT,           "S -1") \
    X(RPOP,                                  NONE,  NEXT,   NOT,           "O -1") \
    X(AIPOP,                                 NONE,  NEXT,   NOT,           "IA -1") \
    X(AFPOP,                                 NONE,  NEXT,   NOT,           "FA -1") \
    X(ASPOP,                                 NONE,  NEXT,   NOT,           "SA -1") \
    X(ARPOP,                                 NONE,  NEXT,   NOT,           "OA -1") \
    X(IPOP_x,                                INT,   NEXT,   OPERAND_CELLS, "") \
    X(FPOP_x,                                INT,   NEXT,   OPERAND_CELLS, "") \
    X(SPOP_x,                                INT,   NEXT,   OPERAND_CELLS, "") \
    X(RPOP_x,                                INT,   NEXT,   OPERAND_CELLS, "") \
    X(AIPOP_x,                               INT,   NEXT,   OPERAND_CELLS, "") \
    X(AFPOP_x,                               INT,   NEXT,   OPERAND_CELLS, "") \
    X(ASPOP_x,                               INT,   NEXT,   OPERAND_CELLS, "") \
    X(ARPOP_x,                               INT,   NEXT,   OPERAND_CELLS, "") \
    X(JMP,                                   INT,   JUMP,   NOT,           "") \
    X(JMPF,                                  INT,   BRANCH, NOT,           "I -1") \
    X(JMPT,                                  INT,   BRANCH, NOT,           "I -1") \
    X(IEQ,                                   NONE,  NEXT,   NOT,           "I -2 +1") \
    X(INE,                                   NONE,  NEXT,   NOT,           "I -2 +1") \
    X(IGT,                                   NONE,  NEXT,   NOT,           "I -2 +1") \
    X(IGE,                                   NONE,  NEXT,   NOT,           "I -2 +1") \
    X(ILT,                                   NONE,  NEXT,   NOT,           "I -2 +1") \
    X(ILE,                                   NONE,  NEXT,   NOT,           "I -2 +1") \
    X(FEQ,                                   NONE,  NEXT,   NOT,           "F -2, I +1") \
    X(FNE,                                   NONE,  NEXT,   NOT,           "F -2, I +1") \
    X(FGT,                                   NONE,  NEXT,   NOT,           "F -2, I +1") \
    X(FGE,                                   NONE,  NEXT,   NOT,           "F -2, I +1") \
    X(FLT,                                   NONE,  NEXT,   NOT,           "F -2, I +1") \
    X(FLE,                                   NONE,  NEXT,   NOT,           "F -2, I +1") \
    X(SEQ,                                   NONE,  NEXT,   NOT,           "S -2, I +1") \
    X(SNE,                                   NONE,  NEXT,   NOT,           "S -2, I +1") \
    X(SGT,                                   NONE,  NEXT,   NOT,           "S -2, I +1") \
    X(SGE,                                   NONE,  NEXT,   NOT,           "S -2, I +1") \
    X(SLT,                                   NONE,  NEXT,   NOT,           "S -2, I +1") \
    X(SLE,                                   NONE,  NEXT,   NOT,           "S -2, I +1") \
    X(REQ,                                   NONE,  NEXT,   NOT,           "O -2, I +1") \
    X(RNE,                                   NONE,  NEXT,   NOT,           "O -2, I +1") \
    X(IMUL,                                  NONE,  NEXT,   NOT,           "I -2 +1") \
    X(FMUL,                                  NONE,  NEXT,   NOT,           "F -2 +1") \
    X(IDIV,                                  NONE,  NEXT,   NOT,           "I -2 +1") \
    X(FDIV,                                  NONE,  NEXT,   NOT,           "F -2 +1") \
    X(IADD,                                  NONE,  NEXT,   NOT,           "I -2 +1") \
    X(FADD,                                  NONE,  NEXT,   NOT,           "F -2 +1") \
    X(SADD,                                  NONE,  NEXT,   NOT,           "S -2 +1") \
    X(ISUB,                                  NONE,  NEXT,   NOT,           "I -2 +1") \
    X(FSUB,                                  NONE,  NEXT,   NOT,           "F -2 +1") \
    X(INEG,                                  NONE,  NEXT,   NOT,           "I -1 +1") \
    X(FNEG,                                  NONE,  NEXT,   NOT,           "F -1 +1") \
    X(IMOD,                                  NONE,  NEXT,   NOT,           "I -2 +1") \
    X(FMOD,                                  NONE,  NEXT,   NOT,           "F -2 +1") \
    X(FPOW,                                  NONE,  NEXT,   NOT,           "F -2 +1") \
    X(OR,                                    NONE,  NEXT,   NOT,           "I -2 +1") \
    X(XOR,                                   NONE,  NEXT,   NOT,           "I -2 +1") \
    X(AND,                                   NONE,  NEXT,   NOT,           "I -2 +1") \
    X(NOT,                                   NONE,  NEXT,   NOT,           "I -1 +1") \
    X(SHL,                                   NONE,  NEXT,   NOT,           "I -2 +1") \
    X(SHR,                                   NONE,  NEXT,   NOT,           "I -2 +1") \
    X(I2F,                                   NONE,  NEXT,   NOT,           "I -1, F +1") \
    X(I2S,                                   NONE,  NEXT,   NOT,           "I -1, S +1") \
    X(F2I,                                   NONE,  NEXT,   NOT,           "F -1, I +1") \
    X(F2S,                                   NONE,  NEXT,   NOT,           "F -1, S +1") \
    X(S2I,                                   NONE,  NEXT,   NOT,           "S -1, I +1") \
    X(S2F,                                   NONE,  NEXT,   NOT,           "S -1, F +1") \
    X(R2S,                                   NONE,  NEXT,   NOT,           "O -1, S +1") \
    X(IDUP,                                  NONE,  NEXT,   NOT,           "I -1 +2") \
    X(FDUP,                                  NONE,  NEXT,   NOT,           "F -1 +2") \
    X(SDUP,                                  NONE,  NEXT,   NOT,           "S -1 +2") \
    X(RDUP,                                  NONE,  NEXT,   NOT,           "O -1 +2") \
    X(AIDUP,                                 NONE,  NEXT,   NOT,           "") \
    X(AFDUP,                                 NONE,  NEXT,   NOT,           "") \
    X(ASDUP,                                 NONE,  NEXT,   NOT,           "") \
    X(ARDUP,                                 NONE,  NEXT,   NOT,           "") \
    X(CALL,                                  INT,   NEXT,   CALL,          "") \
    X(RET_FROM_DEL,                          NONE,  RETURN, NOT,           "") \
    X(RET,                                   NONE,  RETURN, NOT,           "") \
    X(IRET,                                  NONE,  RETURN, NOT,           "I -1") \
    X(FRET,                                  NONE,  RETURN, NOT,           "F -1") \
    X(SRET,                                  NONE,  RETURN, NOT,           "S -1") \
    X(RRET,                                  NONE,  RETURN, NOT,           "O -1") \
    X(AIRET,                                 NONE,  RETURN, NOT,           "IA -1") \
    X(AFRET,                                 NONE,  RETURN, NOT,           "FA -1") \
    X(ASRET,                                 NONE,  RETURN, NOT,           "SA -1") \
    X(ARRET,                                 NONE,  RETURN, NOT,           "OA -1") \
    X(CALL_EXT,                              INT2,  NEXT,   CALL,          "") \
    X(CMD,                                   INT,   NEXT,   HOST,          "") \
    X(NULL_REF,                              NONE,  NEXT,   NOT,           "O +1") \
    X(NULL_FUNC_PTR,                         NONE,  NEXT,   NOT,           "I +1") \
    X(NEW,                                   INT,   NEXT,   NOT,           "O +1") \
    X(FIRST,                                 INT,   NEXT,   NOT,           "O +1") \
    X(LAST,                                  INT,   NEXT,   NOT,           "O +1") \
    X(BEFORE,                                NONE,  NEXT,   NOT,           "O -1 +1") \
    X(AFTER,                                 NONE,  NEXT,   NOT,           "O -1 +1") \
    X(AFTER_SUB,                             INT2,  NEXT,   NOT,           "O -1 +1") \
    X(INSERT_BEFORE,                         NONE,  NEXT,   NOT,           "O -2") \
    X(INSERT_AFTER,                          NONE,  NEXT,   NOT,           "O -2") \
    X(DEL,                                   NONE,  NEXT,   NOT,           "O -1") \
    X(INEWARRAY,                             INT,   NEXT,   OPERAND_INTS,  "IA +1") \
    X(FNEWARRAY,                             INT,   NEXT,   OPERAND_INTS,  "FA +1") \
    X(SNEWARRAY,                             INT,   NEXT,   OPERAND_INTS,  "SA +1") \
    X(RNEWARRAY,                             INT,   NEXT,   OPERAND_INTS,  "OA +1") \
    X(IGETELT,                               NONE,  NEXT,   INDEXES,       "IA -1, I +1") \
    X(FGETELT,                               NONE,  NEXT,   INDEXES,       "FA -1, F +1") \
    X(SGETELT,                               NONE,  NEXT,   INDEXES,       "SA -1, S +1") \
    X(RGETELT,                               NONE,  NEXT,   INDEXES,       "OA -1, O +1") \
    X(ISETELT,                               NONE,  NEXT,   INDEXES,       "I -1, IA -1") \
    X(FSETELT,                               NONE,  NEXT,   INDEXES,       "F -1, FA -1") \
    X(SSETELT,                               NONE,  NEXT,   INDEXES,       "S -1, SA -1") \
    X(RSETELT,                               NONE,  NEXT,   INDEXES,       "O -1, OA -1") \
    X(IGETFIELD,                             INT,   NEXT,   NOT,           "O -1, I +1") \
    X(FGETFIELD,                             INT,   NEXT,   NOT,           "O -1, F +1") \
    X(SGETFIELD,                             INT,   NEXT,   NOT,           "O -1, S +1") \
    X(RGETFIELD,                             INT,   NEXT,   NOT,           "O -1 +1") \
    X(AIGETFIELD,                            INT,   NEXT,   NOT,           "O -1, IA +1") \
    X(AFGETFIELD,                            INT,   NEXT,   NOT,           "O -1, FA +1") \
    X(ASGETFIELD,                            INT,   NEXT,   NOT,           "O -1, SA +1") \
    X(ARGETFIELD,                            INT,   NEXT,   NOT,           "O -1, OA +1") \
    X(ISETFIELD,                             INT,   NEXT,   NOT,           "I -1, O -1") \
    X(FSETFIELD,                             INT,   NEXT,   NOT,           "F -1, O -1") \
    X(SSETFIELD,                             INT,   NEXT,   NOT,           "S -1, O -1") \
    X(RSETFIELD,                             INT,   NEXT,   NOT,           "O -2") \
    X(AISETFIELD,                            INT,   NEXT,   NOT,           "O -1, IA -1") \
    X(AFSETFIELD,                            INT,   NEXT,   NOT,           "O -1, FA -1") \
    X(ASSETFIELD,                            INT,   NEXT,   NOT,           "O -1, SA -1") \
    X(ARSETFIELD,                            INT,   NEXT,   NOT,           "O -1, OA -1") \
    X(IABS,                                  NONE,  NEXT,   NOT,           "I -1 +1") \
    X(FABS,                                  NONE,  NEXT,   NOT,           "F -1 +1") \
    X(IARRAY_SIZE,                           NONE,  NEXT,   NOT,           "I -1 +1, IA -1") \
    X(FARRAY_SIZE,                           NONE,  NEXT,   NOT,           "I -1 +1, FA -1") \
    X(SARRAY_SIZE,                           NONE,  NEXT,   NOT,           "I -1 +1, SA -1") \
    X(RARRAY_SIZE,                           NONE,  NEXT,   NOT,           "I -1 +1, OA -1") \
    X(NEW_EXT,                               INT2,  NEXT,   NOT,           "O +1") \
    X(DEL_EACH,                              INT,   NEXT,   NOT,           "") \
    X(DEL_EACH_EXT,                          INT2,  NEXT,   NOT,           "") \
    X(INITIALIZED,                           NONE,  NEXT,   NOT,           "") \
    X(INIT_IMPORT,                           INT,   NEXT,   NOT,           "I +1") \
    X(FIRST_SUB,                             INT2,  NEXT,   NOT,           "O +1") \
    X(FIRST_EXT,                             INT2,  NEXT,   NOT,           "O +1") \
    X(LAST_EXT,                              INT2,  NEXT,   NOT,           "O +1") \
    X(VIRT_CALL,                             INT,   NEXT,   CALL,          "") \
    X(FUNCPTR,                               INT,   NEXT,   NOT,           "I +1") \
    X(FUNCPTR_EXT,                           INT2,  NEXT,   NOT,           "I +1") \
    X(CALLPTR,                               NONE,  NEXT,   CALL,          "I -1") \
    X(OPEN_WRITE_STREAM,                     NONE,  NEXT,   NOT,           "") \
    X(OPEN_READ_STREAM,                      NONE,  NEXT,   NOT,           "") \
    X(WRITE_OBJ_REC,                         NONE,  NEXT,   STEP,          "") \
    X(READ_OBJ_REC,                          NONE,  NEXT,   STEP,          "") \
    X(START_WRITE_OBJ_REC,                   NONE,  NEXT,   NOT,           "I -1") \
    X(END_WRITE_OBJ_REC,                     NONE,  NEXT,   STEP,          "") \
    X(START_READ_OBJ_REC,                    NONE,  NEXT,   NOT,           "I -1") \
    X(END_READ_OBJ_REC,                      NONE,  NEXT,   STEP,          "") \
    X(CAST,                                  INT2,  NEXT,   NOT,           "O -1 +1") \
    X(ISA,                                   INT2,  NEXT,   NOT,           "O -1, I +1") \
    X(REFLECT_API_PREFIX,                    INT,   NEXT,   HOST,          "") \
    X(DBG_SRC_LINE_MARKER_START,             NONE,  NEXT,   NOT,           "") \
    X(DBG_SRC_LINE_MARKER_START__BREAKPOINT, NONE,  NEXT,   NOT,           "") \
    X(DBG_SRC_LINE_MARKER_END,               NONE,  NEXT,   STEP,          "") \
    X(STOP,                                  NONE,  NEXT,   NOT,           "") \
    X(ABORT,                                 NONE,  NEXT,   NOT,           "I -1") \
    X(CALL_NATIVE,                           INT,   NEXT,   HOST,          "") \
    X(ASSERT,                                NONE,  NEXT,   NOT,           "I -1, S -1") \
    X(ASSERT_DISABLED,                       NONE,  NEXT,   NOT,           "I -1, S -1") \
    X(CALL_ON_READ_OBJECT,                   NONE,  NEXT,   NOT,           "O -1 +1") \
    X(CALL_ON_WRITE_OBJECT,                  NONE,  NEXT,   NOT,           "O -1 +1") \
    X(CALL_COMPARE,                          NONE,  NEXT,   NOT,           "O -2, I +1") \
    X(CALL_CLONE,                            NONE,  NEXT,   NOT,           "O -1 +1") \
    X(CALL_TO_STRING,                        NONE,  NEXT,   NOT,           "O -1, S +1") \
    X(CALL_BASE_ON_READ_OBJECT,              NONE,  NEXT,   NOT,           "O -1 +1") \
    X(CALL_BASE_ON_WRITE_OBJECT,             NONE,  NEXT,   NOT,           "O -1 +1") \
    X(CALL_BASE_COMPARE,                     NONE,  NEXT,   NOT,           "O -2, I +1") \
    X(CALL_BASE_CLONE,                       NONE,  NEXT,   NOT,           "O -1 +1") \
    X(CALL_BASE_TO_STRING,                   NONE,  NEXT,   NOT,           "O -1, S +1")

// Opcode names live in their own namespace: several are also names of syntax-tree node kinds.
namespace op {
#define KRL_OPCODE_ENUM(name, ...) name,
enum Opcode : uint8_t {
    NOT_AN_OPCODE = 0,
    KRL_OPCODE_LIST(KRL_OPCODE_ENUM)
};
#undef KRL_OPCODE_ENUM
}  // namespace op

// The highest opcode; a byte of 0 or above it is not an instruction (the interpreter steps over it).
constexpr int kLastOpcode = 208;
static_assert(op::CALL_BASE_TO_STRING == kLastOpcode && op::NULL_REF == 123 && op::CALL == 110 && op::CMD == 122 &&
                  op::IABS == 162 && op::CAST == 188,
              "opcode numbering");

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
    FLOW_NEXT = 0,  // continues with the next instruction
    FLOW_JUMP,      // JMP: always at its target
    FLOW_BRANCH,    // JMPF, JMPT: the target or the next instruction
    FLOW_RETURN,    // leaves the function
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
    // The fixed effect on each value stack (int, float, string, object, int/float/string/object array): the cells
    // taken, then the cells pushed.
    std::array<int8_t, 8> pops;
    std::array<int8_t, 8> pushes;

    int delta(int valueClass) const { return pushes[valueClass] - pops[valueClass]; }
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

// Little-endian operand access, inline: code layout and module reading and writing call them for every operand. On
// a little-endian host the bytes are the value's own.
inline int32_t readInt32(const uint8_t* bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        int32_t value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                                uint32_t{bytes[3]} << 24);
}
float readFloat32(const uint8_t* bytes);
inline void writeInt32(uint8_t* bytes, int32_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, &value, sizeof value);
        return;
    }
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace kestrel

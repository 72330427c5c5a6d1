// The bytecode instruction set, written once: the list below gives every opcode's name (in the order of its number
// from 1), operand kind, control flow, the kind of stack effect beyond the fixed part, and the fixed change of each
// value stack's depth. The Opcode enum, the opcode table (used by the code layout, module files, the code generator,
// the verifier and the disassembler) and the interpreter's dispatch table are made from it.
#pragma once

#include <array>
#include <cstdint>

namespace kestrel {

// name, operand, flow, variable effect, fixed depth change of the int, float, string, object, int array, float
// array, string array and object array stacks. NULL_REF is the opcode spelled "NULL", a name C keeps for itself.
#define KRL_OPCODE_LIST(X) \
    X(ICONST,                                INT,   NEXT,   NOT,            1,  0,  0,  0,  0,  0,  0,  0) \
    X(FCONST,                                FLOAT, NEXT,   NOT,            0,  1,  0,  0,  0,  0,  0,  0) \
    X(SCONST,                                TEXT,  NEXT,   NOT,            0,  0,  1,  0,  0,  0,  0,  0) \
    X(LILOAD,                                INT,   NEXT,   NOT,            1,  0,  0,  0,  0,  0,  0,  0) \
    X(LFLOAD,                                INT,   NEXT,   NOT,            0,  1,  0,  0,  0,  0,  0,  0) \
    X(LSLOAD,                                INT,   NEXT,   NOT,            0,  0,  1,  0,  0,  0,  0,  0) \
    X(LRLOAD,                                INT,   NEXT,   NOT,            0,  0,  0,  1,  0,  0,  0,  0) \
    X(LAILOAD,                               INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(LAFLOAD,                               INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(LASLOAD,                               INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(LARLOAD,                               INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(LISTORE,                               INT,   NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(LFSTORE,                               INT,   NEXT,   NOT,            0, -1,  0,  0,  0,  0,  0,  0) \
    X(LSSTORE,                               INT,   NEXT,   NOT,            0,  0, -1,  0,  0,  0,  0,  0) \
    X(LRSTORE,                               INT,   NEXT,   NOT,            0,  0,  0, -1,  0,  0,  0,  0) \
    X(LAISTORE,                              INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(LAFSTORE,                              INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(LASSTORE,                              INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(LARSTORE,                              INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(GILOAD,                                INT,   NEXT,   NOT,            1,  0,  0,  0,  0,  0,  0,  0) \
    X(GFLOAD,                                INT,   NEXT,   NOT,            0,  1,  0,  0,  0,  0,  0,  0) \
    X(GSLOAD,                                INT,   NEXT,   NOT,            0,  0,  1,  0,  0,  0,  0,  0) \
    X(GRLOAD,                                INT,   NEXT,   NOT,            0,  0,  0,  1,  0,  0,  0,  0) \
    X(GAILOAD,                               INT,   NEXT,   NOT,            0,  0,  0,  0,  1,  0,  0,  0) \
    X(GAFLOAD,                               INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  1,  0,  0) \
    X(GASLOAD,                               INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0,  1,  0) \
    X(GARLOAD,                               INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  1) \
    X(GISTORE,                               INT,   NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(GFSTORE,                               INT,   NEXT,   NOT,            0, -1,  0,  0,  0,  0,  0,  0) \
    X(GSSTORE,                               INT,   NEXT,   NOT,            0,  0, -1,  0,  0,  0,  0,  0) \
    X(GRSTORE,                               INT,   NEXT,   NOT,            0,  0,  0, -1,  0,  0,  0,  0) \
    X(GAISTORE,                              INT,   NEXT,   NOT,            0,  0,  0,  0, -1,  0,  0,  0) \
    X(GAFSTORE,                              INT,   NEXT,   NOT,            0,  0,  0,  0,  0, -1,  0,  0) \
    X(GASSTORE,                              INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0, -1,  0) \
    X(GARSTORE,                              INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0, -1) \
    X(IPOP,                                  NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(FPOP,                                  NONE,  NEXT,   NOT,            0, -1,  0,  0,  0,  0,  0,  0) \
    X(SPOP,                                  NONE,  NEXT,   NOT,            0,  0, -1,  0,  0,  0,  0,  0) \
    X(RPOP,                                  NONE,  NEXT,   NOT,            0,  0,  0, -1,  0,  0,  0,  0) \
    X(AIPOP,                                 NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(AFPOP,                                 NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(ASPOP,                                 NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(ARPOP,                                 NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(IPOP_x,                                INT,   NEXT,   OPERAND_CELLS,  0,  0,  0,  0,  0,  0,  0,  0) \
    X(FPOP_x,                                INT,   NEXT,   OPERAND_CELLS,  0,  0,  0,  0,  0,  0,  0,  0) \
    X(SPOP_x,                                INT,   NEXT,   OPERAND_CELLS,  0,  0,  0,  0,  0,  0,  0,  0) \
    X(RPOP_x,                                INT,   NEXT,   OPERAND_CELLS,  0,  0,  0,  0,  0,  0,  0,  0) \
    X(AIPOP_x,                               INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(AFPOP_x,                               INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(ASPOP_x,                               INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(ARPOP_x,                               INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(JMP,                                   INT,   JUMP,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(JMPF,                                  INT,   BRANCH, NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(JMPT,                                  INT,   BRANCH, NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(IEQ,                                   NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(INE,                                   NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(IGT,                                   NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(IGE,                                   NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(ILT,                                   NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(ILE,                                   NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(FEQ,                                   NONE,  NEXT,   NOT,            1, -2,  0,  0,  0,  0,  0,  0) \
    X(FNE,                                   NONE,  NEXT,   NOT,            1, -2,  0,  0,  0,  0,  0,  0) \
    X(FGT,                                   NONE,  NEXT,   NOT,            1, -2,  0,  0,  0,  0,  0,  0) \
    X(FGE,                                   NONE,  NEXT,   NOT,            1, -2,  0,  0,  0,  0,  0,  0) \
    X(FLT,                                   NONE,  NEXT,   NOT,            1, -2,  0,  0,  0,  0,  0,  0) \
    X(FLE,                                   NONE,  NEXT,   NOT,            1, -2,  0,  0,  0,  0,  0,  0) \
    X(SEQ,                                   NONE,  NEXT,   NOT,            1,  0, -2,  0,  0,  0,  0,  0) \
    X(SNE,                                   NONE,  NEXT,   NOT,            1,  0, -2,  0,  0,  0,  0,  0) \
    X(SGT,                                   NONE,  NEXT,   NOT,            1,  0, -2,  0,  0,  0,  0,  0) \
    X(SGE,                                   NONE,  NEXT,   NOT,            1,  0, -2,  0,  0,  0,  0,  0) \
    X(SLT,                                   NONE,  NEXT,   NOT,            1,  0, -2,  0,  0,  0,  0,  0) \
    X(SLE,                                   NONE,  NEXT,   NOT,            1,  0, -2,  0,  0,  0,  0,  0) \
    X(REQ,                                   NONE,  NEXT,   NOT,            1,  0,  0, -2,  0,  0,  0,  0) \
    X(RNE,                                   NONE,  NEXT,   NOT,            1,  0,  0, -2,  0,  0,  0,  0) \
    X(IMUL,                                  NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(FMUL,                                  NONE,  NEXT,   NOT,            0, -1,  0,  0,  0,  0,  0,  0) \
    X(IDIV,                                  NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(FDIV,                                  NONE,  NEXT,   NOT,            0, -1,  0,  0,  0,  0,  0,  0) \
    X(IADD,                                  NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(FADD,                                  NONE,  NEXT,   NOT,            0, -1,  0,  0,  0,  0,  0,  0) \
    X(SADD,                                  NONE,  NEXT,   NOT,            0,  0, -1,  0,  0,  0,  0,  0) \
    X(ISUB,                                  NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(FSUB,                                  NONE,  NEXT,   NOT,            0, -1,  0,  0,  0,  0,  0,  0) \
    X(INEG,                                  NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(FNEG,                                  NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(IMOD,                                  NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(FMOD,                                  NONE,  NEXT,   NOT,            0, -1,  0,  0,  0,  0,  0,  0) \
    X(FPOW,                                  NONE,  NEXT,   NOT,            0, -1,  0,  0,  0,  0,  0,  0) \
    X(OR,                                    NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(XOR,                                   NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(AND,                                   NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(NOT,                                   NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(SHL,                                   NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(SHR,                                   NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(I2F,                                   NONE,  NEXT,   NOT,           -1,  1,  0,  0,  0,  0,  0,  0) \
    X(I2S,                                   NONE,  NEXT,   NOT,           -1,  0,  1,  0,  0,  0,  0,  0) \
    X(F2I,                                   NONE,  NEXT,   NOT,            1, -1,  0,  0,  0,  0,  0,  0) \
    X(F2S,                                   NONE,  NEXT,   NOT,            0, -1,  1,  0,  0,  0,  0,  0) \
    X(S2I,                                   NONE,  NEXT,   NOT,            1,  0, -1,  0,  0,  0,  0,  0) \
    X(S2F,                                   NONE,  NEXT,   NOT,            0,  1, -1,  0,  0,  0,  0,  0) \
    X(R2S,                                   NONE,  NEXT,   NOT,            0,  0,  1, -1,  0,  0,  0,  0) \
    X(IDUP,                                  NONE,  NEXT,   NOT,            1,  0,  0,  0,  0,  0,  0,  0) \
    X(FDUP,                                  NONE,  NEXT,   NOT,            0,  1,  0,  0,  0,  0,  0,  0) \
    X(SDUP,                                  NONE,  NEXT,   NOT,            0,  0,  1,  0,  0,  0,  0,  0) \
    X(RDUP,                                  NONE,  NEXT,   NOT,            0,  0,  0,  1,  0,  0,  0,  0) \
    X(AIDUP,                                 NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(AFDUP,                                 NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(ASDUP,                                 NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(ARDUP,                                 NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(CALL,                                  INT,   NEXT,   CALL,           0,  0,  0,  0,  0,  0,  0,  0) \
    X(RET_FROM_DEL,                          NONE,  RETURN, NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(RET,                                   NONE,  RETURN, NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(IRET,                                  NONE,  RETURN, NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(FRET,                                  NONE,  RETURN, NOT,            0, -1,  0,  0,  0,  0,  0,  0) \
    X(SRET,                                  NONE,  RETURN, NOT,            0,  0, -1,  0,  0,  0,  0,  0) \
    X(RRET,                                  NONE,  RETURN, NOT,            0,  0,  0, -1,  0,  0,  0,  0) \
    X(AIRET,                                 NONE,  RETURN, NOT,            0,  0,  0,  0, -1,  0,  0,  0) \
    X(AFRET,                                 NONE,  RETURN, NOT,            0,  0,  0,  0,  0, -1,  0,  0) \
    X(ASRET,                                 NONE,  RETURN, NOT,            0,  0,  0,  0,  0,  0, -1,  0) \
    X(ARRET,                                 NONE,  RETURN, NOT,            0,  0,  0,  0,  0,  0,  0, -1) \
    X(CALL_EXT,                              INT2,  NEXT,   CALL,           0,  0,  0,  0,  0,  0,  0,  0) \
    X(CMD,                                   INT,   NEXT,   HOST,           0,  0,  0,  0,  0,  0,  0,  0) \
    X(NULL_REF,                              NONE,  NEXT,   NOT,            0,  0,  0,  1,  0,  0,  0,  0) \
    X(NULL_FUNC_PTR,                         NONE,  NEXT,   NOT,            1,  0,  0,  0,  0,  0,  0,  0) \
    X(NEW,                                   INT,   NEXT,   NOT,            0,  0,  0,  1,  0,  0,  0,  0) \
    X(FIRST,                                 INT,   NEXT,   NOT,            0,  0,  0,  1,  0,  0,  0,  0) \
    X(LAST,                                  INT,   NEXT,   NOT,            0,  0,  0,  1,  0,  0,  0,  0) \
    X(BEFORE,                                NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(AFTER,                                 NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(AFTER_SUB,                             INT2,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(INSERT_BEFORE,                         NONE,  NEXT,   NOT,            0,  0,  0, -2,  0,  0,  0,  0) \
    X(INSERT_AFTER,                          NONE,  NEXT,   NOT,            0,  0,  0, -2,  0,  0,  0,  0) \
    X(DEL,                                   NONE,  NEXT,   NOT,            0,  0,  0, -1,  0,  0,  0,  0) \
    X(INEWARRAY,                             INT,   NEXT,   OPERAND_INTS,   0,  0,  0,  0,  1,  0,  0,  0) \
    X(FNEWARRAY,                             INT,   NEXT,   OPERAND_INTS,   0,  0,  0,  0,  0,  1,  0,  0) \
    X(SNEWARRAY,                             INT,   NEXT,   OPERAND_INTS,   0,  0,  0,  0,  0,  0,  1,  0) \
    X(RNEWARRAY,                             INT,   NEXT,   OPERAND_INTS,   0,  0,  0,  0,  0,  0,  0,  1) \
    X(IGETELT,                               NONE,  NEXT,   INDEXES,        1,  0,  0,  0, -1,  0,  0,  0) \
    X(FGETELT,                               NONE,  NEXT,   INDEXES,        0,  1,  0,  0,  0, -1,  0,  0) \
    X(SGETELT,                               NONE,  NEXT,   INDEXES,        0,  0,  1,  0,  0,  0, -1,  0) \
    X(RGETELT,                               NONE,  NEXT,   INDEXES,        0,  0,  0,  1,  0,  0,  0, -1) \
    X(ISETELT,                               NONE,  NEXT,   INDEXES,       -1,  0,  0,  0, -1,  0,  0,  0) \
    X(FSETELT,                               NONE,  NEXT,   INDEXES,        0, -1,  0,  0,  0, -1,  0,  0) \
    X(SSETELT,                               NONE,  NEXT,   INDEXES,        0,  0, -1,  0,  0,  0, -1,  0) \
    X(RSETELT,                               NONE,  NEXT,   INDEXES,        0,  0,  0, -1,  0,  0,  0, -1) \
    X(IGETFIELD,                             INT,   NEXT,   NOT,            1,  0,  0, -1,  0,  0,  0,  0) \
    X(FGETFIELD,                             INT,   NEXT,   NOT,            0,  1,  0, -1,  0,  0,  0,  0) \
    X(SGETFIELD,                             INT,   NEXT,   NOT,            0,  0,  1, -1,  0,  0,  0,  0) \
    X(RGETFIELD,                             INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(AIGETFIELD,                            INT,   NEXT,   NOT,            0,  0,  0, -1,  1,  0,  0,  0) \
    X(AFGETFIELD,                            INT,   NEXT,   NOT,            0,  0,  0, -1,  0,  1,  0,  0) \
    X(ASGETFIELD,                            INT,   NEXT,   NOT,            0,  0,  0, -1,  0,  0,  1,  0) \
    X(ARGETFIELD,                            INT,   NEXT,   NOT,            0,  0,  0, -1,  0,  0,  0,  1) \
    X(ISETFIELD,                             INT,   NEXT,   NOT,           -1,  0,  0, -1,  0,  0,  0,  0) \
    X(FSETFIELD,                             INT,   NEXT,   NOT,            0, -1,  0, -1,  0,  0,  0,  0) \
    X(SSETFIELD,                             INT,   NEXT,   NOT,            0,  0, -1, -1,  0,  0,  0,  0) \
    X(RSETFIELD,                             INT,   NEXT,   NOT,            0,  0,  0, -2,  0,  0,  0,  0) \
    X(AISETFIELD,                            INT,   NEXT,   NOT,            0,  0,  0, -1, -1,  0,  0,  0) \
    X(AFSETFIELD,                            INT,   NEXT,   NOT,            0,  0,  0, -1,  0, -1,  0,  0) \
    X(ASSETFIELD,                            INT,   NEXT,   NOT,            0,  0,  0, -1,  0,  0, -1,  0) \
    X(ARSETFIELD,                            INT,   NEXT,   NOT,            0,  0,  0, -1,  0,  0,  0, -1) \
    X(IABS,                                  NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(FABS,                                  NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(IARRAY_SIZE,                           NONE,  NEXT,   NOT,            0,  0,  0,  0, -1,  0,  0,  0) \
    X(FARRAY_SIZE,                           NONE,  NEXT,   NOT,            0,  0,  0,  0,  0, -1,  0,  0) \
    X(SARRAY_SIZE,                           NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0, -1,  0) \
    X(RARRAY_SIZE,                           NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0, -1) \
    X(NEW_EXT,                               INT2,  NEXT,   NOT,            0,  0,  0,  1,  0,  0,  0,  0) \
    X(DEL_EACH,                              INT,   NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(DEL_EACH_EXT,                          INT2,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(INITIALIZED,                           NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(INIT_IMPORT,                           INT,   NEXT,   NOT,            1,  0,  0,  0,  0,  0,  0,  0) \
    X(FIRST_SUB,                             INT2,  NEXT,   NOT,            0,  0,  0,  1,  0,  0,  0,  0) \
    X(FIRST_EXT,                             INT2,  NEXT,   NOT,            0,  0,  0,  1,  0,  0,  0,  0) \
    X(LAST_EXT,                              INT2,  NEXT,   NOT,            0,  0,  0,  1,  0,  0,  0,  0) \
    X(VIRT_CALL,                             INT,   NEXT,   CALL,           0,  0,  0,  0,  0,  0,  0,  0) \
    X(FUNCPTR,                               INT,   NEXT,   NOT,            1,  0,  0,  0,  0,  0,  0,  0) \
    X(FUNCPTR_EXT,                           INT2,  NEXT,   NOT,            1,  0,  0,  0,  0,  0,  0,  0) \
    X(CALLPTR,                               NONE,  NEXT,   CALL,          -1,  0,  0,  0,  0,  0,  0,  0) \
    X(OPEN_WRITE_STREAM,                     NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(OPEN_READ_STREAM,                      NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(WRITE_OBJ_REC,                         NONE,  NEXT,   STEP,           0,  0,  0,  0,  0,  0,  0,  0) \
    X(READ_OBJ_REC,                          NONE,  NEXT,   STEP,           0,  0,  0,  0,  0,  0,  0,  0) \
    X(START_WRITE_OBJ_REC,                   NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(END_WRITE_OBJ_REC,                     NONE,  NEXT,   STEP,           0,  0,  0,  0,  0,  0,  0,  0) \
    X(START_READ_OBJ_REC,                    NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(END_READ_OBJ_REC,                      NONE,  NEXT,   STEP,           0,  0,  0,  0,  0,  0,  0,  0) \
    X(CAST,                                  INT2,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(ISA,                                   INT2,  NEXT,   NOT,            1,  0,  0, -1,  0,  0,  0,  0) \
    X(REFLECT_API_PREFIX,                    INT,   NEXT,   HOST,           0,  0,  0,  0,  0,  0,  0,  0) \
    X(DBG_SRC_LINE_MARKER_START,             NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(DBG_SRC_LINE_MARKER_START__BREAKPOINT, NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(DBG_SRC_LINE_MARKER_END,               NONE,  NEXT,   STEP,           0,  0,  0,  0,  0,  0,  0,  0) \
    X(STOP,                                  NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(ABORT,                                 NONE,  NEXT,   NOT,           -1,  0,  0,  0,  0,  0,  0,  0) \
    X(CALL_NATIVE,                           INT,   NEXT,   HOST,           0,  0,  0,  0,  0,  0,  0,  0) \
    X(ASSERT,                                NONE,  NEXT,   NOT,           -1,  0, -1,  0,  0,  0,  0,  0) \
    X(ASSERT_DISABLED,                       NONE,  NEXT,   NOT,           -1,  0, -1,  0,  0,  0,  0,  0) \
    X(CALL_ON_READ_OBJECT,                   NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(CALL_ON_WRITE_OBJECT,                  NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(CALL_COMPARE,                          NONE,  NEXT,   NOT,            1,  0,  0, -2,  0,  0,  0,  0) \
    X(CALL_CLONE,                            NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(CALL_TO_STRING,                        NONE,  NEXT,   NOT,            0,  0,  1, -1,  0,  0,  0,  0) \
    X(CALL_BASE_ON_READ_OBJECT,              NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(CALL_BASE_ON_WRITE_OBJECT,             NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(CALL_BASE_COMPARE,                     NONE,  NEXT,   NOT,            1,  0,  0, -2,  0,  0,  0,  0) \
    X(CALL_BASE_CLONE,                       NONE,  NEXT,   NOT,            0,  0,  0,  0,  0,  0,  0,  0) \
    X(CALL_BASE_TO_STRING,                   NONE,  NEXT,   NOT,            0,  0,  1, -1,  0,  0,  0,  0)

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

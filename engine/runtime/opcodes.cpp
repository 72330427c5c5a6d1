// The opcode table: names, operand kinds, control flow and stack effects of the 208 instructions.
#include "engine/runtime/opcodes.h"

#include <cstring>

namespace kestrel {

using namespace op;

namespace {

enum Stack { I = 0, F, S, O, IA, FA, SA, OA };

struct TableBuilder {
    std::array<OpcodeInfo, kLastOpcode + 1> table{};

    constexpr OpcodeInfo& set(int op, const char* name, OperandKind operand = OPERAND_NONE) {
        OpcodeInfo& info = table[op];
        info.name = name;
        info.operand = operand;
        return info;
    }
    // Four opcodes in value-class order (int, float, string, object) or (int, float, string, object array), each
    // changing its own stack by delta; base is the class of the first.
    constexpr void family(int first, const char* const names[4], OperandKind operand, int base, int delta) {
        for (int i = 0; i < 4; ++i) {
            set(first + i, names[i], operand).delta[base + i] = static_cast<int8_t>(delta);
        }
    }
};

constexpr const char* kOpNames[][4] = {
    {"LILOAD", "LFLOAD", "LSLOAD", "LRLOAD"},         {"LAILOAD", "LAFLOAD", "LASLOAD", "LARLOAD"},
    {"LISTORE", "LFSTORE", "LSSTORE", "LRSTORE"},     {"LAISTORE", "LAFSTORE", "LASSTORE", "LARSTORE"},
    {"GILOAD", "GFLOAD", "GSLOAD", "GRLOAD"},         {"GAILOAD", "GAFLOAD", "GASLOAD", "GARLOAD"},
    {"GISTORE", "GFSTORE", "GSSTORE", "GRSTORE"},     {"GAISTORE", "GAFSTORE", "GASSTORE", "GARSTORE"},
    {"IPOP", "FPOP", "SPOP", "RPOP"},                 {"AIPOP", "AFPOP", "ASPOP", "ARPOP"},
    {"IPOP_x", "FPOP_x", "SPOP_x", "RPOP_x"},         {"AIPOP_x", "AFPOP_x", "ASPOP_x", "ARPOP_x"},
    {"IDUP", "FDUP", "SDUP", "RDUP"},                 {"AIDUP", "AFDUP", "ASDUP", "ARDUP"},
    {"IRET", "FRET", "SRET", "RRET"},                 {"AIRET", "AFRET", "ASRET", "ARRET"},
    {"INEWARRAY", "FNEWARRAY", "SNEWARRAY", "RNEWARRAY"}, {"IGETELT", "FGETELT", "SGETELT", "RGETELT"},
    {"ISETELT", "FSETELT", "SSETELT", "RSETELT"},     {"IGETFIELD", "FGETFIELD", "SGETFIELD", "RGETFIELD"},
    {"AIGETFIELD", "AFGETFIELD", "ASGETFIELD", "ARGETFIELD"}, {"ISETFIELD", "FSETFIELD", "SSETFIELD", "RSETFIELD"},
    {"AISETFIELD", "AFSETFIELD", "ASSETFIELD", "ARSETFIELD"},
    {"IARRAY_SIZE", "FARRAY_SIZE", "SARRAY_SIZE", "RARRAY_SIZE"},
};
enum NameGroup {
    N_LLOAD, N_LALOAD, N_LSTORE, N_LASTORE, N_GLOAD, N_GALOAD, N_GSTORE, N_GASTORE, N_POP, N_APOP, N_POPX, N_APOPX,
    N_DUP, N_ADUP, N_RET, N_ARET, N_NEWARRAY, N_GETELT, N_SETELT, N_GETFIELD, N_AGETFIELD, N_SETFIELD, N_ASETFIELD,
    N_ARRAY_SIZE,
};

constexpr std::array<OpcodeInfo, kLastOpcode + 1> buildTable() {
    TableBuilder b;
    b.set(ICONST, "ICONST", OPERAND_INT).delta[I] = 1;
    b.set(FCONST, "FCONST", OPERAND_FLOAT).delta[F] = 1;
    b.set(SCONST, "SCONST", OPERAND_TEXT).delta[S] = 1;

    b.family(LILOAD, kOpNames[N_LLOAD], OPERAND_INT, I, 1);
    b.family(LAILOAD, kOpNames[N_LALOAD], OPERAND_INT, IA, 0);
    b.family(LISTORE, kOpNames[N_LSTORE], OPERAND_INT, I, -1);
    b.family(LAISTORE, kOpNames[N_LASTORE], OPERAND_INT, IA, 0);
    b.family(GILOAD, kOpNames[N_GLOAD], OPERAND_INT, I, 1);
    b.family(GAILOAD, kOpNames[N_GALOAD], OPERAND_INT, IA, 1);
    b.family(GISTORE, kOpNames[N_GSTORE], OPERAND_INT, I, -1);
    b.family(GAISTORE, kOpNames[N_GASTORE], OPERAND_INT, IA, -1);
    b.family(IPOP, kOpNames[N_POP], OPERAND_NONE, I, -1);
    b.family(AIPOP, kOpNames[N_APOP], OPERAND_NONE, IA, 0);
    b.family(IPOP_x, kOpNames[N_POPX], OPERAND_INT, I, 0);
    for (int op = IPOP_x; op <= RPOP_x; ++op) b.table[op].variable = VARIES_OPERAND_CELLS;
    b.family(AIPOP_x, kOpNames[N_APOPX], OPERAND_INT, IA, 0);

    b.set(JMP, "JMP", OPERAND_INT).flow = FLOW_JUMP;
    for (auto [op, name] : {std::pair{JMPF, "JMPF"}, std::pair{JMPT, "JMPT"}}) {
        OpcodeInfo& info = b.set(op, name, OPERAND_INT);
        info.flow = FLOW_BRANCH;
        info.delta[I] = -1;
    }

    // Comparisons: two operands of one class become one int.
    const char* const compareNames[4][6] = {
        {"IEQ", "INE", "IGT", "IGE", "ILT", "ILE"},
        {"FEQ", "FNE", "FGT", "FGE", "FLT", "FLE"},
        {"SEQ", "SNE", "SGT", "SGE", "SLT", "SLE"},
        {"REQ", "RNE", nullptr, nullptr, nullptr, nullptr},
    };
    int op = IEQ;
    for (int cls = I; cls <= O; ++cls) {
        for (int i = 0; i < 6 && compareNames[cls][i]; ++i, ++op) {
            OpcodeInfo& info = b.set(op, compareNames[cls][i]);
            info.delta[cls] = static_cast<int8_t>(info.delta[cls] - 2);
            info.delta[I] = static_cast<int8_t>(info.delta[I] + 1);
        }
    }

    // Arithmetic: binary operators take two operands of a class and leave one; unary ones leave the depth.
    const struct {
        int op;
        const char* name;
        int cls;
        int delta;
    } arithmetic[] = {
        {IMUL, "IMUL", I, -1}, {FMUL, "FMUL", F, -1}, {IDIV, "IDIV", I, -1}, {FDIV, "FDIV", F, -1},
        {IADD, "IADD", I, -1}, {FADD, "FADD", F, -1}, {SADD, "SADD", S, -1}, {ISUB, "ISUB", I, -1},
        {FSUB, "FSUB", F, -1}, {INEG, "INEG", I, 0},  {FNEG, "FNEG", F, 0},  {IMOD, "IMOD", I, -1},
        {FMOD, "FMOD", F, -1}, {FPOW, "FPOW", F, -1}, {OR, "OR", I, -1},     {XOR, "XOR", I, -1},
        {AND, "AND", I, -1},   {NOT, "NOT", I, 0},    {SHL, "SHL", I, -1},   {SHR, "SHR", I, -1},
        {IABS, "IABS", I, 0},  {FABS, "FABS", F, 0},
    };
    for (const auto& a : arithmetic) b.set(a.op, a.name).delta[a.cls] = static_cast<int8_t>(a.delta);

    // Conversions: one value of a class becomes one of another.
    const struct {
        int op;
        const char* name;
        int from;
        int to;
    } conversions[] = {
        {I2F, "I2F", I, F}, {I2S, "I2S", I, S}, {F2I, "F2I", F, I}, {F2S, "F2S", F, S},
        {S2I, "S2I", S, I}, {S2F, "S2F", S, F}, {R2S, "R2S", O, S},
    };
    for (const auto& c : conversions) {
        OpcodeInfo& info = b.set(c.op, c.name);
        info.delta[c.from] = -1;
        info.delta[c.to] = 1;
    }

    b.family(IDUP, kOpNames[N_DUP], OPERAND_NONE, I, 1);
    b.family(AIDUP, kOpNames[N_ADUP], OPERAND_NONE, IA, 0);

    b.set(CALL, "CALL", OPERAND_INT).variable = VARIES_CALL;
    b.set(RET_FROM_DEL, "RET_FROM_DEL").flow = FLOW_RETURN;
    b.set(RET, "RET").flow = FLOW_RETURN;
    b.family(IRET, kOpNames[N_RET], OPERAND_NONE, I, -1);
    // Array returns pop the array and return it like the scalar returns.
    b.family(AIRET, kOpNames[N_ARET], OPERAND_NONE, IA, -1);
    for (int r = IRET; r <= ARRET; ++r) b.table[r].flow = FLOW_RETURN;
    b.set(CALL_EXT, "CALL_EXT", OPERAND_INT2).variable = VARIES_CALL;
    b.set(CMD, "CMD", OPERAND_INT).variable = VARIES_HOST;
    b.set(NULL_REF, "NULL").delta[O] = 1;
    b.set(NULL_FUNC_PTR, "NULL_FUNC_PTR").delta[I] = 1;

    b.set(NEW, "NEW", OPERAND_INT).delta[O] = 1;
    b.set(FIRST, "FIRST", OPERAND_INT).delta[O] = 1;
    b.set(LAST, "LAST", OPERAND_INT).delta[O] = 1;
    b.set(BEFORE, "BEFORE");
    b.set(AFTER, "AFTER");
    b.set(AFTER_SUB, "AFTER_SUB", OPERAND_INT2);
    b.set(INSERT_BEFORE, "INSERT_BEFORE").delta[O] = -2;
    b.set(INSERT_AFTER, "INSERT_AFTER").delta[O] = -2;
    b.set(DEL, "DEL").delta[O] = -1;

    b.family(INEWARRAY, kOpNames[N_NEWARRAY], OPERAND_INT, IA, 1);
    for (int n = INEWARRAY; n <= RNEWARRAY; ++n) b.table[n].variable = VARIES_OPERAND_INTS;
    // Element access: the array reference and one int per index go, the element comes or goes.
    for (int i = 0; i < 4; ++i) {
        OpcodeInfo& get = b.set(IGETELT + i, kOpNames[N_GETELT][i]);
        get.delta[IA + i] = -1;
        get.delta[I + i] = static_cast<int8_t>(get.delta[I + i] + 1);
        get.variable = VARIES_INDEXES;
        OpcodeInfo& put = b.set(ISETELT + i, kOpNames[N_SETELT][i]);
        put.delta[IA + i] = -1;
        put.delta[I + i] = static_cast<int8_t>(put.delta[I + i] - 1);
        put.variable = VARIES_INDEXES;
        OpcodeInfo& size = b.set(IARRAY_SIZE + i, kOpNames[N_ARRAY_SIZE][i]);
        size.delta[IA + i] = -1;
    }
    // Fields: the object goes, the value comes or goes.
    for (int i = 0; i < 4; ++i) {
        OpcodeInfo& get = b.set(IGETFIELD + i, kOpNames[N_GETFIELD][i], OPERAND_INT);
        get.delta[O] = -1;
        get.delta[I + i] = static_cast<int8_t>(get.delta[I + i] + 1);
        OpcodeInfo& aget = b.set(AIGETFIELD + i, kOpNames[N_AGETFIELD][i], OPERAND_INT);
        aget.delta[O] = -1;
        aget.delta[IA + i] = 1;
        OpcodeInfo& put = b.set(ISETFIELD + i, kOpNames[N_SETFIELD][i], OPERAND_INT);
        put.delta[O] = -1;
        put.delta[I + i] = static_cast<int8_t>(put.delta[I + i] - 1);
        OpcodeInfo& aput = b.set(AISETFIELD + i, kOpNames[N_ASETFIELD][i], OPERAND_INT);
        aput.delta[O] = -1;
        aput.delta[IA + i] = -1;
    }

    b.set(NEW_EXT, "NEW_EXT", OPERAND_INT2).delta[O] = 1;
    b.set(DEL_EACH, "DEL_EACH", OPERAND_INT);
    b.set(DEL_EACH_EXT, "DEL_EACH_EXT", OPERAND_INT2);
    b.set(INITIALIZED, "INITIALIZED");
    b.set(INIT_IMPORT, "INIT_IMPORT", OPERAND_INT).delta[I] = 1;
    b.set(FIRST_SUB, "FIRST_SUB", OPERAND_INT2).delta[O] = 1;
    b.set(FIRST_EXT, "FIRST_EXT", OPERAND_INT2).delta[O] = 1;
    b.set(LAST_EXT, "LAST_EXT", OPERAND_INT2).delta[O] = 1;
    b.set(VIRT_CALL, "VIRT_CALL", OPERAND_INT).variable = VARIES_CALL;
    b.set(FUNCPTR, "FUNCPTR", OPERAND_INT).delta[I] = 1;
    b.set(FUNCPTR_EXT, "FUNCPTR_EXT", OPERAND_INT2).delta[I] = 1;
    OpcodeInfo& callPointer = b.set(CALLPTR, "CALLPTR");
    callPointer.delta[I] = -1;
    callPointer.variable = VARIES_CALL;
    b.set(OPEN_WRITE_STREAM, "OPEN_WRITE_STREAM");
    b.set(OPEN_READ_STREAM, "OPEN_READ_STREAM");
    b.set(WRITE_OBJ_REC, "WRITE_OBJ_REC").variable = VARIES_STEP;
    b.set(READ_OBJ_REC, "READ_OBJ_REC").variable = VARIES_STEP;
    b.set(START_WRITE_OBJ_REC, "START_WRITE_OBJ_REC").delta[I] = -1;
    b.set(END_WRITE_OBJ_REC, "END_WRITE_OBJ_REC").variable = VARIES_STEP;
    b.set(START_READ_OBJ_REC, "START_READ_OBJ_REC").delta[I] = -1;
    b.set(END_READ_OBJ_REC, "END_READ_OBJ_REC").variable = VARIES_STEP;
    b.set(CAST, "CAST", OPERAND_INT2);
    OpcodeInfo& isa = b.set(ISA, "ISA", OPERAND_INT2);
    isa.delta[O] = -1;
    isa.delta[I] = 1;
    b.set(REFLECT_API_PREFIX, "REFLECT_API_PREFIX", OPERAND_INT).variable = VARIES_HOST;
    b.set(DBG_SRC_LINE_MARKER_START, "DBG_SRC_LINE_MARKER_START");
    b.set(DBG_SRC_LINE_MARKER_START__BREAKPOINT, "DBG_SRC_LINE_MARKER_START__BREAKPOINT");
    b.set(DBG_SRC_LINE_MARKER_END, "DBG_SRC_LINE_MARKER_END").variable = VARIES_STEP;
    b.set(STOP, "STOP");
    b.set(ABORT, "ABORT").delta[I] = -1;
    b.set(CALL_NATIVE, "CALL_NATIVE", OPERAND_INT).variable = VARIES_HOST;
    for (auto [op, name] : {std::pair{ASSERT, "ASSERT"}, std::pair{ASSERT_DISABLED, "ASSERT_DISABLED"}}) {
        OpcodeInfo& info = b.set(op, name);
        info.delta[I] = -1;
        info.delta[S] = -1;
    }

    // Special methods: the object stays (or becomes the result), Compare takes two and gives an int, ToString
    // gives a text. Each may call a method, which returns before the next instruction.
    const struct {
        int op;
        const char* name;
    } special[] = {
        {CALL_ON_READ_OBJECT, "CALL_ON_READ_OBJECT"},
        {CALL_ON_WRITE_OBJECT, "CALL_ON_WRITE_OBJECT"},
        {CALL_COMPARE, "CALL_COMPARE"},
        {CALL_CLONE, "CALL_CLONE"},
        {CALL_TO_STRING, "CALL_TO_STRING"},
        {CALL_BASE_ON_READ_OBJECT, "CALL_BASE_ON_READ_OBJECT"},
        {CALL_BASE_ON_WRITE_OBJECT, "CALL_BASE_ON_WRITE_OBJECT"},
        {CALL_BASE_COMPARE, "CALL_BASE_COMPARE"},
        {CALL_BASE_CLONE, "CALL_BASE_CLONE"},
        {CALL_BASE_TO_STRING, "CALL_BASE_TO_STRING"},
    };
    for (const auto& s : special) {
        OpcodeInfo& info = b.set(s.op, s.name);
        if (s.op == CALL_COMPARE || s.op == CALL_BASE_COMPARE) {
            info.delta[O] = -2;
            info.delta[I] = 1;
        } else if (s.op == CALL_TO_STRING || s.op == CALL_BASE_TO_STRING) {
            info.delta[O] = -1;
            info.delta[S] = 1;
        }
    }
    return b.table;
}

}  // namespace

// Built at compile time, so that no static initialiser can see it unbuilt.
constinit const std::array<OpcodeInfo, kLastOpcode + 1> opcodeTable = buildTable();

int instructionSize(OperandKind kind, int textLength) {
    switch (kind) {
        case OPERAND_INT:
        case OPERAND_FLOAT:
            return 5;
        case OPERAND_INT2:
            return 9;
        case OPERAND_TEXT:
            return textLength + 2;
        case OPERAND_NONE:
            break;
    }
    return 1;
}

int instructionLength(const uint8_t* code, int codeSize, int position) {
    if (position < 0 || position >= codeSize) return 0;
    OperandKind kind = operandKind(code[position]);
    if (kind == OPERAND_TEXT) {
        const void* nul = std::memchr(code + position + 1, 0, static_cast<size_t>(codeSize - position - 1));
        if (!nul) return 0;
        return static_cast<int>(static_cast<const uint8_t*>(nul) - (code + position)) + 1;
    }
    int length = instructionSize(kind);
    return length <= codeSize - position ? length : 0;
}

int32_t readInt32(const uint8_t* bytes) {
    return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                                uint32_t{bytes[3]} << 24);
}

float readFloat32(const uint8_t* bytes) {
    uint32_t bits = static_cast<uint32_t>(readInt32(bytes));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void writeInt32(uint8_t* bytes, int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace kestrel

// The opcode table: every instruction has its name and operand kind, the sizes follow the operand kinds, and the
// stack effects of the fixed-effect families are those of the instruction set.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/runtime/opcodes.h"

namespace {

using namespace kestrel;
using namespace kestrel::op;

// Pins the numbering from both sides. If kLastOpcode reached 209, the loop would demand a name for
// 209 while the check after it demands none.
TEST(OpcodeTable, EveryOpcodeHasOneNameAndByteZeroIsNone) {
    std::set<std::string> names;
    for (int op = 1; op <= kLastOpcode; ++op) {
        // The assertion ends the test at a missing name, because the next line builds a
        // std::string from the pointer and a null one is undefined behaviour there.
        ASSERT_NE(opcodeInfo(op).name, nullptr) << op;
        EXPECT_TRUE(names.insert(opcodeInfo(op).name).second) << opcodeInfo(op).name;
    }
    EXPECT_EQ(opcodeInfo(0).name, nullptr);
    EXPECT_EQ(opcodeInfo(209).name, nullptr);
    EXPECT_EQ(opcodeInfo(255).name, nullptr);
    EXPECT_STREQ(opcodeInfo(NULL_REF).name, "NULL");
    // Written as a number, as are the three below, so that an opcode inserted earlier in the
    // enumeration shows up as a shifted name. Names being unique, this and the line above also fix
    // NULL_REF at 123.
    EXPECT_STREQ(opcodeInfo(123).name, "NULL");
    EXPECT_STREQ(opcodeInfo(188).name, "CAST");
    EXPECT_STREQ(opcodeInfo(196).name, "CALL_NATIVE");
    EXPECT_STREQ(opcodeInfo(208).name, "CALL_BASE_TO_STRING");
}

TEST(OpcodeTable, OperandKindsAndSizes) {
    // The operand kinds of the instruction set, as ranges of opcodes.
    const std::vector<std::pair<int, int>> intRanges = {{1, 1},     {4, 35},    {44, 54},   {110, 110}, {122, 122},
                                                        {125, 127}, {134, 137}, {146, 161}, {169, 169}, {172, 172},
                                                        {176, 177}, {190, 190}, {196, 196}};
    // The two lists share no opcode and neither holds 2 or 3, so the order of the tests in the
    // loop below does not matter. Neighbours can differ: 168 and 170 take two ints, 169 takes one.
    const std::vector<std::pair<int, int>> twoIntRanges = {{121, 121}, {130, 130}, {168, 168}, {170, 170},
                                                           {173, 175}, {178, 178}, {188, 189}};
    auto inRanges = [](int op, const std::vector<std::pair<int, int>>& ranges) {
        for (auto [low, high] : ranges) {
            // Both ends are included, so {121, 121} stands for a single opcode.
            if (op >= low && op <= high) return true;
        }
        return false;
    };
    // Starts at 0, unlike the name test: a byte without an instruction must still report
    // OPERAND_NONE.
    for (int op = 0; op <= kLastOpcode; ++op) {
        OperandKind expected = OPERAND_NONE;
        if (inRanges(op, intRanges)) expected = OPERAND_INT;
        if (inRanges(op, twoIntRanges)) expected = OPERAND_INT2;
        if (op == 2) expected = OPERAND_FLOAT;
        if (op == 3) expected = OPERAND_TEXT;
        EXPECT_EQ(operandKind(op), expected) << op;
    }
    EXPECT_EQ(instructionSize(OPERAND_NONE), 1);
    EXPECT_EQ(instructionSize(OPERAND_INT), 5);
    EXPECT_EQ(instructionSize(OPERAND_FLOAT), 5);
    EXPECT_EQ(instructionSize(OPERAND_INT2), 9);
    // The second argument is the length of the text without its terminator: 1 opcode byte + 3
    // characters + 1 zero byte = 5.
    EXPECT_EQ(instructionSize(OPERAND_TEXT, 3), 5);
}

// A length of 0 means that no complete instruction starts at the offset, so a loop that steps by
// the result must check for 0 or it would never advance.
TEST(OpcodeTable, InstructionLengthStopsAtTheEndOfTheCode) {
    const std::vector<uint8_t> code = {SCONST, 'a', 'b', 0, ICONST, 1, 0, 0, 0, CALL_EXT, 1, 0, 0, 0, 2, 0};
    const int size = static_cast<int>(code.size());
    EXPECT_EQ(instructionLength(code.data(), size, 0), 4);
    EXPECT_EQ(instructionLength(code.data(), size, 4), 5);
    // CALL_EXT at offset 9 needs 9 bytes and would end at 18, but the code has 16, so the length
    // is 0 and not the 7 bytes that are left.
    EXPECT_EQ(instructionLength(code.data(), size, 9), 0);  // two operands cut off
    EXPECT_EQ(instructionLength(code.data(), size, size), 0);
    const std::vector<uint8_t> openText = {SCONST, 'a', 'b'};
    // Without a zero byte before the end the text never closes, and the search for it must stop at
    // the given size.
    EXPECT_EQ(instructionLength(openText.data(), 3, 0), 0);
    // Bytes that name no instruction count as one byte long, which lets a walk step over them; 0
    // stays reserved for cut-off code.
    const std::vector<uint8_t> notInstructions = {0, 230};
    EXPECT_EQ(instructionLength(notInstructions.data(), 2, 0), 1);
    EXPECT_EQ(instructionLength(notInstructions.data(), 2, 1), 1);
}

TEST(OpcodeTable, StackEffects) {
    using Delta = std::array<int8_t, 8>;
    // Each delta is pushes minus pops, one column per stack: 0 int, 1 float, 2 string, 3 object,
    // then 4 to 7 for arrays of those in the same order. FEQ, for example, takes two floats and
    // leaves an int: {1, -2, ...}.
    const struct {
        int op;
        Delta delta;
        // Tells what the delta leaves out. All zeros mean a neutral instruction only together with
        // VARIES_NOT, as for NOT; IPOP_x has the same zeros, but its real effect depends on its
        // operand.
        VariableEffect variable;
    } cases[] = {
        {ICONST, {1, 0, 0, 0, 0, 0, 0, 0}, VARIES_NOT},
        {LSSTORE, {0, 0, -1, 0, 0, 0, 0, 0}, VARIES_NOT},
        {GASLOAD, {0, 0, 0, 0, 0, 0, 1, 0}, VARIES_NOT},
        {AIPOP, {0, 0, 0, 0, -1, 0, 0, 0}, VARIES_NOT},  // discarding an array value takes it off its stack
        {IPOP_x, {0, 0, 0, 0, 0, 0, 0, 0}, VARIES_OPERAND_CELLS},
        {ASPOP_x, {0, 0, 0, 0, 0, 0, 0, 0}, VARIES_OPERAND_CELLS},
        {JMPT, {-1, 0, 0, 0, 0, 0, 0, 0}, VARIES_NOT},
        {ILE, {-1, 0, 0, 0, 0, 0, 0, 0}, VARIES_NOT},
        {FEQ, {1, -2, 0, 0, 0, 0, 0, 0}, VARIES_NOT},
        {SLT, {1, 0, -2, 0, 0, 0, 0, 0}, VARIES_NOT},
        {RNE, {1, 0, 0, -2, 0, 0, 0, 0}, VARIES_NOT},
        {SADD, {0, 0, -1, 0, 0, 0, 0, 0}, VARIES_NOT},
        {FPOW, {0, -1, 0, 0, 0, 0, 0, 0}, VARIES_NOT},
        {NOT, {0, 0, 0, 0, 0, 0, 0, 0}, VARIES_NOT},
        {R2S, {0, 0, 1, -1, 0, 0, 0, 0}, VARIES_NOT},
        {S2F, {0, 1, -1, 0, 0, 0, 0, 0}, VARIES_NOT},
        {SDUP, {0, 0, 1, 0, 0, 0, 0, 0}, VARIES_NOT},
        {FNEWARRAY, {0, 0, 0, 0, 0, 1, 0, 0}, VARIES_OPERAND_INTS},
        {RGETELT, {0, 0, 0, 1, 0, 0, 0, -1}, VARIES_INDEXES},
        {ISETELT, {-1, 0, 0, 0, -1, 0, 0, 0}, VARIES_INDEXES},
        {SARRAY_SIZE, {0, 0, 0, 0, 0, 0, -1, 0}, VARIES_NOT},
        {RSETFIELD, {0, 0, 0, -2, 0, 0, 0, 0}, VARIES_NOT},
        {AFGETFIELD, {0, 0, 0, -1, 0, 1, 0, 0}, VARIES_NOT},
        {ISA, {1, 0, 0, -1, 0, 0, 0, 0}, VARIES_NOT},
        {CAST, {0, 0, 0, 0, 0, 0, 0, 0}, VARIES_NOT},
        {INIT_IMPORT, {1, 0, 0, 0, 0, 0, 0, 0}, VARIES_NOT},
        {CALLPTR, {-1, 0, 0, 0, 0, 0, 0, 0}, VARIES_CALL},
        {ASSERT_DISABLED, {-1, 0, -1, 0, 0, 0, 0, 0}, VARIES_NOT},
        {CALL_COMPARE, {1, 0, 0, -2, 0, 0, 0, 0}, VARIES_NOT},
        {CALL_BASE_TO_STRING, {0, 0, 1, -1, 0, 0, 0, 0}, VARIES_NOT},
        {CMD, {0, 0, 0, 0, 0, 0, 0, 0}, VARIES_HOST},
    };
    for (const auto& c : cases) {
        std::array<int8_t, 8> delta{};
        // Gathers the eight values into one array so that a mismatch is reported once per
        // instruction, with the whole row.
        for (int cls = 0; cls < 8; ++cls) delta[static_cast<std::size_t>(cls)] = static_cast<int8_t>(opcodeInfo(c.op).delta(cls));
        EXPECT_EQ(delta, c.delta) << opcodeInfo(c.op).name;
        EXPECT_EQ(opcodeInfo(c.op).variable, c.variable) << opcodeInfo(c.op).name;
    }
    // What an instruction takes comes before what it pushes: a binary operator needs both operands.
    EXPECT_EQ(opcodeInfo(IADD).pops[0], 2);
    EXPECT_EQ(opcodeInfo(IADD).pushes[0], 1);
    // SDUP has a net effect of +1, which alone would hide that it needs a string already on the
    // stack; popping 1 and pushing 2 records that.
    EXPECT_EQ(opcodeInfo(SDUP).pops[2], 1);
    EXPECT_EQ(opcodeInfo(SDUP).pushes[2], 2);
    // Takes an int and a float array and gives back an int, so the int column nets to 0 and just
    // the array column shows in the delta, as in the SARRAY_SIZE row above.
    EXPECT_EQ(opcodeInfo(FARRAY_SIZE).pops, (std::array<int8_t, 8>{1, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(opcodeInfo(FARRAY_SIZE).pushes, (std::array<int8_t, 8>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(opcodeInfo(JMP).flow, FLOW_JUMP);
    EXPECT_EQ(opcodeInfo(JMPF).flow, FLOW_BRANCH);
    // Relies on the return opcodes being numbered without a gap: anything inserted between these
    // two must be a return as well.
    for (int op = RET_FROM_DEL; op <= ARRET; ++op) EXPECT_EQ(opcodeInfo(op).flow, FLOW_RETURN) << op;
    // A returned value comes off the stack of its own type, here column 6, the string arrays.
    EXPECT_EQ(opcodeInfo(ASRET).pops, (std::array<int8_t, 8>{0, 0, 0, 0, 0, 0, 1, 0}));
}

}  // namespace

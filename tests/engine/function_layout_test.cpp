// Function bytecode and its layout: offsets, operand rewriting, command bindings, the default-return epilogue, line
// tables and the disassembler's listing of the result.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/compiler/function_layout.h"
#include "engine/runtime/disassembler.h"
#include "engine/runtime/module.h"
#include "engine/runtime/opcodes.h"

namespace {

using namespace kestrel;
using namespace kestrel::op;

// Bytecode written by hand, as the code generator would write it, for a function of the fixture's module.
struct Code {
    // Operands go in as the generator leaves them; the tests check what layOutFunction makes of
    // them, so a listing differs from the numbers passed to add.
    FunctionBytecode bytes;
    // Handed over with each instruction, so a test changes it between calls to move to another
    // source line; -1 gives an instruction no line of its own.
    int line = 1;

    // The local counts are read from the function here, so a test that changes them with
    // setLocalCounts must do so before it constructs Code. The command map goes in by address,
    // which lets several functions add to the same bindings.
    Code(const FuncSymbol& function, CommandIdMap& commandIds, bool destructor = false, bool lines = false) {
        bytes.start({function.localCounts(), destructor, lines, "main.bb", &commandIds});
    }
    void add(int32_t op, int32_t operand = 0, int32_t operand2 = 0) { bytes.add(op, line, operand, operand2); }
    void text(int32_t op, std::string_view value) { bytes.addText(op, line, value); }
    // Creating a label and placing it are separate steps, so a forward jump can be written before
    // its target position is known.
    int32_t label() { return bytes.newLabel(); }
    void place(int32_t label) { bytes.placeLabel(label); }
};

// Builds a symbol with int parameters named a, b and so on, in slots 0 upwards. The names are
// single letters counted from 'a', so they remain letters for up to 26 parameters.
std::unique_ptr<FuncSymbol> function(const std::string& name, int32_t resultKind, int intParameters = 0) {
    auto symbol = std::make_unique<FuncSymbol>(name, TypeDesc(resultKind), "", 1);
    std::vector<std::unique_ptr<VarSymbol>> parameters;
    for (int i = 0; i < intParameters; ++i) {
        auto parameter =
            std::make_unique<VarSymbol>(std::string(1, static_cast<char>('a' + i)), TypeDesc(kTypeInt), STORAGE_LOCAL);
        parameter->slot = i;
        parameters.push_back(std::move(parameter));
    }
    symbol->setParameters(std::move(parameters));
    // Parameters are locals too, so the same counts serve for both. All other value kinds start at
    // zero; a test that needs float or string locals replaces the local counts itself.
    SlotCounts counts{};
    counts[VALUE_INT] = intParameters;
    symbol->setLocalCounts(counts);
    symbol->setParamCounts(counts);
    return symbol;
}

class FunctionLayout : public ::testing::Test {
protected:
    Module module{"t.bbm", "set", {}, 4, 0, 0, 0, 0};
    // GoogleTest constructs a new fixture for each test, so bindings are numbered from 0 in every
    // test but are shared by the functions laid out within one.
    CommandIdMap commandIds;
    std::vector<std::unique_ptr<VarSymbol>> noLocals;

    // Lays out without variable information, hence the empty locals. The name is passed separately
    // from the symbol because a method's qualified name, such as T.delete, differs from the
    // symbol's own.
    RecordStore::Owned<FunctionRecord> layout(const std::string& name, FuncSymbol& symbol, Code& code) {
        return layOutFunction(name, symbol, code.bytes, {}, module, 1, false, noLocals);
    }
};

TEST_F(FunctionLayout, AddingTwoParameters) {
    // Function f%(a%,b%) / Return a+b: each local is addressed from the depth at its load.
    auto f = function("f", kTypeInt, 2);
    Code code(*f, commandIds);
    // Layout turns a local's operand into count - operand - 1. With two int locals and operand -1
    // that is 2 - (-1) - 1 = 2. Both loads list the same 2, because the value pushed for a makes
    // up for b's higher slot.
    code.add(LILOAD, 0 - 0 - 1);  // a: slot 0, depth 0
    code.add(LILOAD, 1 - 1 - 1);  // b: slot 1, depth 1
    code.add(IADD);
    code.add(IRET);
    const auto record = layout("f", *f, code);
    EXPECT_EQ(record->signature.shortName(), "f");
    EXPECT_EQ(record->signature.fullName(), "f%(%,%)");
    // The default return is appended even though the body already ends in IRET, so the last two
    // instructions are never reached here. An instruction with one operand takes 5 bytes, one
    // without takes 1.
    EXPECT_EQ(disassembleCode(record->code),
              "0000 LILOAD 2\n"
              "0005 LILOAD 2\n"
              "0010 IADD\n"
              "0011 IRET\n"
              "0012 ICONST 0\n"
              "0017 IRET\n");
    ASSERT_EQ(record->signature.parameters.size(), 2u);
    EXPECT_EQ(record->signature.parameters[1].typeCode, VAR_TYPE_INT);
    EXPECT_EQ(record->signature.parameters[1].slot, 1);
    EXPECT_EQ(record->signature.result.typeCode, VAR_TYPE_INT);
    EXPECT_EQ(record->signature.flags, FUNC_PUBLIC);
}

TEST_F(FunctionLayout, EmptyBodiesEndWithTheDefaultReturnOfTheirType) {
    const struct {
        int32_t kind;
        const char* listing;
        // Rows that leave this out are scalars. For arrays only non-zero matters to the listing:
        // one dimension or two give the same INEWARRAY 0.
        int32_t dimensions = 0;
    } cases[] = {
        {kTypeVoid, "0000 NOP\n0001 RET\n"},
        {kTypeInt, "0000 NOP\n0001 ICONST 0\n0006 IRET\n"},
        {kTypeHostType, "0000 NOP\n0001 ICONST 0\n0006 IRET\n"},
        {kTypeFloat, "0000 NOP\n0001 FCONST 0\n0006 FRET\n"},
        {kTypeString, "0000 NOP\n0001 SCONST \"\"\n0003 SRET\n"},
        {kTypeScriptClass, "0000 NOP\n0001 NULL\n0002 RRET\n"},
        {kTypeFunctionPointer, "0000 NOP\n0001 NULL_FUNC_PTR\n0002 IRET\n"},
        {kTypeUnresolved, "0000 NOP\n"},
        // Arrays come back as a null array of their element class: an array creation without dimensions.
        {kTypeInt, "0000 NOP\n0001 INEWARRAY 0\n0006 AIRET\n", 1},
        {kTypeHostType, "0000 NOP\n0001 INEWARRAY 0\n0006 AIRET\n", 2},
        {kTypeFloat, "0000 NOP\n0001 FNEWARRAY 0\n0006 AFRET\n", 1},
        {kTypeString, "0000 NOP\n0001 SNEWARRAY 0\n0006 ASRET\n", 3},
        {kTypeScriptClass, "0000 NOP\n0001 RNEWARRAY 0\n0006 ARRET\n", 1},
    };
    for (const auto& c : cases) {
        auto symbol = function("g", c.kind);
        // The result type is taken from the symbol at layout, since Code passes on only the
        // counts, so setting the dimensions here is early enough.
        symbol->ownResultType().dimensionCount = c.dimensions;
        Code code(*symbol, commandIds);
        // One NOP stands for the body, so the default return starts at offset 1. The unresolved
        // type shows that nothing follows it when the type has no default.
        code.add(kNoOperation);
        EXPECT_EQ(disassembleCode(layout("g", *symbol, code)->code), c.listing) << c.kind << " " << c.dimensions;
    }
}

TEST_F(FunctionLayout, DestructorsReturnWithRetFromDel) {
    auto method = function("delete", kTypeVoid);
    // The destructor flag comes from the qualified name: the check ignores case but needs the
    // class prefix, so the symbol's bare name "delete" would not pass it.
    Code code(*method, commandIds, FunctionRecord::isDestructorName("T.delete"));
    const int32_t end = code.label();
    code.add(ICONST, 1);
    // Jump operands count from the end of the jump. This one ends at 10 and its label lands at 11,
    // so the listing shows 1.
    code.add(JMPF, end);
    // In a destructor a plain RET is written as RET_FROM_DEL, the same as the default return at
    // the end.
    code.add(RET);
    code.place(end);
    code.add(RET_FROM_DEL);  // never emitted, and it takes no room where it would be
    code.add(STOP);
    EXPECT_TRUE(FunctionRecord::isDestructorName("T.Delete"));
    EXPECT_FALSE(FunctionRecord::isDestructorName("delete"));
    EXPECT_EQ(disassembleCode(layout("T.delete", *method, code)->code),
              "0000 ICONST 1\n"
              "0005 JMPF 1 (-> 0011)\n"
              "0010 RET_FROM_DEL\n"
              "0011 STOP\n"
              "0012 RET_FROM_DEL\n");
}

TEST_F(FunctionLayout, AJumpToALabelNeverPlacedIsRefused) {
    auto f = function("f", kTypeVoid);
    Code code(*f, commandIds);
    // One label is placed and a different one is jumped to, so the refusal must come from the
    // jump's own target. Writing the jump succeeds; the exception comes only at layout, when
    // targets are resolved.
    const int32_t placed = code.label();
    code.place(placed);
    code.add(JMP, code.label());
    EXPECT_THROW(layout("f", *f, code), std::logic_error);
}

TEST_F(FunctionLayout, OperandsAreRewritten) {
    auto symbol = function("h", kTypeVoid);
    // Counts are per value kind, here 3 ints, 2 floats and 1 string; the float and string
    // instructions below are each rewritten with their own kind's count.
    symbol->setLocalCounts({3, 2, 1, 1, 0, 0, 0, 0});
    Code code(*symbol, commandIds);
    const int32_t top = code.label();
    code.place(top);
    code.add(LFLOAD, 0);       // float slot 0 at depth 0: 2 - 0 - 1
    code.add(LSSTORE, -1);     // 1 - (-1) - 1
    code.add(LAILOAD, 4);      // NOT 4
    // The operand holds the raw bits of the float, which the disassembler shows as 1.5.
    code.add(FCONST, 0x3fc00000);
    code.text(SCONST, "a\"b");
    // The explicit length keeps the NUL and the y in the string passed in. Only x and a terminator
    // are stored, so the instruction takes 3 bytes, from 25 to 28.
    code.text(SCONST, std::string("x\0y", 3));  // a text ends at its first NUL
    code.add(CALL_EXT, 2, 7);
    code.add(CMD, 3);          // a host operation stays
    // Each new command gets the next index, and the operand becomes -index - 1: 300 has index 0
    // and is listed as -1, 256 has index 1 and is listed as -2. The repeated 300 reuses its index.
    // Negative operands thus stay distinct from host operations such as 3.
    code.add(CMD, 300);        // commands become bindings
    code.add(CMD, 256);
    code.add(CMD, 300);
    code.add(JMP, top);
    code.add(999);             // not an instruction: no bytes
    EXPECT_EQ(disassembleCode(layout("h", *symbol, code)->code),
              "0000 LFLOAD 1\n"
              "0005 LSSTORE 1\n"
              "0010 LAILOAD -5\n"
              "0015 FCONST 1.5\n"
              "0020 SCONST \"a\\\"b\"\n"
              "0025 SCONST \"x\"\n"
              "0028 CALL_EXT 2 7\n"
              "0037 CMD 3\n"
              "0042 CMD -1\n"
              "0047 CMD -2\n"
              "0052 CMD -1\n"
              "0057 JMP -62 (-> 0000)\n"
              "0062 RET\n");
    // A second function of the module shares the bindings.
    Code other(*symbol, commandIds);
    // 256 keeps the -2 it got in the first function, while 512 is new and takes index 2, listed as
    // -3.
    other.add(CMD, 256);
    other.add(CMD, 512);
    EXPECT_EQ(disassembleCode(layout("i", *symbol, other)->code), "0000 CMD -2\n0005 CMD -3\n0010 RET\n");
    // Host operation 3 is absent, because only commands take a binding.
    EXPECT_EQ(commandIds, (CommandIdMap{{300, 0}, {256, 1}, {512, 2}}));
}

TEST_F(FunctionLayout, LongFunctionsWithLongTextsAndAShortOneAfterThem) {
    // More bytes than the code first has room for, texts longer than any fixed-size instruction, and a jump back
    // over all of it; then a short function written with the same buffers.
    auto f = function("f", kTypeVoid);
    Code code(*f, commandIds);
    const int32_t top = code.label();
    code.place(top);
    const std::string text(40, 't');
    for (int i = 0; i < 150; ++i) {
        code.add(ICONST, i);
        code.text(SCONST, text);
        code.add(IPOP_x, 1);
    }
    code.add(JMP, top);
    const auto record = layout("f", *f, code);
    // Each round takes 5 + 42 + 5 = 52 bytes, the text being 40 characters plus opcode and
    // terminator, so the body is 7800 bytes. JMP adds 5 and the default RET 1, for 7806 in all.
    const std::size_t body = 150 * (5 + text.size() + 2 + 5);
    ASSERT_EQ(record->code.size(), body + 5 + 1);
    EXPECT_EQ(readInt32(record->code.data() + 1), 0);
    // The jump ends at 7805 and goes back to offset 0, so its operand is -7805.
    EXPECT_EQ(readInt32(record->code.data() + body + 1), -static_cast<int32_t>(body + 5));
    EXPECT_EQ(record->code[record->code.size() - 1], RET);

    // Starting again must discard the earlier instructions and texts: the second function is
    // expected to begin at offset 0 and hold nothing of the first.
    code.bytes.start({f->localCounts(), false, false, "main.bb", &commandIds});
    code.add(ICONST, 7);
    EXPECT_EQ(disassembleCode(layout("g", *f, code)->code), "0000 ICONST 7\n0005 RET\n");
}

TEST_F(FunctionLayout, LineTablesMapPositionsToLinesAndFiles) {
    auto symbol = function("k", kTypeVoid);
    // Writes the same body into any Code, so that a function with line tables can be compared with
    // one without.
    const auto write = [&](Code& code) {
        code.line = 4;
        code.add(ICONST, 1);  // 0
        code.add(IPOP);       // 5
        code.line = -1;
        code.add(STOP);       // 6: no line of its own
        code.line = 6;
        // Placing a label that nothing jumps to emits no bytes, so the next instruction still
        // falls at 7.
        code.place(code.label());
        // The new file applies from the next instruction on; position 6 still belongs to main.bb.
        code.bytes.changeFile("inc.bb");
        code.add(ICONST, 2);  // 7
        code.add(IPOP);       // 12
        code.line = 2;
        code.add(STOP);       // 13
    };
    Code code(*symbol, commandIds, false, true);
    write(code);
    const auto record = layout("k", *symbol, code);
    const LineTable& table = record->lineTable;
    const LineTable::FileNames& names = record->module->sourceFileNames();
    EXPECT_EQ(table.lines(), (std::vector<LineTable::LineEntry>{{0, 4}, {7, 6}, {13, 2}}));
    const struct {
        int position;
        int line;
        const char* file;
    } plain[] = {{0, 4, "main.bb"}, {6, 4, "main.bb"}, {7, 6, "inc.bb"}, {12, 6, "inc.bb"}, {13, 2, "inc.bb"}};
    for (const auto& p : plain) {
        EXPECT_EQ(table.lineAt(p.position, false), p.line) << p.position;
        EXPECT_EQ(table.fileAt(p.position, false, names), p.file) << p.position;
    }
    // Instrumented code has a 2-byte hook in front of each line's first instruction: 0-1 hook, 2 ICONST, 7 IPOP,
    // 8 STOP, 9-10 hook, 11 ICONST, 16 IPOP, 17-18 hook, 19 STOP.
    const struct {
        int position;
        int line;
        const char* file;
    } instrumented[] = {{0, 4, "main.bb"}, {2, 4, "main.bb"}, {8, 4, "main.bb"}, {9, 6, "inc.bb"},
                        {11, 6, "inc.bb"}, {16, 6, "inc.bb"}, {17, 2, "inc.bb"}, {19, 2, "inc.bb"}};
    // The same table serves both modes. With true, each entry starts 2 bytes later for every entry
    // before it: 0, 7 + 2 = 9 and 13 + 4 = 17.
    for (const auto& p : instrumented) {
        EXPECT_EQ(table.lineAt(p.position, true), p.line) << p.position;
        EXPECT_EQ(table.fileAt(p.position, true, names), p.file) << p.position;
    }

    // A table without entries answers -1, whereas a position before the first entry of a filled
    // table, such as 4 before 10 below, answers 0.
    LineTable empty;
    EXPECT_EQ(empty.lineAt(0, false), -1);
    EXPECT_EQ(empty.fileAt(0, false, names), "");
    LineTable::FileNames noNames;
    const LineTable late({{10, 3}}, {}, noNames);
    EXPECT_EQ(late.lineAt(4, false), 0);

    Code plainCode(*symbol, commandIds);
    write(plainCode);
    const auto without = layout("k", *symbol, plainCode);
    // Recording lines leaves the bytecode unchanged. Without it neither table is filled, even
    // though the body still sets lines and changes file.
    EXPECT_EQ(without->code, record->code);
    EXPECT_FALSE(without->lineTable.hasLines());
    EXPECT_FALSE(without->lineTable.hasFiles());
}

TEST_F(FunctionLayout, VariableInformationNamesEveryLocal) {
    auto f = function("f", kTypeVoid, 1);
    std::vector<std::unique_ptr<VarSymbol>> locals;
    locals.push_back(std::make_unique<VarSymbol>("s", TypeDesc(kTypeString), STORAGE_LOCAL));
    // Slots are numbered per value kind, so the string s can have slot 0 although the int
    // parameter a has it as well.
    locals[0]->slot = 0;
    Code code(*f, commandIds);
    code.add(kNoOperation);
    const auto record = layOutFunction("f", *f, code.bytes, {}, module, 1, true, locals);
    // Parameter names come before the other locals, but localRecords leaves parameters out: s is
    // name 1 and record 0. An index past the last name gives an empty name.
    EXPECT_EQ(record->localNames.names(), (std::vector<std::string_view>{"a", "s"}));
    ASSERT_EQ(record->localRecords.size(), 1u);
    EXPECT_EQ(record->localRecords[0].typeCode, VAR_TYPE_STRING);
    EXPECT_EQ(record->localName(1), "s");
    EXPECT_EQ(record->localName(2), "");
}

}  // namespace

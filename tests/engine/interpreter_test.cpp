// The interpreter on hand-assembled bytecode: instruction results, calls and returns, run-time errors with their
// position, stack overflow, host calls with nested calls and stack traces, arrays, time-outs, dynamic linking and a
// stop in debug-instrumented code.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "bytecode_fixture.h"
#include "engine/runtime/builtin_commands.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mapped_module.h"
#include "engine/runtime/run_code.h"

namespace kestrel_test {
namespace {

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

SlotCounts depthOf(int32_t ints, int32_t floats = 0, int32_t strings = 0, int32_t objects = 0) {
    return SlotCounts{ints, floats, strings, objects, 2, 2, 2, 2};
}

FunctionDraft mainOf(Assembler code, SlotCounts depth = depthOf(4, 4, 4, 2), const char* fullName = "_main%()") {
    return FunctionDraft{"_main", fullName, std::move(code), {}, {}, depth};
}

class InterpreterTest : public BytecodeTest {
protected:
    // Runs the main program of a module of element cases: without a failure expected it leaves `value`, else it
    // fails on line 9 with `failure` (code 10 for an index out of bound, else 1).
    void expectElementCase(KRL_Module module, const char* what, int32_t value, const std::string& failure) {
        clearError();
        const int result = call(module, 0);
        if (failure.empty()) {
            ASSERT_EQ(result, 0) << what << ": " << getErrorMessage();
            EXPECT_EQ(KRL_PopInt(), value) << what;
        } else {
            EXPECT_EQ(result, -1) << what;
            EXPECT_EQ(getErrorCode(), failure.find("out of bound") != std::string::npos ? 10 : 1) << what;
            EXPECT_EQ(getErrorMessage(), failure) << what;
        }
    }
};

// The failure of an element access on line 9 whose index at `position` lies outside [0..last].
std::string indexOutOfBound(int position, int found, int last) {
    char message[128];
    std::snprintf(message, sizeof message,
                  "Line 9 of file 'test.bas': Index #%d out of bound, found %d but should be in [0..%d]", position,
                  found, last);
    return message;
}

struct IntCase {
    const char* what;
    std::function<void(Assembler&)> body;  // leaves one int on the int stack
    int32_t expected;
};

TEST_F(InterpreterTest, IntResultsOfInstructions) {
    const auto i2 = [](int32_t a, int32_t b, Opcode o) {
        return [=](Assembler& c) { c.op(ICONST, a).op(ICONST, b).op(o); };
    };
    const auto f1 = [](float a, Opcode o) { return [=](Assembler& c) { c.fconst(a).op(o); }; };
    const auto s2 = [](const char* a, const char* b, Opcode o) {
        return [=](Assembler& c) { c.sconst(a).sconst(b).op(o); };
    };
    const auto made2 = [](const char* a, const char* b, Opcode o) {
        return [=](Assembler& c) { c.sconst("").sconst(a).op(SADD).sconst("").sconst(b).op(SADD).op(o); };
    };
    const auto nanCompare = [](Opcode o) {
        return [=](Assembler& c) { c.fconst(0).fconst(0).op(FDIV).fconst(1).op(o); };
    };
    const IntCase cases[] = {
        {"IDIV truncates", i2(-7, 2, IDIV), -3},
        {"IMOD takes the sign of a", i2(-7, 3, IMOD), -1},
        {"smallest int / -1", i2(kIntMin, -1, IDIV), kIntMin},
        {"smallest int mod -1", i2(kIntMin, -1, IMOD), 0},
        {"IMUL wraps", i2(65536, 65536, IMUL), 0},
        {"IADD wraps", i2(kIntMax, 1, IADD), kIntMin},
        {"ISUB wraps", i2(kIntMin, 1, ISUB), kIntMax},
        {"SHR is arithmetic", i2(-8, 1, SHR), -4},
        {"shift by 33 shifts by 1", i2(8, 33, SHR), 4},
        {"SHL by 33", i2(1, 33, SHL), 2},
        {"XOR", i2(6, 3, XOR), 5},
        {"IGE", i2(3, 3, IGE), 1},
        {"ILT signed", i2(-1, 0, ILT), 1},
        {"IABS keeps the smallest int", [](Assembler& c) { c.op(ICONST, kIntMin).op(IABS); }, kIntMin},
        {"INEG", [](Assembler& c) { c.op(ICONST, 5).op(INEG); }, -5},
        {"NOT", [](Assembler& c) { c.op(ICONST, 0).op(NOT); }, 1},
        {"F2I 2.5", f1(2.5f, F2I), 3},
        {"F2I -2.5", f1(-2.5f, F2I), -3},
        {"F2I 0.49", f1(0.49f, F2I), 0},
        {"F2I -0.5", f1(-0.5f, F2I), -1},
        {"abc < abd", s2("abc", "abd", SLT), 1},
        {"ab < abc", s2("ab", "abc", SLT), 1},
        {"B < a", s2("B", "a", SLT), 1},
        {"equal texts", s2("x", "x", SEQ), 1},
        {"bytes compare unsigned", s2("\xE9", "z", SGT), 1},
        {"unsigned after a common start", s2("it\xE9", "itz", SGT), 1},
        {"first difference past 16 bytes", s2("0123456789abcdefgh1", "0123456789abcdefgh2", SLT), 1},
        {"unsigned past 16 bytes", s2("0123456789abcdefgh\xE9", "0123456789abcdefghz", SLE), 0},
        {"a start 20 bytes long is smaller", s2("0123456789abcdefghij", "0123456789abcdefghij!", SLT), 1},
        // Texts made at run time, compared by the comparison itself rather than by a constant that it takes.
        {"made abc < abd", made2("abc", "abd", SLT), 1},
        {"made ab >= abc", made2("ab", "abc", SGE), 0},
        {"made texts equal", made2("ab", "ab", SEQ), 1},
        {"made empty text < a", made2("", "a", SLT), 1},
        {"made, unsigned past 16 bytes", made2("0123456789abcdefgh\xE9", "0123456789abcdefghz", SGT), 1},
        {"a text equals itself", [](Assembler& c) { c.sconst("x").sconst("y").op(SADD).op(SDUP).op(SLE); }, 1},
        {"NaN = x", nanCompare(FEQ), 1},
        {"NaN <> x", nanCompare(FNE), 0},
        {"NaN > x", nanCompare(FGT), 0},
        {"NaN <= x", nanCompare(FLE), 1},
        {"NaN > a sum", [](Assembler& c) { c.fconst(0).fconst(0).op(FDIV).fconst(1).fconst(1).op(FADD).op(FGT); }, 0},
        {"NaN < x jumps", [](Assembler& c) {
             c.fconst(0).fconst(0).op(FDIV).fconst(1).op(FLT).jump(JMPT, "holds").op(ICONST, 0).op(IRET);
             c.label("holds").op(ICONST, 1);
         }, 1},
        {"NaN >= x falls through", [](Assembler& c) {
             c.fconst(0).fconst(0).op(FDIV).fconst(1).op(FGE).jump(JMPF, "fails").op(ICONST, 1).op(IRET);
             c.label("fails").op(ICONST, 0);
         }, 0},
        {"S2I reads the leading int", [](Assembler& c) { c.sconst("  -12abc").op(S2I); }, -12},
        {"S2I without digits", [](Assembler& c) { c.sconst("abc").op(S2I); }, 0},
        {"S2I beyond the int range", [](Assembler& c) { c.sconst("99999999999").op(S2I); }, kIntMax},
        {"null = null", [](Assembler& c) { c.op(NULL_REF).op(NULL_REF).op(REQ); }, 1},
        // Two float loads and their operation, the second load reading the first one's copy or a cell below it.
        {"a float load of the copy just loaded", [](Assembler& c) {
            c.fconst(1.25f).op(LFLOAD, 1).op(LFLOAD, 1).op(FADD).op(FADD).op(F2I); }, 4},
        {"two float loads subtracted", [](Assembler& c) {
            c.fconst(1.5f).fconst(2.0f).op(LFLOAD, 2).op(LFLOAD, 2).op(FSUB).op(FADD).op(FADD).op(F2I); }, 3},
        {"a float load minus a float load times a constant", [](Assembler& c) {
            c.fconst(1.5f).fconst(2.0f).op(LFLOAD, 2).op(LFLOAD, 2).fconst(4.0f).op(FMUL).op(FSUB).op(FADD).op(FADD)
                .op(F2I); }, -3},
    };
    int n = 0;
    for (const IntCase& test : cases) {
        Assembler code;
        test.body(code);
        code.op(IRET);
        const KRL_Module module = map("ints" + std::to_string(n++) + ".bbm", {mainOf(code, depthOf(4, 6, 4, 2))});
        ASSERT_EQ(call(module, 0), 0) << test.what << ": " << getErrorMessage();
        EXPECT_EQ(KRL_PopInt(), test.expected) << test.what;
    }
}

TEST_F(InterpreterTest, TextAndFloatResults) {
    const std::string longText(300, 'a');
    const std::string joinReadBeforeTheNext = longText + longText + "x" + longText + "xy";
    struct TextCase {
        const char* what;
        std::function<void(Assembler&)> body;  // leaves one text on the string stack
        const char* expected;
    };
    const TextCase cases[] = {
        {"SADD", [](Assembler& c) { c.sconst("ab").sconst("cd").op(SADD); }, "abcd"},
        {"SADD of empty texts", [](Assembler& c) { c.sconst("").sconst("").op(SADD); }, ""},
        {"I2S", [](Assembler& c) { c.op(ICONST, -5).op(I2S); }, "-5"},
        {"F2S", [](Assembler& c) { c.fconst(1000000.0f).op(F2S); }, "1e+006"},
        {"R2S of null", [](Assembler& c) { c.op(NULL_REF).op(R2S); }, "<Null>"},
        {"SDUP copies", [](Assembler& c) { c.sconst("a").op(SDUP).op(SADD); }, "aa"},
        // A join onto a long text that the stack holds twice, whose result a local load reads before the next join
        // takes it.
        {"a join read before the next",
         [&](Assembler& c) {
             c.sconst(longText).op(SDUP).sconst("x").op(SADD).op(LSLOAD, 1).op(SADD).sconst("y").op(SADD).op(SADD);
         },
         joinReadBeforeTheNext.c_str()},
    };
    int n = 0;
    for (const TextCase& test : cases) {
        Assembler code;
        test.body(code);
        code.op(SRET);
        const KRL_Module module =
            map("texts" + std::to_string(n++) + ".bbm", {mainOf(code, depthOf(4, 4, 4, 2), "_main$()")});
        ASSERT_EQ(call(module, 0), 0) << test.what << ": " << getErrorMessage();
        EXPECT_STREQ(KRL_PopString(), test.expected) << test.what;
    }

    Assembler floats;
    floats.sconst(" 2.5e1x").op(S2F).fconst(3).op(FMOD).op(ICONST, 2).op(I2F).op(FPOW).op(FRET);
    const KRL_Module module = map("floats.bbm", {mainOf(floats, depthOf(4, 4, 4, 2), "_main#()")});
    ASSERT_EQ(call(module, 0), 0) << getErrorMessage();
    EXPECT_FLOAT_EQ(KRL_PopFloat(), 1.0f);  // (25 mod 3) ^ 2
}

// fib%(n%): function 1 of the module, with "_main" computing fib(20) into global 0 and returning it.
std::vector<FunctionDraft> fibModule() {
    Assembler main;
    main.line(2).op(ICONST, 20).op(CALL, 1).op(GISTORE, 0).op(INITIALIZED).op(GILOAD, 0).op(IRET);
    return {mainOf(main), fibFunction(1)};
}

TEST_F(InterpreterTest, RecursiveCallsAndEntryPoints) {
    const KRL_Module module = map("fib.bbm", fibModule(), ints(1));
    const int fib = KRL_FindEntryPoint(context_, module, "FIB");
    ASSERT_EQ(fib, 1 << 16);

    // Before the main program ran, only the main program can be selected.
    EXPECT_EQ(KRL_SelectEntryPoint(fib), 0);
    EXPECT_EQ(getErrorCode(), 1);
    EXPECT_STREQ(getErrorMessage(), "Module mapping not initialized (the main program was not called)");

    ASSERT_EQ(call(module, 0), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 6765);
    EXPECT_EQ(KRL_GetSelectedEntryPoint(), -1);
    EXPECT_STREQ(KRL_GetStackTrace(), "");

    KRL_PushInt(10);
    ASSERT_EQ(KRL_SelectEntryPoint(fib), 1);
    EXPECT_EQ(KRL_GetSelectedEntryPoint(), fib);
    ASSERT_EQ(KRL_Run(), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 55);

    // Every cell the runs used is gone again.
    Context* context = engine().findContext(context_);
    EXPECT_EQ(context->ints.used(), 0);
    EXPECT_EQ(context->frames.used(), 0);

    setError(3, "kept");
    EXPECT_EQ(KRL_SelectEntryPoint(-1), 0);
    EXPECT_EQ(getErrorCode(), 3);
}

TEST_F(InterpreterTest, LocalsParametersAndGlobals) {
    // f$(a$, n%) with a local text t$: t$ = a$ + a$; for each n: t$ = t$ + "!"; result t$ + global text.
    Assembler f;
    f.op(LSLOAD, 2).op(LSLOAD, 3).op(SADD).op(LSSTORE, 2);  // a$, t$ = a$ + a$
    f.label("loop").op(LILOAD, 1).op(ICONST, 0).op(IGT).jump(JMPF, "done");
    f.op(LSLOAD, 1).sconst("!").op(SADD).op(LSSTORE, 2);
    f.op(LILOAD, 1).op(ICONST, 1).op(ISUB).op(LISTORE, 2);
    f.jump(JMP, "loop");
    f.label("done").op(LSLOAD, 1).op(GSLOAD, 0).op(SADD).op(SRET);
    Assembler main;
    main.sconst("<").op(GSSTORE, 0).op(INITIALIZED).op(ICONST, 0).op(IRET);
    SlotCounts globals{};
    globals[VALUE_STRING] = 1;
    SlotCounts params{1, 0, 1, 0, 0, 0, 0, 0};
    SlotCounts locals{1, 0, 2, 0, 0, 0, 0, 0};
    const KRL_Module module =
        map("locals.bbm", {mainOf(main), FunctionDraft{"f", "f$($,%)", f, params, locals, depthOf(2, 0, 2)}}, globals);
    ASSERT_EQ(call(module, 0), 0) << getErrorMessage();
    KRL_PopInt();

    KRL_PushString("ab");
    KRL_PushInt(3);
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(context_, module, "f")), 1);
    ASSERT_EQ(KRL_Run(), 0) << getErrorMessage();
    EXPECT_STREQ(KRL_PopString(), "abab!!!<");
    Context* context = engine().findContext(context_);
    EXPECT_EQ(context->strings.used(), 0);
    EXPECT_EQ(context->ints.used(), 0);
}

TEST_F(InterpreterTest, AForLoopsBackEdgeDoesWhatItsInstructionsSay) {
    // Locals v and w; the body adds 10 to v; the back edge (the code generator's form after the limit's IDUP) steps
    // by 1 through the load and store below, and loops while the limit 25 is at least the stored value. Only the
    // first and the last rows name one control variable; the others must still run instruction by instruction.
    const struct {
        const char* what;
        Opcode load;
        int32_t loaded;
        Opcode store;
        int32_t stored;
        int32_t expected;  // v * 100 + w at the end
    } cases[] = {
        {"the loop's own local", LILOAD, 4, LISTORE, 6, 3300},
        {"a store into another local", LILOAD, 4, LISTORE, 5, 3031},
        {"the limit as the variable", LILOAD, 2, LISTORE, 4, 1000},
        {"a global", GILOAD, 0, GISTORE, 0, 26000},
    };
    int n = 0;
    for (const auto& c : cases) {
        Assembler main;
        main.op(ICONST, 25);
        main.label("body").op(LILOAD, 3).op(ICONST, 10).op(IADD).op(LISTORE, 4);
        main.op(IDUP).op(c.load, c.loaded).op(ICONST, 1).op(IADD).op(IDUP).op(c.store, c.stored).op(IGE);
        main.jump(JMPT, "body");
        main.op(IPOP).op(LILOAD, 2).op(ICONST, 100).op(IMUL).op(LILOAD, 2).op(IADD).op(IRET);
        const KRL_Module module = map("for" + std::to_string(n++) + ".bbm",
                                      {FunctionDraft{"_main", "_main%()", main, {}, ints(2), depthOf(4)}}, ints(1));
        ASSERT_EQ(call(module, 0), 0) << c.what << ": " << getErrorMessage();
        EXPECT_EQ(KRL_PopInt(), c.expected) << c.what;
    }
}

TEST_F(InterpreterTest, AConditionalStepOverABodyDoesWhatItsInstructionsSay) {
    // Float locals a and b (a below): a = A: b = 10: a compared with c, the jump passing a body that sets a local to
    // a local plus, minus or times a constant (and, for one case, passing one more store, b = 7), then "a b".
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float a;
        Opcode compare;
        float c;
        Opcode jump;
        int32_t loaded;  // 2 a, 1 b
        Opcode op;
        int32_t stored;  // 3 a, 2 b
        bool pastMore;
        const char* expected;
    } cases[] = {
        {"JMPF, the test holding", 3, FGT, 2, JMPF, 1, FADD, 2, false, "3 25"},
        {"JMPF, the test failing", 1, FGT, 2, JMPF, 1, FADD, 2, false, "1 10"},
        {"JMPT, the test holding", 3, FGT, 2, JMPT, 1, FADD, 2, false, "3 10"},
        {"JMPT, the test failing", 1, FGT, 2, JMPT, 1, FADD, 2, false, "1 25"},
        {"a NaN local, < holding", nan, FLT, 2, JMPF, 1, FADD, 2, false, "NaN 25"},
        {"a NaN local, >= failing", nan, FGE, 2, JMPF, 1, FADD, 2, false, "NaN 10"},
        {"a NaN constant, <= holding", 1, FLE, nan, JMPF, 1, FSUB, 2, false, "1 -5"},
        {"a NaN constant, <> failing", 1, FNE, nan, JMPF, 1, FSUB, 2, false, "1 10"},
        {"the compared local stepped", 20, FGT, 16, JMPF, 2, FSUB, 3, false, "5 10"},
        {"another local read", 3, FGT, 2, JMPF, 2, FSUB, 2, false, "3 -12"},
        {"an infinite local", std::numeric_limits<float>::infinity(), FEQ, std::numeric_limits<float>::infinity(),
         JMPF, 2, FSUB, 3, false, "Infinity 10"},
        {"a body that multiplies", 3, FGT, 2, JMPF, 1, FMUL, 2, false, "3 150"},
        {"a jump past more than the body", 1, FGT, 2, JMPF, 1, FADD, 2, true, "1 10"},
    };
    int n = 0;
    for (const Case& c : cases) {
        Assembler main;
        main.fconst(c.a).op(LFSTORE, 3).fconst(10).op(LFSTORE, 2);
        main.op(LFLOAD, 2).fconst(c.c).op(c.compare).jump(c.jump, "end");
        main.op(LFLOAD, c.loaded).fconst(15).op(c.op).op(LFSTORE, c.stored);
        if (c.pastMore) main.fconst(7).op(LFSTORE, 2);
        main.label("end");
        main.op(LFLOAD, 2).op(F2S).sconst(" ").op(SADD).op(LFLOAD, 1).op(F2S).op(SADD).op(SRET);
        SlotCounts locals{};
        locals[VALUE_FLOAT] = 2;
        const KRL_Module module = map("step" + std::to_string(n++) + ".bbm",
                                      {FunctionDraft{"_main", "_main$()", main, {}, locals, depthOf(1, 2, 3)}});
        ASSERT_EQ(call(module, 0), 0) << c.what << ": " << getErrorMessage();
        EXPECT_STREQ(KRL_PopString(), c.expected) << c.what;
    }
}

// How a test's truth value is taken: pushed and added to the int below it, or by a JMPT or JMPF that adds 1 to that
// int where the truth is not 0.
enum class Taken { PUSHED, JMPT, JMPF };
constexpr Taken kTakenForms[] = {Taken::PUSHED, Taken::JMPT, Taken::JMPF};
const char* takenName(Taken taken) {
    return taken == Taken::PUSHED ? "pushed" : taken == Taken::JMPT ? "JMPT" : "JMPF";
}
void takeTruth(Assembler& code, Taken taken) {
    if (taken == Taken::PUSHED) code.op(IADD).op(IRET);
    if (taken == Taken::JMPT) code.jump(JMPT, "add").op(IRET).label("add").op(ICONST, 1).op(IADD).op(IRET);
    if (taken == Taken::JMPF) code.jump(JMPF, "end").op(ICONST, 1).op(IADD).label("end").op(IRET);
}

TEST_F(InterpreterTest, ALocalComparedWithAConstantPushesItsTruthOrJumps) {
    // An int or float local a compared with the constant c, above an int 100 that must stay: the truth added to 100
    // (no jump after the comparison), or 1 added only where a JMPT jumps or a JMPF does not. Each comparison's
    // truths for a = 1, 2, 3 against c = 2, then (floats) a NaN local and a NaN constant.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        Opcode intCompare;
        const char* holds;
    } comparisons[] = {{IEQ, "01011"}, {INE, "10100"}, {IGT, "00100"},
                       {IGE, "01100"}, {ILT, "10011"}, {ILE, "11011"}};
    const float locals[] = {1, 2, 3, nan, 2};
    const float constants[] = {2, 2, 2, 2, nan};
    int n = 0;
    for (const int cls : {0, 1}) {
        for (const auto& comparison : comparisons) {
            const auto compare = static_cast<Opcode>(comparison.intCompare + 6 * cls);
            for (const Taken taken : kTakenForms) {
                std::string truths;
                for (std::size_t i = 0; i < (cls == 0 ? 3u : 5u); ++i) {
                    Assembler main;
                    if (cls == 0) {
                        main.op(ICONST, static_cast<int32_t>(locals[i])).op(LISTORE, 2).op(ICONST, 100);
                        main.op(LILOAD, 2).op(ICONST, static_cast<int32_t>(constants[i]));
                    } else {
                        main.fconst(locals[i]).op(LFSTORE, 2).op(ICONST, 100);
                        main.op(LFLOAD, 1).fconst(constants[i]);
                    }
                    main.op(compare);
                    takeTruth(main, taken);
                    SlotCounts frame{};
                    frame[cls == 0 ? VALUE_INT : VALUE_FLOAT] = 1;
                    const KRL_Module module = map("compare" + std::to_string(n++) + ".bbm",
                                                  {FunctionDraft{"_main", "_main%()", main, {}, frame, depthOf(4, 3)}});
                    ASSERT_EQ(call(module, 0), 0) << getErrorMessage();
                    truths += std::to_string(KRL_PopInt() - 100);
                }
                EXPECT_EQ(truths, std::string(comparison.holds).substr(0, truths.size()))
                    << opcodeInfo(compare).name << ", " << takenName(taken);
            }
        }
    }

    // A jump onto the constant runs the comparison on the value it finds, not on the local.
    Assembler main;
    main.op(ICONST, 3).jump(JMP, "constant").op(LILOAD, 1).label("constant").op(ICONST, 2).op(IGT).op(IRET);
    const KRL_Module module =
        map("middle.bbm", {FunctionDraft{"_main", "_main%()", main, {}, ints(1), depthOf(4)}});
    ASSERT_EQ(call(module, 0), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 1);
}

TEST_F(InterpreterTest, ASelectsCasesDoWhatTheirInstructionsSay) {
    // Two Cases (DUP; load; EQ; JMPF) of a Select on the int selector, each body storing its number (10, 20) in the
    // local r below the selector and jumping to the end, where 30 is stored when no Case holds. Each row enters the
    // chain its own way, so that a Case's test runs from where the jump lands: on a Case's DUP, its load, its EQ or
    // its JMPF, or through a local load that reads the DUP's copy.
    const auto firstCase = [](Assembler& code, int32_t value) {
        code.label("first").op(IDUP).label("firstLoad").op(ICONST, value).label("firstEqual").op(IEQ);
        code.label("firstJump").jump(JMPF, "second").op(ICONST, 10).op(LISTORE, 3).jump(JMP, "end");
    };
    const auto secondCase = [](Assembler& code, int32_t value) {
        code.label("second").op(IDUP).label("secondLoad").op(ICONST, value).op(IEQ).jump(JMPF, "none");
        code.op(ICONST, 20).op(LISTORE, 3).jump(JMP, "end");
        code.label("none").op(ICONST, 30).op(LISTORE, 3).label("end").op(IPOP).op(LILOAD, 1).op(IRET);
    };
    const struct {
        const char* what;
        std::function<void(Assembler&)> entry;  // pushes the selector and jumps into the chain
        int32_t expected;
    } cases[] = {
        {"from the first Case", [](Assembler& c) { c.op(ICONST, 2); }, 20},
        {"onto the second Case, past a first that would hold", [](Assembler& c) { c.op(ICONST, 1).jump(JMP, "second"); },
         30},
        {"onto the second Case's constant", [](Assembler& c) { c.op(ICONST, 2).op(IDUP).jump(JMP, "secondLoad"); }, 20},
        {"onto the first Case's constant, the copy another value",
         [](Assembler& c) { c.op(ICONST, 2).op(ICONST, 1).jump(JMP, "firstLoad"); }, 10},
        {"onto the first Case's EQ", [](Assembler& c) { c.op(ICONST, 1).op(IDUP).op(ICONST, 1).jump(JMP, "firstEqual"); },
         10},
        {"onto the first Case's JMPF with a false truth",
         [](Assembler& c) { c.op(ICONST, 1).op(ICONST, 0).jump(JMP, "firstJump"); }, 30},
    };
    int n = 0;
    for (const auto& c : cases) {
        Assembler main;
        c.entry(main);
        firstCase(main, 1);
        secondCase(main, 2);
        const KRL_Module module =
            map("case" + std::to_string(n++) + ".bbm", {FunctionDraft{"_main", "_main%()", main, {}, ints(1), depthOf(4)}});
        ASSERT_EQ(call(module, 0), 0) << c.what << ": " << getErrorMessage();
        EXPECT_EQ(KRL_PopInt(), c.expected) << c.what;
    }

    // A local load that reads the DUP's own copy compares the selector with itself.
    Assembler main;
    main.op(ICONST, 4).op(IDUP).op(LILOAD, 1).op(IEQ).jump(JMPF, "none").op(ICONST, 10).op(LISTORE, 3);
    main.jump(JMP, "end").label("none").op(ICONST, 30).op(LISTORE, 3).label("end").op(IPOP).op(LILOAD, 1).op(IRET);
    const KRL_Module module =
        map("copy.bbm", {FunctionDraft{"_main", "_main%()", main, {}, ints(1), depthOf(4)}});
    ASSERT_EQ(call(module, 0), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 10);

    // A Case whose jump reaches the code's last byte, a one-byte instruction.
    Assembler last;
    last.op(ICONST, 4).op(IDUP).op(ICONST, 5).op(IEQ).jump(JMPF, "end").op(IPOP).op(ICONST, 10).label("end").op(IRET);
    const KRL_Module lastModule = map("last.bbm", {mainOf(last)});
    ASSERT_EQ(call(lastModule, 0), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 4);
}

TEST_F(InterpreterTest, AndAndOrJumpOnTheirBitwiseResult) {
    // a And b or a Or b above an int 100 that must stay: the result added to 100 (no jump after it), or 1 added only
    // where a JMPT jumps or a JMPF does not, which is where the result is not 0.
    const struct {
        int32_t a;
        Opcode op;
        int32_t b;
        int32_t result;
    } cases[] = {
        {2, AND, 1, 0}, {3, AND, 6, 2}, {1, AND, 1, 1}, {0, AND, -1, 0}, {-1, AND, 4, 4}, {kIntMin, AND, -1, kIntMin},
        {2, OR, 1, 3},  {0, OR, 0, 0},  {0, OR, 1, 1},  {0, OR, -8, -8},
    };
    int n = 0;
    for (const auto& c : cases) {
        for (const Taken taken : kTakenForms) {
            Assembler main;
            main.op(ICONST, 100).op(ICONST, c.a).op(ICONST, c.b).op(c.op);
            takeTruth(main, taken);
            const KRL_Module module = map("bitwise" + std::to_string(n++) + ".bbm", {mainOf(main)});
            ASSERT_EQ(call(module, 0), 0) << getErrorMessage();
            const int32_t expected = taken == Taken::PUSHED ? 100 + c.result : c.result != 0 ? 101 : 100;
            EXPECT_EQ(KRL_PopInt(), expected) << c.a << " " << opcodeInfo(c.op).name << " " << c.b << ", "
                                              << takenName(taken);
        }
    }
}

TEST_F(InterpreterTest, BytesThatAreNoInstructionsStepOverAsNoOperations) {
    // Every byte value that is no instruction, 0 and those above the last opcode, between the instructions of
    // "1 + 2 * 3", among them the values the interpreter gives its own fused steps.
    Assembler main;
    const auto noInstructions = [&](int from, int to) {
        for (int byte = from; byte <= to; ++byte) main.op(static_cast<Opcode>(byte));
    };
    main.op(ICONST, 1);
    noInstructions(0, 0);
    main.op(ICONST, 2);
    noInstructions(kLastOpcode + 1, 230);
    main.op(ICONST, 3);
    noInstructions(231, 255);
    main.op(IMUL).op(IADD).op(IRET);
    const KRL_Module module = map("nops.bbm", {mainOf(main)});
    ASSERT_EQ(call(module, 0), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 7);
}

TEST_F(InterpreterTest, TextsSharedByVariablesStayUnchanged) {
    // Locals s$ (below) and t$: s = "ab": t = s: s = s + "x": s = s + s: global g = s: g = g + "y"
    // result: t + "|" + s + "|" + g.
    Assembler main;
    main.sconst("ab").op(LSSTORE, 3);                               // s
    main.op(LSLOAD, 2).op(LSSTORE, 2);                              // t = s
    main.op(LSLOAD, 2).sconst("x").op(SADD).op(LSSTORE, 3);         // s = s + "x" (t shares the old s)
    main.op(LSLOAD, 2).op(LSLOAD, 3).op(SADD).op(LSSTORE, 3);       // s = s + s
    main.op(LSLOAD, 2).op(GSSTORE, 0);                              // g = s
    main.op(GSLOAD, 0).sconst("y").op(SADD).op(GSSTORE, 0);         // g = g + "y" (s shares the old g)
    main.op(LSLOAD, 1).sconst("|").op(SADD).op(LSLOAD, 3).op(SADD).sconst("|").op(SADD).op(GSLOAD, 0).op(SADD);
    main.op(SRET);
    SlotCounts locals{};
    locals[VALUE_STRING] = 2;
    SlotCounts globals{};
    globals[VALUE_STRING] = 1;
    const KRL_Module module = map(
        "shared.bbm", {FunctionDraft{"_main", "_main$()", main, {}, locals, depthOf(0, 0, 3)}}, globals);
    ASSERT_EQ(call(module, 0), 0) << getErrorMessage();
    EXPECT_STREQ(KRL_PopString(), "ab|abxabx|abxabxy");
    EXPECT_EQ(engine().findContext(context_)->strings.used(), 0);
}

TEST_F(InterpreterTest, RunTimeErrorsCarryTheirPosition) {
    Assembler main;
    main.line(1).op(ICONST, 1).op(GISTORE, 0);
    main.line(3).op(ICONST, 1).op(ICONST, 0).op(IDIV).op(IRET);
    const KRL_Module module = map("div.bbm", {mainOf(main)}, ints(1));
    EXPECT_EQ(call(module, 0), -1);
    EXPECT_EQ(getErrorCode(), 9);
    EXPECT_STREQ(getErrorMessage(), "Line 3 of file 'test.bas': Division by zero");
    // The position stays on the failing instruction, and the run does not go on: the failed instruction may have
    // taken values already.
    EXPECT_STREQ(KRL_GetStackTrace(), "_main%() <test.bas:3>");
    EXPECT_EQ(KRL_Run(), -1);
    EXPECT_STREQ(getErrorMessage(), "Cannot resume a run that ended with an error");

    struct ErrorCase {
        const char* what;
        std::function<void(Assembler&)> body;
        int code;
        const char* message;
    };
    const ErrorCase cases[] = {
        {"IMOD by zero", [](Assembler& c) { c.op(ICONST, 1).op(ICONST, 0).op(IMOD).op(IPOP); }, 9,
         "Line 4 of file 'test.bas': Division by zero"},
        {"ABORT with 0", [](Assembler& c) { c.op(ICONST, 0).op(ABORT); }, 15,
         "Line 4 of file 'test.bas': Script execution aborted"},
        {"ASSERT without a message", [](Assembler& c) { c.op(ICONST, 0).sconst("").op(ASSERT); }, 14,
         "Line 4 of file 'test.bas': Assertion failed"},
        {"ASSERT with a message", [](Assembler& c) { c.op(ICONST, 0).sconst("x > 1").op(ASSERT); }, 14,
         "Line 4 of file 'test.bas': Assertion failed : x > 1"},
        {"CALLPTR of 0", [](Assembler& c) { c.op(ICONST, 0).callPointer({}); }, 1, "Function does not exist"},
        {"CALLPTR out of range", [](Assembler& c) { c.op(ICONST, 7 << 16).callPointer({}); }, 1,
         "Function does not exist"},
        // The main program, of no parameters, called through a pointer the call takes as f%(%).
        {"CALLPTR of another signature",
         [](Assembler& c) { c.op(ICONST, 5).op(FUNCPTR, 0).callPointer({ints(1), VALUE_INT}).op(IPOP); }, 1,
         "Function pointer to a function of another signature"},
    };
    int n = 0;
    for (const ErrorCase& test : cases) {
        Assembler code;
        code.line(4);
        test.body(code);
        code.op(ICONST, 0).op(IRET);
        const KRL_Module failing = map("err" + std::to_string(n++) + ".bbm", {mainOf(code)});
        EXPECT_EQ(call(failing, 0), -1) << test.what;
        EXPECT_EQ(getErrorCode(), test.code) << test.what;
        EXPECT_STREQ(getErrorMessage(), test.message) << test.what;
    }

    // A message longer than 1900 bytes is cut.
    Assembler longAssert;
    longAssert.line(1).op(ICONST, 0).sconst(std::string(3000, 'm')).op(ASSERT).op(ICONST, 0).op(IRET);
    const KRL_Module cut = map("assert.bbm", {mainOf(longAssert)});
    EXPECT_EQ(call(cut, 0), -1);
    EXPECT_EQ(std::string(getErrorMessage()),
              "Line 1 of file 'test.bas': Assertion failed : " + std::string(1900, 'm'));
}

TEST_F(InterpreterTest, FunctionPointers) {
    // _main: p = pointer to function 1; return p(4) + pointer to function 0 (0 in the first mapping), then call 0.
    Assembler main;
    main.op(ICONST, 4).op(FUNCPTR, 1).callPointer({ints(1), VALUE_INT}).op(FUNCPTR, 0).op(IADD).op(IRET);
    Assembler twice;
    twice.op(LILOAD, 1).op(LILOAD, 2).op(IADD).op(IRET);
    const KRL_Module module =
        map("ptr.bbm", {mainOf(main), FunctionDraft{"twice", "twice%(%)", twice, ints(1), ints(1), ints(2)}});
    ASSERT_EQ(call(module, 0), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 8);

    Assembler callNull;
    callNull.op(FUNCPTR, 0).callPointer({{}, VALUE_INT}).op(IRET);
    KRL_DeleteAllContexts();
    context_ = KRL_CreateContext(commandSet_, 0);
    const KRL_Module refused = map("nullptr.bbm", {mainOf(callNull)});
    EXPECT_EQ(call(refused, 0), -1);
    EXPECT_STREQ(getErrorMessage(), "Function does not exist");
}

TEST_F(InterpreterTest, StackOverflowByFramesAndByCells) {
    // r%(n%): endless recursion.
    Assembler endless;
    endless.op(LILOAD, 1).op(CALL, 1).op(IRET);
    Assembler main;
    main.op(ICONST, 0).op(CALL, 1).op(IRET);
    const KRL_Module frames =
        map("deep.bbm", {mainOf(main), FunctionDraft{"r", "r%(%)", endless, ints(1), ints(1), ints(1)}});
    EXPECT_EQ(call(frames, 0), -1);
    EXPECT_EQ(getErrorCode(), 13);
    EXPECT_STREQ(getErrorMessage(), "Stack overflow");
    EXPECT_EQ(engine().findContext(context_)->frames.used(), kCallFrames - 1);
    EXPECT_EQ(KRL_Run(), -1);
    EXPECT_STREQ(getErrorMessage(), "Cannot resume a run that ended with an error");
    EXPECT_EQ(engine().findContext(context_)->frames.used(), kCallFrames - 1);

    // Each level reserves 100 int cells: the int stack runs out before the frames do.
    KRL_DeleteAllContexts();
    context_ = KRL_CreateContext(commandSet_, 0);
    const KRL_Module cells =
        map("wide.bbm", {mainOf(main), FunctionDraft{"r", "r%(%)", endless, ints(1), ints(100), ints(1)}});
    EXPECT_EQ(call(cells, 0), -1);
    EXPECT_STREQ(getErrorMessage(), "Stack overflow");
    Context* context = engine().findContext(context_);
    EXPECT_LT(context->frames.used(), 50);
    EXPECT_LT(context->ints.used(), kValueStackCells);
}

TEST_F(InterpreterTest, AFrameFitsUpToOneCellShortOfEachFullStack) {
    // The main program, which holds no cells when it calls on line 3, calls f, whose frame needs `cells` cells of one
    // stack (its locals, and for the int stack also its result): 4095 fit, 4096 are refused before anything is
    // reserved, with the error on the call's line.
    Assembler main;
    main.line(3).op(CALL, 1).line(4).op(IRET);
    Assembler f;
    f.line(7).op(ICONST, 5).op(IRET);
    int n = 0;
    for (int c = 0; c < VALUE_CLASS_COUNT; ++c) {
        for (const int32_t cells : {kValueStackCells - 1, kValueStackCells}) {
            SCOPED_TRACE("value class " + std::to_string(c) + ", " + std::to_string(cells) + " cells");
            SlotCounts locals{};
            locals[static_cast<std::size_t>(c)] = c == VALUE_INT ? cells - 1 : cells;
            KRL_DeleteAllContexts();
            context_ = KRL_CreateContext(commandSet_, 0);
            const KRL_Module module = map("edge" + std::to_string(n++) + ".bbm",
                                          {mainOf(main), FunctionDraft{"f", "f%()", f, {}, locals, ints(1)}});
            const Context& context = *engine().findContext(context_);
            if (cells < kValueStackCells) {
                ASSERT_EQ(call(module, 0), 0) << getErrorMessage();
                EXPECT_EQ(KRL_PopInt(), 5);
            } else {
                EXPECT_EQ(call(module, 0), -1);
                EXPECT_EQ(getErrorCode(), 13);
                EXPECT_STREQ(getErrorMessage(), "Stack overflow");
                EXPECT_STREQ(KRL_GetStackTrace(), "_main%() <test.bas:3>");
                EXPECT_EQ(context.frames.used(), 2);
            }
            const int used[VALUE_CLASS_COUNT] = {context.ints.used(),      context.floats.used(),
                                                 context.strings.used(),   context.objects.used(),
                                                 context.arrays[0].used(), context.arrays[1].used(),
                                                 context.arrays[2].used(), context.arrays[3].used()};
            EXPECT_EQ(used[c], 0);
        }
    }
}

TEST_F(InterpreterTest, CommandCallsNestedCallsAndStackTraces) {
    // Functions 0 and 1 as in fibModule, but the main program calls g (function 2) and returns 7.
    // g: Print("hi " + 1) on line 5; return on line 6.
    std::vector<FunctionDraft> functions = fibModule();
    functions[0] = mainOf(Assembler().line(2).op(CALL, 2).line(3).op(INITIALIZED).op(ICONST, 7).op(IRET));
    Assembler g;
    g.line(5).sconst("hi ").op(ICONST, 1).op(I2S).op(SADD).op(CMD, ~0).line(6).op(RET);
    functions.push_back(FunctionDraft{"g", "g()", g, {}, {}, depthOf(1, 0, 2)});
    const KRL_Module module = map("host.bbm", functions, ints(1), {{256, "Print($)"}});

    ASSERT_EQ(call(module, 0), 256) << getErrorMessage();
    // Each level shows the line of the instruction it stands at, though the code continues after it: g at the
    // command the host is serving, the main program at its call of g, both the last instructions of their lines.
    EXPECT_STREQ(KRL_GetStackTrace(), "g() <test.bas:5>\r\n_main%() <test.bas:2>");
    EXPECT_STREQ(KRL_PopString(), "hi 1");

    // While the command is pending the host may not call fib yet (the main program has not finished), but once
    // the main program ran it may, in the middle of a later command.
    EXPECT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(context_, module, "fib")), 0);
    ASSERT_EQ(KRL_Run(), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 7);
    EXPECT_STREQ(KRL_GetStackTrace(), "");

    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(context_, module, "g")), 1);
    ASSERT_EQ(KRL_Run(), 256);
    EXPECT_STREQ(KRL_PopString(), "hi 1");
    KRL_PushInt(12);
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(context_, module, "fib")), 1);
    EXPECT_EQ(KRL_GetStackTrace(), std::string("fib%(%) <test.bas:5>"));
    ASSERT_EQ(KRL_Run(), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 144);
    // Back from the nested call, g stands at its pending command again.
    EXPECT_STREQ(KRL_GetStackTrace(), "g() <test.bas:5>");
    ASSERT_EQ(KRL_Run(), 0) << getErrorMessage();
    EXPECT_EQ(engine().findContext(context_)->frames.used(), 0);
}

// A command without arguments or result leaves the stacks as they stand: the run resumes on exactly those, also
// after the host ran a function in the same context while serving it.
TEST_F(InterpreterTest, ACommandWithoutArgumentsResumesOnTheStacksItLeft) {
    const KRL_CommandSet set = KRL_CreateCommandSet(".set \"t\"\nFirst()\nPrint(s$)\n");
    ASSERT_NE(set, 0u);
    KRL_DeleteAllContexts();
    context_ = KRL_CreateContext(set, 0);
    // g%(): First() on line 5, then Return 9 on line 6.
    std::vector<FunctionDraft> functions = fibModule();
    Assembler g;
    g.line(5).op(CMD, ~0).line(6).op(ICONST, 9).op(IRET);
    functions.push_back(FunctionDraft{"g", "g%()", g, {}, {}, depthOf(1)});
    const KRL_Module module = map("first.bbm", functions, ints(1), {{256, "First()"}});
    ASSERT_EQ(call(module, 0), 0) << getErrorMessage();
    KRL_PopInt();

    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(context_, module, "g")), 1);
    ASSERT_EQ(KRL_Run(), 256) << getErrorMessage();
    EXPECT_STREQ(KRL_GetStackTrace(), "g%() <test.bas:5>");
    KRL_PushInt(1);
    EXPECT_EQ(KRL_Run(), -1);
    EXPECT_STREQ(getErrorMessage(),
                 "Cannot resume the run: the value stacks are not as request 256 needs them (+1 int, +0 float, +0 "
                 "string, +0 object cells)");
    KRL_PopInt();

    KRL_PushInt(12);
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(context_, module, "fib")), 1);
    ASSERT_EQ(KRL_Run(), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 144);
    EXPECT_STREQ(KRL_GetStackTrace(), "g%() <test.bas:5>");
    ASSERT_EQ(KRL_Run(), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 9);
    EXPECT_EQ(engine().findContext(context_)->ints.used(), 0);
    KRL_DeleteAllContexts();
    KRL_DeleteCommandSet(set);
}

TEST_F(InterpreterTest, HostRequestCodesEndTheRun) {
    Assembler main;
    main.op(ICONST, 3).op(CMD, 4).op(INITIALIZED).op(IRET);
    const KRL_Module module = map("request.bbm", {mainOf(main)});
    ASSERT_EQ(call(module, 0), 4);
    EXPECT_EQ(KRL_PopInt(), 3);  // the type id
    KRL_PushInt(0);              // no first object
    ASSERT_EQ(KRL_Run(), 0);
    EXPECT_EQ(KRL_PopInt(), 0);
}

TEST_F(InterpreterTest, AbortEndsTheRunAndALaterRunContinues) {
    Assembler main;
    main.op(ICONST, 1).op(ABORT).op(ICONST, 5).op(IRET);
    const KRL_Module module = map("abort.bbm", {mainOf(main)});
    ASSERT_EQ(call(module, 0), 0);
    ASSERT_EQ(KRL_Run(), 0);
    EXPECT_EQ(KRL_PopInt(), 5);
}

TEST_F(InterpreterTest, ArraysKeepTheirShapeAndCheckIndexes) {
    // Global int array 0 made with sizes 2 and 3; element (1, 2) = 42, then the three requests below.
    const auto arrayModule = [&](const std::string& name, const std::function<void(Assembler&)>& tail) {
        Assembler main;
        main.line(1).op(ICONST, 2).op(ICONST, 3).op(INEWARRAY, 2).op(GAISTORE, 0);
        main.op(ICONST, 1).op(ICONST, 2).op(GAILOAD, 0).op(ICONST, 42).op(ISETELT);
        main.line(9);
        tail(main);
        main.op(IRET);
        SlotCounts globals{};
        globals[VALUE_INT_ARRAY] = 1;
        return map(name, {mainOf(main)}, globals);
    };
    const KRL_Module read = arrayModule("arr.bbm", [](Assembler& c) {
        c.op(ICONST, 1).op(ICONST, 2).op(GAILOAD, 0).op(IGETELT);
    });
    ASSERT_EQ(call(read, 0), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 42);
    const ScriptArray* array = engine().findContext(context_)->mappedModules[0]->arrayGlobals[ARRAY_INT][0];
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(std::vector<int32_t>(array->counts.begin(), array->counts.end()), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(array->as<int32_t>()[7], 42);

    struct Case {
        const char* what;
        std::function<void(Assembler&)> tail;
        int result;
        int code;
        const char* message;
        int value;
    };
    const Case cases[] = {
        {"index (3, 0)", [](Assembler& c) { c.op(ICONST, 3).op(ICONST, 0).op(GAILOAD, 0).op(IGETELT); }, -1, 10,
         "Line 9 of file 'test.bas': Index #1 out of bound, found 3 but should be in [0..2]", 0},
        {"index (0, 4)", [](Assembler& c) { c.op(ICONST, 0).op(ICONST, 4).op(GAILOAD, 0).op(IGETELT); }, -1, 10,
         "Line 9 of file 'test.bas': Index #2 out of bound, found 4 but should be in [0..3]", 0},
        {"size of dimension 1", [](Assembler& c) { c.op(ICONST, 1).op(GAILOAD, 0).op(IARRAY_SIZE); }, 0, 0, "", 4},
        {"size of dimension 2", [](Assembler& c) { c.op(ICONST, 2).op(GAILOAD, 0).op(IARRAY_SIZE); }, -1, 1,
         "Line 9 of file 'test.bas': Array index out of bound", 0},
    };
    int n = 0;
    for (const Case& test : cases) {
        const KRL_Module module = arrayModule("arr" + std::to_string(n++) + ".bbm", test.tail);
        clearError();
        ASSERT_EQ(call(module, 0), test.result) << test.what << ": " << getErrorMessage();
        EXPECT_EQ(getErrorCode(), test.code) << test.what;
        EXPECT_STREQ(getErrorMessage(), test.message) << test.what;
        if (test.result == 0) {
            EXPECT_EQ(KRL_PopInt(), test.value) << test.what;
        }
    }
}

TEST_F(InterpreterTest, ElementsAtLocalIndexesCheckEveryDimension) {
    // Int locals i and j; global int arrays 0 (sizes 2, 3: element counts 3 x 4, element (1, 2) = 42), 1 (sizes 1,
    // 2, 3, element (1, 2, 3) = 77) and 2 (size 3). The tail reads or writes elements in the forms the compiler gives element access with
    // local indexes: a global array and two locals (each addressed as its load sees it) read at once, or pushed for
    // an element stored, read and stored back, or read at a further index.
    const auto read2 = [](Assembler& c) { c.op(GAILOAD, 0).op(LILOAD, 2).op(LILOAD, 2).op(IGETELT); };
    const auto store2 = [](Assembler& c) {
        c.op(GAILOAD, 0).op(LILOAD, 2).op(LILOAD, 2).op(ICONST, 5).op(ISETELT);
        c.op(GAILOAD, 0).op(LILOAD, 2).op(LILOAD, 2).op(IGETELT);
    };
    const auto readAndStoreBack = [](Assembler& c) {
        c.op(GAILOAD, 0).op(LILOAD, 2).op(LILOAD, 2).op(GAILOAD, 0).op(LILOAD, 4).op(LILOAD, 4).op(IGETELT);
        c.op(ICONST, 1).op(IADD).op(ISETELT).op(ICONST, 1).op(ICONST, 2).op(GAILOAD, 0).op(IGETELT);
    };
    const auto read3 = [](int32_t third) {
        return [=](Assembler& c) { c.op(GAILOAD, 1).op(LILOAD, 2).op(LILOAD, 2).op(ICONST, third).op(IGETELT); };
    };
    // A one-dimensional element stored from a local: the same loads as a two-dimensional element's.
    const auto storeLocal1 = [](Assembler& c) {
        c.op(GAILOAD, 2).op(LILOAD, 2).op(LILOAD, 2).op(ISETELT).op(GAILOAD, 2).op(LILOAD, 2).op(IGETELT);
    };
    // The second index read from the first one's copy: element (i, i).
    const auto readCopy = [](Assembler& c) { c.op(GAILOAD, 0).op(LILOAD, 2).op(LILOAD, 1).op(IGETELT); };
    const auto outside = indexOutOfBound;
    const struct {
        const char* what;
        int32_t i, j;
        std::function<void(Assembler&)> tail;
        int32_t value;        // the int left when the run succeeds
        std::string failure;  // the message when it fails
    } cases[] = {
        {"read (1, 2)", 1, 2, read2, 42, ""},
        {"read (2, 3)", 2, 3, read2, 0, ""},
        {"read, first index past", 3, 0, read2, 0, outside(1, 3, 2)},
        {"read, second index past", 0, 4, read2, 0, outside(2, 4, 3)},
        {"read, first index below 0", -1, 0, read2, 0, outside(1, -1, 2)},
        {"read, second index below 0", 0, -1, read2, 0, outside(2, -1, 3)},
        {"read, both indexes past: the last is named", 3, 4, read2, 0, outside(2, 4, 3)},
        {"store (2, 3)", 2, 3, store2, 5, ""},
        {"store, first index past", 3, 1, store2, 0, outside(1, 3, 2)},
        {"store, second index past", 1, 4, store2, 0, outside(2, 4, 3)},
        {"store, second index below 0", 1, -2, store2, 0, outside(2, -2, 3)},
        {"read and store back (1, 2)", 1, 2, readAndStoreBack, 43, ""},
        {"read and store back, first index past", 3, 2, readAndStoreBack, 0, outside(1, 3, 2)},
        {"read and store back, second index past", 1, 4, readAndStoreBack, 0, outside(2, 4, 3)},
        {"three dimensions (1, 2, 3)", 1, 2, read3(3), 77, ""},
        {"three dimensions, first index past", 2, 0, read3(0), 0, outside(1, 2, 1)},
        {"three dimensions, second index past", 0, 3, read3(0), 0, outside(2, 3, 2)},
        {"three dimensions, third index past", 0, 0, read3(4), 0, outside(3, 4, 3)},
        {"three dimensions, third index below 0", 0, 0, read3(-1), 0, outside(3, -1, 3)},
        {"one dimension stored from a local", 3, 9, storeLocal1, 9, ""},
        {"one dimension stored from a local, index past", 4, 9, storeLocal1, 0, outside(1, 4, 3)},
        {"second index from the first one's copy", 1, 2, readCopy, 0, ""},
        {"second index from the first one's copy, past", 4, 1, readCopy, 0, outside(2, 4, 3)},
    };
    int n = 0;
    for (const auto& c : cases) {
        Assembler main;
        main.line(1).op(ICONST, 2).op(ICONST, 3).op(INEWARRAY, 2).op(GAISTORE, 0);
        main.op(ICONST, 1).op(ICONST, 2).op(ICONST, 3).op(INEWARRAY, 3).op(GAISTORE, 1);
        main.op(ICONST, 3).op(INEWARRAY, 1).op(GAISTORE, 2);
        main.op(ICONST, 1).op(ICONST, 2).op(GAILOAD, 0).op(ICONST, 42).op(ISETELT);
        main.op(ICONST, 1).op(ICONST, 2).op(ICONST, 3).op(GAILOAD, 1).op(ICONST, 77).op(ISETELT);
        main.op(ICONST, c.i).op(LISTORE, 3).op(ICONST, c.j).op(LISTORE, 2);
        main.line(9);
        c.tail(main);
        main.op(IRET);
        SlotCounts globals{};
        globals[VALUE_INT_ARRAY] = 3;
        const KRL_Module module = map("elt" + std::to_string(n++) + ".bbm",
                                      {FunctionDraft{"_main", "_main%()", main, {}, ints(2), depthOf(8)}}, globals);
        expectElementCase(module, c.what, c.value, c.failure);
    }
}

TEST_F(InterpreterTest, ElementsAtThreeOrMoreLocalIndexesCheckEveryDimension) {
    // Int locals i, j, k and l; global int arrays 0 (sizes 1, 2, 3: element counts 2 x 3 x 4, element (1, 2, 3) =
    // 77), 1 (sizes 1, 1, 2, 3, element (1, 0, 2, 3) = 55), 2 (sizes 2, 3, element (1, 2) = 42) and 3, which holds
    // no array. "LILOAD 4" reads i with nothing pushed, j with one cell pushed, k with two and l with three, so a row
    // of them gives the indexes (i, j, k, l) as the compiler's element access at local indexes does.
    const auto locals = [](Assembler& c, int count, int32_t from) {
        for (int n = 0; n < count; ++n) c.op(LILOAD, from);
    };
    const auto read = [&](int32_t array, int count) {
        return [=](Assembler& c) {
            c.op(GAILOAD, array);
            locals(c, count, 4);
            c.op(IGETELT);
        };
    };
    // Element (i - 1, j, k + 1).
    const auto readShifted = [](Assembler& c) {
        c.op(GAILOAD, 0).op(LILOAD, 4).op(ICONST, 1).op(ISUB).op(LILOAD, 4).op(LILOAD, 4).op(ICONST, 1).op(IADD);
        c.op(IGETELT);
    };
    const auto store3 = [&](Assembler& c) {
        c.op(GAILOAD, 0);
        locals(c, 3, 4);
        c.op(ICONST, 5).op(ISETELT);
        read(0, 3)(c);
    };
    // a(i, j, k) = a(i, j, k) + 1: the read's loads see the three indexes of the store pushed.
    const auto readAndStoreBack = [&](Assembler& c) {
        c.op(GAILOAD, 0);
        locals(c, 3, 4);
        c.op(GAILOAD, 0);
        locals(c, 3, 7);
        c.op(IGETELT).op(ICONST, 1).op(IADD).op(ISETELT);
        read(0, 3)(c);
    };
    // b(i, j, k, l) = i: the value's load follows the indexes' loads.
    const auto storeLocal4 = [&](Assembler& c) {
        c.op(GAILOAD, 1);
        locals(c, 4, 4);
        c.op(LILOAD, 8).op(ISETELT);
        read(1, 4)(c);
    };
    // More loads than the array has dimensions: the element read, then added to the load left below the indexes.
    const auto readAndAddBelow = [&](int32_t array, int count) {
        return [=](Assembler& c) {
            read(array, count)(c);
            c.op(IADD);
        };
    };
    // Fewer loads than the array has dimensions: a constant pushed before the array is its first index, i and j
    // the others.
    const auto readWithFirstBelow = [](int32_t array, int32_t first) {
        return [=](Assembler& c) { c.op(ICONST, first).op(GAILOAD, array).op(LILOAD, 5).op(LILOAD, 5).op(IGETELT); };
    };
    const auto outside = indexOutOfBound;
    const struct {
        const char* what;
        int32_t i, j, k, l;
        std::function<void(Assembler&)> tail;
        int32_t value;        // the int left when the run succeeds
        std::string failure;  // the message when it fails
    } cases[] = {
        {"read (1, 2, 3)", 1, 2, 3, 0, read(0, 3), 77, ""},
        {"read (0, 0, 0)", 0, 0, 0, 0, read(0, 3), 0, ""},
        {"read, first index past", 2, 0, 0, 0, read(0, 3), 0, outside(1, 2, 1)},
        {"read, second index past", 0, 3, 0, 0, read(0, 3), 0, outside(2, 3, 2)},
        {"read, third index past", 0, 0, 4, 0, read(0, 3), 0, outside(3, 4, 3)},
        {"read, first index below 0", -1, 0, 0, 0, read(0, 3), 0, outside(1, -1, 1)},
        {"read, third index below 0", 0, 0, -1, 0, read(0, 3), 0, outside(3, -1, 3)},
        {"read, every index past: the last is named", 2, 3, 4, 0, read(0, 3), 0, outside(3, 4, 3)},
        {"read, first and second past: the second is named", 5, -3, 1, 0, read(0, 3), 0, outside(2, -3, 2)},
        {"read at indexes with constants (2, 2, 2) -> (1, 2, 3)", 2, 2, 2, 0, readShifted, 77, ""},
        {"read at indexes with constants, first past", 3, 0, 0, 0, readShifted, 0, outside(1, 2, 1)},
        {"read at indexes with constants, third past", 1, 0, 3, 0, readShifted, 0, outside(3, 4, 3)},
        {"store (1, 1, 1)", 1, 1, 1, 0, store3, 5, ""},
        {"store, second index past", 1, 3, 1, 0, store3, 0, outside(2, 3, 2)},
        {"store, third index below 0", 1, 1, -4, 0, store3, 0, outside(3, -4, 3)},
        {"read and store back (1, 2, 3)", 1, 2, 3, 0, readAndStoreBack, 78, ""},
        {"read and store back, first index past", 2, 2, 3, 0, readAndStoreBack, 0, outside(1, 2, 1)},
        {"four dimensions (1, 0, 2, 3)", 1, 0, 2, 3, read(1, 4), 55, ""},
        {"four dimensions, fourth index past", 1, 0, 2, 4, read(1, 4), 0, outside(4, 4, 3)},
        {"four dimensions, second index past", 0, 2, 0, 0, read(1, 4), 0, outside(2, 2, 1)},
        {"four dimensions stored from a local", 1, 1, 1, 1, storeLocal4, 1, ""},
        {"four dimensions stored from a local, fourth index past", 1, 1, 1, 9, storeLocal4, 0, outside(4, 9, 3)},
        // The array's own dimensions decide: the last two loads are the indexes, the first stays below.
        {"three loads on a two-dimensional array", 7, 1, 2, 0, readAndAddBelow(2, 3), 49, ""},
        {"three loads on a two-dimensional array, its first index past", 0, 3, 0, 0, readAndAddBelow(2, 3), 0,
         outside(1, 3, 2)},
        {"four loads on a three-dimensional array", 9, 1, 2, 3, readAndAddBelow(0, 4), 86, ""},
        {"two loads on a three-dimensional array", 2, 3, 0, 0, readWithFirstBelow(0, 1), 77, ""},
        {"two loads on a three-dimensional array, its last index past", 2, 4, 0, 0, readWithFirstBelow(0, 1), 0,
         outside(3, 4, 3)},
        {"no array", 0, 0, 0, 0, read(3, 3), 0, "Line 9 of file 'test.bas': Array does not exist"},
    };
    int n = 0;
    for (const auto& c : cases) {
        Assembler main;
        main.line(1).op(ICONST, 1).op(ICONST, 2).op(ICONST, 3).op(INEWARRAY, 3).op(GAISTORE, 0);
        main.op(ICONST, 1).op(ICONST, 1).op(ICONST, 2).op(ICONST, 3).op(INEWARRAY, 4).op(GAISTORE, 1);
        main.op(ICONST, 2).op(ICONST, 3).op(INEWARRAY, 2).op(GAISTORE, 2);
        main.op(ICONST, 1).op(ICONST, 2).op(ICONST, 3).op(GAILOAD, 0).op(ICONST, 77).op(ISETELT);
        main.op(ICONST, 1).op(ICONST, 0).op(ICONST, 2).op(ICONST, 3).op(GAILOAD, 1).op(ICONST, 55).op(ISETELT);
        main.op(ICONST, 1).op(ICONST, 2).op(GAILOAD, 2).op(ICONST, 42).op(ISETELT);
        main.op(ICONST, c.i).op(LISTORE, 5).op(ICONST, c.j).op(LISTORE, 4);
        main.op(ICONST, c.k).op(LISTORE, 3).op(ICONST, c.l).op(LISTORE, 2);
        main.line(9);
        c.tail(main);
        main.op(IRET);
        SlotCounts globals{};
        globals[VALUE_INT_ARRAY] = 4;
        const KRL_Module module = map("space" + std::to_string(n++) + ".bbm",
                                      {FunctionDraft{"_main", "_main%()", main, {}, ints(4), depthOf(12)}}, globals);
        expectElementCase(module, c.what, c.value, c.failure);
    }
}

// An element step whose array global's number lies beyond what the step's decoded forms hold is left to its
// instructions, with the same results.
TEST_F(InterpreterTest, ElementStepsBeyondWhatTheirDecodedFormsHoldRunTheirInstructions) {
    // Int locals i and j; global int array `global` (sizes 2, 3) with element (1, 2) = 42; element (i, j - 1) read
    // with j = 3.
    const auto module = [&](const std::string& name, int32_t global, int32_t i) {
        Assembler main;
        main.line(1).op(ICONST, 2).op(ICONST, 3).op(INEWARRAY, 2).op(GAISTORE, global);
        main.op(ICONST, 1).op(ICONST, 2).op(GAILOAD, global).op(ICONST, 42).op(ISETELT);
        main.op(ICONST, i).op(LISTORE, 3).op(ICONST, 3).op(LISTORE, 2);
        main.line(9).op(GAILOAD, global).op(LILOAD, 2).op(LILOAD, 2).op(ICONST, 1).op(ISUB).op(IGETELT).op(IRET);
        SlotCounts globals{};
        globals[VALUE_INT_ARRAY] = global + 1;
        return map(name, {FunctionDraft{"_main", "_main%()", main, {}, ints(2), depthOf(8)}}, globals);
    };
    constexpr std::size_t kStep = 61;  // the read's first byte: after 12 instructions of 5 bytes, ISETELT and 4 more
    int n = 0;
    for (const int32_t global : {0, 70000}) {
        for (const int32_t i : {1, 3}) {
            const KRL_Module read = module("beyond" + std::to_string(n++) + ".bbm", global, i);
            const FunctionEntry& entry = engine().findContext(context_)->mappedModules.back()->functions[0];
            EXPECT_EQ(entry.runCode[kStep], global == 0 ? int{run::INT_ELEMENT} : int{GAILOAD}) << global;
            expectElementCase(read, "global", 42, i == 1 ? "" : indexOutOfBound(1, 3, 2));
        }
    }
}

// Constant and int global indexes read the cell the step fills from the int globals: over the step's own bytes
// where the mapping's int globals are few, in a record where the cell after them lies beyond what the bytes hold.
TEST_F(InterpreterTest, ElementStepsAtConstantAndGlobalIndexesReadTheirCellWhateverTheIntGlobals) {
    // Global int array 0 (size 3, element n = 10 n + 1) and int global `g`, the module's last; a(2) + 100 * a(g + 1).
    const auto module = [&](const std::string& name, int32_t globals, int32_t g) {
        Assembler main;
        main.line(1).op(ICONST, 3).op(INEWARRAY, 1).op(GAISTORE, 0);
        for (int32_t n = 0; n <= 3; ++n) main.op(GAILOAD, 0).op(ICONST, n).op(ICONST, 10 * n + 1).op(ISETELT);
        main.op(ICONST, g).op(GISTORE, globals - 1);
        main.line(9).op(GAILOAD, 0).op(ICONST, 2).op(IGETELT);
        main.op(GAILOAD, 0).op(GILOAD, globals - 1).op(ICONST, 1).op(IADD).op(IGETELT);
        main.op(ICONST, 100).op(IMUL).op(IADD).op(IRET);
        SlotCounts counts = ints(globals);
        counts[VALUE_INT_ARRAY] = 1;
        return map(name, {FunctionDraft{"_main", "_main%()", main, {}, {}, depthOf(8)}}, counts);
    };
    constexpr std::size_t kStep = 89;  // the read of a(2): after 3 instructions of 5 bytes, 4 stores of 16 and 2 more
    int n = 0;
    for (const int32_t globals : {1, 70000}) {
        for (const int32_t g : {2, 3}) {
            const KRL_Module read = module("cells" + std::to_string(n++) + ".bbm", globals, g);
            const FunctionEntry& entry = engine().findContext(context_)->mappedModules.back()->functions[0];
            ASSERT_EQ(entry.runCode[kStep], int{run::INT_ELEMENT}) << globals;
            int32_t operand;
            std::memcpy(&operand, &entry.runCode[kStep + 1], sizeof operand);
            EXPECT_EQ(operand > 0, globals == 1) << globals;  // own bytes, else a record
            expectElementCase(read, "constant and global", 21 + 100 * 31, g == 2 ? "" : indexOutOfBound(1, 4, 3));
        }
    }
}

// Element steps at an index of two variables (a local or the int global g, plus or minus a local or g, a constant
// before or after the second) read, store, and read and store back the element at the sum or difference, wrapping
// as IADD and ISUB do, over the step's own bytes and in a record where a jump lands among its bytes (the instructions
// from there run one by one), with the failures of the element access where the index lies outside its dimension.
TEST_F(InterpreterTest, ElementStepsAtAnIndexOfTwoVariablesTakeTheSumOrDifference) {
    // Int locals flag, i and j ("LILOAD 3 + p", "LILOAD 2 + p", "LILOAD 1 + p" with p cells pushed), int global g;
    // global int arrays 0 (size 3, element n = 10 n + 1) and 1 (sizes 2, 3, element (1, 2) = 42).
    struct Form {
        const char* what;
        std::function<void(Assembler&, int32_t)> index;  // the index's instructions with p cells pushed
        std::function<int32_t(uint32_t, uint32_t, uint32_t)> value;  // the index of i, j and g
        bool global;  // whether the index reads g
    };
    const Form forms[] = {
        {"j + i", [](Assembler& c, int32_t p) { c.op(LILOAD, 1 + p).op(LILOAD, 3 + p).op(IADD); },
         [](uint32_t i, uint32_t j, uint32_t) { return static_cast<int32_t>(j + i); }, false},
        {"j - i", [](Assembler& c, int32_t p) { c.op(LILOAD, 1 + p).op(LILOAD, 3 + p).op(ISUB); },
         [](uint32_t i, uint32_t j, uint32_t) { return static_cast<int32_t>(j - i); }, false},
        {"j + g", [](Assembler& c, int32_t p) { c.op(LILOAD, 1 + p).op(GILOAD, 0).op(IADD); },
         [](uint32_t, uint32_t j, uint32_t g) { return static_cast<int32_t>(j + g); }, true},
        {"g - j + 1", [](Assembler& c, int32_t p) { c.op(GILOAD, 0).op(LILOAD, 2 + p).op(ISUB).op(ICONST, 1).op(IADD); },
         [](uint32_t, uint32_t j, uint32_t g) { return static_cast<int32_t>(g - j + 1); }, true},
        {"j - 1 + i", [](Assembler& c, int32_t p) {
             c.op(LILOAD, 1 + p).op(ICONST, 1).op(ISUB).op(LILOAD, 3 + p).op(IADD);
         }, [](uint32_t i, uint32_t j, uint32_t) { return static_cast<int32_t>(j - 1 + i); }, false},
    };
    // Each access leaves an int: the element at the index (1-D) or at (i, index) (2-D) after what it did; global
    // array 2 holds no array.
    enum Access { READ, READ_2D, STORE, READ_AND_STORE, READ_NO_ARRAY, READ_JUMPED_OVER, READ_JUMPED_INTO };
    constexpr const char* kAccessNames[] = {"read",
                                            "read (i, index)",
                                            "store j",
                                            "read and store back + 1",
                                            "read of no array",
                                            "read, a jump among its bytes",
                                            "read from a jump among its bytes"};
    const auto tail = [](Assembler& c, const Form& form, Access access) {
        const auto read = [&](int32_t array) {
            c.op(GAILOAD, array);
            if (array == 1) c.op(LILOAD, 2);
            form.index(c, array == 1 ? 1 : 0);
            c.op(IGETELT);
        };
        switch (access) {
            case READ: read(0); break;
            case READ_2D: read(1); break;
            case READ_NO_ARRAY: read(2); break;
            case STORE:
                c.op(GAILOAD, 0);
                form.index(c, 0);
                c.op(LILOAD, 2).op(ISETELT);
                read(0);
                break;
            case READ_AND_STORE:
                c.op(GAILOAD, 0);
                form.index(c, 0);
                c.op(GAILOAD, 0);
                form.index(c, 1);
                c.op(IGETELT).op(ICONST, 1).op(IADD).op(ISETELT);
                read(0);
                break;
            case READ_JUMPED_OVER:
            case READ_JUMPED_INTO:
                // flag 0 runs the step; 1 loads the array apart and jumps to the index's first instruction.
                c.op(LILOAD, 3).jump(JMPF, "step").op(GAILOAD, 0).jump(JMP, "inside");
                c.label("step").op(GAILOAD, 0).label("inside");
                form.index(c, 0);
                c.op(IGETELT);
                break;
        }
    };
    constexpr uint32_t kMin = 0x80000000u;
    const struct {
        int32_t i, j, g;
    } values[] = {{1, 2, 0}, {2, 1, 0}, {1, 1, 2}, {0, 5, 2}, {-4, 1, 3}, {3, 0, -1},
                  {kIntMax, static_cast<int32_t>(kMin + 2), 0}, {kIntMax, kIntMax, static_cast<int32_t>(kMin)}};
    int n = 0;
    for (const Form& form : forms) {
        for (const auto& v : values) {
            const int32_t index = form.value(static_cast<uint32_t>(v.i), static_cast<uint32_t>(v.j),
                                             static_cast<uint32_t>(v.g));
            for (int a = READ; a <= READ_JUMPED_INTO; ++a) {
                const auto access = static_cast<Access>(a);
                Assembler main;
                main.line(1).op(ICONST, 3).op(INEWARRAY, 1).op(GAISTORE, 0);
                for (int32_t e = 0; e <= 3; ++e) main.op(GAILOAD, 0).op(ICONST, e).op(ICONST, 10 * e + 1).op(ISETELT);
                main.op(ICONST, 2).op(ICONST, 3).op(INEWARRAY, 2).op(GAISTORE, 1);
                main.op(ICONST, 1).op(ICONST, 2).op(GAILOAD, 1).op(ICONST, 42).op(ISETELT);
                main.op(ICONST, v.g).op(GISTORE, 0).op(ICONST, access == READ_JUMPED_INTO ? 1 : 0).op(LISTORE, 4);
                main.op(ICONST, v.i).op(LISTORE, 3).op(ICONST, v.j).op(LISTORE, 2);
                main.line(9);
                const std::size_t step = main.code().size() + (access >= READ_JUMPED_OVER ? 20 : 0);
                tail(main, form, access);
                main.op(IRET);
                SlotCounts globals = ints(1);
                globals[VALUE_INT_ARRAY] = 3;
                const KRL_Module module = map("pair" + std::to_string(n++) + ".bbm",
                                              {FunctionDraft{"_main", "_main%()", main, {}, ints(3), depthOf(8)}},
                                              globals);
                const std::string what = std::string(form.what) + ", " + kAccessNames[a] + " at i " +
                                         std::to_string(v.i) + ", j " + std::to_string(v.j) + ", g " +
                                         std::to_string(v.g);
                // The step took the index of two variables: over its own bytes, or in a record. An element read and
                // stored back at an index that reads g is updated by its instructions, the read a step of its own.
                const std::vector<uint8_t>& code =
                    engine().findContext(context_)->mappedModules.back()->functions[0].runCode;
                const bool updatedApart = access == READ_AND_STORE && form.global;
                ASSERT_EQ(code[step], updatedApart ? int{GAILOAD} : int{run::INT_ELEMENT}) << what;
                int32_t operand;
                std::memcpy(&operand, &code[step + 1], sizeof operand);
                if (updatedApart) {
                    EXPECT_EQ(operand, 0) << what;
                } else if (access < READ_JUMPED_OVER) {
                    ASSERT_GT(operand, 0) << what;
                    EXPECT_TRUE(code[step + 1 + element_step::kFormByte] & element_step::kPairs) << what;
                } else {
                    EXPECT_LT(operand, 0) << what;
                }
                const bool inside = index >= 0 && index <= 3;
                if (access == READ_NO_ARRAY) {
                    expectElementCase(module, what.c_str(), 0, "Line 9 of file 'test.bas': Array does not exist");
                    continue;
                }
                if (access == READ_2D) {
                    const bool found = v.i >= 0 && v.i <= 2 && inside;
                    expectElementCase(module, what.c_str(), v.i == 1 && index == 2 ? 42 : 0,
                                      found ? "" : inside ? indexOutOfBound(1, v.i, 2) : indexOutOfBound(2, index, 3));
                    continue;
                }
                const int32_t element =
                    !inside ? 0 : access == STORE ? v.j : 10 * index + 1 + (access == READ_AND_STORE ? 1 : 0);
                expectElementCase(module, what.c_str(), element, inside ? "" : indexOutOfBound(1, index, 3));
            }
        }
    }
}

TEST_F(InterpreterTest, FunctionsReturningArraysReturn) {
    // a(): returns a new string array of size 4, and must not run on past its return.
    Assembler a;
    a.op(ICONST, 4).op(SNEWARRAY, 1).op(ASRET).op(ICONST, 1).op(ICONST, 0).op(IDIV).op(RET);
    Assembler main;
    main.op(CALL, 1).op(ICONST, 0).op(SARRAY_SIZE).op(IRET);
    const KRL_Module module =
        map("arrret.bbm", {mainOf(main), FunctionDraft{"a", "a$[]()", a, {}, {}, depthOf(2)}});
    ASSERT_EQ(call(module, 0), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 5);
    EXPECT_EQ(engine().findContext(context_)->arrays[ARRAY_STRING].used(), 0);
}

TEST_F(InterpreterTest, DiscardedArraysLeaveTheirStack) {
    // a(): a new int array. The main program discards one result alone and two at once: none stays on the stack.
    Assembler a;
    a.op(ICONST, 2).op(INEWARRAY, 1).op(AIRET);
    Assembler main;
    main.op(CALL, 1).op(AIPOP).op(CALL, 1).op(CALL, 1).op(AIPOP_x, 2).op(ICONST, 0).op(IRET);
    const KRL_Module module = map("discard.bbm", {mainOf(main), FunctionDraft{"a", "a%[]()", a, {}, {}, depthOf(1)}});
    ASSERT_EQ(call(module, 0), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 0);
    EXPECT_EQ(engine().findContext(context_)->arrays[ARRAY_INT].used(), 0);
}

TEST_F(InterpreterTest, ArrayFunctionFallingOffItsEndReturnsANullArray) {
    // b(): only the default return the layout gives a function returning an int array. The main program stores
    // what b returns in global array 0, then reads an element of it.
    Assembler b;
    b.op(INEWARRAY, 0).op(AIRET);
    Assembler main;
    main.line(4).op(CALL, 1).op(GAISTORE, 0).op(ICONST, 0).op(GAILOAD, 0).op(IGETELT).op(IRET);
    SlotCounts globals{};
    globals[VALUE_INT_ARRAY] = 1;
    const KRL_Module module =
        map("nullret.bbm", {mainOf(main), FunctionDraft{"b", "b%[]()", b, {}, {}, depthOf(0)}}, globals);
    EXPECT_EQ(call(module, 0), -1);
    EXPECT_EQ(getErrorCode(), 1);
    EXPECT_STREQ(getErrorMessage(), "Line 4 of file 'test.bas': Array does not exist");
    Context& context = *engine().findContext(context_);
    EXPECT_EQ(context.mappedModules[0]->arrayGlobals[ARRAY_INT][0], nullptr);
    EXPECT_EQ(context.arrays[ARRAY_INT].used(), 0);
}

TEST_F(InterpreterTest, TimeOutSuspendsAnEndlessLoopAndALaterRunContinuesIt) {
    // Counts global 0 up forever.
    Assembler main;
    main.label("top").op(GILOAD, 0).op(ICONST, 1).op(IADD).op(GISTORE, 0).jump(JMP, "top");
    const KRL_Module module = map("loop.bbm", {mainOf(main)}, ints(1));
    const int32_t& counter = engine().findContext(context_)->mappedModules[0]->intGlobals[0];
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_GetEntryPoint(context_, module, 0)), 1);
    ASSERT_EQ(KRL_StartTimeOut(50), 1);
    EXPECT_EQ(KRL_RunWithTimeOut(), 1);
    const int32_t first = counter;
    EXPECT_GT(first, 0);
    ASSERT_EQ(KRL_StartTimeOut(20), 1);
    EXPECT_EQ(KRL_RunWithTimeOut(), 1);
    EXPECT_GT(counter, first);
    EXPECT_EQ(KRL_GetSelectedEntryPoint(), 0);

    KRL_SelectContext(0);
    EXPECT_EQ(KRL_StartTimeOut(-1), 0);
    EXPECT_EQ(getErrorCode(), 7);
}

TEST_F(InterpreterTest, TimeOutSuspendsALoopWhoseConditionIsJoinedByAnd) {
    // Counts global 0 up while it is below 200 million And 1, the And's jump the back edge: far more passes than
    // the deadline allows, so that a back edge that misses the deadline ends the run with 0 instead.
    Assembler main;
    main.label("top").op(GILOAD, 0).op(ICONST, 1).op(IADD).op(GISTORE, 0);
    main.op(GILOAD, 0).op(ICONST, 200000000).op(ILT).op(ICONST, 1).op(AND).jump(JMPT, "top");
    main.op(ICONST, 0).op(IRET);
    const KRL_Module module = map("andloop.bbm", {mainOf(main)}, ints(1));
    const int32_t& counter = engine().findContext(context_)->mappedModules[0]->intGlobals[0];
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_GetEntryPoint(context_, module, 0)), 1);
    ASSERT_EQ(KRL_StartTimeOut(10), 1);
    EXPECT_EQ(KRL_RunWithTimeOut(), 1);
    EXPECT_GT(counter, 0);
    EXPECT_LT(counter, 200000000);
}

TEST_F(InterpreterTest, TimeOutSuspendsALoopWhoseBackEdgeIsACasesJump) {
    // Counts global 0 up while the selector 1 is not 2: the Case's JMPF is the loop's back edge.
    Assembler main;
    main.op(ICONST, 1).label("top").op(GILOAD, 0).op(ICONST, 1).op(IADD).op(GISTORE, 0);
    main.op(IDUP).op(ICONST, 2).op(IEQ).jump(JMPF, "top").op(IRET);
    const KRL_Module module = map("caseloop.bbm", {mainOf(main)}, ints(1));
    const int32_t& counter = engine().findContext(context_)->mappedModules[0]->intGlobals[0];
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_GetEntryPoint(context_, module, 0)), 1);
    ASSERT_EQ(KRL_StartTimeOut(10), 1);
    EXPECT_EQ(KRL_RunWithTimeOut(), 1);
    EXPECT_GT(counter, 0);
}

TEST_F(InterpreterTest, WithoutADeadlineTheTimedRunMatchesThePlainRun) {
    // Before any KRL_StartTimeOut, and after clearing the deadline with -1.
    const KRL_Module module = map("fib2.bbm", fibModule(), ints(1));
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_GetEntryPoint(context_, module, 0)), 1);
    ASSERT_EQ(KRL_RunWithTimeOut(), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 6765);
    ASSERT_EQ(KRL_StartTimeOut(1000), 1);
    ASSERT_EQ(KRL_StartTimeOut(-1), 1);
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_GetEntryPoint(context_, module, 0)), 1);
    ASSERT_EQ(KRL_RunWithTimeOut(), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 6765);
}

TEST_F(InterpreterTest, DynamicContextsLinkCommandsByName) {
    const char* setText = ".set \"t\"\nFirst()\nPrint(s$)\n";
    const KRL_CommandSet renumbered = KRL_CreateCommandSet(setText);
    ASSERT_NE(renumbered, 0u);
    KRL_DeleteAllContexts();
    context_ = KRL_CreateContext(renumbered, 1);
    // Compiled against a set where Print was command 256; in this set it is 257.
    const std::string print = (*engine().commandSets.find(renumbered))->findFunction("Print", false)->internalFullName();
    Assembler main;
    main.line(1).sconst("x").op(CMD, ~0).op(CMD, ~1).op(INITIALIZED).op(ICONST, 0).op(IRET);
    const KRL_Module module = map("dyn.bbm", {mainOf(main)}, {}, {{256, print}, {300, "Missing()"}});
    ASSERT_EQ(call(module, 0), 257) << getErrorMessage();
    KRL_PopString();
    EXPECT_EQ(KRL_Run(), -1);
    EXPECT_STREQ(getErrorMessage(),
                 "Line 1 of file 'test.bas': Link error in module dyn.bbm : the command set doesn't contain a "
                 "function named Missing()");

    // A mapping made while its context was static links by name once the context is switched to dynamic.
    KRL_DeleteAllContexts();
    context_ = KRL_CreateContext(renumbered, 0);
    const KRL_Module later =
        map("dyn2.bbm", {mainOf(Assembler().sconst("x").op(CMD, ~0).op(ICONST, 0).op(IRET))}, {}, {{256, print}});
    ASSERT_EQ(KRL_SetContextDynamic(context_, renumbered), 1);
    ASSERT_EQ(call(later, 0), 257) << getErrorMessage();
    KRL_DeleteAllContexts();
    KRL_DeleteCommandSet(renumbered);
}

TEST_F(InterpreterTest, CommandLinksFollowTheContextBetweenDynamicAndStatic) {
    // The module was compiled with Print as 256; sets a and b number it otherwise, each differently. Each phase
    // calls it twice, the second time through the link the first call made.
    const KRL_CommandSet a = KRL_CreateCommandSet(".set \"t\"\nAa()\nPrint(s$)\n");
    const KRL_CommandSet b = KRL_CreateCommandSet(".set \"t\"\nAa()\nAb()\nPrint(s$)\n");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    const auto printIn = [](KRL_CommandSet set) {
        return (*engine().commandSets.find(set))->findFunction("Print", false);
    };
    const int inA = printIn(a)->functionIndex;
    const int inB = printIn(b)->functionIndex;
    ASSERT_TRUE(inA != 256 && inB != 256 && inA != inB);
    KRL_DeleteAllContexts();
    context_ = KRL_CreateContext(a, 1);
    Assembler main;
    main.sconst("x").op(CMD, ~0).sconst("y").op(CMD, ~0).op(ICONST, 0).op(IRET);
    const KRL_Module module = map("relink.bbm", {mainOf(main)}, {}, {{256, printIn(a)->internalFullName()}});
    const auto commandsCalled = [&] {
        std::vector<int> ids;
        int result = call(module, 0);
        for (; result >= 256; result = KRL_Run()) {
            ids.push_back(result);
            KRL_PopString();
        }
        EXPECT_EQ(result, 0) << getErrorMessage();
        KRL_PopInt();
        return ids;
    };
    EXPECT_EQ(commandsCalled(), (std::vector<int>{inA, inA}));
    ASSERT_EQ(KRL_SetContextDynamic(context_, 0), 1);  // static: the held set a goes
    EXPECT_EQ(commandsCalled(), (std::vector<int>{256, 256}));
    ASSERT_EQ(KRL_SetContextDynamic(context_, b), 1);
    EXPECT_EQ(commandsCalled(), (std::vector<int>{inB, inB}));
    KRL_DeleteAllContexts();
    KRL_DeleteCommandSet(b);
}

// A built-in unit for the test: its store counts the calls of its one command, which adds two ints.
class CountingStore : public ContextExtension {
public:
    void visit(Context*, MarkFunction) override {}
    int calls = 0;
};

constexpr int32_t kTestExtension = 40;
constexpr int32_t kTestBuiltin = 900;

void addInts(Context* context, ContextExtension* store) {
    int32_t b = 0;
    int32_t a = 0;
    context->ints.pop(b);
    context->ints.pop(a);
    context->ints.push(a + b);
    ++static_cast<CountingStore*>(store)->calls;
}

TEST_F(InterpreterTest, BuiltinCommandsRunInsideTheLoopOnTheLiveStacks) {
    registerExtensionFactory(engine(), kTestExtension,
                             [] { return std::unique_ptr<ContextExtension>(new CountingStore); });
    registerBuiltinCommand(engine(), kTestBuiltin, addInts, kTestExtension,
                           {nullptr, {{"a", BuiltinValue::INT}, {"b", BuiltinValue::INT}}, BuiltinValue::INT});
    KRL_DeleteAllContexts();
    context_ = KRL_CreateContext(commandSet_, 0);

    // return add(add(1, 2), 4) * 10, with a local below the arguments.
    Assembler main;
    main.op(ICONST, 1).op(ICONST, 2).op(CALL_NATIVE, kTestBuiltin).op(ICONST, 4).op(CALL_NATIVE, kTestBuiltin);
    main.op(ICONST, 10).op(IMUL).op(IRET);
    const KRL_Module module = map("native.bbm", {FunctionDraft{"_main", "_main%()", main, {}, ints(1), ints(3)}});
    ASSERT_EQ(call(module, 0), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 70);
    Context* context = engine().findContext(context_);
    EXPECT_EQ(context->ints.used(), 0);
    EXPECT_EQ(static_cast<CountingStore*>(context->extensions[kTestExtension].get())->calls, 2);

    Assembler unknown;
    unknown.line(2).op(CALL_NATIVE, kTestBuiltin + 1).op(RET);
    const KRL_Module missing = map("nonative.bbm", {mainOf(unknown)});
    EXPECT_EQ(call(missing, 0), -1);
    EXPECT_STREQ(getErrorMessage(), "Line 2 of file 'test.bas': Built-in command 901 does not exist");
}

// Code before a function's first line entry (a module file may have it; the compiler gives every instruction a
// line) gets no hook of its own in the debugged copy: each hook belongs to a line entry, so a run stopped there
// and put back on the plain code when debugging ends goes on at the same instruction.
TEST_F(InterpreterTest, CodeBeforeTheFirstLineGetsNoHookAndAStoppedRunGoesOnInThePlainCode) {
    Assembler main;
    main.op(ICONST, 5).op(LISTORE, 2);
    main.line(3).op(STOP);  // the hook of the next line stops
    main.line(4).op(LILOAD, 1).op(IRET);
    const KRL_Module module = map("prelude.bbm", {FunctionDraft{"_main", "_main%()", main, {}, ints(1), ints(2)}});
    ASSERT_EQ(KRL_StartDebug(context_), 1);
    ASSERT_EQ(call(module, 0), 30) << getErrorMessage();
    EXPECT_EQ(KRL_GetContextSourceLine(context_, 0), 4);
    ASSERT_EQ(KRL_EndDebug(context_), 1);
    ASSERT_EQ(KRL_Run(), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 5);
}

TEST_F(InterpreterTest, RunWithoutAnEntryPointOrContextFails) {
    EXPECT_EQ(KRL_Run(), -1);
    EXPECT_EQ(getErrorCode(), 1);
    KRL_SelectContext(0);
    EXPECT_EQ(KRL_Run(), -1);
    EXPECT_EQ(getErrorCode(), 7);
    EXPECT_EQ(KRL_RunWithTimeOut(), -1);
}

}  // namespace
}  // namespace kestrel_test

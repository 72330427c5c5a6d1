// The verifier at mapping: every path of every function keeps each value stack between the frame's locals and its
// recorded maximum, with the same depths where paths join and exactly the returned value at a return; a module that
// breaks this, or reaches outside its tables, is refused with the module and the function named. Compiled code
// passes, with the recorded frame sizes the true maxima.
#include <functional>
#include <random>
#include <string>

#include "bytecode_fixture.h"
#include "engine/runtime/code_verifier.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"

namespace kestrel_test {
namespace {

// Tests hand in code as a function that fills an Assembler, so every attempt starts from empty
// code and becomes a module of its own.
class VerifierTest : public BytecodeTest {
protected:
    // Maps a module of one main program "_main%()" with the code, one int global and up to two int temporaries;
    // the mapping's error, or "mapped".
    std::string mapMain(std::function<void(Assembler&)> body, SlotCounts depth = {2, 0, 0, 0}) {
        Assembler code;
        body(code);
        // count_ gives each module a fresh name. A test that expects the name in an error message
        // has to read count_ before calling this method.
        Module* module = registerModule("bad" + std::to_string(count_++) + ".bbm",
                                        {FunctionDraft{"_main", "_main%()", code, {}, {}, depth}}, ints(1));
        if (!module) return "not registered";
        const bool mapped = KRL_MapModule_(context_, module->handle) == 1;
        const std::string result = mapped ? "mapped" : getErrorMessage();
        // Expecting exactly one mapped module after a success assumes that nothing was mapped
        // before, so a test can have one successful call here, and it should come last.
        EXPECT_EQ(KRL_CountMappedModules(context_), mapped ? 1 : 0);
        // A refused module is still registered and held by the host, so that reference is given
        // back here; a mapped module keeps its reference.
        if (!mapped) engine().modules.releaseHostReference(*module);
        return result;
    }

    int count_ = 0;
};

// Offsets in the messages count bytes. An instruction with one operand takes five, one without
// takes a single byte, so after two ICONST the IRET stands at offset 10.
TEST_F(VerifierTest, CodeThatCouldRunOutsideItsStacksOrTablesIsRefused) {
    // At the join, the jump arrives with an empty int stack because JMPF took the condition, while
    // the other path brings the 5; they meet at offset 15. JMP counts from its own end, so -3
    // leads from 5 to offset 2, inside its operand. In the last row the array has two dimensions
    // but a single index is on the stack when IGETELT is reached at 20.
    const struct {
        const char* what;
        std::function<void(Assembler&)> code;
        const char* reason;
    } cases[] = {
        {"an extra value left at a return", [](Assembler& c) { c.op(ICONST, 1).op(ICONST, 2).op(IRET); },
         "returns with values left on the int stack at offset 10"},
        {"a pop below the frame", [](Assembler& c) { c.op(ICONST, 1).op(IADD).op(IRET); },
         "takes more than the int stack holds above the locals at offset 5"},
        {"paths disagreeing at a join",
         [](Assembler& c) { c.op(ICONST, 1).jump(JMPF, "join").op(ICONST, 5).label("join").op(ICONST, 0).op(IRET); },
         "paths join with different stack depths at offset 15"},
        {"deeper than the recorded frame", [](Assembler& c) { c.op(ICONST, 1).op(ICONST, 2).op(ICONST, 3).op(IRET); },
         "goes deeper on the int stack than the recorded frame at offset 10"},
        {"a text where the frame keeps none", [](Assembler& c) { c.sconst("x").op(SRET); },
         "goes deeper on the string stack than the recorded frame at offset 0"},
        {"a return of another class", [](Assembler& c) { c.op(RET); },
         "returns a value of another class than the function's result at offset 0"},
        {"call of function 5", [](Assembler& c) { c.op(CALL, 5).op(RET); },
         "call of a function that does not exist at offset 0"},
        {"call into an import the module lacks", [](Assembler& c) { c.op(CALL_EXT, 0, 0).op(RET); },
         "call of an imported function that does not exist at offset 0"},
        {"object of an import the module lacks", [](Assembler& c) { c.op(NEW_EXT, 0, 1).op(RET); },
         "imported class that does not exist at offset 0"},
        {"main program of import 2", [](Assembler& c) { c.op(INIT_IMPORT, 2).op(RET); },
         "import that does not exist at offset 0"},
        {"class test of an import the module lacks", [](Assembler& c) { c.op(ISA, 0, 3).op(RET); },
         "class that does not exist at offset 0"},
        {"global 1 of 1", [](Assembler& c) { c.op(GILOAD, 1).op(IRET); },
         "global variable that does not exist at offset 0"},
        {"local 1 of none", [](Assembler& c) { c.op(LILOAD, 1).op(IRET); },
         "local variable outside the frame at offset 0"},
        {"command binding 3", [](Assembler& c) { c.op(CMD, ~3).op(RET); },
         "command binding that does not exist at offset 0"},
        {"jump into an operand", [](Assembler& c) { c.op(JMP, -3).op(RET); },
         "jump outside the code or into an instruction at offset 2"},
        {"array of -1 dimensions", [](Assembler& c) { c.op(INEWARRAY, -1).op(RET); },
         "invalid array dimension count at offset 0"},
        {"a built-in command short of its object (CreateBag, then BagContains)",
         [](Assembler& c) { c.op(CALL_NATIVE, 13).op(CALL_NATIVE, 16).op(IRET); },
         "takes more than the object stack holds above the locals at offset 5"},
        {"no return at the end", [](Assembler& c) { c.op(ICONST, 1); }, "code runs past its end at offset 5"},
        {"cut operand", [](Assembler& c) { c.op(RET).op(ICONST); }, "instruction cut off at offset 1"},
        {"element access with too few indexes",
         [](Assembler& c) { c.op(ICONST, 3).op(ICONST, 3).op(INEWARRAY, 2).op(ICONST, 1).op(IGETELT).op(IRET); },
         "takes more than the int stack holds above the locals at offset 20"},
    };
    for (const auto& test : cases) {
        // The name is built before mapMain runs because that call advances count_.
        const std::string module = "bad" + std::to_string(count_) + ".bbm";
        // The frame allows two ints and one int array. The array slot lets the rows that create
        // arrays get as far as the fault they are about, instead of failing earlier on an array
        // stack without room.
        EXPECT_EQ(mapMain(test.code, {2, 0, 0, 0, 1, 0, 0, 0}),
                  "Cannot map module '" + module + "': function '_main%()' is invalid (" + test.reason + ")")
            << test.what;
    }
    // The same shapes done right map.
    EXPECT_EQ(mapMain([](Assembler& c) { c.op(ICONST, 1).op(ICONST, 2).op(IADD).op(IRET); }), "mapped");
}

TEST_F(VerifierTest, ArraysKeepTheirDimensionsThroughGlobalsAndResults) {
    // Function 1 returns global 0, a two-dimensional array that the main program creates; the main program reads
    // element (1, 1) of what function 1 returns. The global is verified as two-dimensional although function 1 is
    // walked before the store that tells it.
    Assembler main;
    // INEWARRAY 2 takes both sizes from the int stack and leaves an array of two dimensions, which
    // goes into global 0.
    main.op(ICONST, 2).op(ICONST, 2).op(INEWARRAY, 2).op(GAISTORE, 0);
    // CALL 1 leaves the array, the two indexes follow, and IGETELT uses them up to leave one int
    // for IRET. The int stack is never deeper than the two slots recorded.
    main.op(CALL, 1).op(ICONST, 1).op(ICONST, 1).op(IGETELT).op(IRET);
    Assembler get;
    get.op(GAILOAD, 0).op(AIRET);
    // Slot 4 counts int arrays, so the module has a single global and it is of that class.
    const SlotCounts globals{0, 0, 0, 0, 1, 0, 0, 0};
    Module* good = registerModule("arrays.bbm",
                                  {FunctionDraft{"_main", "_main%()", main, {}, {}, {2, 0, 0, 0, 1, 0, 0, 0}},
                                   FunctionDraft{"get", "get%[,]()", get, {}, {}, {0, 0, 0, 0, 1, 0, 0, 0}}},
                                  globals);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(KRL_MapModule_(context_, good->handle), 1) << getErrorMessage();
    engine().modules.releaseHostReference(*good);

    // One index for the two-dimensional array is refused.
    Assembler wrong;
    wrong.op(ICONST, 2).op(ICONST, 2).op(INEWARRAY, 2).op(GAISTORE, 0);
    // With one index missing, IGETELT finds a single int where two are needed. Six five-byte
    // instructions come before it, which puts it at offset 30, and the error names the main
    // program because the access is there.
    wrong.op(CALL, 1).op(ICONST, 1).op(IGETELT).op(IRET);
    Module* bad = registerModule("arrays1.bbm",
                                 {FunctionDraft{"_main", "_main%()", wrong, {}, {}, {2, 0, 0, 0, 1, 0, 0, 0}},
                                  FunctionDraft{"get", "get%[,]()", get, {}, {}, {0, 0, 0, 0, 1, 0, 0, 0}}},
                                 globals);
    ASSERT_NE(bad, nullptr);
    // The module is registered without complaint and refused at mapping, since that is where its
    // code is walked.
    EXPECT_EQ(KRL_MapModule_(context_, bad->handle), 0);
    EXPECT_STREQ(getErrorMessage(), "Cannot map module 'arrays1.bbm': function '_main%()' is invalid (takes more "
                                    "than the int stack holds above the locals at offset 30)");
    engine().modules.releaseHostReference(*bad);
}

// A shape holds the number of arguments for each value class and the class of the result, with -1
// for a command that returns nothing.
TEST(CommandSignatures, CallShapesComeFromTheEncoding) {
    // An object result such as Img travels as an int. A function parameter such as %(%,#) counts
    // as one int, and the types inside its parentheses are not counted, so Apply# takes one int
    // and one float array.
    const struct {
        const char* name;
        CallShape shape;
    } cases[] = {
        {"Print($)", {{0, 0, 1, 0, 0, 0, 0, 0}, -1}},
        {"Sum%(%,%)", {{2, 0, 0, 0, 0, 0, 0, 0}, VALUE_INT}},
        {"LoadImage:Img($)", {{0, 0, 1, 0, 0, 0, 0, 0}, VALUE_INT}},
        {"Apply#(%(%,#),#[,])", {{1, 0, 0, 0, 0, 1, 0, 0}, VALUE_FLOAT}},
    };
    for (const auto& c : cases) {
        CallShape shape;
        ASSERT_TRUE(commandCallShape(c.name, shape)) << c.name;
        EXPECT_EQ(shape, c.shape) << c.name;
    }
    CallShape shape;
    // A name without a parameter list and a list that is never closed are both rejected, rather
    // than read as a command without arguments.
    EXPECT_FALSE(commandCallShape("Print", shape));
    EXPECT_FALSE(commandCallShape("Bad(%", shape));
}

// A module names a host method without its type, so its receiver is known only from the command set.
TEST(CommandSignatures, AHostMethodAlsoTakesItsReceiversHandle) {
    // Width belongs to the type Img and declares one float parameter; the binding below repeats
    // just the name, the result and that parameter.
    CommandSetResult parsed = createCommandSetFromText(".set \"m\"\nType Img\nMethod Width%(scale#)\nEnd Type\n", {});
    ASSERT_NE(parsed.set, nullptr) << parsed.errorMessage;
    const CommandBinding width{256, "Width%(#)"};
    CallShape shape;
    ASSERT_TRUE(commandBindingShape(parsed.set.get(), width, shape));
    // One int for the receiver's handle joins the declared float, which is what a caller has to
    // have on its stacks.
    EXPECT_EQ(shape, (CallShape{{1, 1, 0, 0, 0, 0, 0, 0}, VALUE_INT}));
    // Without a command set the receiver cannot be known. The call still succeeds, but its shape
    // has the float alone.
    ASSERT_TRUE(commandBindingShape(nullptr, width, shape));
    EXPECT_EQ(shape, (CallShape{{0, 1, 0, 0, 0, 0, 0, 0}, VALUE_INT}));
}

// Random functions over ints, floats and strings with nested control flow, calls and commands. Return and Exit
// only end a branch, so no generated code is unreachable.
class ScriptGenerator {
public:
    // The seed fixes the sequence of random numbers, but the order in which the parts of a
    // concatenation draw from it is up to the C++ compiler, so a seed number may give another
    // script in another build.
    explicit ScriptGenerator(unsigned seed) : random_(seed) {}

    // Builds three small helper functions, one for each result type, and r, whose body is random.
    // Its expressions read the parameters a, b, c and the locals i, j, x, t, so these must be
    // declared before the random block. The final Return gives r a result on the path that reaches
    // its end.
    std::string function() {
        std::string body = "Local i% = 1\nLocal j% = 2\nLocal x# = 0.5\nLocal t$ = \"t\"\n";
        body += block(0, false);
        body += "Return " + expression('%', 0) + "\n";
        return "Function fi%(p%, q#)\nReturn p\nEnd Function\n"
               "Function ff#(p#, s$)\nReturn p\nEnd Function\n"
               "Function fs$(s$, n%)\nReturn s\nEnd Function\n"
               "Function r%(a%, b#, c$)\n" + body + "End Function\n";
    }

private:
    // Gives a number from 0 to n - 1, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // The type is the suffix of the wanted value: %, # or, by default, $. Beyond depth 3 just the
    // first two choices remain, a literal or a variable, which ends the recursion.
    std::string expression(char type, int depth) {
        const int choice = depth > 3 ? pick(2) : pick(6);
        switch (type) {
            case '%':
                switch (choice) {
                    case 0: return std::to_string(pick(9));
                    case 1: return pick(2) ? "a" : (pick(2) ? "i" : "j");
                    case 2: return "(" + expression('%', depth + 1) + (pick(2) ? " + " : " * ") + expression('%', depth + 1) + ")";
                    case 3: {
                        // A comparison gives an int but may compare floats or strings, so an int
                        // expression also puts temporaries on the other stacks.
                        const char operand = "%#$"[pick(3)];
                        return "(" + expression(operand, depth + 1) + (pick(2) ? " < " : " = ") +
                               expression(operand, depth + 1) + ")";
                    }
                    // The call mixes an int and a float argument; when its arguments are nested
                    // calls, several stacks hold waiting values at the same time.
                    case 4: return "fi(" + expression('%', depth + 1) + ", " + expression('#', depth + 1) + ")";
                    default: return "Sum(" + expression('%', depth + 1) + ", " + expression('%', depth + 1) + ")";
                }
            case '#':
                switch (choice) {
                    case 0: return "1.5";
                    case 1: return pick(2) ? "b" : "x";
                    case 2:
                    case 3: return "(" + expression('#', depth + 1) + " - " + expression('#', depth + 1) + ")";
                    default: return "ff(" + expression('#', depth + 1) + ", " + expression('$', depth + 1) + ")";
                }
            default:
                switch (choice) {
                    case 0: return "\"s\"";
                    case 1: return pick(2) ? "c" : "t";
                    case 2:
                    case 3: return "(" + expression('$', depth + 1) + " + " + expression('$', depth + 1) + ")";
                    default: return "fs(" + expression('$', depth + 1) + ", " + expression('%', depth + 1) + ")";
                }
        }
    }

    // Yields one to three statements, so a branch or loop body is never empty.
    std::string block(int depth, bool inLoop) {
        std::string text;
        const int count = 1 + pick(3);
        for (int k = 0; k < count; ++k) text += statement(depth, inLoop);
        return text;
    }

    // From depth 3 on, the choice is limited to assignments and Print, which bounds the nesting.
    // inLoop is passed on unchanged by If and Select and set to true by the loops, so Exit stays
    // possible inside a branch within a loop.
    std::string statement(int depth, bool inLoop) {
        const int choice = depth > 2 ? pick(4) : pick(11);
        switch (choice) {
            case 0: return "i = " + expression('%', 0) + "\n";
            case 1: return "x = " + expression('#', 0) + "\n";
            case 2: return "t = " + expression('$', 0) + "\n";
            case 3: return "Print " + expression('$', 0) + "\n";
            case 4:
                return "If " + expression('%', 0) + " Then\n" + block(depth + 1, inLoop) +
                       (pick(2) ? "Else\n" + block(depth + 1, inLoop) : "") + "EndIf\n";
            case 5: return "While " + expression('%', 0) + "\n" + block(depth + 1, true) + "Wend\n";
            case 6: return "Repeat\n" + block(depth + 1, true) + "Until " + expression('%', 0) + "\n";
            case 7: {
                // The step may be missing, positive, negative or zero. Such a loop might never end
                // when run, but these scripts are compiled and verified, not executed.
                const char* steps[] = {"", " Step 2", " Step -1", " Step 0"};
                return "For j = " + expression('%', 1) + " To " + expression('%', 1) + steps[pick(4)] + "\n" +
                       block(depth + 1, true) + "Next\n";
            }
            case 8:
                return "For x = " + expression('#', 1) + " To " + expression('#', 1) + (pick(2) ? " Step -0.5" : "") +
                       "\n" + block(depth + 1, true) + "Next\n";
            case 9: {
                std::string text = "Select " + expression(pick(2) ? '%' : '$', 0) + "\n";
                // The limit is drawn again before every round. The first round is certain because
                // the limit is at least 1, and a fourth is impossible because it is at most 3, so
                // a Select gets one to three cases.
                for (int k = 0; k < 1 + pick(3); ++k) text += "Case " + std::to_string(k) + "\n" + block(depth + 1, inLoop);
                if (pick(2)) text += "Default\n" + block(depth + 1, inLoop);
                return text + "End Select\n";
            }
            default:
                // Outside a loop the first condition stops here without drawing a number and the
                // choice falls to Return. Either way the jump sits in its own If, so the
                // statements after it can still be reached.
                if (inLoop && pick(2)) return "If " + expression('%', 0) + " Then\nExit\nEndIf\n";
                return "If " + expression('%', 0) + " Then\nReturn " + expression('%', 0) + "\nEndIf\n";
        }
    }

    // One generator serves all methods, so adding or removing a single draw changes everything
    // generated after it for a given seed.
    std::mt19937 random_;
};

// Compiled code passes the verifier, and what it finds as each stack's deepest level is what the compiler recorded.
TEST(VerifierOfCompiledCode, RandomProgramsPassWithTheirRecordedFrames) {
    // Declares exactly the two commands that the generated scripts call, Print and Sum.
    const KRL_CommandSet set = KRL_CreateCommandSet(".set \"small\"\nPrint(s$)\nSum%(a%, b%)\n");
    ASSERT_NE(set, 0u);
    for (unsigned seed = 1; seed <= 300; ++seed) {
        const std::string script = ScriptGenerator(seed).function();
        const KRL_Module handle = KRL_CompileString(script.c_str(), set, "random.bbm", 0);
        // A script that does not compile stops the test, and the message includes its source so
        // that the case can be studied without generating it again.
        ASSERT_NE(handle, 0u) << getErrorMessage() << "\n" << script;
        Module& module = *engine().modules.moduleOfHandle(handle);
        ASSERT_TRUE(module.link()) << getErrorMessage();
        std::vector<VerifiedFunction> verified;
        std::string error;
        // verifyModule fills in one entry per function, with the deepest level it found on each
        // stack, and is called on the linked module with the command set the script was compiled
        // against.
        ASSERT_TRUE(verifyModule(module, engine().commandSets.find(set)->get(), verified, error)) << error << "\n" << script;
        for (int32_t index = 0; index < module.functionCount(); ++index) {
            const FunctionRecord& function = *module.function(index);
            const SlotCounts frame = function.slotCounts.frame();
            const SlotCounts locals = function.slotCounts.locals();
            for (int c = 0; c < VALUE_CLASS_COUNT; ++c) {
                const size_t i = static_cast<size_t>(c);
                // Frame minus locals is the room the compiler recorded for temporaries. It must
                // equal the depth found, so recording too much fails as well as too little.
                EXPECT_EQ(frame[i] - locals[i], verified[static_cast<size_t>(index)].temporaries[i])
                    << function.signature.shortName() << " class " << c << "\n" << script;
            }
        }
        KRL_ReleaseModule(handle);
        // The comparisons above do not stop the test by themselves; leaving after the first
        // failing script keeps the output to one program.
        if (::testing::Test::HasFailure()) break;
    }
    KRL_DeleteCommandSet(set);
}

}  // namespace
}  // namespace kestrel_test

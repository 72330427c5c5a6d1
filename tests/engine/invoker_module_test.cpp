// The invoker-module builders: the dispatch function's cases for a table of command sets, the command cases, the
// context creation, and golden texts of the helper functions and call wrappers, built for small command sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/codemodel/building_helpers.h"
#include "engine/generators/blitzbasic_builder.h"
#include "engine/generators/blitzmax_builder.h"
#include "engine/runtime/command_set.h"
#include "tests/engine/printing_fixture.h"

namespace {

using namespace kestrel;

// A golden written for reading: the first line break dropped, every four leading blanks a tab, and "\t" (the two
// characters) a tab inside a line.
std::string golden(const char* text) {
    std::string out;
    // True while the scan stands in a line's leading blanks. It is still true after a blank run
    // became a tab, so deeper indentation converts step by step: eight leading blanks give two
    // tabs.
    bool lineStart = true;
    // Raw-string goldens open with a line break right after the delimiter, so their text can start
    // in the first column. That one break is skipped; a golden without it is read from its first
    // character.
    for (const char* p = *text == '\n' ? text + 1 : text; *p; ++p) {
        // Needs four blanks in one go. Fewer than four are copied as they stand, and the first
        // copied blank ends the conversion for that line.
        if (lineStart && std::string_view(p).starts_with("    ")) {
            out += '\t';
            // Three here and one from the loop's own increment make the four blanks consumed.
            p += 3;
            continue;
        }
        // In a raw string the backslash and the t are two characters, so the pair has to be
        // matched by hand. It serves tabs after the first text of a line, as in the comment lines
        // of the KRL_MapModule golden, where blanks are no longer converted.
        if (p[0] == '\\' && p[1] == 't') {
            out += '\t';
            ++p;
            continue;
        }
        // Any copied character other than a line break ends the indentation, so four blanks inside
        // a line stay blanks.
        lineStart = *p == '\n';
        out += *p;
    }
    return out;
}

// Turns command-set text into the set a test builds from. The caller owns the result and has to
// keep it alive while a builder holds a pointer to it. When the text is refused, the failure is
// recorded with the parser's message and the pointer comes back null.
std::unique_ptr<CommandSet> parse(const std::string& text) {
    CommandSetResult result = createCommandSetFromText(text, {});
    // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void. Tests
    // that must not go on with a null set assert it themselves.
    EXPECT_TRUE(result.set) << result.errorMessage;
    // The set is a member of a local and not a local itself, so it isn't moved implicitly, and a
    // unique_ptr can't be copied.
    return std::move(result.set);
}

// Builds with builder B for the command set (in the form the builder asks for, unless one is given) and prints
// what one builder step added to the root module.
template <class B>
class ModuleBuild {
public:
    // The step is a pointer to a member of the common base class, which lets one constructor drive
    // either language's builder. More steps can be called on b afterwards; they add to the same
    // root module, so functions() then prints the results of all of them in build order.
    ModuleBuild(const CommandSet& set, void (CodeModelBuilder::*step)(), std::optional<bool> objectOriented = {}) {
        // Only the address is handed over, so the set has to outlive the steps run on this
        // builder, including those a test calls later.
        b.setCommandSet(&set);
        b.beginGeneration();
        // Comes after beginGeneration and before the step, so that the form a test asks for is the
        // one in effect when the step runs.
        if (objectOriented) b.setGenerateAsOO(*objectOriented);
        (b.*step)();
    }
    ObjCodeModule& root() { return *b.rootModule(); }
    // Every function the step added, each followed by a blank line.
    std::string functions() {
        // The builder's writer appends to out, and the result is gathered in a separate string
        // because out is emptied for each function.
        std::string text;
        for (int i = 0; i < root().getFuncCount(); ++i) {
            // Without this, each function's text would also carry that of the functions printed
            // before it.
            out.clear();
            b.writer() << root().getFuncAt(i);
            text += withLf(out) + "\n";
        }
        return text;
    }
    // Prints a single node, such as one case, a signature or a declaration. It empties out first,
    // so calls are independent of each other and of functions(), and the returned string is a copy
    // that later prints don't touch.
    std::string print(NodeRef node) {
        out.clear();
        b.writer() << node;
        return withLf(out);
    }

    // Has to stand before b: members are initialised in declaration order, and b's writer takes
    // the address of out. For the same reason an object of this class shouldn't be copied or
    // moved, as the writer would go on pointing at the string of the source object.
    std::string out;
    B b{CodeWriter(&out)};
};

using MaxBuild = ModuleBuild<BlitzMaxCodeModelBuilder>;
using BasicBuild = ModuleBuild<BlitzBasicCodeModelBuilder>;

// The outer Select of KRL_Invoke (Repeat, If, Select after the local declarations).
const ObjSelect& dispatchSelect(ObjCodeModule& root) {
    // Relies on buildInvoke having been the first step on the module, which makes KRL_Invoke
    // function 0. The loop is taken as the last statement of the body, so the number of local
    // declarations before it doesn't matter.
    const ObjFunc* invoke = root.getFuncAt(0);
    const ObjStatementList& body = *invoke->getStmtList();
    const auto* loop = body.get(body.count() - 1).as<ObjRepeat>();
    // Statement 0 of the loop is the If that runs the virtual machine with or without a time-out;
    // statement 1 is the Select on its return code.
    return *loop->getStmtList()->get(1).as<ObjSelect>();
}

// The values of each case of a Select, in order.
std::vector<std::vector<int>> caseValues(const ObjSelect& select) {
    // One inner list per case, so a case that serves several codes shows as one entry: {4, 32} is
    // a single case with two values, while {4}, {32} are two cases. The default case isn't part of
    // the result. The values have to be integer literals.
    std::vector<std::vector<int>> values;
    const ObjCaseList& cases = *select.getCaseList();
    for (int i = 0; i < cases.getCaseCount(); ++i) {
        // The reference is used only until the next round, when emplace_back may move the elements
        // to new storage.
        std::vector<int>& caseValues = values.emplace_back();
        const ObjCaseStmt& c = *cases.getCaseAt(i);
        for (int v = 0; v < c.getValueCount(); ++v)
            caseValues.push_back(c.getValueAt(v).as<ObjIntLiteral>()->getValue());
    }
    return values;
}

using Cases = std::vector<std::vector<int>>;

// Checks which run codes the invoker answers and in what order, depending on what the command set
// contains. Comparing the values alone keeps this table short; the bodies of the cases are covered
// by the goldens of the other tests.
TEST(DispatchBuilderTest, CasesOfTheDispatchSelectInOrder) {
    // The two forms answer the same codes. The object-oriented one gives 4 to 7 and 32 to 35 a
    // case each, paired off as 4, 32, 5, 33 and so on; the procedural one folds each pair into one
    // case.
    const Cases objectCasesOO = {{4}, {32}, {5}, {33}, {6}, {34}, {7}, {35}, {8}, {9}, {10}, {11}, {12}, {13}};
    const Cases objectCasesProcedural = {{4, 32}, {5, 33}, {6, 34}, {7, 35}, {8}, {9}, {10}, {11}, {12}, {13}};
    // Joins the parts that the two class rows have in common with the list that differs between
    // them.
    auto concat = [](std::initializer_list<Cases> parts) {
        Cases all;
        for (const Cases& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    struct Row {
        const char* name;
        const char* text;
        bool objectOriented;
        Cases expected;
    };
    // Three classes, with one field each of integer, float and object type in T. Both class rows
    // use this text, so any difference in their cases comes from the form alone.
    const char* classes =
        ".set \"c\"\nType Other\nEnd Type\nType A\nEnd Type\nType T\nField a%\nField b#\nField c:Other\n"
        "End Type\n";
    // Codes 0, 1, 30 and -1 are there for each row, and the contents of the set add the rest.
    // Constants alone are enough for 20 to 23, even without a global. Commands start at 256 and
    // follow -1, so the two functions of the "commands" row give 256 and 257.
    const Row rows[] = {
        {"empty", ".set \"e\"\n", true, {{0}, {1}, {30}, {-1}}},
        {"serializing",
         ".set \"s\"\n!serializing\n",
         true,
         {{0}, {1}, {24}, {25}, {26}, {27}, {28}, {29}, {40}, {41}, {42}, {43}, {30}, {-1}}},
        {"classes, object-oriented", classes, true, concat({{{0}, {1}, {30}, {2}, {3}}, objectCasesOO, {{-1}}})},
        {"classes, procedural", classes, false, concat({{{0}, {1}, {30}, {2}, {3}}, objectCasesProcedural, {{-1}}})},
        {"globals",
         ".set \"g\"\nDim grid%(,)\nGlobal score%\nConst limit% = 3\n",
         true,
         {{0}, {1}, {30}, {20}, {21}, {22}, {23}, {-1}}},
        {"commands", ".set \"f\"\nFunction b()\nFunction A%(%)\n", true, {{0}, {1}, {30}, {-1}, {256}, {257}}},
        {"constants only", ".set \"k\"\nConst limit% = 3\n", true, {{0}, {1}, {30}, {20}, {21}, {22}, {23}, {-1}}},
    };
    // The name of the row goes into the failure messages, as the loop carries on with the
    // remaining rows after a mismatch.
    for (const Row& row : rows) {
        std::unique_ptr<CommandSet> set = parse(row.text);
        ASSERT_TRUE(set);
        // The form is given for each row instead of being left to the builder, since the two class
        // rows differ in nothing else.
        MaxBuild build(*set, &CodeModelBuilder::buildInvoke, row.objectOriented);
        const ObjSelect& select = dispatchSelect(build.root());
        EXPECT_EQ(caseValues(select), row.expected) << row.name;
        // The default case is checked apart because caseValues leaves it out. It is what catches a
        // return code that the set has no case for.
        EXPECT_NE(select.getCaseList()->getDefaultCase(), nullptr) << row.name;
        // A step has to close the function it opened, or the next step would start with a function
        // still current.
        EXPECT_EQ(build.b.currentFunction(), nullptr) << row.name;
    }
}

// The field cases of a class at index 2 with the fields a%, b# and c:Other: the field id is the class index in the
// high 16 bits and the field's ordinal in the low ones, printed as one integer.
TEST(DispatchBuilderTest, FieldCasesOfAClass) {
    // Classes are numbered by name and not by their place in the text: A is 0, Other is 1 and T is
    // 2, although Other is declared first. The cases of the inner Select in the golden follow
    // these numbers.
    std::unique_ptr<CommandSet> set = parse(
        ".set \"c\"\nType Other\nEnd Type\nType A\nEnd Type\nType T\nField a%\nField b#\nField c:Other\nEnd Type\n");
    // The golden's field ids rest on this index: 2 * 65536 = 131072 for field a, then 131073 for b
    // and 131074 for c.
    ASSERT_EQ(set->findClass("T", false)->index, 2);
    MaxBuild build(*set, &CodeModelBuilder::buildInvoke);
    // A position in this list is not a run code. With classes in the set the order is 0, 1, 30, 2,
    // 3 and so on, so position 3 holds Case 2, which reads a field, and position 4 holds Case 3,
    // which writes one.
    const ObjCaseList& cases = *dispatchSelect(build.root()).getCaseList();
    // The field id is popped first, and its high half picks the class that the next popped handle
    // is converted to: 131073 Shr 16 is 2, so tmp_T is filled and checked. The second Select then
    // uses the whole id to pick the field. An object field is pushed as a handle, never as the
    // object.
    EXPECT_EQ(build.print(cases.getCaseAt(3)), golden(R"g(
Case 2
    type_n_field_id% = KRL_PopInt()
    Select type_n_field_id% Shr 16
        Case 0
            tmp_A = A(KRL_Hnd2RealObj_(KRL_PopInt()))
            If tmp_A = Null Then
                KRL_SetLastError(KRL_ERR_OBJECT_DOES_NOT_EXIST%, "Object does not exist")
                Return 0
            End If
        Case 1
            tmp_Other = Other(KRL_Hnd2RealObj_(KRL_PopInt()))
            If tmp_Other = Null Then
                KRL_SetLastError(KRL_ERR_OBJECT_DOES_NOT_EXIST%, "Object does not exist")
                Return 0
            End If
        Case 2
            tmp_T = T(KRL_Hnd2RealObj_(KRL_PopInt()))
            If tmp_T = Null Then
                KRL_SetLastError(KRL_ERR_OBJECT_DOES_NOT_EXIST%, "Object does not exist")
                Return 0
            End If
        Default 
            KRL_SetLastError(KRL_ERR_ERROR%, "Fatal error : unknown exposed type or field, the invoker seems to be out of sync with the 'c' command set")
            Return 0
    End Select
    Select type_n_field_id%
        Case 131072
            KRL_PushInt(tmp_T.a%)
        Case 131073
            KRL_PushFloat(tmp_T.b#)
        Case 131074
            KRL_PushInt(HandleFromObject (tmp_T.c))
        Default 
            KRL_SetLastError(KRL_ERR_ERROR%, "Fatal error: the invoker seems to be out of sync with the 'c' command set")
            Return 0
    End Select
)g"));
    // The write case mirrors the read: the value is popped in the type of the field, and an object
    // arrives as a handle that is converted back and cast to the class of the field. Only the
    // assignments are compared here, not the whole case.
    const std::string write = build.print(cases.getCaseAt(4));
    for (const char* line :
         {"\t\tCase 131072\n\t\t\ttmp_T.a% = KRL_PopInt()\n", "\t\tCase 131073\n\t\t\ttmp_T.b# = KRL_PopFloat()\n",
          "\t\tCase 131074\n\t\t\ttmp_T.c = Other(HandleToObject(KRL_PopInt()))\n"}) {
        EXPECT_NE(write.find(line), std::string::npos) << line;
    }
}

// A two-dimensional global array pops its last index first and reads the element by both; scalar globals are
// served by slot, constants are not.
TEST(DispatchBuilderTest, GlobalsAndArrayElements) {
    // Slots are given by name: grid has 0 and score has 2, with the constant limit between them.
    // That is why the cases below use 0 and 2 and none answers slot 1.
    std::unique_ptr<CommandSet> set = parse(".set \"g\"\nDim grid%(,)\nGlobal score%\nConst limit% = 3\n");
    MaxBuild build(*set, &CodeModelBuilder::buildInvoke);
    // The order of the cases here is 0, 1, 30, 20, 21, 22, 23, -1, so positions 3, 5 and 6 hold
    // the codes 20, 22 and 23.
    const ObjCaseList& cases = *dispatchSelect(build.root()).getCaseList();
    EXPECT_EQ(build.print(cases.getCaseAt(3)), golden(R"g(
Case 20
    global_var_id% = KRL_PopInt()
    Select global_var_id%
        Case 2
            KRL_PushInt(score%)
        Default 
            KRL_SetLastError(KRL_ERR_ERROR%, "Fatal error: the invoker seems to be out of sync with the 'g' command set")
            Return 0
    End Select
)g"));
    // The stack gives back the last pushed index first, so index1% is filled before index0%. The
    // locals are numbered by position in the index list, which lets the element expression name
    // them in their normal order.
    EXPECT_EQ(build.print(cases.getCaseAt(5)), golden(R"g(
Case 22
    global_var_id% = KRL_PopInt()
    Select global_var_id%
        Case 0
            index1% = KRL_PopInt()
            index0% = KRL_PopInt()
            KRL_PushInt(grid[index0%, index1%])
        Default 
            KRL_SetLastError(KRL_ERR_ERROR%, "Fatal error: the invoker seems to be out of sync with the 'g' command set")
            Return 0
    End Select
)g"));
    // Writing an element uses the same two index locals, with the assigned value popped in the
    // element's type.
    EXPECT_NE(build.print(cases.getCaseAt(6)).find("\t\t\tgrid[index0%, index1%] = KRL_PopInt()\n"), std::string::npos);
    // The host's globals are declared by the host, not by the module.
    EXPECT_EQ(build.root().getGlobalVarCount(), 2);
    // The two variables match grid and score; the constant limit adds none. Being external, they
    // are known to the module's expressions without being defined a second time.
    for (int i = 0; i < build.root().getGlobalVarCount(); ++i) {
        EXPECT_EQ(build.root().getGlobalVarAt(i)->getLinkage(), kLinkageExternal);
    }
}

TEST(DispatchBuilderTest, DebuggerCallsAndTheUnknownRunCode) {
    // The !customDebugger option changes the prefix of the three debugger calls, so both settings
    // run through the same checks.
    for (bool custom : {false, true}) {
        std::unique_ptr<CommandSet> set = parse(custom ? ".set \"e\"\n!customDebugger\n" : ".set \"e\"\n");
        MaxBuild build(*set, &CodeModelBuilder::buildInvoke);
        const std::string text = build.functions();
        const std::string prefix = custom ? "KRL_Custom_" : "KRL_";
        // Four tabs are the depth of a statement inside function, loop, Select and case. Including
        // them ties the call to its place and not just to its presence.
        EXPECT_NE(text.find("\t\t\t\t" + prefix + "FlushDebugLog()\n\t\t\t\tReturn 1\n"), std::string::npos);
        EXPECT_NE(text.find("\t\t\t\tKRL_PushInt(" + prefix + "OnDebugStep())\n"), std::string::npos);
        EXPECT_NE(text.find("\t\t\t\t" + prefix + "ReportDebugError(KRL_GetLastErrorMsg())\n"), std::string::npos);
        // No call may keep the other prefix. The search can't hit by accident, since
        // "KRL_Custom_FlushDebugLog" doesn't contain "KRL_FlushDebugLog".
        EXPECT_EQ(text.find(custom ? "KRL_FlushDebugLog" : "KRL_Custom_"), std::string::npos);
    }
    std::unique_ptr<CommandSet> set = parse(".set \"e\"\n");
    MaxBuild build(*set, &CodeModelBuilder::buildInvoke);
    // The whole of KRL_Invoke for a set without contents. Codes 0, 1 and -1 and the default all
    // return, which ends the loop. Code 30 only pushes the debugger's answer, so the Repeat runs
    // the virtual machine again with that value on its stack. The blank lines after some cases
    // belong to the printed text, and the one at the end comes from functions().
    EXPECT_EQ(build.functions(), golden(R"g(
Function KRL_Invoke%(withTimeOut% = False)
    Local ret%
    Repeat 
        If withTimeOut% Then
            ret% = KRL_RunWithTimeOut()
        Else
            ret% = KRL_Run()
        End If
        Select ret%
            Case 0
                KRL_FlushDebugLog()
                Return 1
            Case 1
                ' If with time out, return special code '-1' to say we have yielded,
                If withTimeOut% Then
                    Return -1
                Else
                    Return 0
                End If

            Case 30
                KRL_PushInt(KRL_OnDebugStep())

            Case -1
                ' Execution error
                KRL_ReportDebugError(KRL_GetLastErrorMsg())
                Return 0
            Default 
                KRL_SetLastError(KRL_ERR_ERROR%, "Fatal error : unknown command of id " + KRL_IntToStr(ret%) + ", the invoker seems to be out of sync with the 'e' command set")
                Return 0
        End Select
    Forever
End Function

)g"));
}

// The case of one command, built into a Select of a function, and the function's local declarations.
template <class B>
struct CommandCaseBuild {
    // Builds one command's case on its own, without beginGeneration or setCommandSet, since the
    // command symbol is handed over directly. The Select on the literal 0 is just a holder that
    // can be printed with the case in it.
    explicit CommandCaseBuild(const FuncSymbol& command) {
        function = b.createIntFunc("f");
        select = b.createSelect(b.makeLiteral(0));
        // Puts the Select into the function before the case is built. Printing the function then
        // shows the case together with the locals declared for it.
        Cursor(function) << select;
        b.buildCommandCase(select, command);
    }
    // Empties out first, so the Select and the function, or the same node twice, can be printed
    // from one object without mixing their texts.
    std::string print(NodeRef node) {
        out.clear();
        b.writer() << node;
        return withLf(out);
    }
    // Declared before b because the writer inside b is given the address of this string, as in
    // ModuleBuild.
    std::string out;
    B b{CodeWriter(&out)};
    NodeRef function, select;
};

TEST(CommandCaseBuilderTest, CasesInBothLanguages) {
    // Ids follow the names without regard to case, and methods come after the functions: Cls 256,
    // Confirm 257, drawImage 258, find 259, tidy 260 and m 261. TImage is used before its
    // declaration, and its host name CImage still reaches the cases.
    const char* text =
        ".set \"cases\"\nFunction Confirm%($,%)\nFunction drawImage(:TImage,%,%)\n"
        "Function find:TImage($)\nFunction tidy(%,SELF%)\nFunction Cls()\n"
        "Type TImage<CImage>\nMethod m#(a%,b$)\nEnd Type\n";
    std::unique_ptr<CommandSet> set = parse(text);
    // The expected Select in each language. A null blitzBasic text means that only the BlitzMax
    // form is compared for that command.
    struct Golden {
        const char* command;
        const char* blitzMax;
        const char* blitzBasic;
    };
    // Arguments are popped from last to first, as the last one lies on top of the stack. Each goes
    // into a local named by its type and position, such as iparam1% and sparam0$, so the call can
    // pass them in declared order. That is also why tidy pops its self argument although it isn't
    // passed: iparam0% lies below it.
    const Golden goldens[] = {
        {"Confirm",
         "Select 0\n\tCase 257\n\t\tiparam1% = KRL_PopInt()\n\t\tsparam0$ = KRL_PopString()\n"
         "\t\tKRL_PushInt(Confirm(sparam0$, iparam1%))\nEnd Select\n",
         nullptr},
        // A host object travels as a handle, converted with the host name of its class.
        {"drawImage",
         "Select 0\n\tCase 258\n\t\tiparam2% = KRL_PopInt()\n\t\tiparam1% = KRL_PopInt()\n\t\tiparam0% = KRL_PopInt()\n"
         "\t\tdrawImage(CImage(KRL_Hnd2RealObj_(iparam0%)), iparam1%, iparam2%)\nEnd Select\n",
         "Select 0\n\tCase 258\n\t\tiparam2% = KRL_PopInt()\n\t\tiparam1% = KRL_PopInt()\n\t\tiparam0% = KRL_PopInt()\n"
         "\t\tdrawImage(Object.CImage(iparam0%), iparam1%, iparam2%)\nEnd Select\n"},
        {"find",
         "Select 0\n\tCase 259\n\t\tsparam0$ = KRL_PopString()\n\t\tKRL_PushInt(KRL_RealObj2Hnd_ (find(sparam0$), 0))\n"
         "End Select\n",
         "Select 0\n\tCase 259\n\t\tsparam0$ = KRL_PopString()\n\t\tKRL_PushInt(Handle (find(sparam0$)))\nEnd "
         "Select\n"},
        // A parameter named self in any case is popped but not passed.
        {"tidy",
         "Select 0\n\tCase 260\n\t\tiparam1% = KRL_PopInt()\n\t\tiparam0% = KRL_PopInt()\n\t\ttidy(iparam0%)\n"
         "End Select\n",
         nullptr},
        {"Cls", "Select 0\n\tCase 256\n\t\tCls()\nEnd Select\n", nullptr},
    };
    for (const Golden& g : goldens) {
        const FuncSymbol& command = *set->findFunction(g.command, false);
        // A new builder for each command, so its Select holds this one case and nothing from the
        // command before.
        CommandCaseBuild<BlitzMaxCodeModelBuilder> max(command);
        EXPECT_EQ(max.print(max.select), g.blitzMax) << g.command;
        if (g.blitzBasic) {
            CommandCaseBuild<BlitzBasicCodeModelBuilder> basic(command);
            EXPECT_EQ(basic.print(basic.select), g.blitzBasic) << g.command;
        }
    }
    // The method m(a%, b$) of TImage has its receiver last: positions 2 (the receiver), 1 and 0 are popped, the
    // receiver is checked, and only positions 0 and 1 are passed.
    const FuncSymbol& method = *set->findClass("TImage", false)->methods[0];
    // The id 261 follows the five functions, although the type could have been declared anywhere
    // in the text.
    CommandCaseBuild<BlitzMaxCodeModelBuilder> max(method);
    // The function is printed here instead of the Select, to show the locals too. They are
    // declared in order of position, while the pops run the other way. A receiver that is Null
    // sets the error and returns 0 before the call, so the method never runs on a missing object
    // and no result is pushed.
    EXPECT_EQ(max.print(max.function), golden(R"g(
Function f%()
    Local tmp_CImage:CImage
    Local iparam0%
    Local sparam1$
    Local iparam2%
    Select 0
        Case 261
            iparam2% = KRL_PopInt()
            sparam1$ = KRL_PopString()
            iparam0% = KRL_PopInt()
            tmp_CImage = CImage(KRL_Hnd2RealObj_(iparam2%))
            If tmp_CImage = Null Then
                KRL_SetLastError(KRL_ERR_OBJECT_DOES_NOT_EXIST%, "Object does not exist")
                Return 0
            End If
            KRL_PushFloat(tmp_CImage.m(iparam0%, sparam1$))
    End Select
End Function
)g"));
    // Blitz3D and BlitzPlus turn a handle into an object with Object.CImage and reach members with
    // a backslash, where BlitzMax uses a cast and a dot.
    CommandCaseBuild<BlitzBasicCodeModelBuilder> basic(method);
    EXPECT_NE(basic.print(basic.select).find("\t\ttmp_CImage = Object.CImage(iparam2%)\n"), std::string::npos);
    EXPECT_NE(basic.print(basic.select).find("\t\tKRL_PushFloat(tmp_CImage\\m(iparam0%, sparam1$))\n"),
              std::string::npos);
}

// The game's command set: Confirm%($,%) is command 265 in both languages.
TEST(CommandCaseBuilderTest, ConfirmOfTheGameCommandSet) {
    // The data folder is found through SOURCE_DIR, or from the current directory when that isn't
    // set.
    const char* source = std::getenv("SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/tests/engine/data/2961.bcs", std::ios::binary);
    // The empty braces stand for the end-of-stream iterator, so the whole file is read. Binary
    // mode above keeps its line ends as they are stored.
    std::unique_ptr<CommandSet> set = parse(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(set);
    const FuncSymbol& confirm = *set->findFunction("Confirm", false);
    // The body is the one the small set gave for Confirm; just the number differs. 265 is 256 + 9,
    // so nine commands come before it in this set. One text serves both languages because integers
    // and strings need no conversion, unlike objects.
    const char* expected =
        "Select 0\n\tCase 265\n\t\tiparam1% = KRL_PopInt()\n\t\tsparam0$ = KRL_PopString()\n"
        "\t\tKRL_PushInt(Confirm(sparam0$, iparam1%))\nEnd Select\n";
    CommandCaseBuild<BlitzMaxCodeModelBuilder> max(confirm);
    EXPECT_EQ(max.print(max.select), expected);
    CommandCaseBuild<BlitzBasicCodeModelBuilder> basic(confirm);
    EXPECT_EQ(basic.print(basic.select), expected);
}

// Commands of a set, then methods type by type, then the included set's commands; locals are shared by name.
TEST(CommandCaseBuilderTest, AllCommandsOfASetAndItsIncludedSets) {
    // Gives a 256, b 257, the method T.m 258 and z of the included set 259. The declaration order
    // b, a is chosen against the name order on purpose of the check, and the inner set continues
    // the numbering instead of starting again.
    std::unique_ptr<CommandSet> set = parse(
        ".set \"outer\"\nFunction b%(%)\nFunction a(%)\nType T\nMethod m()\n"
        "End Type\n.set \"inner\"\nFunction z()\n.endset\n");
    // The nodes are inspected directly and nothing is printed, so the writer gets a null string.
    // The cast gives that null the pointer type used for the other writers in these tests.
    BlitzMaxCodeModelBuilder b{CodeWriter(static_cast<std::string*>(nullptr))};
    NodeRef function = b.createIntFunc("f");
    NodeRef select = b.createSelect(b.makeLiteral(0));
    Cursor(function) << select;
    // The set is passed in here, so the builder itself needs none.
    b.buildCommandCases(select, *set);
    EXPECT_EQ(caseValues(*select.as<ObjSelect>()), (Cases{{256}, {257}, {258}, {259}}));
    const ObjCaseList& cases = *select.as<ObjSelect>()->getCaseList();
    // z has neither parameters nor a result, so the call is the first statement of its case,
    // wrapped in a discard instead of a push.
    EXPECT_EQ(cases.getCaseAt(3)->getStmtList()->get(0).as<ObjDiscard>()->getExpr().as<ObjCall>()->getFuncName(), "z");
    // The receiver of m stands last and m has no other parameters, so it sits at position 0 and is
    // popped into the same iparam0 that a and b use. That leaves two locals for three commands
    // with pops.
    EXPECT_EQ(function.as<ObjFunc>()->getLocalVarCount(), 2);  // iparam0 for a and b, tmp_T for m
}

// A set "demo" with two classes, the second below the first: the set's name and class count, then each class's
// descendants; the module keeps the command-set text as the writer prints it.
TEST(ContextCreationBuilderTest, CreateContextForASetWithTwoClasses) {
    // Base gets index 0 and Derived index 1. Base has one descendant and Derived none, which gives
    // the pairs (0, 1) and (1, 0) in the two descendant-count calls.
    std::unique_ptr<CommandSet> set =
        parse(".set \"demo\"\n!classes\nType Base\nField x%\nEnd Type\nType Derived Extends Base\nEnd Type\n");
    MaxBuild build(*set, &CodeModelBuilder::buildCreateContext);
    // The command set is created on the first call and kept in a global, so later contexts share
    // its handle. If that fails, the function reports the reason and returns 0 before any context
    // exists. The 2 passed on creation is the number of classes, and each class then gets one
    // descendant call.
    EXPECT_EQ(build.functions(), golden(R"g(
Function KRL_CreateContext%(bDynamic% = True)
    Local hContext%
    If KRL_gMainCmdSet_% = 0 Then
        KRL_gMainCmdSet_% = KRL_CreateCommandSet(KRL_MAIN_CMD_SET_DEF_$)
        If KRL_gMainCmdSet_% = 0 Then
            KRL_SetLastError(1, "Execution context creation failed : unable to create associated command set 'demo" + "'. Reason : " + KRL_GetLastErrorMsg())
            Return 0
        End If
    End If
    hContext% = KRL_CreateUninitializedContext_(KRL_gMainCmdSet_%, "demo", bDynamic%, 2)
    KRL_SetClassDescendantCount_(hContext%, 0, 1)
    KRL_SetClassDescendantCount_(hContext%, 1, 0)
    Return hContext%
End Function

)g"));
    ObjCodeModule& root = build.root();
    ASSERT_EQ(root.getConstCount(), 1);
    // getConstAt gives the general declaration type; the cast yields null for a constant of
    // another kind, and the assertion stops the test before it is used.
    const auto* definition = dynamic_cast<const ObjStringConstDecl*>(root.getConstAt(0));
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->getValue(), set->writeToString());
    // The field line starts with a tab that the source text above doesn't have, so the constant
    // holds the set as written out again and not a copy of the input.
    EXPECT_EQ(definition->getValue(),
              ".set \"demo\"\n!classes\nType Base\n\tField x%\nEnd Type\nType Derived Extends Base\nEnd Type\n");
    // Internal, unlike the host binding's constants: this module has to define the text itself, as
    // KRL_CreateContext reads it.
    EXPECT_EQ(definition->getLinkage(), kLinkageInternal);
    ASSERT_EQ(root.getGlobalVarCount(), 1);
    // Zero marks the set as not created yet, which is what the first If of KRL_CreateContext
    // tests.
    EXPECT_EQ(build.print(root.getGlobalVarAt(0)), "Global KRL_gMainCmdSet_% = 0\n");

    // A set without classes still creates its context, with a class count of 0 and no descendant
    // calls at all.
    std::unique_ptr<CommandSet> empty = parse(".set \"none\"\n");
    // The temporary builder lives until the end of this statement, and functions() returns its own
    // string, so nothing refers to the builder afterwards.
    const std::string text = MaxBuild(*empty, &CodeModelBuilder::buildCreateContext).functions();
    EXPECT_NE(text.find("KRL_CreateUninitializedContext_(KRL_gMainCmdSet_%, \"none\", bDynamic%, 0)"),
              std::string::npos);
    EXPECT_EQ(text.find("KRL_SetClassDescendantCount_"), std::string::npos);

    // The class table of a set spans its included sets: the context keeps a list for their classes too.
    std::unique_ptr<CommandSet> nested = parse(".set \"outer\"\nType A\nEnd Type\n.set \"inner\"\nType B\nEnd Type\n.endset\n");
    // A is class 0 of the outer set and B class 1 from the inner one, so the count is 2, although
    // the outer set declares just one type.
    const std::string withInner = MaxBuild(*nested, &CodeModelBuilder::buildCreateContext).functions();
    EXPECT_NE(withInner.find("KRL_CreateUninitializedContext_(KRL_gMainCmdSet_%, \"outer\", bDynamic%, 2)"),
              std::string::npos) << withInner;
    EXPECT_NE(withInner.find("KRL_SetClassDescendantCount_(hContext%, 1, 0)"), std::string::npos) << withInner;
}

TEST(MemoryFlushBuilderTest, FlushMemAndFlushMemAll) {
    std::unique_ptr<CommandSet> set = parse(".set \"e\"\n");
    MaxBuild build(*set, &CodeModelBuilder::buildFlushMem);
    // A second step on the same builder. Its function follows KRL_FlushMem in the module, so one
    // golden covers both.
    build.b.buildFlushMemAll();
    // The collector's result steers KRL_FlushMem: -1 is a failure, 1 means code has to run in the
    // context, and other values need nothing more. For the run the context is selected and the
    // earlier one put back on both ways out. In KRL_FlushMemAll, ret% stays 0 once a flush has
    // failed, so the result is False even when ignoreErrors% keeps the loop going.
    EXPECT_EQ(build.functions(), golden(R"g(
Function KRL_FlushMem%(hContext% = 0)
    Local ret%
    Local hPrevCtxt%
    ret% = KRL_GarbageCollect_(hContext%)
    If ret% = -1 Then
        Return False
    Else
        If ret% = 1 Then
            hPrevCtxt% = KRL_GetSelectedContext()
            If hContext% = 0 Then
                hContext% = KRL_GetSelectedContext()
            End If
            KRL_SelectContext(hContext%)
            If (KRL_Invoke(False) = 0) Then
                KRL_SelectContext(hPrevCtxt%)
                Return False
            End If
            KRL_SelectContext(hPrevCtxt%)
            Return True
        End If
    End If
    Return True
End Function

Function KRL_FlushMemAll%(ignoreErrors% = False)
    Local count%
    Local i%
    Local hContext%
    Local ret%
    ret% = True
    count% = KRL_CountContexts()
    For i% = 0 To count% - 1
        hContext% = KRL_GetContext(i%)
        ret% = ret% And KRL_FlushMem(hContext%)
        If (ret% = 0) And (ignoreErrors% = 0) Then
            Return False
        End If
    Next
    Return ret%
End Function

)g"));
}

TEST(MapModuleBuilderTest, MapModule) {
    std::unique_ptr<CommandSet> set = parse(".set \"e\"\n");
    // Mapping a module also runs its main program, so a start breakpoint has to be set before
    // KRL_Invoke. The main program leaves a value on the stack, and the KRL_PopInt drops it to
    // keep the stack balanced. Once the new context is selected, the failing steps and the normal
    // end all select the earlier context again before they return.
    EXPECT_EQ(MaxBuild(*set, &CodeModelBuilder::buildMapModule).functions(), golden(R"g(
Function KRL_MapModule%(hContext%, hModule%, bStartHalted% = False)
    Local hMainProgEntryPoint%
    Local hPrevContext%
    ' Maps a module into a context
    ' \thContext : context to map the module in
    ' \thModule : the module to map
    ' \tbStartHalted : in debug mode, start halted (in effect, add a breakpoint at the start of the main program)
    hPrevContext% = KRL_GetSelectedContext()

    If (KRL_SelectContext(hContext%) = 0) Then
        Return False
    End If

    If (KRL_MapModule_(hContext%, hModule%) = 0) Then
        KRL_SelectContext(hPrevContext%)
        Return False
    End If

    hMainProgEntryPoint% = KRL_FindEntryPoint(hContext%, hModule%, "_main")
    If (KRL_SelectEntryPoint(hMainProgEntryPoint%) = 0) Then
        KRL_SelectContext(hPrevContext%)
        Return False
    End If

    If bStartHalted% Then
        KRL_SetBreakPoint("", 0, True)
    End If
    If (KRL_Invoke() = 0) Then
        KRL_SelectContext(hPrevContext%)
        Return False
    End If
    ' Pop the main program return value (which is always 0)
    KRL_PopInt()

    KRL_SelectContext(hPrevContext%)
    Return True
End Function

)g"));
}

// Push and pop per host type of the set itself, named after the type, converting with its host class and index.
TEST(PushPopBuilderTest, PushAndPopPerHostType) {
    // system is class 0 and TImage class 1, the second argument of KRL_RealObj2Hnd_ in the golden.
    // Hidden belongs to the included set and gets no functions.
    std::unique_ptr<CommandSet> set = parse(
        ".set \"p\"\nType system\nEnd Type\nType TImage<CImage>\nEnd Type\n.set \"inner\"\nType Hidden\n"
        "End Type\n.endset\n");
    // The function names use the type's name in the set (KRL_Push_TImage), while signatures and
    // casts use the host class (CImage). For system both are the same, as it has no separate host
    // name. An object crosses the stack as an integer handle, so push and pop are a pair of
    // conversions around KRL_PushInt and KRL_PopInt.
    EXPECT_EQ(MaxBuild(*set, &CodeModelBuilder::buildTypedPushPop).functions(), golden(R"g(
Function KRL_Push_system%(t:system)
    ' Pushes on the execution stack an instance of type system
    KRL_PushInt(KRL_RealObj2Hnd_ (t, 0))
    Return True
End Function

Function KRL_Pop_system:system()
    ' Pops from the execution stack an instance of type system
    Return system(KRL_Hnd2RealObj_(KRL_PopInt()))
End Function

Function KRL_Push_TImage%(t:CImage)
    ' Pushes on the execution stack an instance of type CImage
    KRL_PushInt(KRL_RealObj2Hnd_ (t, 1))
    Return True
End Function

Function KRL_Pop_TImage:CImage()
    ' Pops from the execution stack an instance of type CImage
    Return CImage(KRL_Hnd2RealObj_(KRL_PopInt()))
End Function

)g"));
    // The Blitz3D and BlitzPlus form writes types after a dot and comments after a semicolon, and
    // its Handle call takes no class index.
    const std::string basic = BasicBuild(*set, &CodeModelBuilder::buildTypedPushPop).functions();
    EXPECT_NE(basic.find("Function KRL_Push_TImage%(t.CImage)\n\t; Pushes on the execution stack an instance of type "
                         "CImage\n\tKRL_PushInt(Handle (t))\n"),
              std::string::npos);
    EXPECT_NE(basic.find("Function KRL_Pop_TImage.CImage()\n"), std::string::npos);
}

TEST(CallWrapperBuilderTest, WrapperAndCallerByNameOfAnInterfaceFunction) {
    std::unique_ptr<CommandSet> set = parse(".set \"w\"\nEntryPoint f%(x#)\n");
    MaxBuild build(*set, &CodeModelBuilder::buildCallWrappers);
    // Adds the lookup helper and the KRL_CallByName_ functions after the wrappers. These call
    // KRL_Call_f, which the first step built.
    build.b.buildCallByName();
    // An invalid entry point returns before any argument is pushed, so the stack is left as it
    // was. Otherwise arguments go on first, then the entry point is selected and run, and the
    // result is popped in the declared type. The caller by name finds the entry point by the full
    // signature "f%(#)" by default; an empty module name means the last mapped module of the
    // context.
    EXPECT_EQ(build.functions(), golden(R"g(
Function KRL_Call_f%(hEntryPoint%, x#)

    If hEntryPoint% = KRL_INVALID_ENTRY_POINT% Then
        KRL_SetLastError(KRL_ERR_INVALID_ENTRY_POINT%, "Invalid entry point")
        Return 0
    End If

    KRL_PushFloat(x#)

    If KRL_SelectEntryPoint(hEntryPoint%) Then
        KRL_Invoke()
        Return KRL_PopInt()
    End If
End Function

Function KRL_GetCallByNameEntryPoint_%(hContext__% = 0, modName__$, funcName__$)
    Local hModule%
    If hContext__% = KRL_INVALID_CONTEXT% Then
        hContext__% = KRL_GetSelectedContext()
    End If
    If modName__$ = "" Then
        hModule% = KRL_GetMappedModule(hContext__%, KRL_CountMappedModules(hContext__%) - 1)
    Else
        hModule% = KRL_FindMappedModule(hContext__%, modName__$)
    End If
    Return KRL_FindEntryPoint(hContext__%, hModule%, funcName__$)
End Function

Function KRL_CallByName_f%(x#, modName__$ = "", funcName__$ = "f%(#)", hContext__% = 0)
    Return KRL_Call_f(KRL_GetCallByNameEntryPoint_(hContext__%, modName__$, funcName__$), x#)
End Function

)g"));
    // The constants are the host binding's: declared external, never printed.
    for (int i = 0; i < build.root().getConstCount(); ++i) {
        EXPECT_EQ(build.root().getConstAt(i)->getLinkage(), kLinkageExternal);
    }
}

// Interface functions in name order (without regard to case), their defaults, results and parameters the glue can
// carry, and the stop at the first result it cannot.
TEST(CallWrapperBuilderTest, InterfaceFunctionCases) {
    // Gives the heads of the functions that both steps build, in order: the wrappers, the lookup
    // helper, then the callers by name. Heads are enough here, as the bodies are checked on their
    // own.
    auto signatures = [](const CommandSet& set) {
        MaxBuild build(set, &CodeModelBuilder::buildCallWrappers);
        build.b.buildCallByName();
        std::vector<std::string> heads;
        for (int i = 0; i < build.root().getFuncCount(); ++i) {
            heads.push_back(build.print(build.root().getFuncAt(i)->getSignature()));
        }
        return heads;
    };
    // Without interface functions the lookup helper is still built, and it alone.
    std::unique_ptr<CommandSet> none = parse(".set \"n\"\n");
    EXPECT_EQ(signatures(*none), std::vector<std::string>{"KRL_GetCallByNameEntryPoint_%(hContext__% = 0, modName__$, "
                                                          "funcName__$)"});

    // Declared as beta, Alpha, make, but expected as Alpha, beta, make. The class is declared
    // after its use and has a host name of its own, which shows where each of the two names is
    // used.
    std::unique_ptr<CommandSet> set = parse(
        ".set \"w\"\nEntryPoint beta()\nEntryPoint Alpha(a%,b$=\"x\",c#=1.5)\n"
        "EntryPoint make:Thing()\nType Thing<CThing>\nEnd Type\n");
    // Results use the host class (:CThing), but the default signature text keeps the script's name
    // (make:Thing()), since that is what the entry point is looked up by. Functions without a
    // result type, such as beta, still return an integer. Float defaults are printed with six
    // decimals. The callers put their three optional parameters after those of the function.
    EXPECT_EQ(signatures(*set),
              (std::vector<std::string>{
                  "KRL_Call_Alpha%(hEntryPoint%, a%, b$ = \"x\", c# = 1.500000)", "KRL_Call_beta%(hEntryPoint%)",
                  "KRL_Call_make:CThing(hEntryPoint%)",
                  "KRL_GetCallByNameEntryPoint_%(hContext__% = 0, modName__$, funcName__$)",
                  "KRL_CallByName_Alpha%(a%, b$ = \"x\", c# = 1.500000, modName__$ = \"\", "
                  "funcName__$ = \"Alpha(%,$,#)\", hContext__% = 0)",
                  "KRL_CallByName_beta%(modName__$ = \"\", funcName__$ = \"beta()\", hContext__% = 0)",
                  "KRL_CallByName_make:CThing(modName__$ = \"\", funcName__$ = \"make:Thing()\", hContext__% = 0)"}));
    MaxBuild build(*set, &CodeModelBuilder::buildCallWrappers);
    const std::string text = build.functions();
    // Arguments are pushed from first to last, each with the call for its type. The command cases
    // pop in the opposite order.
    EXPECT_NE(text.find("\tKRL_PushInt(a%)\n\tKRL_PushString(b$)\n\tKRL_PushFloat(c#)\n"), std::string::npos);
    // No parameters: two empty lines in a row between the two Ifs.
    EXPECT_NE(text.find("Function KRL_Call_beta%(hEntryPoint%)\n\n\tIf hEntryPoint% = KRL_INVALID_ENTRY_POINT% Then\n"
                        "\t\tKRL_SetLastError(KRL_ERR_INVALID_ENTRY_POINT%, \"Invalid entry point\")\n\t\tReturn 0\n"
                        "\tEnd If\n\n\n\tIf KRL_SelectEntryPoint(hEntryPoint%) Then\n"),
              std::string::npos);
    // An object result: Null for an invalid entry point, the type's pop after the run.
    EXPECT_NE(text.find("\t\tReturn Null\n"), std::string::npos);
    // The pop function is named after the type in the set and not after its host class, to match
    // the functions that buildTypedPushPop makes.
    EXPECT_NE(text.find("\t\tReturn KRL_Pop_Thing()\n"), std::string::npos);

    // An array parameter is passed over, its position still counted by the default rule; an array result stops
    // both builders at that function.
    std::unique_ptr<CommandSet> arrays =
        parse(".set \"a\"\nEntryPoint c%()\nEntryPoint b%(x%,skipped%,y%=4)\nEntryPoint a%(n%)\nEntryPoint d#()\n");
    // The dimensions are set on the symbols after parsing and before the builders read them.
    // Parameter 1 is the one named skipped; it vanishes from the heads of b, yet the lookup text
    // "b%(%,%[],%)" still lists it, as it is part of the signature.
    arrays->interfaceFunctions.find("b")->second->parameter(1).type.own().setDimensions(1);
    // By name the order is a, b, c, d. The array result of c ends the building there, so d gets no
    // functions either, although its float result would be no obstacle by itself.
    arrays->interfaceFunctions.find("c")->second->ownResultType().setDimensions(1);
    EXPECT_EQ(signatures(*arrays),
              (std::vector<std::string>{
                  "KRL_Call_a%(hEntryPoint%, n%)", "KRL_Call_b%(hEntryPoint%, x%, y% = 4)",
                  "KRL_GetCallByNameEntryPoint_%(hContext__% = 0, modName__$, funcName__$)",
                  "KRL_CallByName_a%(n%, modName__$ = \"\", funcName__$ = \"a%(%)\", hContext__% = 0)",
                  "KRL_CallByName_b%(x%, y% = 4, modName__$ = \"\", funcName__$ = \"b%(%,%[],%)\", hContext__% = 0)"}));
}

TEST(RunHelperBuilderTest, LoadAndInvoke) {
    std::unique_ptr<CommandSet> set = parse(".set \"e\"\n");
    // The exits show who owns what. Once the module is loaded, every return releases it, and once
    // the context is created, every return deletes it too. Mapping has already run the main
    // program, so the name "_main" or an empty one returns True without a second run. Any other
    // function is looked up, selected and run in the same context.
    EXPECT_EQ(MaxBuild(*set, &CodeModelBuilder::buildLoadAndInvoke).functions(), golden(R"g(
Function KRL_HELPER_LoadAndInvoke%(moduleFileName$, functionName$ = "_main", bEnableDebug% = False, bStartHalted% = False, bDynamic% = True)
    Local hEntryPoint%
    Local hModule%
    Local hContext%
    Local hPrevContext%

    hPrevContext% = KRL_GetSelectedContext()

    ' We load the module
    hModule% = KRL_LoadModule(moduleFileName$)
    If hModule% = KRL_INVALID_MODULE% Then
        Return False
    End If

    ' We create a new execution context. An execution context holds the current state of execution.
    hContext% = KRL_CreateContext(bDynamic%)
    If hContext% = KRL_INVALID_CONTEXT% Then
        KRL_ReleaseModule(hModule%)
        Return False
    End If

    ' We select the current execution context
    If (KRL_SelectContext(hContext%) = 0) Then
        KRL_ReleaseModule(hModule%)
        KRL_DeleteContext(hContext%)
        Return False
    End If

    If bEnableDebug% Then
        KRL_StartDebug(hContext%)
    End If

    ' ; We map the module into this context
    If (KRL_MapModule(hContext%, hModule%, bStartHalted%) = 0) Then
        KRL_ReleaseModule(hModule%)
        KRL_DeleteContext(hContext%)
        Return False
    End If

    ' Do we just have to execute the main program? If so it's already done,
    ' (by the mapping) so just return
    If KRL_StrIEq(functionName$, "_main") Or functionName$ = "" Then
        KRL_ReleaseModule(hModule%)
        KRL_DeleteContext(hContext%)
        KRL_SelectContext(hPrevContext%)
        Return True
    End If

    ' We get an entry point handle for the function we want to execute
    hEntryPoint% = KRL_FindEntryPoint(hContext%, hModule%, functionName$)
    If hEntryPoint% = KRL_INVALID_ENTRY_POINT% Then
        KRL_ReleaseModule(hModule%)
        KRL_DeleteContext(hContext%)
        KRL_SelectContext(hPrevContext%)
        Return False
    End If

    ' We select the entry point
    If (KRL_SelectEntryPoint(hEntryPoint%) = 0) Then
        KRL_ReleaseModule(hModule%)
        KRL_DeleteContext(hContext%)
        KRL_SelectContext(hPrevContext%)
        Return False
    End If

    ' We run the code
    If (KRL_Invoke() = 0) Then
        KRL_ReleaseModule(hModule%)
        KRL_DeleteContext(hContext%)
        KRL_SelectContext(hPrevContext%)
        Return False
    End If

    KRL_ReleaseModule(hModule%)
    KRL_DeleteContext(hContext%)
    KRL_SelectContext(hPrevContext%)

    Return True
End Function

)g"));
}

// The command set is freed with the module from the compilation on; the counter numbers the temporary modules.
TEST(RunHelperBuilderTest, InterpretFile) {
    std::unique_ptr<CommandSet> set = parse(".set \"game\"\n");
    MaxBuild build(*set, &CodeModelBuilder::buildInterpretFile);
    const std::string text = build.functions();
    // Compares the head, the locals and the loading of the command set as one text, up to the
    // comment that starts the compilation. The name of the set goes into the generated comment. A
    // failed load returns at once, as nothing has to be freed yet.
    EXPECT_EQ(text.substr(0, text.find("\t' We compile")), golden(R"g(
Function KRL_HELPER_InterpretFile%(sourceFileName$, cmdSetFileName$, functionName$ = "_main", compilationFlags% = 0, bEnableDebug% = False, bStartHalted% = False, bDynamic% = True)
    Local hEntryPoint%
    Local hModule%
    Local hContext%
    Local hCommandSet%
    Local hPrevContext%

    hPrevContext% = KRL_GetSelectedContext()

    ' We load the 'game' command set
    hCommandSet% = KRL_LoadCommandSet(cmdSetFileName$)
    If hCommandSet% = KRL_INVALID_CMD_SET% Then
        Return False
    End If

)g"));
    // Three stretches of the rest, each several lines long. A failed compilation frees just the
    // command set, a failed context creation also the module, and a failed run the context as
    // well. The counter goes up only after a successful compilation, so a failed one leaves its
    // number for the next call.
    for (const char* piece :
         {"\t' We compile the temporary file\n\thModule% = KRL_CompileFile(sourceFileName$, hCommandSet%, "
          "\"___tmp_mod___\" + KRL_IntToStr(KRL_TempModuleCounter%) + \".bbm\", compilationFlags%)\n"
          "\tIf hModule% = KRL_INVALID_MODULE% Then\n\t\tKRL_DeleteCommandSet(hCommandSet%)\n\t\tReturn False\n"
          "\tEnd If\n\n\tKRL_TempModuleCounter% = KRL_TempModuleCounter% + 1\n\n\t' We create a context\n",
          "\tIf hContext% = KRL_INVALID_CONTEXT% Then\n\t\tKRL_ReleaseModule(hModule%)\n"
          "\t\tKRL_DeleteCommandSet(hCommandSet%)\n\t\tReturn False\n",
          "\t' We execute the code\n\tIf (KRL_Invoke() = 0) Then\n\t\tKRL_ReleaseModule(hModule%)\n"
          "\t\tKRL_DeleteContext(hContext%)\n\t\tKRL_DeleteCommandSet(hCommandSet%)\n"
          "\t\tKRL_SelectContext(hPrevContext%)\n\t\tReturn False\n\tEnd If\n\n\tKRL_ReleaseModule(hModule%)\n"
          "\tKRL_DeleteContext(hContext%)\n\tKRL_DeleteCommandSet(hCommandSet%)\n\tKRL_SelectContext(hPrevContext%)\n"
          "\n\tReturn True\nEnd Function\n"}) {
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
    }
    ASSERT_EQ(build.root().getGlobalVarCount(), 1);
    // The counter starts at 0, so the first temporary module is named "___tmp_mod___0.bbm".
    EXPECT_EQ(build.print(build.root().getGlobalVarAt(0)), "Global KRL_TempModuleCounter% = 0\n");
}

TEST(SessionBuilderTest, SessionTypeAndFunctions) {
    std::unique_ptr<CommandSet> set = parse(".set \"e\"\n");
    MaxBuild build(*set, &CodeModelBuilder::buildInteractiveSessions);
    ASSERT_EQ(build.root().getClassCount(), 1);
    // Prints the session record on its own. The blank lines after the head and after each field
    // are part of the writer's layout for a type and have to match as well.
    EXPECT_EQ(build.print(build.root().getClassAt(0)), golden(R"g(
Type KRL_TInteractiveSession


    Field hModule%

    Field hContext%

    Field hCmdSet%

    Field tmpModuleName1$

    Field tmpModuleName2$

    Field mainProgCode$

End Type
)g"));
    // Creation compiles the main code with an empty UpdateConsole__ and maps it. An update
    // compiles the same main code with the new source as the body of that function, replaces the
    // module and runs just UpdateConsole__, so the context carries on. A failed compilation
    // returns before the replacement and leaves the session's module in place. Deletion sets
    // hContext% to 0, so deleting the same session again frees nothing twice.
    EXPECT_EQ(build.functions(), golden(R"g(
Function KRL_CreateInteractiveSession%(cmdSetName$, mainProgCode$ = "", bDynamic% = True)
    Local srcCode$
    Local session:KRL_TInteractiveSession
    session = New KRL_TInteractiveSession
    session.tmpModuleName1$ = ".test_interactive_console_tmp_old" + KRL_gInteractiveSessionCounter% + ".bbm"
    session.tmpModuleName2$ = ".test_interactive_console_tmp_new" + KRL_gInteractiveSessionCounter% + ".bbm"
    session.mainProgCode$ = mainProgCode$
    session.hCmdSet% = KRL_LoadCommandSet(cmdSetName$)
    srcCode$ = session.mainProgCode$ + "~n"+..
    "" + "Function UpdateConsole__()" + "~n"+..
    "" + "End Function"
    session.hModule% = KRL_CompileString(srcCode$, session.hCmdSet%, session.tmpModuleName1$, 3)
    session.hContext% = KRL_CreateContext(bDynamic%)
    KRL_MapModule(session.hContext%, session.hModule%)
    KRL_gInteractiveSessionCounter% = KRL_gInteractiveSessionCounter% + 1
    Return HandleFromObject (session)
End Function

Function KRL_UpdateInteractiveSession%(hSession% = 0, newSourceCode$)
    Local srcCode$
    Local hTmpModule%
    Local session:KRL_TInteractiveSession
    Local hEntryPoint%
    session = KRL_TInteractiveSession(HandleToObject(hSession%))
    If session = Null Then
        KRL_SetLastError(1, "Invalid session handle")
        Return KRL_INVALID_INT_SESSION%
    End If
    srcCode$ = session.mainProgCode$ + "~n"+..
    "" + "Function UpdateConsole__()" + "~n"+..
    "" + newSourceCode$ + "~n"+..
    "" + "End Function"
    hTmpModule% = KRL_CompileString(srcCode$, session.hCmdSet%, session.tmpModuleName2$, 3)
    If hTmpModule% = 0 Then
        Return False
    End If
    If (KRL_ReplaceModule(session.hModule%, hTmpModule%) = 0) Then
        Return False
    End If
    hEntryPoint% = KRL_FindEntryPoint(session.hContext%, session.hModule%, "UpdateConsole__")
    KRL_SelectContext(session.hContext%)
    KRL_SelectEntryPoint(hEntryPoint%)
    If KRL_Invoke() Then
        KRL_PopInt()
    End If
    Return True
End Function

Function KRL_DeleteInteractiveSession%(hSession% = 0)
    Local session:KRL_TInteractiveSession
    session = KRL_TInteractiveSession(HandleToObject(hSession%))
    If session <> Null Then
        If session.hContext% <> 0 Then
            KRL_DeleteContext(session.hContext%)
            session.hContext% = 0
            KRL_ReleaseModule(session.hModule%)
        End If
    End If
    Return True
End Function

)g"));
    // The value KRL_UpdateInteractiveSession returns for a handle that leads to no session.
    EXPECT_EQ(build.print(build.root().getConstAt(0)), "Const KRL_INVALID_INT_SESSION% = 0\n");
    // Numbers the two temporary module names of each session, so sessions created one after
    // another don't share them.
    EXPECT_EQ(build.print(build.root().getGlobalVarAt(0)), "Global KRL_gInteractiveSessionCounter% = 0\n");
    // The line feeds joined into the sources are Chr(10) in Blitz3D/BlitzPlus.
    const std::string basic = BasicBuild(*set, &CodeModelBuilder::buildInteractiveSessions).functions();
    // Here the whole source text is joined on one line, while the BlitzMax form writes "~n" and
    // continues the expression over several lines.
    EXPECT_NE(
        basic.find("\tsrcCode$ = session\\mainProgCode$ + (Chr(10)) + \"Function UpdateConsole__()\" + (Chr(10)) + "
                   "\"End Function\"\n"),
        std::string::npos);
}

// The driver: a complete module for an empty set, ending with its empty main program, and the builder left as it
// started.
TEST(GenerationDriverTest, EmptySetGivesACompleteModule) {
    std::unique_ptr<CommandSet> set = parse(".set \"e\"\n");
    std::string out;
    BlitzMaxCodeModelBuilder b{CodeWriter(&out)};
    // generate takes the set directly and runs the steps itself, so none of the preparation done
    // in ModuleBuild is needed here.
    ASSERT_TRUE(b.generate(*set));
    // The builder drops its pointer to the set at the end, so the set can be freed before the
    // builder.
    EXPECT_EQ(b.commandSet(), nullptr);
    EXPECT_EQ(b.currentFunction(), nullptr);
    ObjCodeModule& root = *b.rootModule();
    std::vector<std::string> names;
    for (int i = 0; i < root.getFuncCount(); ++i) names.push_back(root.getFuncAt(i)->getBaseSignature()->getName());
    // No push, pop or KRL_Call_ functions appear, as the set has no types and no interface
    // functions. KRL_HELPER_LoadAndInvoke stands before the KRL_CreateContext it calls, so the
    // order of the steps doesn't follow the calls between the functions.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "KRL_Invoke", "KRL_FlushMem", "KRL_FlushMemAll", "KRL_MapModule", "KRL_HELPER_LoadAndInvoke",
                         "KRL_CreateContext", "KRL_CreateInteractiveSession", "KRL_UpdateInteractiveSession",
                         "KRL_DeleteInteractiveSession", "KRL_HELPER_InterpretFile", "KRL_GetCallByNameEntryPoint_"}));
    // Asserted because the next line reads the statement list of the main program.
    ASSERT_NE(root.getMainProg(), nullptr);
    EXPECT_EQ(root.getMainProg()->getStmtList()->count(), 0);
    const std::string text = withLf(out);
    // After the last function come two empty lines and nothing else, since the empty main program
    // prints no statements.
    EXPECT_TRUE(text.ends_with("\tReturn KRL_FindEntryPoint(hContext__%, hModule%, funcName__$)\nEnd Function\n\n\n"));
}

}  // namespace

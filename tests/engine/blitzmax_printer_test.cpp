// The BlitzMax printer: golden texts of node kinds, module and type layout, escaping of string values, the
// unsupported marker and parentheses only where the model holds a group.
#include <gtest/gtest.h>

#include <string>

#include "engine/generators/blitzmax_builder.h"
#include "tests/engine/printing_fixture.h"

namespace {

using namespace kestrel;

using BlitzMaxPrinterTest = PrintingTest<BlitzMaxCodeModelBuilder>;

// Builds nodes with the BlitzMax builder, prints them and compares the text exactly. Block
// statements are put together through a Cursor, which takes the opening node, its contents and a
// closing marker such as Next or EndIf; single nodes go straight into tables. The tests go from
// statements, declarations and expressions up to whole modules, where the printer decides the
// order of the parts and the blank lines between them. The writer's indentation level is shared by
// all prints of a test, so whatever raises it must lower it again.
TEST_F(BlitzMaxPrinterTest, Statements) {
    NodeRef f = b.createIntFunc("f");
    NodeRef caseSelect = b.createSelect(intVar("k"));
    // A Case without values prints nothing, and its contents go with it: the call to Hidden is
    // absent from the expected text.
    Cursor(f) << caseSelect << Case{b.makeLiteral(1), b.makeLiteral(2)} << call("A") << Case{} << call("Hidden")
              << EndSelect;
    // The same node serves both kinds of loop. The marker that closes it, Forever or Until with a
    // condition, decides its last line.
    NodeRef forever = b.createRepeat();
    Cursor(f) << forever << call("Step") << Forever;
    NodeRef until = b.createRepeat();
    Cursor(f) << until << call("Step") << Until{intVar("done")};
    NodeRef ifElse = b.createIf(intVar("ok"));
    // A null value gives a plain Return, while -1 is printed after the keyword.
    Cursor(f) << ifElse << Then << b.createReturn(nullptr) << Else << b.createReturn(b.makeLiteral(-1)) << EndIf;
    // The loop variable is printed in the For line with its tag but without Local.
    NodeRef loop = b.createFor(b.createLocalIntVar("i"), b.makeLiteral(0), intVar("n"));
    Cursor(f) << loop << b.createExit() << Next;
    NodeRef wloop = b.createWhile(b.makeLiteral(true));
    // An empty line inside a block gets no tabs, so the expected text has two line ends in a row.
    Cursor(f) << wloop << b.createEmptyLine() << Wend;

    struct Golden {
        NodeRef node;
        const char* text;
    };
    // Floats print with six decimals, so 2.5 becomes 2.500000. Select indents twice, once for the
    // Case line and once more for its statements.
    const Golden goldens[] = {
        {caseSelect, "Select k%\n\tCase 1,2\n\t\tA()\nEnd Select\n"},
        {forever, "Repeat \n\tStep()\nForever\n"},
        {until, "Repeat \n\tStep()\nUntil done%\n"},
        {ifElse, "If ok% Then\n\tReturn\nElse\n\tReturn -1\nEnd If\n"},
        {loop, "For i% = 0 To n%\n\tExit\nNext\n"},
        {wloop, "While True\n\nWend\n"},
        {b.createAssign(b.createIntFieldAccess(intVar("o"), "f"), b.makeLiteral(2.5f)), "o%.f% = 2.500000\n"},
        {b.createComment("plain"), "' plain\n"},
        // A line break in a comment starts another comment line, never code.
        {b.createComment("one\r\nEnd\ntwo\rthree"), "' one\n' End\n' two\n' three\n"},
    };
    for (const Golden& g : goldens) EXPECT_EQ(print(g.node), g.text);
    // Each block has to undo its own indentation. A level left above 0 would shift everything
    // printed later with this builder.
    EXPECT_EQ(b.writer().indentLevel(), 0);
}

TEST_F(BlitzMaxPrinterTest, Declarations) {
    b.createIntFunc("f");
    struct Golden {
        NodeRef node;
        const char* text;
    };
    // A local or a field whose initial value is zero prints without it, and -0.0 counts as zero; a
    // global prints it even then. Bool values are written as 1 or 0 in declarations, unlike the
    // True and False of literals. A local array prints one 0 for each dimension, with at least
    // one, so 3 gives [0, 0, 0]. A global array prints only the commas between its dimensions, so
    // 2 gives [,] and 1 gives [].
    const Golden goldens[] = {
        {b.createLocalIntVarDecl("a", 0), "Local a%\n"},
        {b.createLocalIntVarDecl("a", -3), "Local a% = -3\n"},
        {b.createLocalBoolVarDecl("t", true), "Local t% = 1\n"},
        {b.createLocalFloatVarDecl("x", -0.0f), "Local x#\n"},
        {b.createLocalFloatVarDecl("x", 0.25f), "Local x# = 0.250000\n"},
        {b.createLocalStringVarDecl("s", ""), "Local s$\n"},
        {b.createLocalStringVarDecl("s", "say \"hi\""), "Local s$ = \"say ~qhi~q\"\n"},
        {b.createLocalObjectVarDecl("o", "TThing"), "Local o:TThing\n"},
        {b.createLocalArrayVarDecl(b.createLocalArrayVar(b.createLocalIntVar("n")), 3), "Local n%[0, 0, 0]\n"},
        {b.createLocalArrayVarDecl(b.createLocalArrayVar(b.createLocalIntVar("n")), 0), "Local n%[0]\n"},
        {b.createGlobalIntVarDecl("g", 0), "Global g% = 0\n"},
        {b.createGlobalBoolVarDecl("g", false), "Global g% = 0\n"},
        {b.createGlobalFloatVarDecl("g", 1.5f), "Global g# = 1.500000\n"},
        {b.createGlobalStringVarDecl("g", ""), "Global g$ = \"\"\n"},
        {b.createGlobalStringVarDecl("g", "a~b"), "Global g$ = \"a~~b\"\n"},
        {b.createGlobalObjectVarDecl("g", "TThing", kLinkageInternal), "Global g:TThing\n"},
        {b.createGlobalArrayVarDecl(b.createGlobalArrayVar(b.createGlobalIntVar("n")), 2), "Global n%[,]\n"},
        {b.createGlobalArrayVarDecl(b.createGlobalArrayVar(b.createGlobalStringVar("t")), 1), "Global t$[]\n"},
        {b.createBoolConstDecl("C", true), "Const C% = 1\n"},
        {b.createIntConstDecl("C", 42), "Const C% = 42\n"},
        {b.createFloatConstDecl("C", -2.0f), "Const C# = -2.000000\n"},
        {b.createStringConstDecl("C", "q\"~"), "Const C$ = \"q~q~~\"\n"},
        {b.createIntField("fi", 0), "Field fi%\n"},
        {b.createFloatField("ff", 3.0f), "Field ff# = 3.000000\n"},
        {b.createStringField("fs", "v"), "Field fs$ = \"v\"\n"},
        {b.createObjectField("fo", "TThing"), "Field fo.TThing\n"},
    };
    for (const Golden& g : goldens) EXPECT_EQ(print(g.node), g.text);
}

TEST_F(BlitzMaxPrinterTest, SignaturesAndParameters) {
    // Unlike in a declaration, a Bool default prints as True. String defaults go through the same
    // escaping as literals, so the quote in a"b becomes ~q. The last parameter has no default, and
    // the false passed for it is left out.
    NodeRef f = b.makeBoolFuncWithParams(
        "KRL_F",
        {b.createBoolParam("b", true, true), b.createIntParam("i", true, -1), b.createFloatParam("x", true, 0.5f),
         b.createStringParam("s", true, "a\"b"), b.createObjectParam("o", "TThing"),
         b.createArrayParam(b.createLocalArrayVar(b.createLocalIntVar("arr"))), b.createBoolParam("n", false, false)});
    EXPECT_EQ(print(f.as<ObjFunc>()->getSignature()),
              "KRL_F%(b% = True, i% = -1, x# = 0.500000, s$ = \"a~qb\", o:TThing, arr, n%)");
    // The return type follows the function name in the form variables use: # for a float, $ for a
    // string, a colon and the class name for an object.
    EXPECT_EQ(print(b.createFloatFuncSignature("g")), "g#()");
    EXPECT_EQ(print(b.createStringFuncSignature("g")), "g$()");
    EXPECT_EQ(print(b.createObjectFuncSignature("g", "TThing")), "g:TThing()");
}

TEST_F(BlitzMaxPrinterTest, StringValuesAreEscapedWithContinuedLines) {
    struct Golden {
        const char* value;
        const char* text;
    };
    // The tilde is BlitzMax's escape character, so it is doubled; otherwise the two characters ~q
    // in a value would be read back as a quote. After a line break the literal is closed and goes
    // on in a new one, joined with + and the line continuation of two full stops. CR LF counts as
    // one break, so it does not split twice. A value of two line feeds gives three pieces, the
    // last one empty.
    const Golden goldens[] = {
        {"", "\"\""},
        {"a~b", "\"a~~b\""},
        {"say \"x\"", "\"say ~qx~q\""},
        {"one\ntwo", "\"one~n\"+..\n\t\"two\""},
        {"one\r\ntwo", "\"one~r~n\"+..\n\t\"two\""},
        {"one\rtwo", "\"one~r\"+..\n\t\"two\""},
        {"\n\n", "\"~n\"+..\n\t\"~n\"+..\n\t\"\""},
        {"~q", "\"~~q\""},
    };
    for (const Golden& g : goldens) EXPECT_EQ(print(b.makeLiteral(g.value)), g.text) << g.value;
    // The continuation line has exactly one tab whatever the indentation, and reaches the output as CR LF.
    b.writer() << nl << indent << indent;
    print(b.createStringConstDecl("C", "a\nb"));
    // The level goes back to where it was before the output is compared.
    b.writer() << unindent << unindent;
    // The comparison uses the raw output because the string returned by print shows line ends as
    // plain line feeds. The two leading tabs come from the indentation; the second line keeps just
    // the one tab of the continuation.
    EXPECT_EQ(out, "\t\tConst C$ = \"a~n\"+..\r\n\t\"b\"\r\n");
}

TEST_F(BlitzMaxPrinterTest, Expressions) {
    // A class id: it is printed as the number 3 in the conversion to a handle and in the context
    // calls that take it.
    NodeRef id = b.makeLiteral(3);
    struct Golden {
        NodeRef node;
        const char* text;
    };
    // The tree is printed from left to right with no regard to precedence. With a = 10, b = 3 and
    // c = 2 the subtraction below stands for 10 - (3 + 2) = 5, but its text means 10 - 3 + 2 = 9,
    // so whoever builds such a tree must put the sum in a group, as the multiplication does.
    // Context operations that give a value print without a line end, while the delete and insert
    // ones are statements and end their line.
    const Golden goldens[] = {
        {b.makeLiteral(false), "False"},
        {b.makeNull(), "Null"},
        {b.createMinus(intVar("a")), " - a%"},
        {b.createPlus(intVar("a")), " + a%"},
        {b.createBitwiseNot(intVar("a")), "Not (a%)"},
        {b.createLogicalNot(intVar("a")), "(a% = 0)"},
        // Parentheses come only from groups in the model, never from the printer.
        {b.createSub(intVar("a"), b.createAdd(intVar("b"), intVar("c"))), "a% - b% + c%"},
        {b.createMul(b.createGroup(b.createAdd(intVar("a"), intVar("b"))), intVar("c")), "(a% + b%) * c%"},
        {b.createDiv(intVar("a"), intVar("b")), "a% / b%"},
        {b.createMod(intVar("a"), intVar("b")), "a% Mod b%"},
        {b.createShl(intVar("a"), intVar("b")), "a% Shl b%"},
        {b.createLess(intVar("a"), intVar("b")), "a% < b%"},
        {b.createLessOrEqual(intVar("a"), intVar("b")), "a% <= b%"},
        {b.createGreater(intVar("a"), intVar("b")), "a% > b%"},
        {b.createGreaterOrEqual(intVar("a"), intVar("b")), "a% >= b%"},
        {b.createBitwiseAnd(intVar("a"), intVar("b")), "a% & b%"},
        {b.createBitwiseOr(intVar("a"), intVar("b")), "a% | b%"},
        {b.createBitwiseXor(intVar("a"), intVar("b")), "a% ~ b%"},
        {b.createLogicalOr(intVar("a"), intVar("b")), "a% Or b%"},
        {b.createConstValue(b.createStringConst("K")), "K$"},
        {b.createGlobalVarValue(b.createGlobalFloatVar("G")), "G#"},
        {b.createFieldValue(b.createObjectFieldAccess(intVar("o"), "next", "TThing")), "o%.next"},
        {b.createIntToObject(intVar("h"), "TThing"), "TThing(HandleToObject(h%))"},
        {b.createObjectToInt(intVar("o")), "HandleFromObject (o%)"},
        {b.createIntToRealObject(intVar("h"), "THost"), "THost(KRL_Hnd2RealObj_(h%))"},
        {b.createRealObjectToInt(intVar("o"), id), "KRL_RealObj2Hnd_ (o%, 3)"},
        {b.createNew("TThing"), "New TThing"},
        {b.createScriptCurrentContext(), "KRL_TContext.gCurrent_"},
        {b.createScriptNew("THost", id), "KRL_TContext.gCurrent_.RegisterObject_(New THost, 3)"},
        {b.createScriptFirst(id), "KRL_TContext.gCurrent_.First_Hnd_(3)"},
        {b.createScriptLast(id), "KRL_TContext.gCurrent_.Last_Hnd_(3)"},
        {b.createScriptBefore(intVar("h"), id), "KRL_TContext.gCurrent_.Before_Hnd_(h%, 3)"},
        {b.createScriptAfter(intVar("h"), id), "KRL_TContext.gCurrent_.After_Hnd_(h%, 3)"},
        {b.createScriptFirstSub(id), "KRL_TContext.gCurrent_.FirstRec_Hnd_(3)"},
        {b.createScriptLastSub(id), "KRL_TContext.gCurrent_.LastRec_Hnd_(3)"},
        {b.createScriptBeforeSub(intVar("h"), id), "KRL_TContext.gCurrent_.BeforeRec_Hnd_(h%, 3)"},
        {b.createScriptAfterSub(intVar("h"), id), "KRL_TContext.gCurrent_.AfterRec_Hnd_(h%, 3)"},
        {b.createScriptObjectToString(intVar("h")), "KRL_TContext.gCurrent_.HostAppObj2String_Hnd_(h%)"},
        {b.createScriptDelete(intVar("h")), "KRL_TContext.gCurrent_.UnregisterObject_(h%)\n"},
        {b.createScriptDeleteEach(id), "KRL_TContext.gCurrent_.ReleaseAllHostAppObjectsOfType_(3)\n"},
        {b.createScriptInsertBefore(intVar("h"), intVar("r")), "KRL_TContext.gCurrent_.InsertBefore_Hnd_(h%, r%)\n"},
        {b.createScriptInsertAfter(intVar("h"), intVar("r")), "KRL_TContext.gCurrent_.InsertAfter_Hnd_(h%, r%)\n"},
    };
    for (const Golden& g : goldens) EXPECT_EQ(print(g.node), g.text);
}

TEST_F(BlitzMaxPrinterTest, ObjectOperationsByClassNameAreUnsupportedWithoutLineBreak) {
    NodeRef f = b.createIntFunc("f");
    // These kinds find objects through their class name or the object itself. In BlitzMax the
    // script context's operations, which work with handles and class ids, have a printed form
    // instead.
    for (NodeRef node :
         {b.createFirst("T"), b.createLast("T"), b.createBefore(intVar("o")), b.createAfter(intVar("o")),
          b.createObjectToString(intVar("o")), b.createDelete(intVar("o")), b.createDeleteEach("T"),
          b.createInsertBefore(intVar("o"), intVar("p")), b.createInsertAfter(intVar("o"), intVar("p"))}) {
        EXPECT_EQ(print(node), "***UNSUPPORTED***");
    }
    // The call after the unsupported statement must still be printed, and it shares the marker's
    // line because the marker ends none.
    Cursor(f) << b.createDelete(intVar("o")) << call("Next");
    EXPECT_EQ(print(f.as<ObjFunc>()->getStmtList()), "***UNSUPPORTED***Next()\n");
}

TEST_F(BlitzMaxPrinterTest, ModuleLayout) {
    // Only external constants and globals: two blank lines before the first type, three before the first function
    // when there are no types.
    ObjCodeModule* root = b.rootModule();
    // External names are declared elsewhere, so neither this constant nor the global below appears
    // in the expected text; only the blank lines of the layout remain.
    root->obtainIntConst("KRL_EXTERNAL", kLinkageExternal, 0);
    root->obtainGlobalIntVar("KRL_Ext", kLinkageExternal, 0);
    NodeRef f = b.createIntFunc("KRL_F");
    Cursor(f) << b.createReturn(b.makeLiteral(1));
    EXPECT_EQ(print(root), "\n\n\nFunction KRL_F%()\n\tReturn 1\nEnd Function\n\n\n");

    NodeRef type = b.createType("TThing", "");
    // The type is printed while still open. It has two blank lines before it and, having no
    // members, two inside it; the function still gets three blank lines above.
    EXPECT_EQ(print(root), "\n\nType TThing\n\n\nEnd Type\n\n\n\nFunction KRL_F%()\n\tReturn 1\nEnd Function\n\n\n");
    // Until a type is ended, new functions belong to it. Without this call the functions made
    // later would not land in the module.
    endType(type);

    // The main program prints as the module's top-level code, after the functions.
    NodeRef module = b.createCodeModule("m");
    // The new module has become the root module: this constant is printed with m, and KRL_F from
    // the earlier module is not.
    b.rootModule()->obtainIntConst("KRL_C", kLinkageInternal, 2);
    NodeRef sub = b.createType("TSub", "TThing");
    // Made while TSub is open, so it prints as a Function inside the type.
    b.createIntFunc("make");
    // The global is added after the function but printed before it. The printer keeps a fixed
    // order of globals, functions, fields and methods, whatever the order of adding.
    sub.as<ObjType>()->obtainGlobalIntVar("gCount", kLinkageInternal, 0);
    sub.as<ObjType>()->addField(b.createIntField("count", 1));
    sub.as<ObjType>()->addMethod(b.createIntMethod("run").as<ObjFunc>());
    endType(sub);
    // TSub has been ended, so this function belongs to the module and can become its main program.
    NodeRef mainProg = b.createIntFunc("main");
    Cursor(mainProg) << call("Start");
    module.as<ObjCodeModule>()->makeMainProgram(mainProg.as<ObjFunc>());
    // Becoming the main program takes the function out of the module's list, so it is not printed
    // a second time as a Function.
    EXPECT_EQ(module.as<ObjCodeModule>()->getFuncCount(), 0);
    // The body of main stands at the end without its Function lines and without indentation, as a
    // BlitzMax program runs its top-level code directly.
    EXPECT_EQ(print(module), "Const KRL_C% = 2\n\n\nType TSub Extends TThing\n\n\tGlobal gCount% = 0\n\n"
                             "\tFunction make%()\n\tEnd Function\n\n\tField count% = 1\n\n"
                             "\tMethod run%()\n\tEnd Method\n\nEnd Type\n\n\n\nStart()\n");
}

}  // namespace

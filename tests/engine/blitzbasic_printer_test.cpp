// The Blitz3D/BlitzPlus printer: golden texts of the kinds it prints differently from BlitzMax, the same node
// printed by both generators, string values built from pieces where a literal cannot hold them, and the marker of
// the script context's operations.
#include <gtest/gtest.h>

#include <string>

#include "engine/generators/blitzbasic_builder.h"
#include "engine/generators/blitzmax_builder.h"
#include "tests/engine/printing_fixture.h"

namespace {

using namespace kestrel;

using BlitzBasicPrinterTest = PrintingTest<BlitzBasicCodeModelBuilder>;

// Builds single nodes with the Blitz Basic builder, prints them and compares the text exactly,
// spaces and line ends included. Most tests hold a table of these pairs, whose nodes are all made
// before the first one is printed. Later tests cover function signatures, strings that need
// joining, and operations that print only a marker. The last test gives one build function to this
// builder and to the BlitzMax one, so a change in shared printing shows up in both texts.
struct Golden {
    NodeRef node;
    const char* text;
};

TEST_F(BlitzBasicPrinterTest, BeginsTheProceduralForm) {
    // The object-oriented form is asked for first, so that the false below shows beginGeneration
    // turning it off and not merely a default.
    b.setGenerateAsOO(true);
    EXPECT_TRUE(b.beginGeneration());
    EXPECT_FALSE(b.generateAsOO());
    EXPECT_EQ(b.rootModule()->getName(), "test");
}

TEST_F(BlitzBasicPrinterTest, KindsPrintedDifferently) {
    // Stands for a class id, which the conversion of a host object to a handle takes but does not
    // print in this language.
    NodeRef id = b.makeLiteral(3);
    // Dim prints one 0 for each dimension, and a count of 0 still gives one, as Dim needs a size.
    // And and Or work on bits here, so the logical kinds compare each operand with 0 first: with a
    // = 1 and b = 2, a And b is 0, while (a <> 0) And (b <> 0) is true. The tilde is an ordinary
    // character and is not escaped. A comment with a line break gets a semicolon on each line, so
    // that its second line, End, does not become a statement.
    const Golden goldens[] = {
        {b.createGlobalArrayVarDecl(b.createGlobalArrayVar(b.createGlobalIntVar("n")), 2), "Dim n%(0, 0)\n"},
        {b.createGlobalArrayVarDecl(b.createGlobalArrayVar(b.createGlobalStringVar("t")), 0), "Dim t$(0)\n"},
        {b.createGlobalObjectVarDecl("g", "TThing", kLinkageInternal), "Global g.TThing\n"},
        {b.createLocalObjectVarDecl("o", "TThing"), "Local o.TThing\n"},
        {b.createLocalStringVarDecl("s", ""), "Local s$\n"},
        {b.createLocalStringVarDecl("s", "hi"), "Local s$ = \"hi\"\n"},
        {b.createGlobalStringVarDecl("g", ""), "Global g$ = \"\"\n"},
        {b.createStringField("fs", "v~"), "Field fs$ = \"v~\"\n"},
        {b.createObjectField("fo", "TThing"), "Field fo.TThing\n"},
        {b.createStringConstDecl("C", "a~b"), "Const C$ = \"a~b\"\n"},
        {b.createComment("note"), "; note\n"},
        {b.createComment("one\nEnd"), "; one\n; End\n"},
        {b.createFieldValue(b.createIntFieldAccess(intVar("o"), "count")), "o%\\count%"},
        {b.createFieldValue(b.createObjectFieldAccess(intVar("o"), "next", "TThing")), "o%\\next"},
        {b.makeCallMth("Run", intVar("o"), {b.makeLiteral(1), b.makeLiteral(2)}), "o%\\Run(1, 2)"},
        {b.createArrayElementValue(b.createGlobalArraySubscript(
             b.createGlobalVarValue(b.createGlobalArrayVar(b.createGlobalIntVar("n"))), {intVar("i"), intVar("j")})),
         "n(i%, j%)"},
        {b.createIntToObject(intVar("h"), "TThing"), "Object.TThing(h%)"},
        {b.createIntToRealObject(intVar("h"), "THost"), "Object.THost(h%)"},
        {b.createObjectToInt(intVar("o")), "Handle (o%)"},
        // The class id of a host object's handle is not printed.
        {b.createRealObjectToInt(intVar("o"), id), "Handle (o%)"},
        {b.createBitwiseAnd(intVar("a"), intVar("b")), "a% And b%"},
        {b.createBitwiseOr(intVar("a"), intVar("b")), "a% Or b%"},
        {b.createBitwiseXor(intVar("a"), intVar("b")), "a% Xor b%"},
        {b.createLogicalAnd(intVar("a"), intVar("b")), "((a%) <> 0) And ((b%) <> 0)"},
        {b.createLogicalOr(intVar("a"), intVar("b")), "((a%) <> 0) Or ((b%) <> 0)"},
        {b.createFirst("T"), "First T"},
        {b.createLast("T"), "Last T"},
        {b.createBefore(intVar("o")), "Before o%"},
        {b.createAfter(intVar("o")), "After o%"},
        {b.createObjectToString(intVar("o")), "Str( o%)"},
        {b.createDelete(intVar("o")), "Delete o%\n"},
        {b.createDeleteEach("T"), "Delete Each T\n"},
        {b.createInsertBefore(intVar("o"), intVar("p")), "Insert o% Before p%\n"},
        {b.createInsertAfter(intVar("o"), intVar("p")), "Insert o% After p%\n"},
        // Kinds that print as in BlitzMax.
        {b.createLogicalNot(intVar("a")), "(a% = 0)"},
        {b.createNew("TThing"), "New TThing"},
        {b.createGlobalIntVarDecl("g", 0), "Global g% = 0\n"},
    };
    // A mismatch does not end the loop, so one run reports every differing kind.
    for (const Golden& g : goldens) EXPECT_EQ(print(g.node), g.text);
}

TEST_F(BlitzBasicPrinterTest, SignaturesAndParameters) {
    // The second argument of a parameter says whether it has a default and the third gives it.
    // Thus c, with a default of false, prints = 0, while n, without a default, prints its name and
    // tag alone although false is passed as well.
    NodeRef f =
        b.makeBoolFuncWithParams("KRL_F", {b.createBoolParam("b", true, true), b.createBoolParam("c", true, false),
                                           b.createIntParam("i", true, -1), b.createStringParam("s", true, "_main"),
                                           b.createObjectParam("o", "TThing"), b.createBoolParam("n", false, false)});
    // A Bool default prints as a number; an object parameter takes a full stop (a colon would end the statement).
    EXPECT_EQ(print(f.as<ObjFunc>()->getSignature()), "KRL_F%(b% = 1, c% = 0, i% = -1, s$ = \"_main\", o.TThing, n%)");
    // A function returning an object carries the class name after a full stop in place of a type
    // tag.
    EXPECT_EQ(print(b.createObjectFuncSignature("KRL_Pop_T", "TThing")), "KRL_Pop_T.TThing()");
}

// A double quote or a line break cannot stand inside a literal: the text is joined from its pieces.
TEST_F(BlitzBasicPrinterTest, StringValuesWithQuotesOrLineBreaksAreJoinedFromPieces) {
    // The text is cut at each quote, CR and LF, and each of these becomes its own Chr call: "one",
    // CR, LF, "two", LF gives five pieces. No empty piece is printed, so a lone quote is just
    // Chr(34). A literal used as an expression gets parentheses around the sum, which keep it one
    // operand wherever it is placed; after the = of a declaration or a default the sum stands
    // bare.
    const Golden goldens[] = {
        {b.makeLiteral(""), "\"\""},
        {b.makeLiteral("a~q"), "\"a~q\""},
        {b.makeLiteral("say \"x\""), "(\"say \" + Chr(34) + \"x\" + Chr(34))"},
        {b.makeLiteral("one\r\ntwo\n"), "(\"one\" + Chr(13) + Chr(10) + \"two\" + Chr(10))"},
        {b.makeLiteral("\""), "(Chr(34))"},
        {b.createLocalStringVarDecl("s", "a\"b"), "Local s$ = \"a\" + Chr(34) + \"b\"\n"},
        {b.createGlobalStringVarDecl("g", "\n"), "Global g$ = Chr(10)\n"},
        {b.createStringParam("p", true, "a\"b"), "p$ = \"a\" + Chr(34) + \"b\""},
        // Not a constant expression, so not a Const.
        {b.createStringConstDecl("C", ".set \"x\"\n"), "Global C$ = \".set \" + Chr(34) + \"x\" + Chr(34) + Chr(10)\n"},
    };
    for (const Golden& g : goldens) EXPECT_EQ(print(g.node), g.text);
}

TEST_F(BlitzBasicPrinterTest, ScriptContextOperationsAreUnsupportedWithoutLineBreak) {
    NodeRef id = b.makeLiteral(0);
    NodeRef h = intVar("h");
    // Both expressions and statements are in this list. The statements, such as the delete and
    // insert kinds, also print the bare marker with no line end of their own.
    for (NodeRef node :
         {b.createScriptNew("T", id), b.createScriptFirst(id), b.createScriptLast(id), b.createScriptBefore(h, id),
          b.createScriptAfter(h, id), b.createScriptFirstSub(id), b.createScriptLastSub(id),
          b.createScriptBeforeSub(h, id), b.createScriptAfterSub(h, id), b.createScriptDelete(h),
          b.createScriptDeleteEach(id), b.createScriptInsertBefore(h, h), b.createScriptInsertAfter(h, h),
          b.createScriptObjectToString(h), b.createScriptCurrentContext()}) {
        EXPECT_EQ(print(node), "***UNSUPPORTED***");
    }
    NodeRef f = b.createIntFunc("f");
    // Inside a statement list the missing line end shows: the next statement follows the marker on
    // the same line.
    Cursor(f) << b.createScriptDelete(h) << call("Next");
    EXPECT_EQ(print(f.as<ObjFunc>()->getStmtList()), "***UNSUPPORTED***Next()\n");
}

// One model printed by both generators: the shared kinds alike, the differing ones in each language's form.
TEST(BlitzBasicAndBlitzMaxTest, SameModelInBothLanguages) {
    // Taking the common base class makes both languages go through the very same calls. The array
    // declaration is returned because the caller prints it separately, after the module.
    auto build = [](CodeModelBuilder& b) {
        NodeRef f = b.makeIntFuncWithParams("KRL_F", {b.createBoolParam("flag", true, true)});
        NodeRef counts = b.createGlobalArrayVarDecl(b.createGlobalArrayVar(b.createGlobalIntVar("n")), 2);
        // The constant has to exist before findConst looks it up for the condition below.
        b.rootModule()->obtainIntConst("KRL_C", kLinkageInternal, 2);
        // Obtaining the local variable also declares it in the function, which is where the Local
        // line of both texts comes from.
        NodeRef test = b.createIf(b.createLogicalAnd(b.createLocalVarValue(f.as<ObjFunc>()->obtainLocalIntVar("a", 0)),
                                                     b.createConstValue(b.rootModule()->findConst("KRL_C"))));
        Cursor(f) << b.createComment("Hello") << test << Then << b.createReturn(b.makeLiteral(1)) << EndIf;
        return counts;
    };
    // The writers keep the addresses of these strings, so the strings are declared first and
    // outlive both builders.
    std::string bmx, bb;
    // The braces matter: with round brackets the line would declare a function taking a CodeWriter
    // reference named bmx.
    BlitzMaxCodeModelBuilder max{CodeWriter(&bmx)};
    BlitzBasicCodeModelBuilder basic{CodeWriter(&bb)};
    // Both models are built before either is printed, so state shared between the builders would
    // show in the texts.
    NodeRef maxCounts = build(max);
    NodeRef basicCounts = build(basic);
    max.writer() << max.rootModule() << maxCounts;
    basic.writer() << basic.rootModule() << basicCounts;
    // The writer ends lines with CR LF; withLf lets the expected text use plain line feeds.
    // BlitzMax prints the Bool default as True and the condition without comparisons, where the
    // other language prints 1 and compares each operand with 0.
    EXPECT_EQ(withLf(bmx),
              "Const KRL_C% = 2\n\n\n\nFunction KRL_F%(flag% = True)\n\tLocal a%\n\t' Hello\n"
              "\tIf a% And KRL_C% Then\n\t\tReturn 1\n\tEnd If\nEnd Function\n\n\nGlobal n%[,]\n");
    EXPECT_EQ(withLf(bb),
              "Const KRL_C% = 2\n\n\n\nFunction KRL_F%(flag% = 1)\n\tLocal a%\n\t; Hello\n"
              "\tIf ((a%) <> 0) And ((KRL_C%) <> 0) Then\n\t\tReturn 1\n\tEnd If\nEnd Function\n\n\n"
              "Dim n%(0, 0)\n");
}

}  // namespace

// The code model and its building helpers: where create operations put nodes, obtaining locals, constants and
// globals, the structural operations behind the cursor, named handles and the grouping shorthands. Trees are
// printed with the BlitzMax builder where the printed order is what matters.
#include <gtest/gtest.h>

#include <string>

#include "engine/generators/blitzmax_builder.h"
#include "tests/engine/printing_fixture.h"

namespace {

using namespace kestrel;

using CodeModelTest = PrintingTest<BlitzMaxCodeModelBuilder>;

// The builder arrives with a module named "test" already as its root, and its object-oriented flag
// is false until beginGeneration has been called.
TEST_F(CodeModelTest, BuilderStartsWithRootTestAndLaterModulesBecomeRoot) {
    ASSERT_NE(b.rootModule(), nullptr);
    EXPECT_EQ(b.rootModule()->getName(), "test");
    EXPECT_FALSE(b.generateAsOO());
    EXPECT_TRUE(b.beginGeneration());
    EXPECT_TRUE(b.generateAsOO());
    // Creating a module replaces the root at once. f is created afterwards, so it is the sole
    // function counted there.
    NodeRef second = b.createCodeModule("second");
    EXPECT_EQ(b.rootModule(), second.get());
    NodeRef f = b.createIntFunc("f");
    EXPECT_EQ(b.rootModule()->getFuncCount(), 1);
    EXPECT_EQ(b.rootModule()->getFuncAt(0), f.get());
}

// createType makes the type current, and functions are listed in it until endType; inRoot, created
// after that, lands in the module's own list.
TEST_F(CodeModelTest, FunctionsGoToTheCurrentTypeAndMethodsToNoList) {
    NodeRef type = b.createType("TThing", "");
    NodeRef inType = b.createIntFunc("inType");
    NodeRef method = b.createIntMethod("m");
    endType(type);
    NodeRef inRoot = b.createIntFunc("inRoot");
    const auto* t = type.as<ObjType>();
    ASSERT_EQ(b.rootModule()->getClassCount(), 1);
    EXPECT_EQ(b.rootModule()->getClassAt(0), t);
    // One, although a function and a method were both created inside the type: the method is
    // reachable through its NodeRef but is not listed.
    ASSERT_EQ(t->getFuncCount(), 1);
    EXPECT_EQ(t->getFuncAt(0), inType.get());
    ASSERT_EQ(b.rootModule()->getFuncCount(), 1);
    EXPECT_EQ(b.rootModule()->getFuncAt(0), inRoot.get());
    // The method's first parameter is "Self" of the type that was current.
    const auto* signature = method.as<ObjFunc>()->getBaseSignature();
    ASSERT_EQ(signature->getParamCount(), 1);
    EXPECT_EQ(variableName(signature->getParamAt(0)->getVariable()), "Self");
    EXPECT_EQ(signature->getParamAt(0)->getVariable().as<ObjLocalRefVar>()->getClassName(), "TThing");
    EXPECT_EQ(signature->getParamAt(0)->getParentFuncSignature(), signature);
    // endFunction hands back the function it ends. No function is current afterwards, even though
    // inType and m were never ended by a call here, and ending once more gives a null NodeRef.
    EXPECT_EQ(endFunction(inRoot), inRoot);
    EXPECT_EQ(b.currentFunction(), nullptr);
    EXPECT_EQ(endFunction(inRoot), NodeRef());
}

TEST_F(CodeModelTest, ObtainedLocalsAreDeclaredOnceAtTheTopMostRecentFirst) {
    NodeRef f = b.makeIntFuncWithParams("f", {b.createIntParam("p", false, 0)});
    auto* func = f.as<ObjFunc>();
    // Work() is appended before any local is asked for, so the printed text shows that
    // declarations go in front of statements that are already there.
    Cursor(f) << call("Work");
    NodeRef a1 = func->obtainLocalIntVar("a", 0);
    NodeRef bVar = func->obtainLocalStringVar("b", "");
    // The name alone decides the match. The second request for "a" returns the first variable and
    // its default of 5 has no effect, so two declarations exist after three requests.
    NodeRef a2 = func->obtainLocalIntVar("a", 5);
    EXPECT_EQ(a1, a2);
    EXPECT_NE(a1, bVar);
    EXPECT_EQ(func->getLocalVarCount(), 2);
    EXPECT_EQ(func->findLocal("a"), a1);
    // Lookup is case-sensitive: "A" finds nothing although "a" is declared.
    EXPECT_EQ(func->findLocal("A"), NodeRef());
    // A parameter's name answers the parameter's variable and declares nothing.
    NodeRef p = func->obtainLocalIntVar("p", 0);
    EXPECT_EQ(p, func->findParam("p").as<ObjParam>()->getVariable());
    EXPECT_EQ(func->getLocalVarCount(), 2);
    // b was obtained after a and prints above it, because a new declaration goes to the very top.
    // The parameter p appears in the heading and gets no Local line.
    EXPECT_EQ(print(f), "Function f%(p%)\n\tLocal b$\n\tLocal a%\n\tWork()\nEnd Function\n");
}

TEST_F(CodeModelTest, ConstantsAndGlobalsAreObtainedOnceWithTheirLinkage) {
    ObjCodeModule* root = b.rootModule();
    NodeRef c1 = root->obtainIntConst("KRL_X", kLinkageExternal, 0);
    // Linkage and value count on the first request. This one asks for internal linkage and 7, yet
    // gets the existing constant, which stays external.
    NodeRef c2 = root->obtainIntConst("KRL_X", kLinkageInternal, 7);
    EXPECT_EQ(c1, c2);
    EXPECT_EQ(root->getConstCount(), 1);
    EXPECT_EQ(root->getConstAt(0)->getLinkage(), kLinkageExternal);
    EXPECT_EQ(root->findConst("KRL_X"), c1);
    NodeRef g = root->obtainGlobalIntVar("KRL_G", kLinkageInternal, 3);
    NodeRef arr = root->obtainGlobalStringArray("KRL_A", kLinkageInternal, 2);
    // Globals follow the same rule: a repeated name returns the node made first, whatever linkage
    // and value come with the request.
    EXPECT_EQ(root->obtainGlobalIntVar("KRL_G", kLinkageExternal, 0), g);
    EXPECT_EQ(root->findGlobal("KRL_A"), arr);
    EXPECT_NE(arr.as<ObjGlobalArrayVar>(), nullptr);
    // Scalars and arrays share one list, so KRL_G and KRL_A make two; the repeated request for
    // KRL_G added nothing.
    EXPECT_EQ(root->getGlobalVarCount(), 2);
    // Only the object global keeps the linkage it is made with.
    EXPECT_EQ(b.createGlobalObjectVarDecl("o", "TObj", kLinkageExternal).as<ObjGlobalVarDecl>()->getLinkage(),
              kLinkageExternal);
    // The int global and the string constant are created without a linkage argument, and both come
    // out internal.
    EXPECT_EQ(b.createGlobalIntVarDecl("i", 0).as<ObjGlobalVarDecl>()->getLinkage(), kLinkageInternal);
    EXPECT_EQ(b.createStringConstDecl("s", "").as<ObjConstDecl>()->getLinkage(), kLinkageInternal);
}

// A Cursor stands on a node and << either appends there or moves it. Opening a compound statement
// moves the cursor into it, and the matching end marker moves it back to the parent.
TEST_F(CodeModelTest, CursorRoutesIfElseAndLeavesOnlyOnTheClosingMarker) {
    NodeRef f = b.createIntFunc("f");
    NodeRef s1 = call("S1");
    NodeRef s2 = call("S2");
    NodeRef ifStmt = b.createIf(b.makeLiteral(true));
    // After the If is appended the cursor stays on it; Then picks the list that receives s1 but
    // does not change the node.
    Cursor inIf = Cursor(f) << ifStmt << Then << s1;
    EXPECT_EQ(inIf.node(), ifStmt);
    Cursor back = inIf << Else << s2 << EndIf;
    EXPECT_EQ(back.node(), f);
    const auto* i = ifStmt.as<ObjIf>();
    // Appending the If to f set this parent, and f is also where EndIf brought the cursor back to.
    EXPECT_EQ(i->getParentStmt(), f.get());
    ASSERT_EQ(i->getTrueStmtList()->count(), 1);
    EXPECT_EQ(i->getTrueStmtList()->get(0), s1);
    ASSERT_NE(i->getFalseStmtList(), nullptr);
    EXPECT_EQ(i->getFalseStmtList()->get(0), s2);
    // A second Else keeps the false list and what it holds.
    NodeRef s3 = call("S3");
    // This cursor starts on the If itself instead of passing through f, so the If is not appended
    // to the function a second time.
    Cursor(ifStmt) << Else << s3 << EndIf;
    ASSERT_EQ(i->getFalseStmtList()->count(), 2);
    EXPECT_EQ(i->getFalseStmtList()->get(1), s3);

    NodeRef loop = b.createWhile(b.makeLiteral(true));
    // Closing markers of other statements are ignored: the cursor stays on the While through
    // EndIf, Next, Forever and EndSelect, and leaves it at Wend.
    Cursor inWhile = Cursor(f) << loop << EndIf << Next << Forever << EndSelect;
    EXPECT_EQ(inWhile.node(), loop);
    EXPECT_EQ((inWhile << Wend).node(), f);
    // A Repeat can be closed in two ways, by Until with a condition or by a plain Forever; both
    // lead back to f.
    EXPECT_EQ((Cursor(f) << b.createRepeat() << Until{b.makeLiteral(false)}).node(), f);
    EXPECT_EQ((appendRepeat(Cursor(f)) << Forever).node(), f);
    EXPECT_EQ((Cursor(f) << b.createFor(b.createLocalIntVar("i"), b.makeLiteral(1), b.makeLiteral(2)) << Next).node(),
              f);
    // Five direct children: the If, the While, two Repeats and the For. Statements inside the If
    // are not counted, and creating the loop variable i did not declare it in f.
    EXPECT_EQ(f.as<ObjFunc>()->getStmtList()->count(), 5);
}

TEST_F(CodeModelTest, SelectPutsStatementsIntoTheLastCaseThenTheDefault) {
    NodeRef f = b.createIntFunc("f");
    NodeRef sel = b.createSelect(b.createLocalVarValue(b.createLocalIntVar("x")));
    NodeRef s = call("S");
    NodeRef d = call("D");
    // The first Case receives no statement because a second one opens straight after it, so s
    // belongs to the case with value 3. EndSelect leaves for f even though the cursor went through
    // several cases.
    Cursor after = Cursor(f) << sel << Case{b.makeLiteral(1), b.makeLiteral(2)} << Case{b.makeLiteral(3)} << s
                             << Default << d << EndSelect;
    EXPECT_EQ(after.node(), f);
    const ObjCaseList* cases = sel.as<ObjSelect>()->getCaseList();
    ASSERT_EQ(cases->getCaseCount(), 2);
    EXPECT_EQ(cases->getCaseAt(0)->getValueCount(), 2);
    EXPECT_EQ(cases->getCaseAt(0)->getStmtList()->count(), 0);
    ASSERT_EQ(cases->getCaseAt(1)->getStmtList()->count(), 1);
    EXPECT_EQ(cases->getCaseAt(1)->getStmtList()->get(0), s);
    EXPECT_EQ(cases->getDefaultCase()->getStmtList()->get(0), d);
    // A case without statements still prints its heading, here "Case 1,2", and the heading of the
    // default part ends in a space.
    EXPECT_EQ(print(sel), "Select x%\n\tCase 1,2\n\tCase 3\n\t\tS()\n\tDefault \n\t\tD()\nEnd Select\n");

    // A Select with only a default prints just the default; a statement before any case has nowhere to go.
    NodeRef only = b.createSelect(b.makeLiteral(0));
    // "Lost" is dropped without an error, and the cursor stays usable: the Default that follows
    // still takes d.
    Cursor(f) << only << call("Lost") << Default << d << EndSelect;
    EXPECT_EQ(print(only), "Select 0\n\tDefault \n\t\tD()\nEnd Select\n");

    // Once there is a default case it takes the statements, also those that follow a later case.
    NodeRef late = b.createSelect(b.makeLiteral(0));
    NodeRef afterCase = call("AfterCase");
    // The case for 2 is added to the list although Default came first, but afterCase goes to the
    // default part and leaves that case empty.
    Cursor(f) << late << Case{b.makeLiteral(1)} << Default << Case{b.makeLiteral(2)} << afterCase << EndSelect;
    const ObjCaseList* lateCases = late.as<ObjSelect>()->getCaseList();
    ASSERT_EQ(lateCases->getCaseCount(), 2);
    EXPECT_EQ(lateCases->getCaseAt(1)->getStmtList()->count(), 0);
    ASSERT_EQ(lateCases->getDefaultCase()->getStmtList()->count(), 1);
    EXPECT_EQ(lateCases->getDefaultCase()->getStmtList()->get(0), afterCase);
}

// Parameter lists print types and argument lists print what a forwarding call would pass; both
// must leave out the receiver that a method carries as its first parameter.
TEST_F(CodeModelTest, ParameterAndArgumentListsSkipExactlySelf) {
    b.createType("TThing", "");
    NodeRef onlySelf = b.createIntMethod("onlySelf");
    NodeRef withArgs = b.createIntMethod("withArgs");
    withArgs.as<ObjFunc>()->addParam(b.createIntParam("a", false, 0));
    withArgs.as<ObjFunc>()->addParam(b.createStringParam("b", false, ""));
    // The receiver is recognised by the exact name "Self", even in a plain function. "self" and
    // "SELF" differ in case and therefore stay in both lists.
    NodeRef plain = b.makeIntFuncWithParams("plain", {b.createObjectParam("Self", "TThing"),
                                                      b.createObjectParam("self", "TThing"),
                                                      b.createIntParam("SELF", false, 0)});
    struct Lists {
        NodeRef func;
        const char* params;
        const char* args;
    };
    // A method that has just its receiver must give an empty text, with no stray comma. The object
    // parameter shows its type in the parameter list but not in the argument list.
    for (const Lists& c : {Lists{onlySelf, "", ""}, Lists{withArgs, "a%, b$", "a%, b$"},
                           Lists{plain, "self:TThing, SELF%", "self, SELF%"}}) {
        const ObjFuncSignature* s = c.func.as<ObjFunc>()->getBaseSignature();
        // The writer appends to the shared text out, so it is emptied before each list; otherwise
        // the second comparison would also see the first list.
        out.clear();
        s->genParamList(b.writer());
        EXPECT_EQ(out, c.params) << s->getName();
        out.clear();
        s->genArgList(b.writer());
        EXPECT_EQ(out, c.args) << s->getName();
    }
    // A whole method prints through the same rule: the heading shows a and b but not the receiver.
    EXPECT_EQ(print(withArgs), "Method withArgs%(a%, b$)\nEnd Method\n");
}

TEST_F(CodeModelTest, NamedHandlesDeclareOnFirstUse) {
    // param() builds a parameter from the handle's name and value, which is why the heading
    // printed further down reads "p% = 4".
    NodeRef f = b.makeIntFuncWithParams("f", {LocalIntVarRef(&b, "p", 4).param()});
    LocalIntVarRef count(&b, "count");
    LocalIntVarRef p(&b, "p");
    EXPECT_EQ(f.as<ObjFunc>()->getStmtList()->count(), 0);  // nothing until used
    // The first value() declares count in the current function; the second finds that declaration,
    // so both values refer to one variable.
    NodeRef v1 = count.value();
    NodeRef v2 = count.value();
    EXPECT_EQ(v1.as<ObjLocalVarValue>()->getVariable(), v2.as<ObjLocalVarValue>()->getVariable());
    // The handle p was made without a value, yet it resolves to the existing parameter. The
    // statement count of 1 below is therefore the declaration of count alone.
    EXPECT_EQ(p.variable(), f.as<ObjFunc>()->findParam("p").as<ObjParam>()->getVariable());
    EXPECT_EQ(f.as<ObjFunc>()->getStmtList()->count(), 1);

    // Name-only module handles are the host binding's: external, value 0, never printed.
    IntConstRef external(&b, "KRL_ERR_ERROR");
    IntConstRef internal(&b, "KRL_LIMIT", 9, kLinkageInternal);
    GlobalIntVarRef counter(&b, "KRL_Counter", 0, kLinkageInternal);
    IntArrayElementRef cell(GlobalIntArrayRef(&b, "KRL_Grid", 2, kLinkageInternal), {v1, b.makeLiteral(0)});
    // Obtained in a fixed order before the statements that use them.
    NodeRef target = counter.variable();
    NodeRef errorCode = external.value();
    NodeRef limit = internal.value();
    // The operands were obtained beforehand because C++ does not fix the order in which function
    // arguments are evaluated, and the order of obtaining decides the order of the printed
    // globals. The second assignment needs no such care, since both of its sides obtain the same
    // array.
    Cursor(f) << makeAssign(target, makeBinary(&CodeModelBuilder::createAdd, errorCode, limit))
              << makeAssign(cell.subscript(), cell.value());
    endFunction(f);
    // KRL_ERR_ERROR is used in the function but has no Const line because it is external.
    // KRL_LIMIT is internal and is printed with its 9, and the two-dimensional array shows its
    // rank as [,].
    EXPECT_EQ(print(b.rootModule()),
              "Const KRL_LIMIT% = 9\n\nGlobal KRL_Counter% = 0\nGlobal KRL_Grid%[,]\n\n\n"
              "Function f%(p% = 4)\n\tLocal count%\n\tKRL_Counter% = KRL_ERR_ERROR% + KRL_LIMIT%\n"
              "\tKRL_Grid[count%, 0] = KRL_Grid[count%, 0]\nEnd Function\n\n\n");

    // String handles have a default only for a non-empty text unless told otherwise.
    EXPECT_FALSE(LocalStringVarRef(&b, "s", "").param().as<ObjStringParam>()->getHasDefaultValue());
    EXPECT_TRUE(LocalStringVarRef(&b, "s", "x").param().as<ObjStringParam>()->getHasDefaultValue());
    EXPECT_TRUE(LocalStringVarRef(&b, "s", "", true).param().as<ObjStringParam>()->getHasDefaultValue());
    // endFunction ran above, so there is nowhere to declare the local and the handle answers null;
    // the param() calls just before worked without a current function.
    EXPECT_EQ(LocalIntVarRef(&b, "none").variable(), NodeRef());  // no current function
}

TEST_F(CodeModelTest, ShorthandsGroupOnlyLooserOperands) {
    // The variables are not declared in any function; they exist just to be printed. Each is an
    // int, which is why even the receiver o prints as o%.
    auto var = [&](const char* name) { return b.createLocalVarValue(b.createLocalIntVar(name)); };
    struct Grouping {
        NodeRef expr;
        const char* text;
    };
    // A looser operand is put in parentheses and the rest stay bare: addition inside a comparison
    // needs none, a comparison inside an addition does, and an operand of equal rank is left bare.
    // makeNot compares with 0 and wraps the whole result, so it can stand inside a larger
    // expression.
    const Grouping cases[] = {
        {makeBinary(&CodeModelBuilder::createEqual, makeBinary(&CodeModelBuilder::createAdd, var("x"), var("y")),
                    var("z")),
         "x% + y% = z%"},
        {makeBinary(&CodeModelBuilder::createSub, var("a"),
                    makeBinary(&CodeModelBuilder::createSub, var("b"), var("c"))),
         "a% - b% - c%"},
        {makeBinary(&CodeModelBuilder::createAdd, var("a"),
                    makeBinary(&CodeModelBuilder::createEqual, var("b"), var("c"))),
         "a% + (b% = c%)"},
        {makeBinary(&CodeModelBuilder::createLogicalAnd,
                    makeBinary(&CodeModelBuilder::createLogicalOr, var("a"), var("b")),
                    makeBinary(&CodeModelBuilder::createNotEqual, var("c"), b.makeLiteral(0))),
         "(a% Or b%) And c% <> 0"},
        {makeBinary(&CodeModelBuilder::createShr, b.createIntFieldAccess(var("o"), "f"), b.makeLiteral(16)),
         "o%.f% Shr 16"},
        {makeNot(makeBinary(&CodeModelBuilder::createEqual, var("a"), var("b"))), "((a% = b%) = 0)"},
        {makeNot(b.makeCall("KRL_Ok")), "(KRL_Ok() = 0)"},
        {b.makeCall("KRL_SetLastError", {b.makeLiteral(1), b.makeLiteral("x")}), "KRL_SetLastError(1, \"x\")"},
        {b.makeCallMth("Run", var("ctx"), {b.makeLiteral(2.5f)}), "ctx%.Run(2.500000)"},
    };
    for (const Grouping& c : cases) EXPECT_EQ(print(c.expr), c.text);
}

// A builder whose signatures cannot be made, as when memory runs out.
class NoSignatureBuilder : public BlitzMaxCodeModelBuilder {
public:
    using BlitzMaxCodeModelBuilder::BlitzMaxCodeModelBuilder;
    // createIntFunc depends on this signature, so returning null here makes it fail while other
    // kinds of function can still be created.
    NodeRef createIntFuncSignature(const std::string&) override { return nullptr; }
};

TEST(CodeModelFailureTest, NodeThatCannotBeMadeIsNullAndRegisteredNowhere) {
    std::string out;
    NoSignatureBuilder b{CodeWriter(&out)};
    // A bool function does not go through the overridden method, so it succeeds and gives the
    // failing call something it must leave untouched.
    NodeRef before = b.createBoolFunc("before");
    EXPECT_EQ(b.createIntFunc("f"), NodeRef());
    EXPECT_EQ(b.rootModule()->getFuncCount(), 1);
    // The failed creation must not clear or replace the current function, or later statements and
    // locals would go astray.
    EXPECT_EQ(b.currentFunction(), before.get());
    b.writer() << b.rootModule();
    // The whole module is printed to show that f left no trace in it. This builder writes through
    // a plain CodeWriter, whose line ends here are \r\n, unlike the \n in the texts expected from
    // the fixture.
    EXPECT_EQ(out, "\r\n\r\n\r\nFunction before%()\r\nEnd Function\r\n\r\n\r\n");
}

// A builder whose statement lists and cases stop being made when asked, as when memory runs out midway.
class RunningOutBuilder : public BlitzMaxCodeModelBuilder {
public:
    using BlitzMaxCodeModelBuilder::BlitzMaxCodeModelBuilder;
    NodeRef createStatementList() override {
        return outOfMemory ? nullptr : BlitzMaxCodeModelBuilder::createStatementList();
    }
    NodeRef createCaseStmt(const std::vector<NodeRef>& values) override {
        return outOfMemory ? nullptr : BlitzMaxCodeModelBuilder::createCaseStmt(values);
    }
    // Starts false so that the builder and the nodes under test can be made normally; the test
    // switches it on and off between steps.
    bool outOfMemory = false;
};

TEST(CodeModelFailureTest, FailedPartsDropTheirStatementsAndOperatorsOfFailedOperands) {
    std::string out;
    RunningOutBuilder b{CodeWriter(&out)};
    NodeRef f = b.createIntFunc("f");
    // The If and the Select are made while lists are still available, so the Then branch has its
    // list. The Else list is made when the marker is streamed, which is the step that fails.
    NodeRef ifStmt = b.createIf(b.makeLiteral(true));
    NodeRef sel = b.createSelect(b.makeLiteral(0));
    NodeRef kept = b.makeCallStmt("Kept");
    NodeRef inCase = b.makeCallStmt("InCase");
    b.outOfMemory = true;
    Cursor(f) << ifStmt << Then << kept << Else << b.makeCallStmt("Lost") << EndIf;
    const auto* i = ifStmt.as<ObjIf>();
    ASSERT_EQ(i->getTrueStmtList()->count(), 1) << "an Else statement went into the Then branch";
    EXPECT_EQ(i->getTrueStmtList()->get(0), kept);
    EXPECT_EQ(i->getFalseStmtList(), nullptr);
    // Lists are available again so that the first case can be made; the flag goes back on before
    // the second case, while the cursor is still inside the Select.
    b.outOfMemory = false;
    Cursor inSelect = Cursor(f) << sel << Case{b.makeLiteral(1)} << inCase;
    b.outOfMemory = true;
    inSelect << Case{b.makeLiteral(2)} << b.makeCallStmt("Lost") << EndSelect;
    const ObjCaseList* cases = sel.as<ObjSelect>()->getCaseList();
    // The failed case is not added to the list, and the cursor must also forget the previous case,
    // or "Lost" would end up in it.
    ASSERT_EQ(cases->getCaseCount(), 1);
    ASSERT_EQ(cases->getCaseAt(0)->getStmtList()->count(), 1) << "a failed case's statement went to the case before";
    EXPECT_EQ(cases->getCaseAt(0)->getStmtList()->get(0), inCase);

    NodeRef x = b.makeLiteral(1);
    // A null operand makes the whole expression or assignment null, on either side of a binary
    // operator, so a failure travels upwards instead of leaving a half-filled node in the tree.
    EXPECT_EQ(makeNot(nullptr), NodeRef());
    EXPECT_EQ(makeBinary(&CodeModelBuilder::createEqual, nullptr, x), NodeRef());
    EXPECT_EQ(makeBinary(&CodeModelBuilder::createEqual, x, nullptr), NodeRef());
    EXPECT_EQ(makeAssign(nullptr, x), NodeRef());
}

}  // namespace

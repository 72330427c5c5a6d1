// Front end: parse trees with their precedence and conversions, declarations, name resolution and the compile
// errors of both passes, through the front end and through the compile export.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "engine/compiler/ast.h"
#include "engine/compiler/compilation.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/error_state.h"
#include "kestrel.h"

namespace kestrel {
namespace {

// Feeds short scripts to the front end and compares the syntax trees, printed by dumpAst, and the
// error texts with literal expectations. The FrontEnd fixture holds a command set, made from
// kHostSet or from a test's own text, and a Compilation that compile() makes anew for each script;
// statementOf, bodyOf and errorOf turn its outcome into text. A command set must be in place
// before a script is compiled, and results must be read before the next script replaces them. The
// host names in the scripts, such as Print, Rnd and Img, come from kHostSet. The last two tests
// also go through the exported functions.
constexpr const char* kHostSet =
    ".set \"test\"\n"
    "Print(s$)\n"
    "Rnd#(low#, high# = 1.0)\n"
    "Global hostGlobal%\n"
    "Const hostConst% = 7\n"
    "Type Img\n"
    "Field name$\n"
    "Method Width%()\n"
    "Method getSize%()\n"
    "Method setSize(v%)\n"
    "End Type\n"
    "LoadImage.Img(file$)\n";

// The compilation is made from a raw pointer to the command set, which the fixture owns.
// compilation_ is declared after set_ so that it is destroyed first. After useSet the old
// compilation still belongs to the replaced set, so compile a script before reading from it again.
class FrontEnd : public ::testing::Test {
protected:
    // Each test starts without options; a later useOptions("") brings a test back to this state.
    void SetUp() override { useOptions(""); }

    // The host command set with the given option lines ("!explicit\n" ...).
    void useOptions(const std::string& optionLines) {
        std::string text = kHostSet;
        // The options go right behind the ".set" line: its line end is at index 11, so they are
        // inserted at 12. Each option has to bring its own line end, or it would run into the
        // Print declaration.
        text.insert(text.find('\n') + 1, optionLines);
        useSet(text);
    }

    // The command set of the text.
    void useSet(const std::string& text) {
        CommandSetResult result = createCommandSetFromText(text, {});
        // A failed ASSERT leaves only this function. A test body that called it goes on with the
        // earlier command set, so its later failures may only be a result of this one.
        ASSERT_NE(result.set, nullptr) << result.errorMessage;
        set_ = std::move(result.set);
    }

    // Runs both front-end passes over the text in a new compilation; false with error_ set after a compile error.
    bool compile(const std::string& text) {
        // The new compilation replaces the last one even if the parse then fails. A reference
        // taken from scope() before this point is dangling afterwards.
        compilation_ = std::make_unique<Compilation>(set_.get());
        error_.clear();
        try {
            compilation_->parse(text);
            return true;
        } catch (const CompileError& error) {
            // The error code is checked here for every script that fails, so the tests that use
            // errorOf compare only the message. An exception of another type is not caught and
            // fails the test.
            EXPECT_EQ(error.code, kErrParse) << text;
            error_ = error.message;
            return false;
        }
    }

    FuncSymbol* function(const char* name) { return compilation_->functions.find(name); }
    // The body is found through the function's symbol, so the name must be one that the last
    // script declared, or "_main" for the main program.
    std::string bodyOf(const char* name) { return dumpAst(compilation_->parsedFunctions[function(name)].body); }
    Scope& scope() { return compilation_->scope; }

    // The tree of a top-level statement (the last one by default) of a script that compiles.
    std::string statementOf(const std::string& text, int index = -1) {
        if (!compile(text)) {
            return "error: " + error_;
        }
        // The first child of the main program's body is the CHANGE_FILE marker; the script's own
        // statements are the second.
        const AstNode* items = compilation_->parsedFunctions[function("_main")].body->child(1);
        // A script of a single statement has no list around it, and that statement is returned
        // whatever the index.
        if (items->kind != STMT_LIST) {
            return dumpAst(items);
        }
        // A line end after the last statement adds an EMPTY_STMT to the list, so scripts that rely
        // on the default index must stop without one.
        return dumpAst(index < 0 ? items->children.back() : items->children[static_cast<std::size_t>(index)]);
    }

    // Success is a text as well, so a table can expect "compiled" in the same column as an error
    // message.
    std::string errorOf(const std::string& text) { return compile(text) ? "compiled" : error_; }

    std::unique_ptr<CommandSet> set_;
    std::unique_ptr<Compilation> compilation_;
    std::string error_;
};

// A list's children move from the inline slots to arena blocks as it grows; every child stays where it was put,
// across each move and past the arena's own blocks.
TEST(SyntaxTreeChildren, LongListsKeepEveryChildInOrder) {
    // The nodes come from the arena, and `made` keeps a second record of their addresses. The
    // checks compare pointers, not values: growing the list may move its slots but must not
    // replace or reorder the nodes they point to.
    AstArena arena;
    AstNode* list = arena.create(STMT_LIST);
    std::vector<AstNode*> made;
    for (int i = 0; i < 50000; ++i) {
        made.push_back(arena.create(INT_LITERAL));
        made.back()->intValue = i;
        list->children.push_back(arena, made.back());
        // At these sizes (5, 6, 11 and 22 children) the newest child is checked at once, so a
        // fault in growing shows up near its cause and not only in the full comparison at the end.
        if (i == 4 || i == 5 || i == 10 || i == 21) {
            ASSERT_EQ(list->children.back(), made.back()) << i;
        }
    }
    ASSERT_EQ(list->children.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) ASSERT_EQ(list->children[i], made[i]) << i;
}

TEST_F(FrontEnd, PrecedenceAndAssociativity) {
    // In the printed tree the inner node is evaluated first. So 2^3^2 groups from the left, as
    // (2^3)^2 = 64 and not 2^9 = 512, and -a ^ b raises the negated a. Not takes in a whole
    // comparison but stops before Or. Or, And and Shl share one level and group from the left, and
    // so do Mod and *.
    const struct {
        const char* text;
        const char* tree;
    } cases[] = {
        {"x = Not a Or b", "(ASSIGN (VAR_VALUE x:%) (OR:% (NOT:% (VAR_VALUE a:%)) (VAR_VALUE b:%)))"},
        {"x = Not a = b", "(ASSIGN (VAR_VALUE x:%) (NOT:% (EQ:% (VAR_VALUE a:%) (VAR_VALUE b:%))))"},
        {"x = Not Not a", "(ASSIGN (VAR_VALUE x:%) (NOT:% (NOT:% (VAR_VALUE a:%))))"},
        {"x = -a IsA Object", "(ASSIGN (VAR_VALUE x:%) (NEG:% (ISA Object:% (VAR_VALUE a:%))))"},
        {"x# = 2^3^2",
         "(ASSIGN (VAR_VALUE x:#) (POW:# (POW:# (INT2FLOAT:# (INT_LITERAL 2:%)) (INT2FLOAT:# (INT_LITERAL 3:%))) "
         "(INT2FLOAT:# (INT_LITERAL 2:%))))"},
        {"x = -a ^ b",
         "(ASSIGN (VAR_VALUE x:%) (FLOAT2INT:% (POW:# (INT2FLOAT:# (NEG:% (VAR_VALUE a:%))) "
         "(INT2FLOAT:# (VAR_VALUE b:%)))))"},
        {"x = a Mod b * c",
         "(ASSIGN (VAR_VALUE x:%) (MULT:% (MOD:% (VAR_VALUE a:%) (VAR_VALUE b:%)) (VAR_VALUE c:%)))"},
        {"x = a < b = c", "(ASSIGN (VAR_VALUE x:%) (EQ:% (LT:% (VAR_VALUE a:%) (VAR_VALUE b:%)) (VAR_VALUE c:%)))"},
        {"x = a - b - c", "(ASSIGN (VAR_VALUE x:%) (SUB:% (SUB:% (VAR_VALUE a:%) (VAR_VALUE b:%)) (VAR_VALUE c:%)))"},
        {"x = a + b * c", "(ASSIGN (VAR_VALUE x:%) (ADD:% (VAR_VALUE a:%) (MULT:% (VAR_VALUE b:%) (VAR_VALUE c:%))))"},
        {"x = a Or b And c Shl d",
         "(ASSIGN (VAR_VALUE x:%) (SHL:% (AND:% (OR:% (VAR_VALUE a:%) (VAR_VALUE b:%)) (VAR_VALUE c:%)) "
         "(VAR_VALUE d:%)))"},
    };
    for (const auto& c : cases) {
        // statementOf gives "error: ..." for a script that does not compile, so the compile error
        // shows up in the failed comparison.
        EXPECT_EQ(statementOf(c.text), c.tree) << c.text;
    }
    // Not binds more loosely than a comparison, so it cannot stand bare as the right operand of
    // Or; the parentheses in the next script make it an operand.
    EXPECT_EQ(errorOf("x = a Or Not b"), "Line 1 of file '<string>': parse error");
    EXPECT_EQ(errorOf("x = a Or (Not b)"), "compiled");
}

TEST_F(FrontEnd, CallsAndElementAssignments) {
    // An argument list prints as nested EXPR_LIST nodes that begin with EMPTY_EXPR, each with its
    // argument's index from 0. The receiver of a method call is the last argument, after the
    // written ones. "Rnd (1), 2" and "Rnd(1, 2)" give the same tree, but in "Rnd (1) + 2" the
    // parentheses belong to the first argument, 1 + 2, and the declared default 1.0 fills in the
    // second.
    const struct {
        const char* text;
        const char* tree;
    } cases[] = {
        {"Dim a(10)\na(1) = 5",
         "(ASSIGN_ARRAY_ELT (VAR_IDENT a:%[]) (EXPR_LIST 0 (EMPTY_EXPR) (INT_LITERAL 1:%)) (INT_LITERAL 5:%))"},
        {"Dim m#(2, 3)\nm(1, 2) = 5",
         "(ASSIGN_ARRAY_ELT (VAR_IDENT m:#[]) (EXPR_LIST 1 (EXPR_LIST 0 (EMPTY_EXPR) (INT_LITERAL 1:%)) "
         "(INT_LITERAL 2:%)) (INT2FLOAT:# (INT_LITERAL 5:%)))"},
        {"Rnd (1), 2",
         "(DISCARD_EXPR (BLITZ_COMMAND Rnd:# (EXPR_LIST 1 (EXPR_LIST 0 (EMPTY_EXPR) (INT2FLOAT:# (INT_LITERAL 1:%))) "
         "(INT2FLOAT:# (INT_LITERAL 2:%)))))"},
        {"Rnd(1, 2)",
         "(DISCARD_EXPR (BLITZ_COMMAND Rnd:# (EXPR_LIST 1 (EXPR_LIST 0 (EMPTY_EXPR) (INT2FLOAT:# (INT_LITERAL 1:%))) "
         "(INT2FLOAT:# (INT_LITERAL 2:%)))))"},
        {"Rnd (1) + 2",
         "(DISCARD_EXPR (BLITZ_COMMAND Rnd:# (EXPR_LIST 1 (EXPR_LIST 0 (EMPTY_EXPR) (INT2FLOAT:# (ADD:% "
         "(INT_LITERAL 1:%) (INT_LITERAL 2:%)))) (FLOAT_LITERAL 1:#))))"},
        {"Print \"a\" + 1",
         "(BLITZ_COMMAND Print (EXPR_LIST 0 (EMPTY_EXPR) (ADD:$ (STRING_LITERAL \"a\":$) (INT2STRING:$ "
         "(INT_LITERAL 1:%)))))"},
        {"img.Img = LoadImage(\"a\")\nw = img\\Width()",
         "(ASSIGN (VAR_VALUE w:%) (BLITZ_COMMAND Width:% (EXPR_LIST 0 (EMPTY_EXPR) (VAR_VALUE img:Img))))"},
        {"img.Img = LoadImage(\"a\")\ns$ = img\\name + img\\Name",
         "(ASSIGN (VAR_VALUE s:$) (ADD:$ (FIELD_VALUE name:$ (VAR_VALUE img:Img)) (FIELD_VALUE name:$ "
         "(VAR_VALUE img:Img))))"},
        {"img.Img = LoadImage(\"a\")\nimg\\name = \"n\"",
         "(ASSIGN (FIELD_VALUE name:$ (VAR_VALUE img:Img)) (STRING_LITERAL \"n\":$))"},
        {"x# = 1 + 2.5", "(ASSIGN (VAR_VALUE x:#) (ADD:# (INT2FLOAT:# (INT_LITERAL 1:%)) (FLOAT_LITERAL 2.5:#)))"},
        {"x = Str 5 + Str 6", "(ASSIGN (VAR_VALUE x:%) (ADD:% (INT_LITERAL 5:%) (INT_LITERAL 6:%)))"},
        {"img.Img = Null\ns$ = Str img", "(ASSIGN (VAR_VALUE s:$) (REF2STRING:$ (VAR_VALUE img:Img)))"},
        {"img.Img = Null\nx = img = Null", "(ASSIGN (VAR_VALUE x:%) (EQ:% (VAR_VALUE img:Img) (NULL_LITERAL:Img)))"},
        {"x = hostGlobal + hostConst",
         "(ASSIGN (VAR_VALUE x:%) (ADD:% (VAR_VALUE hostGlobal:%) (VAR_VALUE hostConst:%)))"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(statementOf(c.text), c.tree) << c.text;
    }
}

TEST_F(FrontEnd, OneLineAndBlockIfs) {
    // A branch with one statement is that statement itself, without a list around it.
    EXPECT_EQ(statementOf("If a Then x = 1 Else x = 2"),
              "(IF (VAR_VALUE a:%) (ASSIGN (VAR_VALUE x:%) (INT_LITERAL 1:%)) (ASSIGN (VAR_VALUE x:%) "
              "(INT_LITERAL 2:%)))");
    // Then may be left out, and a colon keeps the next statement inside the one-line If, so the
    // branch becomes a list of both assignments.
    EXPECT_EQ(statementOf("If a x = 1 : y = 2"),
              "(IF (VAR_VALUE a:%) (STMT_LIST (ASSIGN (VAR_VALUE x:%) (INT_LITERAL 1:%)) (ASSIGN (VAR_VALUE y:%) "
              "(INT_LITERAL 2:%))))");
    // The Else belongs to the inner If; the one line end closes both.
    EXPECT_EQ(statementOf("If a Then If b Then x = 1 Else x = 2\ny = 3", 0),
              "(IF (VAR_VALUE a:%) (IF (VAR_VALUE b:%) (ASSIGN (VAR_VALUE x:%) (INT_LITERAL 1:%)) "
              "(ASSIGN (VAR_VALUE x:%) (INT_LITERAL 2:%))))");
    // The colon after Then opens a block, so the line end after "x = 1" does not close the If.
    // ElseIf becomes an IF in the else position of the first one, and the single EndIf closes
    // both.
    EXPECT_EQ(statementOf("If c Then : x = 1\nx = 2\nElseIf d\nx = 3\nElse\nx = 4\nEndIf"),
              "(IF (VAR_VALUE c:%) (STMT_LIST (ASSIGN (VAR_VALUE x:%) (INT_LITERAL 1:%)) (ASSIGN (VAR_VALUE x:%) "
              "(INT_LITERAL 2:%)) (EMPTY_STMT)) (IF (VAR_VALUE d:%) (STMT_LIST (ASSIGN (VAR_VALUE x:%) "
              "(INT_LITERAL 3:%)) (EMPTY_STMT)) (STMT_LIST (EMPTY_STMT) (ASSIGN (VAR_VALUE x:%) (INT_LITERAL 4:%)) "
              "(EMPTY_STMT))))");
    EXPECT_EQ(errorOf("If a Then x = 1"), "compiled");  // a one-line If may end the source
}

TEST_F(FrontEnd, LoopsAndSelect) {
    // The number in the FOR node is the step. Until is turned into a limit that is lower by 1:
    // here 10 - 1, so i takes the values 1, 3, 5, 7 and 9.
    EXPECT_EQ(statementOf("For i = 1 Until 10 Step 2\nNext"),
              "(FOR 2 (VAR_IDENT i:%) (INT_LITERAL 1:%) (SUB:% (INT_LITERAL 10:%) (INT_LITERAL 1:%)) "
              "(STMT_LIST (EMPTY_STMT) (EMPTY_STMT)))");
    // The amount taken off is 1 for a fractional step as well: with step 0.5 the limit is 2.0 -
    // 1.0. The integer bounds are converted first because the loop variable is a float.
    EXPECT_EQ(statementOf("For f# = 0 Until 2 Step 0.5\nNext"),
              "(FOR 0.5 (VAR_IDENT f:#) (INT2FLOAT:# (INT_LITERAL 0:%)) (SUB:# (INT2FLOAT:# (INT_LITERAL 2:%)) "
              "(FLOAT_LITERAL 1:#)) (STMT_LIST (EMPTY_STMT) (EMPTY_STMT)))");
    EXPECT_EQ(statementOf("While a\nExit\nWend"),
              "(WHILE (VAR_VALUE a:%) (STMT_LIST (EMPTY_STMT) (EXIT) (EMPTY_STMT)))");
    // The body comes before the condition in the tree, the other way round than in WHILE.
    EXPECT_EQ(statementOf("Repeat : x = x + 1 : Until x > 3"),
              "(REPEAT (STMT_LIST (EMPTY_STMT) (ASSIGN (VAR_VALUE x:%) (ADD:% (VAR_VALUE x:%) (INT_LITERAL 1:%))) "
              "(EMPTY_STMT)) (GT:% (VAR_VALUE x:%) (INT_LITERAL 3:%)))");
    // Cases are nested backwards: the node of the last case, "b", holds the node of the case
    // before it as its first child. Case 1 is converted to a string because the selector is one,
    // and the Default body is the last child of SELECT.
    EXPECT_EQ(statementOf("Select s$\nCase 1 : x = 1\nCase \"b\"\nDefault : x = 3\nEnd Select"),
              "(SELECT (VAR_VALUE s:$) (CASE (CASE (INT2STRING:$ (INT_LITERAL 1:%)) (STMT_LIST (EMPTY_STMT) "
              "(ASSIGN (VAR_VALUE x:%) (INT_LITERAL 1:%)) (EMPTY_STMT))) (STRING_LITERAL \"b\":$) (STMT_LIST "
              "(EMPTY_STMT) (EMPTY_STMT))) (STMT_LIST (EMPTY_STMT) (ASSIGN (VAR_VALUE x:%) (INT_LITERAL 3:%)) "
              "(EMPTY_STMT)))");
}

TEST_F(FrontEnd, FunctionsParametersDefaultsAndReturns) {
    // The calls stand above the functions they name. This compiles only because the declaration
    // pass has collected all functions before the full pass resolves names.
    ASSERT_TRUE(
        compile("x = add(1) + half()\n"
                "Function add%(a%, b% = 2)\n  Return a + b\nEnd Function\n"
                "Function half#()\n  Return\nEnd Function\n"
                "Inner\nFunction hidden$(s$ = \"x\", f# = 0.5)\nEnd Function\nEndInner\n"))
        << error_;
    // The missing second argument is filled in at the call: add(1) carries the default 2 as a
    // literal, just as if add(1, 2) had been written.
    EXPECT_EQ(statementOf("x = add(1)\nFunction add%(a%, b% = 2)\n  Return a + b\nEnd Function", 0),
              "(ASSIGN (VAR_VALUE x:%) (FUNC_CALL add:% (EXPR_LIST 1 (EXPR_LIST 0 (EMPTY_EXPR) (INT_LITERAL 1:%)) "
              "(INT_LITERAL 2:%))))");
    EXPECT_EQ(bodyOf("add"),
              "(STMT_LIST (EMPTY_STMT) (RETURN add (ADD:% (VAR_VALUE a:%) (VAR_VALUE b:%))) (EMPTY_STMT))");

    // statementOf above has replaced the compilation, so the functions examined below have to be
    // compiled again.
    ASSERT_TRUE(
        compile("Function half#()\n  Return\nEnd Function\n"
                "Inner\nFunction hidden$(s$ = \"x\", f# = 0.5)\nEnd Function\nEndInner\n"
                "Function withHost(hostGlobal, b)\nEnd Function"));
    // A Return without a value gives back the zero of the function's type, here a float literal.
    EXPECT_EQ(bodyOf("half"), "(STMT_LIST (EMPTY_STMT) (RETURN half (FLOAT_LITERAL 0:#)) (EMPTY_STMT))");
    const FuncSymbol* hidden = function("hidden");
    ASSERT_NE(hidden, nullptr);
    // Functions between Inner and EndInner are not exported, while half, outside of them, is.
    EXPECT_FALSE(hidden->isExported);
    EXPECT_TRUE(function("half")->isExported);
    EXPECT_EQ(hidden->defaultCount, 2);
    ASSERT_EQ(hidden->parameterCount(), 2);
    EXPECT_EQ(hidden->parameterDefault(0).text, "x");
    EXPECT_FLOAT_EQ(hidden->parameterDefault(1).floatValue, 0.5f);
    // A parameter named like a command-set global adds no local.
    EXPECT_EQ(function("withHost")->parameterCount(), 1);
}

TEST_F(FrontEnd, FunctionPointers) {
    // Pointer variables and function names used as values belong to this option, which the default
    // host set does not turn on.
    useOptions("!funcpointers\n");
    ASSERT_TRUE(
        compile("Local op%(a%, b%) = add\nx = op(1, 2)\nop = Nop\n"
                "Function add%(a%, b%)\n  Return a + b\nEnd Function"))
        << error_;
    // The same call syntax gives a different node for a variable: CALL_BY_FUNC_POINTER with the
    // pointer as its first child, where a function's name gives FUNC_CALL. Index 1 picks the
    // second statement.
    EXPECT_EQ(statementOf("Local op%(a%, b%) = add\nx = op(1, 2)\nFunction add%(a%, b%)\nEnd Function", 1),
              "(ASSIGN (VAR_VALUE x:%) (CALL_BY_FUNC_POINTER:% (VAR_VALUE op:->) (EXPR_LIST 1 (EXPR_LIST 0 "
              "(EMPTY_EXPR) (INT_LITERAL 1:%)) (INT_LITERAL 2:%))))");
    // A pointer takes only a function with a matching signature: op is declared with one float
    // parameter, add has two integer ones.
    EXPECT_EQ(errorOf("Local op%(a#) = add\nFunction add%(a%, b%)\nEnd Function"),
              "Line 1 of file '<string>': Invalid conversion");
    // Neither a command of the command set nor a built-in command of the engine has a pointer.
    EXPECT_EQ(errorOf("Local p%(a%) = Print"),
              "Line 1 of file '<string>': Cannot get function pointer of native function ('Print')");
    EXPECT_EQ(errorOf("Local p%(a%) = GetListSize"),
              "Line 1 of file '<string>': Cannot get function pointer of native function ('GetListSize')");
    // The refusal does not depend on the target being a pointer: p is a plain integer here, and
    // the name alone, used as a value, is enough.
    EXPECT_EQ(errorOf("Local p%\np = GetListSize"),
              "Line 2 of file '<string>': Cannot get function pointer of native function ('GetListSize')");
}

TEST_F(FrontEnd, ConstantsAndArrays) {
    // The values are worked out while compiling, then converted to the constant's type. 7.0 / 0 is
    // accepted because it is a float division; the integer form 7 / 0 is a compile error in the
    // CompileErrors test. A second Dim of an array is allowed as long as the number of dimensions
    // stays the same.
    ASSERT_TRUE(
        compile("Const c = 2.6, s$ = 5, t$ = \"a\" + 1, d# = 7.0 / 0, e = hostConst * 2 + -1\n"
                "Dim a(10)\nDim a(10)\nGlobal g[3]\n"))
        << error_;
    const Scope& variables = scope();
    // 2.6 is rounded to the integer 3, not cut off to 2.
    EXPECT_EQ(variables.findVariable("c")->value().intValue, 3);
    EXPECT_EQ(variables.findVariable("s")->value().text, "5");
    EXPECT_EQ(variables.findVariable("t")->value().text, "a1");
    // hostConst is 7 in the host set, so the value is 7 * 2 + -1 = 13; host constants may be used
    // in constant expressions.
    EXPECT_EQ(variables.findVariable("e")->value().intValue, 13);
    EXPECT_EQ(variables.findVariable("a")->type.dimensionCount, 1);
    // Using a constant leaves a VAR_VALUE node in the tree; its value stays with the symbol and is
    // not copied in as a literal.
    EXPECT_EQ(statementOf("Const k = -2.5 + 0\nx = k"), "(ASSIGN (VAR_VALUE x:%) (VAR_VALUE k:%))");
    // scope() is asked again because statementOf has made a new compilation, which leaves
    // `variables` dangling. The value -2.5 becomes -3: a half is rounded away from zero, where
    // cutting off or rounding to even would give -2.
    EXPECT_EQ(scope().findVariable("k")->value().intValue, -3);
}

TEST_F(FrontEnd, CompileErrors) {
    // Each script is compiled on its own and must stop with exactly this message, punctuation
    // included. Where a script has two errors, as in "x = )" followed by "y = )", the first one is
    // expected. The parameter counts follow the host set: Rnd takes two parameters, and the
    // default of the second makes one the least that is accepted.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"Return\n", "Line 1 of file '<string>': Return cannot appear in main program"},
        {"Return 1\n", "Line 1 of file '<string>': Return can't appear in main program"},
        {"Const c = 7 / 0\n", "Line 1 of file '<string>': Division by zero"},
        {"Const d$ = \"a\" - \"b\"\n", "Line 1 of file '<string>': Operator cannot be applied to strings"},
        {"Const c = x\n", "Line 1 of file '<string>': Expression must be constant"},
        {"Function f(a = 1, b)\nEnd Function\n", "Line 1 of file '<string>': parse error"},
        {"For s$ = 1 To 3\nNext\n", "Line 1 of file '<string>': Variable type mismatch"},
        {"x = )\ny = )\n", "Line 1 of file '<string>': parse error"},
        {"Exit\n", "Line 1 of file '<string>': 'Exit' used outside of a loop"},
        {"x = 3000000000\n", "Line 1 of file '<string>': Integer literal '3000000000' does not fit in 32 bits"},
        {"Dim a(10)\nDim a(5, 5)\n",
         "Line 2 of file '<string>': Attempt to redimension the 'a' array with a different number of dimensions"},
        {"Global a%\nDim a#(3)\n", "Line 2 of file '<string>': Duplicate variable name 'a'"},
        {"Global g\nGlobal g[3]\n", "Line 2 of file '<string>': Duplicate variable name 'g'"},
        {"Function f()\nEnd Function\nFunction F()\nEnd Function\n",
         "Line 3 of file '<string>': Duplicate function name 'F'"},
        {"Inner\nInner\n", "Line 2 of file '<string>': Unexpected 'Inner' statement"},
        {"EndInner\n", "Line 1 of file '<string>': Unexpected 'EndInner' statement"},
        {"x = Rnd(1, 2, 3)\n",
         "Line 1 of file '<string>': Too many parameters (found 3 while 'Rnd' expects 2 parameters)"},
        {"x = Rnd()\n", "Line 1 of file '<string>': Not enough parameters for Rnd (found 0, at least 1 expected)"},
        {"x = Missing(1)\n", "Line 1 of file '<string>': Function or Method 'Missing' not found"},
        {"x = 1\nx\\Width()\n", "Line 2 of file '<string>': Attempt to call a method on a non-object variable"},
        {"x = 1\ny = x\\Width()\n", "Line 2 of file '<string>': Variable must be a type instance"},
        {"x = (1\n", "Line 1 of file '<string>': parse error"},
        {"x = Print(\"a\")\n", "Line 1 of file '<string>': Function or method Print' doesn't return any value"},
        {"img.Img = Null\nx = img + 1\n", "Line 2 of file '<string>': Invalid conversion"},
        {"img.Img = Null\nx = img\\missing\n", "Line 2 of file '<string>': Field 'missing' not found in type 'Img'"},
        {"x.Nowhere = Null\n", "Line 1 of file '<string>': Type 'Nowhere' not found"},
        {"x = New Object\n", "Line 1 of file '<string>': New on 'Object' class : invalid"},
        {"x = New collectable\n", "Line 1 of file '<string>': New on 'Collectable' class : invalid"},
        {"img.Img = Null\nx = img IsA Img\n",
         "Line 2 of file '<string>': Can't apply \"IsA\" on type 'Img' : this operation is not applicable on types "
         "of main application"},
        {"a$ = \"x\" - \"y\"\n", "Line 1 of file '<string>': This operator cannot be applied to strings"},
        {"Print \"3\" * 2\n", "Line 1 of file '<string>': This operator cannot be applied to strings"},
        // Errors found after the scanner has moved on name the line of their token or statement.
        {"Function f()\nx = Bar()\nEnd Function\n", "Line 2 of file '<string>': Function or Method 'Bar' not found"},
        {"x = 1\nIf x Then\ny = Zap()\nEndIf\n", "Line 3 of file '<string>': Function or Method 'Zap' not found"},
        {"For s$ = 1 To 3\nPrint s\nNext\n", "Line 1 of file '<string>': Variable type mismatch"},
        {"img.Img = Null\nWhile img\nWend\n", "Line 2 of file '<string>': Invalid conversion"},
        {"img.Img = Null\nIf 1 Then\nElseIf img\nx = 1\nEndIf\n", "Line 3 of file '<string>': Invalid conversion"},
        {"x = 1\ny = \"abc\n", "Line 2 of file '<string>': parse error"},
        {"x = 6 / \"3\"\n", "Line 1 of file '<string>': This operator cannot be applied to strings"},
        {"x$ = \"7\" Mod 2\n", "Line 1 of file '<string>': This operator cannot be applied to strings"},
        // Signs and Abs take numbers only.
        {"s = -\"\"\n", "Line 1 of file '<string>': Operator cannot be applied to strings"},
        {"Local t$\nx = Abs t\n", "Line 2 of file '<string>': Operator cannot be applied to strings"},
        {"x = 1 + +\"2\"\n", "Line 1 of file '<string>': Operator cannot be applied to strings"},
        {"WriteObject(s)\n", "Line 1 of file '<string>': 2 parameters expected"},
        {"x = ReadObject(s, t)\n", "Line 1 of file '<string>': 1 parameter expected"},
        {"x% = 1\nx# = 2\n", "Line 2 of file '<string>': Variable type mismatch for 'x'"},
        {"Method New()\nEnd Method\n", "Line 1 of file '<string>': Attempt to declare a constructor outside of a type"},
        {"Using \"other\"\n", "Line 1 of file '<string>': Module 'other' not found"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.text), c.message) << c.text;
    }
}

// Some errors are reported while the parse goes on: a later report replaces one, but the next node made (a
// parameter, a declaration's empty statement, an expression), a syntax error or the end of the pass ends the
// compilation with it. An error of the declaration pass so keeps the full pass from running.
TEST_F(FrontEnd, ReportedErrorEndsTheParseAtTheNextNode) {
    // Private and Public are used in the scripts below, and the scoping option is what gives them
    // effect.
    useOptions("!classes\n!scoping\n");
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"Private Function f()\nEnd Function\nx = f()\n",
         "Line 1 of file '<string>': 'Private' access specifier used on a function instead of a method"},
        {"Type T\nMethod ToString%()\nEnd Method\nMethod Compare$(o.T)\nEnd Method\nEnd Type\n",
         "Line 2 of file '<string>': Invalid signature for T.ToString"},
        // A wrong signature on a second method of one name stays the error, not the duplicate name.
        {"Type T\nMethod ToString$()\nEnd Method\nMethod ToString%()\nEnd Method\nEnd Type\n",
         "Line 4 of file '<string>': Invalid signature for T.ToString"},
        {"Local a:Int = 1\nPrint a\n", "Line 1 of file '<string>': 'Int' keyword requires option 'altSyntax'"},
        {"x = 'a\nx = )\n", "Line 1 of file '<string>': Unexpected character '"},
        {"Public Function f()\nEnd Function\nx = )\n",
         "Line 1 of file '<string>': 'Public' access specifier used on a function instead of a method"},
        // The declaration pass skips an access keyword at the top level: its own first error comes before the full
        // pass reports the keyword.
        {"Private Function g()\nEnd Function\nFunction g()\nEnd Function\n",
         "Line 3 of file '<string>': Duplicate function name 'g'"},
        {"Private Function g()\nEnd Function\nEndInner\n",
         "Line 3 of file '<string>': Unexpected 'EndInner' statement"},
        {"Private Function g()\nEnd Function\nType T\nMethod ToString%()\nEnd Method\nEnd Type\n",
         "Line 4 of file '<string>': Invalid signature for T.ToString"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.text), c.message) << c.text;
    }
    // Here the semicolon separates statements instead of starting a comment, so the part behind it
    // is parsed and its backslash is reported.
    useOptions("!altsyntax\n");
    EXPECT_EQ(errorOf("x = 1; y = x \\ 2\n"), "Line 1 of file '<string>': Unexpected \\");

    useOptions("!explicit\n!classes\n!scoping\n");
    const std::string function = "Function f()\n Print undefinedThing\nEnd Function\n";
    const std::string type = "Type T\n Method ToString%()\n End Method\nEnd Type\n";
    const std::string typeError = "Invalid signature for T.ToString";
    EXPECT_EQ(errorOf(function + type), "Line 5 of file '<string>': " + typeError);
    EXPECT_EQ(errorOf(type + "Print undefinedThing\n"), "Line 2 of file '<string>': " + typeError);
    EXPECT_EQ(errorOf(type + "Local s.T = 1\n"), "Line 2 of file '<string>': " + typeError);
    // The full pass would report the access keyword, and a later report replaces an earlier one.
    // The signature error stays because that pass is not run.
    EXPECT_EQ(errorOf(type + "Private Function g()\nEnd Function\n"), "Line 2 of file '<string>': " + typeError);
    // Before any node is made, a resolver's error replaces the report (the quote takes the "z" with it).
    EXPECT_EQ(errorOf("Local x\nx = 'zy\n"), "Line 2 of file '<string>': Undeclared variable 'y'");
}

TEST_F(FrontEnd, OptionsChangeResolution) {
    useOptions("!explicit\n");
    // Neither name is declared, and the error names y: the value is resolved before the target.
    // With y declared, the next script gets to x.
    EXPECT_EQ(errorOf("x = y\n"), "Line 1 of file '<string>': Undeclared variable 'y'");
    EXPECT_EQ(errorOf("Local y = 1\nx = y\n"), "Line 2 of file '<string>': Undeclared variable 'x'");
    EXPECT_EQ(errorOf("Local x, y = 1\nx = y\n"), "compiled");
    // useOptions starts again from the plain host set, so the explicit option no longer applies
    // from here on.
    useOptions("!typeInference\n");
    EXPECT_EQ(errorOf("For Local i? = 1 To 3\nNext\n"), "Line 1 of file '<string>': Cannot infer type");
    // The type of s is taken from its initial value: "a" + 1 is a string, which is why assigning s
    // to the integer x needs a conversion.
    EXPECT_EQ(statementOf("Local s? = \"a\" + 1\nx = s"), "(ASSIGN (VAR_VALUE x:%) (STRING2INT:% (VAR_VALUE s:$)))");
    useOptions("!assertions\n");
    // An Assert without a message gets an empty string literal, so the node has two children in
    // either form.
    EXPECT_EQ(statementOf("Assert x > 1"), "(ASSERT (GT:% (VAR_VALUE x:%) (INT_LITERAL 1:%)) (STRING_LITERAL \"\":$))");
}

TEST_F(FrontEnd, HostGlobalsOfIncludedSetsResolve) {
    // Under !explicit a name compiles only where something declares it: here at most a set the host set includes.
    struct Case {
        const char* set;
        const char* result;
    } cases[] = {
        {".set \"outer\"\n!explicit\n.set \"inner\"\nGlobal deep%\n.endset\n", "compiled"},
        {".set \"outer\"\n!explicit\n.set \"inner\"\nPrint(s$)\n.endset\n",
         "Line 1 of file '<string>': Undeclared variable 'deep'"},
    };
    for (const Case& c : cases) {
        // The set replaces kHostSet entirely, so `deep` can come only from the nested set. The
        // second case has the same nesting without the global, which shows that the first does not
        // compile merely because undeclared names are let through.
        useSet(c.set);
        EXPECT_EQ(errorOf("Local x = deep\n"), c.result) << c.set;
    }
}

TEST_F(FrontEnd, TypeDeclarations) {
    // Inside a method a bare name is a field of its object, unless a variable has it; a call of a name no function
    // has is a virtual call of the class's method on Self; "self" is the receiver, its last parameter.
    const std::string script =
        "Global shared%\n"
        "Type T\n"
        "Field x%, shared%\n"
        "Method Bump(by%)\n"
        "x = x + by\n"
        "shared = 1\n"
        "Twice()\n"
        "End Method\n"
        "Method Twice%()\n"
        "Return self\\x * 2\n"
        "End Method\n"
        "End Type\n";
    ASSERT_TRUE(compile(script)) << error_;
    // The type is declared as T and found as "t", and Bump is found as "bump": lookups ignore
    // case.
    ClassSymbol* cls = compilation_->classes.find("t");
    ASSERT_NE(cls, nullptr);
    FuncSymbol* bump = cls->findOwnMethod("bump");
    ASSERT_NE(bump, nullptr);
    EXPECT_TRUE(bump->isMethod);
    // The count of two is the written parameter `by` plus the receiver.
    ASSERT_EQ(bump->parameterCount(), 2);
    EXPECT_EQ(bump->parameterName(bump->parameterCount() - 1), "self");
    // The full name lists only the written parameters, so the receiver is missing: one "%" in the
    // parentheses although there are two parameters. The "%" before them is the default result
    // type, as Bump declares none.
    EXPECT_EQ(bump->fullName(), "T.Bump%(%)");
    // The two assignments show both sides of the name rule: x becomes a field of self, but shared
    // stays the global of that name although T has such a field.
    EXPECT_EQ(dumpAst(compilation_->parsedFunctions[bump].body),
              "(STMT_LIST (EMPTY_STMT) (ASSIGN (FIELD_VALUE x:% (VAR_VALUE self:T)) (ADD:% (FIELD_VALUE x:% "
              "(VAR_VALUE self:T)) (VAR_VALUE by:%))) (ASSIGN (VAR_VALUE shared:%) (INT_LITERAL 1:%)) (DISCARD_EXPR "
              "(VIRTUAL_FUNC_CALL Twice:% (EXPR_LIST 0 (EMPTY_EXPR) (VAR_VALUE self:T)))) (EMPTY_STMT))");

    useOptions("!scoping\n");
    const std::string scoped = "Type S\nPrivate Field secret%\nProtected Method Hidden()\nEnd Method\n"
                               "Method Peek%()\nHidden()\nReturn secret\nEnd Method\nEnd Type\ns.S = New S\n";
    EXPECT_EQ(errorOf(scoped + "x = s\\Peek()\n"), "compiled");
    EXPECT_EQ(errorOf(scoped + "x = s\\secret\n"), "Line 11 of file '<string>': Can't access 'private' field 'secret'");
    EXPECT_EQ(errorOf(scoped + "s\\Hidden()\n"), "Line 11 of file '<string>': Can't access 'protected' method 'Hidden'");
    // The errors below are checked without options, which matters for Extends: without the classes
    // option it is a plain parse error.
    useOptions("");

    // Several of these scripts differ only in case, as T and t or m and M, and must still count as
    // duplicates. A type suffix does not tell fields apart either: a and A$ are the same name.
    const struct {
        const char* text;
        const char* message;
    } errors[] = {
        {"Type T\nEnd Type\nType t\nEnd Type\n", "Line 3 of file '<string>': Duplicate type name 't'"},
        {"Type T\nField a, A$\nEnd Type\n", "Line 2 of file '<string>': Duplicate field name 'A' in type 'T'"},
        {"Type T\nMethod m()\nEnd Method\nMethod M()\nEnd Method\nEnd Type\n",
         "Line 4 of file '<string>': Duplicate method name 'M' in class 'T'"},
        {"Type T\nMethod New()\nEnd Method\nMethod New()\nEnd Method\nEnd Type\n",
         "Line 4 of file '<string>': Duplicate constructor"},
        {"Type T\nMethod Delete()\nEnd Method\nMethod Delete()\nEnd Method\nEnd Type\n",
         "Line 4 of file '<string>': Duplicate destructor in type T"},
        {"Type T\nMethod ToString%()\nEnd Method\nEnd Type\n", "Line 2 of file '<string>': Invalid signature for T.ToString"},
        {"Type T\nMethod Compare%(n%)\nEnd Method\nEnd Type\n",
         "Line 2 of file '<string>': Invalid signature for T.Compare"},
        {"Type T\nMethod Clone()\nEnd Method\nEnd Type\n", "Line 2 of file '<string>': Invalid signature for T.Clone"},
        {"Type T\nField o.U\nEnd Type\n", "Line 2 of file '<string>': Type 'U' not found"},
        {"Type T Extends U\nEnd Type\n", "Line 1 of file '<string>': Parse error"},
        // The receiver is a method's last parameter, named "self".
        {"Type T\nField x\nMethod m(a, self)\nEnd Method\nEnd Type\n",
         "Line 3 of file '<string>': Duplicate variable name 'self'"},
        {"Type T\nTransient Method m()\nEnd Method\nEnd Type\n", "Line 2 of file '<string>': parse error"},
        {"Type T\nField x\nEnd Type\nt.T = New T\nt\\y = 1\n", "Line 5 of file '<string>': Field 'y' not found in type 'T'"},
        {"Type T\nEnd Type\nt.T = New T\nt\\Go()\n", "Line 4 of file '<string>': Function or method 'Go' not found"},
        {"Type T\nEnd Type\nx% = New T\n", "Line 3 of file '<string>': Invalid conversion"},
        {"Type T\nEnd Type\nType U\nEnd Type\nt.T = New U\n", "Line 5 of file '<string>': Invalid conversion"},
        {"Type T\nMethod Go()\nx = Missing()\nEnd Method\nEnd Type\n",
         "Line 3 of file '<string>': Function or method 'Missing' not found"},
    };
    for (const auto& c : errors) {
        EXPECT_EQ(errorOf(c.text), c.message) << c.text;
    }
    // Under the classes option a type extends only script types (Img is the host's), and no chain of Extends comes
    // back to where it began.
    useOptions("!classes\n");
    const struct {
        const char* text;
        const char* message;
    } inheritanceErrors[] = {
        {"Type Mine Extends Img\nEnd Type\n",
         "Line 1 of file '<string>': Type 'Mine' cannot extend 'Img', a type of the main application"},
        {"Type A Extends B\nEnd Type\nType B Extends A\nEnd Type\n",
         "Line 3 of file '<string>': Type 'B' cannot extend 'A', which derives from it"},
        {"Type A Extends A\nEnd Type\n",
         "Line 1 of file '<string>': Type 'A' cannot extend 'A', which derives from it"},
    };
    for (const auto& c : inheritanceErrors) {
        EXPECT_EQ(errorOf(c.text), c.message) << c.text;
    }
}

TEST_F(FrontEnd, ObjectStatementsAndLoopsOverInstances) {
    EXPECT_EQ(statementOf("img.Img = Null\nDelete img"), "(DELETE (VAR_VALUE img:Img))");
    EXPECT_EQ(statementOf("Delete Each Img"), "(DEL_EACH Img)");
    EXPECT_EQ(statementOf("For i.Img = Each Img\nNext"),
              "(FOREACH Img (VAR_IDENT i:Img) (STMT_LIST (EMPTY_STMT) (EMPTY_STMT)))");
    // The colons and line ends only separate statements; the default index picks the Insert, whose
    // node holds the inserted object first and the object it goes before second.
    EXPECT_EQ(statementOf("a.Img = Null : b.Img = Null\nInsert a Before b"),
              "(INSERT_BEFORE (VAR_VALUE a:Img) (VAR_VALUE b:Img))");
    // These are checks on types, made once the syntax is accepted: Delete and Insert want objects,
    // and in "For i = Each Img" the undeclared i is an integer, which cannot hold an Img.
    const struct {
        const char* text;
        const char* message;
    } errors[] = {
        {"Delete 5\n", "Line 1 of file '<string>': Object expected"},
        {"Insert 1 After 2\n", "Line 1 of file '<string>': Objects expected"},
        {"For i = Each Missing\nNext\n", "Line 1 of file '<string>': Unknown type Missing"},
        {"For i = Each Img\nNext\n", "Line 1 of file '<string>': Type mismatch"},
        {"For x = EachIn 5\nNext\n", "Line 1 of file '<string>': Invalid variable type for 'EachIn'"},
        {"o.Object = ReadObject(\"s\")\nFor x = EachIn o\nNext\n",
         "Line 2 of file '<string>': 'EachIn' applied on an object that lacks the 'GetEnumerator' method"},
    };
    for (const auto& c : errors) {
        EXPECT_EQ(errorOf(c.text), c.message) << c.text;
    }
}

// The enumerator variables of EachIn loops are numbered within each compilation, so that the same script gives the
// same variable names (kept in the module with variable information) however many scripts the process compiled.
TEST_F(FrontEnd, EachInEnumeratorsAreNumberedPerCompilation) {
    // The Bag type offers GetEnumerator, and the Cursor it returns offers MoveNext and GetItem, so
    // both loops compile. Each loop needs an enumerator variable of its own in the main program.
    const std::string script =
        "Type Cursor\nMethod MoveNext%()\nEnd Method\nMethod GetItem%()\nEnd Method\nEnd Type\n"
        "Type Bag\nMethod GetEnumerator.Cursor()\nEnd Method\nEnd Type\n"
        "Local b.Bag = New Bag\nFor x = EachIn b\nNext\nFor y = EachIn b\nNext\n";
    // The loop variable hides the fixture's compile(), so the call goes through `this`. A counter
    // kept for the whole process would give the numbers 3 and 4 in the second round.
    for (int compile = 0; compile < 2; ++compile) {
        ASSERT_TRUE(this->compile(script)) << error_;
        std::vector<std::string> enumerators;
        for (const auto& local : compilation_->parsedFunctions[function("_main")].locals) {
            const std::string name(local->name.view());
            // rfind with position 0 can match only at the start of the name, so this picks names
            // by prefix and leaves out b, x and y.
            if (name.rfind("_tmpEnumerator", 0) == 0) enumerators.push_back(name);
        }
        EXPECT_EQ(enumerators, (std::vector<std::string>{"_tmpEnumerator1", "_tmpEnumerator2"})) << compile;
    }
}

TEST_F(FrontEnd, PropertiesReflectionAndAlternativeSyntax) {
    useOptions("!properties\n");
    // Img has no field named Size, so reading the property becomes a call of its getSize method
    // with the object as the argument.
    EXPECT_EQ(statementOf("img.Img = Null\nx = img\\Size"),
              "(ASSIGN (VAR_VALUE x:%) (BLITZ_COMMAND getSize:% (EXPR_LIST 0 (EMPTY_EXPR) (VAR_VALUE img:Img))))");
    // Writing the property becomes a call of setSize: the assigned value 3 comes first and the
    // object last, as in any other method call.
    EXPECT_EQ(statementOf("img.Img = Null\nimg\\Size = 3"),
              "(BLITZ_COMMAND setSize (EXPR_LIST 1 (EXPR_LIST 0 (EMPTY_EXPR) (INT_LITERAL 3:%)) "
              "(VAR_VALUE img:Img)))");
    EXPECT_EQ(errorOf("img.Img = Null\nx = img\\Weight\n"),
              "Line 2 of file '<string>': Field or property 'Weight' not found (or not accessible) in type 'Img'");
    // A middle link of a statement's field path, also before an element assignment or a call.
    for (const char* statement : {"img\\Weight\\Size = 3", "img\\Weight\\Size[0] = 3", "img\\Weight\\Size()"}) {
        EXPECT_EQ(errorOf(std::string("img.Img = Null\n") + statement + "\n"),
                  "Line 2 of file '<string>': Field or property 'Weight' not found in type 'Img'")
            << statement;
    }
    useOptions("");
    // The same assignment is an error without the option, although setSize exists: the name is
    // then looked up among the fields only.
    EXPECT_EQ(errorOf("img.Img = Null\nimg\\Size = 3\n"),
              "Line 2 of file '<string>': Field 'Size' not found in type 'Img'");

    useOptions("!reflection\n");
    EXPECT_EQ(statementOf("x$ = GetClassName(GetObjectClass(Null))"),
              "(ASSIGN (VAR_VALUE x:$) (REFLECT_GET_CLASS_NAME:$ (REFLECT_GET_OBJECT_CLASS:% (NULL_LITERAL:Object))))");
    // Left out, the class argument becomes the literal 0.
    EXPECT_EQ(statementOf("n = CountSubClasses()"),
              "(ASSIGN (VAR_VALUE n:%) (REFLECT_COUNT_SUB_CLASSES:% (INT_LITERAL 0:%)))");
    // Unlike the host's commands, a reflection function needs its parentheses even when it is used
    // as a statement. With them, the string "2" is converted to the integer that the function
    // takes.
    EXPECT_EQ(statementOf("SetIntField Null, 1, \"2\""), "error: Line 1 of file '<string>': parse error");
    EXPECT_EQ(statementOf("SetIntField(Null, 1, \"2\")"),
              "(DISCARD_EXPR (REFLECT_SET_INT_FIELD:% (NULL_LITERAL:Object) (INT_LITERAL 1:%) (STRING2INT:% "
              "(STRING_LITERAL \"2\":$))))");

    useOptions("!altsyntax\n");
    // With this option a quote starts a comment, a semicolon separates statements, a colon gives
    // the type and a dot reaches a member. The result of Width is converted to a string as asked
    // and then back again, because w is an integer.
    EXPECT_EQ(statementOf("x:Float = 1 ' comment\nimg:Img = Null; w = img.Width() As String"),
              "(ASSIGN (VAR_VALUE w:%) (STRING2INT:% (INT2STRING:$ (BLITZ_COMMAND Width:% (EXPR_LIST 0 "
              "(EMPTY_EXPR) (VAR_VALUE img:Img))))))");
    EXPECT_EQ(statementOf("y = 2.5 As Int"), "(ASSIGN (VAR_VALUE y:%) (FLOAT2INT:% (FLOAT_LITERAL 2.5:#)))");
    // An object has no conversion to an integer, so an explicit As is refused as well.
    EXPECT_EQ(errorOf("img:Img = Null\ny = img As Int\n"),
              "Line 2 of file '<string>': This type cannot be converted to an integer");
}

TEST_F(FrontEnd, MainProgramStartsWithItsSourceMarker) {
    ASSERT_TRUE(compile("Local a = 1\nb = a\n"));
    // This is the shape statementOf relies on: the marker first, then the list of statements. The
    // EMPTY_STMT at its end comes from the last line end.
    EXPECT_EQ(bodyOf("_main"),
              "(STMT_LIST (CHANGE_FILE \"<string>\") (STMT_LIST (ASSIGN (VAR_IDENT a:%) (INT_LITERAL 1:%)) "
              "(ASSIGN (VAR_VALUE b:%) (VAR_VALUE a:%)) (EMPTY_STMT)))");
    // Assigning to b declares it, as the explicit option is off, so it counts as a local next to
    // the declared a. Both are integers, which the count by type confirms.
    EXPECT_EQ(compilation_->parsedFunctions[function("_main")].locals.size(), 2u);
    EXPECT_EQ(function("_main")->localCounts()[VALUE_INT], 2);
    // Blank lines and comments only: an empty program.
    ASSERT_TRUE(compile("\n; nothing here\n\nRem\nx = )\nEndRem\n"));
    // The unfinished expression between Rem and EndRem would be a parse error if it were read.
    // With nothing left, the second child is a single EMPTY_STMT and not a list.
    EXPECT_EQ(bodyOf("_main"), "(STMT_LIST (CHANGE_FILE \"<string>\") (EMPTY_STMT))");
}

TEST_F(FrontEnd, DeeplyNestedSourceStopsWithStackOverflow) {
    // Deeper than the nesting limit, whatever the stack frames of the build.
    const std::string text = "x = " + std::string(20000, '(') + "1" + std::string(20000, ')');
    // Nesting that is too deep must end as an ordinary compile error with a line number, so that a
    // host gets a message instead of a crash.
    EXPECT_EQ(errorOf(text), "Line 1 of file '<string>': parser stack overflow");
}

// An imported function's parameters are known by position only: "param0", "param1", ..., also when the module
// carries its functions' local names.
TEST_F(FrontEnd, ImportedFunctionsNameTheirParametersByPosition) {
    // mkdtemp writes the folder's final name over the X characters, so the pattern has to be a
    // writable array and not a string literal.
    char pattern[] = "/tmp/kestrel-front-end-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // The module repository and the command set go with the test, whatever its outcome.
    struct Repository {
        // The braces at the end of the declaration set only the folder; the command set is created
        // by the initialiser of `handle`. The destructor also runs when an ASSERT returns early.
        // It resets the repository before it removes the folder, so the engine is not left
        // pointing at a folder that is gone.
        std::string folder;
        KRL_CommandSet handle = KRL_CreateCommandSet(kHostSet);
        ~Repository() {
            KRL_DeleteCommandSet(handle);
            KRL_SetRepository("", KRL_REPOSITORY_MODULE);
            std::filesystem::remove_all(folder);
        }
    } repository{pattern};
    ASSERT_EQ(KRL_SetRepository(pattern, KRL_REPOSITORY_MODULE), 1);
    const KRL_CommandSet handle = repository.handle;
    // The flag for variable information makes the module carry the names count and factor. Without
    // it the test would not show that an import passes them over.
    const KRL_Module module =
        KRL_CompileString("Function Scaled#(count%, factor# = 2.0)\n Return count * factor\nEnd Function\n", handle,
                          "lib.bbm", KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO);
    ASSERT_NE(module, 0u) << KRL_GetLastErrorMsg();
    EXPECT_EQ(KRL_SaveModule(module), 1) << KRL_GetLastErrorMsg();
    // The module is saved and its handle given up before the import, so the script below refers to
    // it by the name "lib.bbm" alone.
    KRL_ReleaseModule(module);

    // This compiles with the fixture's own command set, not with the exported handle; both are
    // made from the text of kHostSet. The call gives one argument, so it also needs the default of
    // the second to survive in the saved module.
    EXPECT_EQ(errorOf("Using \"lib.bbm\"\nx# = Scaled(3)\n"), "compiled");
    const FuncSymbol* scaled = function("Scaled");
    ASSERT_NE(scaled, nullptr);
    ASSERT_EQ(scaled->parameterCount(), 2);
    EXPECT_EQ(scaled->parameterName(0), "param0");
    EXPECT_EQ(scaled->parameterName(1), "param1");
    EXPECT_EQ(scaled->defaultCount, 1);
}

TEST_F(FrontEnd, CompileStringExportReportsCompileErrors) {
    const KRL_CommandSet handle = KRL_CreateCommandSet(kHostSet);
    ASSERT_NE(handle, 0u);
    // A compile error gives the null handle and leaves its code and message as the last error,
    // with the same wording that the fixture sees.
    EXPECT_EQ(KRL_CompileString("x = (1 +\n", handle, "out.krm", 0), 0u);
    EXPECT_EQ(KRL_GetLastError(), kErrParse);
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "Line 1 of file '<string>': parse error");
    // The script itself is correct, so the failure can come only from the command set handle: 0 is
    // never a valid one.
    EXPECT_EQ(KRL_CompileString("x = 1\n", 0, "out.krm", 0), 0u);
    EXPECT_EQ(KRL_GetLastError(), kErrCommandSetHandle);
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "Invalid Command set handle");
    // The failed compilations have not used up the command set: its handle is still valid and is
    // deleted here.
    EXPECT_EQ(KRL_DeleteCommandSet(handle), 1);
}

}  // namespace
}  // namespace kestrel

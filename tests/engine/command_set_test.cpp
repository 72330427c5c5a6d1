// Command-set parser, numbering, lookups and writer, driven through the engine's internal interface.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/runtime/command_set.h"
#include "kestrel.h"

using namespace kestrel;
namespace fs = std::filesystem;

namespace {

// A folder of command-set files that Include lines and loads resolve in.
class CommandSetFiles : public ::testing::Test {
protected:
    // The folder name contains the test name, so tests of one run do not see each other's files.
    // The folder must exist before write() is called, because opening an output file does not
    // create directories.
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("command_set_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
        // An empty result stands for a file that does not exist; the parser turns it into error
        // code 3. The lambda captures the fixture and reads folder_ at each call, so it must not
        // outlive the test.
        resolver_ = [this](const std::string& name) -> std::optional<std::string> {
            fs::path path = folder_ / name;
            if (!fs::is_regular_file(path)) return std::nullopt;
            return path.string();
        };
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before a following parse opens it.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }
    // Leaves last_ alone, so a test can parse further texts while it still holds a reference from
    // parseOk.
    CommandSetResult parse(const std::string& text) { return createCommandSetFromText(text, resolver_); }
    // The returned reference points into last_. The next parseOk replaces that result, so a test
    // must be done with the first set before it asks for a second one.
    CommandSet& parseOk(const std::string& text) {
        last_ = parse(text);
        EXPECT_EQ(last_.errorMessage, "");
        // The function returns a reference, so ASSERT macros, which need a void function, cannot
        // be used here. The exception ends the test before a null set is dereferenced.
        if (!last_.set) throw std::runtime_error("parse failed: " + last_.errorMessage);
        return *last_.set;
    }

    fs::path folder_;
    CommandSetFileResolver resolver_;
    CommandSetResult last_;
};

// Joins name and number in table order, so one string comparison checks both the order of
// commandsById and the index stored in each symbol. Each entry ends in a space, the last one too.
std::string ids(const CommandSet& set) {
    std::string text;
    for (const FuncSymbol* f : set.commandsById) text += f->name.str() + "=" + std::to_string(f->functionIndex) + " ";
    return text;
}

}  // namespace

TEST_F(CommandSetFiles, BadTextsFailWithTheirMessage) {
    struct Case {
        const char* text;
        // 2 is a text that does not parse, 3 an included file that cannot be opened.
        int code;
        const char* message;
    } cases[] = {
        {"", 2, "Command set parse error: read error"},
        {"Function f()\n", 2, "Command set parse error: '.set <command set name>' expected in command set"},
        {".set name\n", 2, "Command set parse error: '.set <command set name>' expected in command set"},
        {".set \"open\n", 2, "Command set parse error: '.set <command set name>' expected in command set"},
        {".set \"s\"\n!bogus rest\n", 2, "Command set parse error: unknown option 'bogus' (line 2)"},
        {".set \"s\"\n!heapLimit\n", 2, "Command set parse error: heap limit in megabytes expected (line 2)"},
        {".set \"s\"\n!heapLimit 0\n", 2, "Command set parse error: heap limit in megabytes expected (line 2)"},
        {".set \"s\"\n!heapLimit -5\n", 2, "Command set parse error: heap limit in megabytes expected (line 2)"},
        {".set \"s\"\nFunction f()\n\nF%(a)\n", 2, "Command set parse error: duplicate command name 'F' (line 4)"},
        {".set \"s\"\nEntryPoint main()\nEntryPoint Main()\n", 2,
         "Command set parse error: duplicate interface function name 'Main' (line 3)"},
        {".set \"s\"\nFunction f(w.Widget)\n", 2,
         "Command set parse error: class 'Widget' not found in command set 's' (line 2)"},
        {".set \"s\"\n1f()\n", 2, "Command set parse error: invalid first character in function identifier (line 2)"},
        {".set \"s\"\n  .endset\n", 2,
         "Command set parse error: invalid first character in function identifier (line 2)"},
        {".set \"s\"\nf\n", 2, "Command set parse error: expecting '(' (line 2)"},
        {".set \"s\"\nf(a,b\n", 2, "Command set parse error (line 2 of command set s)"},
        {".set \"s\"\nf(a b)\n", 2, "Command set parse error (line 2 of command set s)"},
        {".set \"s\"\nf>x()\n", 2, "Command set parse error: No matching '<' for '>' at line 2"},
        {".set \"s\"\nf<x()\n", 2, "Command set parse error: expecting closing '>' at line 2"},
        {".set \"s\"\nf(a$=x)\n", 2, "Command set parse error: Expecting `\"' at line 2 of command set s"},
        {".set \"s\"\nf(a$=\"x)\n", 2, "Command set parse error: Unterminated string literal at line 2 of command set s"},
        {".set \"s\"\nType T\nEnd Type\nf(t.T=0)\n", 2,
         "Command set parse error: Parameter t cannot have a default value because it's not of integer, float or "
         "string type (line 4 of command set s)"},
        {".set \"s\"\nGlobal g%\nGlobal G#\n", 2,
         "Command set parse error: duplicate global variable or constant name 'G' (line 3)"},
        {".set \"s\"\nDim a%\n", 2, "Command set parse error: '(' expected (line 2)"},
        {".set \"s\"\nConst c% 5\n", 2, "Command set parse error: '=' expected (line 2)"},
        {".set \"s\"\nType T\nEnd Type\nConst c.T = 1\n", 2,
         "Command set parse error: invalid type for constant value (line 4)"},
        {".set \"s\"\nConst c$ = x\n", 2, "Command set parse error: opening '\"' expected (line 2)"},
        {".set \"s\"\nConst c$ = \"a;b\"\n", 2, "Command set parse error: closing '\"' expected (line 2)"},
        {".set \"s\"\nType  \n", 2, "Command set parse error: name of type expected (line 2)"},
        {".set \"s\"\nType T", 2, "Command set parse error: name of type expected (line 2)"},
        {".set \"s\"\nType T<x\n", 2, "Command set parse error: '>' expected (line 2)"},
        {".set \"s\"\nType T\nEnd Type\nType t\n", 2, "Command set parse error: duplicate class name 't' (line 4)"},
        {".set \"s\"\nType T\n\tField a\n", 2,
         "Command set parse error: end of file found while parsing type 'T' (line 3)"},
        {".set \"s\"\nType T\n.endset\nEnd Type\n", 2,
         "Command set parse error: end of file found while parsing type 'T' (line 3)"},
        {".set \"s\"\nType T\nEnd Class\n", 2, "Command set parse error: 'Type' expected (line 3)"},
        {".set \"s\"\nType T\nEndType\n", 2, "Command set parse error: 'Type' expected (line 3)"},
        {".set \"s\"\nType T\nFunction f()\n", 2, "Command set parse error: 'Field' expected (line 3)"},
        {".set \"s\"\nType T\nField a,\n", 2, "Command set parse error: field name expected (line 3)"},
        // A nameless field or parent is refused wherever it stands: nothing could name it, and the written text of
        // a nameless parent would not read back.
        {".set \"s\"\nType T\nField %, a\n", 2, "Command set parse error: field name expected (line 3)"},
        {".set \"s\"\nType T\nField ; note\n", 2, "Command set parse error: field name expected (line 3)"},
        {".set \"s\"\nType T Extends ;\n", 2, "Command set parse error: name of type expected (line 2)"},
        {".set \"s\"\nType T\nField a% b%\n", 2, "Command set parse error: expecting a coma (line 3)"},
        {".set \"s\"\nType T\nField a b\n", 2, "Command set parse error: unknown type for field 'a' (line 3)"},
        {".set \"s\"\nType T\nMethod m()\nMethod M%()\n", 2,
         "Command set parse error: Duplicate method name 'M' in class 'T'"},
        {".set \"s\"\nType A\nMethod m%(x#)\nEnd Type\nType B Extends A\nMethod m%(x$)\n", 2,
         "Command set parse error: Invalid override: method 'm' has a different signature in 'B' and 'A'"},
        {".set \"s\"\nInclude missing.bcs\n", 2, "Command set parse error: expecting opening '\"' at line 2"},
        {".set \"s\"\nInclude \"missing.bcs\n", 2, "Command set parse error: expecting closing '\"' at line 2"},
        {".set \"s\"\nInclude \"missing.bcs\"\n", 3, "Command set parse error: unable to open file 'missing.bcs'"},
        {".set \"s\"\n.set \"inner\"\nf(x.Later)\n.endset\n", 2,
         "Command set parse error: class 'Later' not found in command set 'inner' (line 3)"},
    };
    for (const Case& c : cases) {
        CommandSetResult result = parse(c.text);
        // A failed parse hands out no partial set; the commands read before the bad line are gone
        // with it.
        EXPECT_EQ(result.set, nullptr) << c.text;
        EXPECT_EQ(result.errorCode, c.code) << c.text;
        EXPECT_EQ(result.errorMessage, c.message) << c.text;
    }
}

TEST_F(CommandSetFiles, HeaderOptionsAndComments) {
    // Leading blanks, the case of the keyword, a tab as separator and text after the closing quote
    // are all accepted in the header.
    CommandSet& empty = parseOk("  .SET\t\"Host set\" whatever follows\n");
    EXPECT_EQ(empty.name, "Host set");
    EXPECT_TRUE(empty.functions.empty());
    EXPECT_FALSE(empty.options.classes);
    // An empty name is valid as long as the quotes are there, and the header needs no line feed
    // after it.
    EXPECT_EQ(parseOk(".set \"\"").name, "");

    // Covers CR LF line ends, both comment signs, an option given twice, text after an option, and
    // an option behind the word "Function", which is skipped before the rest of the line is looked
    // at.
    CommandSet& set = parseOk(".set \"o\"\r\n; comment\r\n' another\r\n\r\n!CLASSES\r\n!explicit rest\r\n"
                              "Function !altsyntax\r\n!classes\r\n\t!typeInference\r\n");
    EXPECT_TRUE(set.options.classes);
    EXPECT_TRUE(set.options.explicitDeclarations);
    EXPECT_TRUE(set.options.altsyntax);
    EXPECT_TRUE(set.options.typeInference);
    // An option that is not named stays off, even with others switched on around it.
    EXPECT_FALSE(set.options.reflection);
}

TEST_F(CommandSetFiles, FunctionsParametersAndDefaults) {
    CommandSet& set = parseOk(
        ".set \"f\"\n"
        "Function Draw<drawImpl>%( x# , y#=-1.5e2, name$=\"a,b)c=d\", flag=TRUE, off%=False, n = -42 )\n"
        "draw2 ( ) ; trailing text\n"
        "Type Img\nEnd Type\n"
        "load.Img(path$, two, two)\n"
        "EntryPoint onStart(a%)\n");
    // Lookup ignores letter case. The second argument false keeps the search to this set; true
    // also looks in included sets.
    FuncSymbol* draw = set.findFunction("DRAW", false);
    ASSERT_NE(draw, nullptr);
    // The text in angle brackets is the internal name; it stands between the command name and its
    // result type mark.
    EXPECT_EQ(draw->internalName(), "drawImpl");
    EXPECT_EQ(draw->resultType().kind, kTypeInt);
    EXPECT_EQ(draw->description(), "f");
    EXPECT_EQ(draw->line, 2);
    ASSERT_EQ(draw->parameterCount(), 6);
    // Of the six parameters only x has no default, which leaves five.
    EXPECT_EQ(draw->defaultCount, 5);  // the "=" inside the quoted text is not a default
    EXPECT_FLOAT_EQ(draw->parameterDefault(1).floatValue, -150.0f);
    EXPECT_EQ(draw->parameterDefault(2).text, "a,b)c=d");
    // The words TRUE and False are read as 1 and 0, whatever their case, and whether or not the
    // parameter carries the % mark.
    EXPECT_EQ(draw->parameterDefault(3).intValue, 1);
    EXPECT_EQ(draw->parameterDefault(4).intValue, 0);
    // The type mark is not part of the stored parameter name.
    EXPECT_EQ(draw->parameterName(4), "off");
    EXPECT_EQ(draw->parameterDefault(5).intValue, -42);
    // Counts are kept per value kind: x and y are floats, name is a string, and flag, off and n
    // are integers because a parameter without a mark is an integer.
    EXPECT_EQ(draw->paramCounts()[VALUE_FLOAT], 2);
    EXPECT_EQ(draw->paramCounts()[VALUE_STRING], 1);
    EXPECT_EQ(draw->paramCounts()[VALUE_INT], 3);
    // A slot is the position among parameters of the same kind, not in the whole list: n is the
    // sixth parameter but the third integer, so its slot is 2.
    EXPECT_EQ(draw->parameterSlots()[5], 2);
    // The full name holds the types alone, without parameter names or defaults; unmarked
    // parameters appear with their % mark.
    EXPECT_EQ(draw->fullName(), "Draw%(#,#,$,%,%,%)");
    // For a plain command the key is built from the internal name and folded to lower case, so
    // drawImpl is found as "drawimpl". Methods keep their case, as the key of Move_ shows further
    // down.
    EXPECT_EQ(set.commandsByInternalFullName.at("drawimpl%(#,#,$,%,%,%)"), draw);

    EXPECT_EQ(set.findFunction("draw2", false)->parameterCount(), 0);
    FuncSymbol* load = set.findFunction("load", false);
    // The class after the dot is the result type, and it is the very symbol that the Type line
    // created, not a copy.
    EXPECT_EQ(load->resultType().classSymbol, set.findClass("img", false));
    EXPECT_EQ(load->resultType().kind, kTypeHostType);
    EXPECT_EQ(load->parameterName(2), "two");  // parameters may share a name
    // Entry points are kept apart from commands: the normal lookup does not find them, their own
    // table is keyed by the lower-case name, and the index stays -1 because they take no command
    // number.
    EXPECT_EQ(set.findFunction("onStart", false), nullptr);
    EXPECT_EQ(set.interfaceFunctions.at("onstart")->functionIndex, -1);

    // The keyword "Function" changes nothing: both spellings collide.
    EXPECT_EQ(parse(".set \"f\"\nFunction go()\ngo%()\n").errorMessage,
              "Command set parse error: duplicate command name 'go' (line 3)");
}

// The declarations mix names with and without a type mark, trailing comments, and a class given
// after a colon, to check that each is cut off at the right place.
TEST_F(CommandSetFiles, GlobalsArraysAndConstants) {
    CommandSet& set = parseOk(
        ".set \"g\"\n"
        "Global score ; comment\n"
        "Global ratio# : 12\n"
        "Dim grid%(10, 20) ' sizes are not kept\n"
        "Dim names$()\n"
        "Const MAX_SHIPS% = -12abc\n"
        "Const PI# = 3.25\n"
        "Const title$ = \"Void: rend\" ; comment\n"
        "Type Ship\nEnd Type\n"
        "Global player:Ship\n");
    VarSymbol* score = set.findVariable("SCORE", false);
    ASSERT_NE(score, nullptr);
    // Without a type mark a global is an integer.
    EXPECT_EQ(score->type.kind, kTypeInt);
    EXPECT_EQ(score->storageClass, STORAGE_GLOBAL);
    EXPECT_TRUE(score->isHostVariable);
    EXPECT_EQ(set.findVariable("grid", false)->type.dimensionCount, 2);
    // Just the number of dimensions is recorded; each size is -1, whatever the text gave.
    EXPECT_EQ(set.findVariable("grid", false)->type.dimensionSizes, (std::vector<int32_t>{-1, -1}));
    // Empty parentheses still make an array of one dimension, as there is no comma to count.
    EXPECT_EQ(set.findVariable("names", false)->type.dimensionCount, 1);
    VarSymbol* maxShips = set.findVariable("max_ships", false);
    EXPECT_EQ(maxShips->storageClass, STORAGE_CONSTANT);
    // Reading an integer stops at the first character that is not a digit, so "-12abc" gives -12
    // without an error.
    EXPECT_EQ(maxShips->value().intValue, -12);
    EXPECT_FLOAT_EQ(set.findVariable("pi", false)->value().floatValue, 3.25f);
    // The colon and blank inside the quotes belong to the value, and the comment after them does
    // not.
    EXPECT_EQ(set.findVariable("title", false)->value().text, "Void: rend");
    EXPECT_EQ(set.findVariable("player", false)->type.classSymbol, set.findClass("ship", false));

    // Slots follow the name order over globals and constants together.
    std::string order;
    // The slot follows each name directly, so "MAX_SHIPS1" is slot 1. The order ignores case:
    // MAX_SHIPS stands between grid and names.
    for (const VarSymbol* v : set.globalsBySlot) order += v->name.str() + std::to_string(v->slot) + " ";
    EXPECT_EQ(order, "grid0 MAX_SHIPS1 names2 PI3 player4 ratio5 score6 title7 ");
}

TEST_F(CommandSetFiles, FloatTextsReadAsCReadsThem) {
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        // 1e50 exceeds the float range and becomes infinity, while 1e-50 is too small and becomes
        // 0. Trailing letters end the number, and a text without one gives 0 instead of an error.
        const char* text;
        float value;
    } cases[] = {{"-2.5e1x", -25.0f}, {"+.5", 0.5f}, {"1e-50", 0.0f}, {"1e50", infinity},
                 {"-1e50", -infinity}, {"0x10", 16.0f}, {"abc", 0.0f}, {"", 0.0f}};
    for (const Case& c : cases) {
        // Constants and parameter defaults go through the same texts, so a difference between the
        // two readings would show up here.
        CommandSet& set = parseOk(std::string(".set \"f\"\nConst k# = ") + c.text + "\nf(a#=" + c.text + ")\n");
        // Exact comparison is fine: the finite values are exactly representable as floats, and
        // infinity equals itself.
        EXPECT_EQ(set.findVariable("k", false)->value().floatValue, c.value) << c.text;
        EXPECT_EQ(set.findFunction("f", false)->parameterDefault(0).floatValue, c.value) << c.text;
    }
}

// Base covers the field and method forms, and Derived what a subclass takes over: one method that
// overrides and one that is new.
TEST_F(CommandSetFiles, TypesFieldsAndMethods) {
    CommandSet& set = parseOk(
        ".set \"t\"\n"
        "Abstract Type Base<TBase> : 3\n"
        "\tField id, speed# ,label$ ; comment\n"
        "\tField owner.Base\n"
        "\n"
        "\tMethod move<Move_>%(dx#, dy#=0.5)\n"
        "End Type\n"
        "Type Derived Extends Base\n"
        "\tField extra%\n"
        "\tMethod move%(a#, b#)\n"
        "\tMethod other(p.Base)\n"
        "End   Type\n");
    ClassSymbol* base = set.findClass("base", false);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->internalName, "TBase");
    EXPECT_TRUE(base->isAbstract);
    EXPECT_TRUE(base->isHostType);
    EXPECT_FALSE(base->notYetDefined);
    // One Field line can declare several fields, each with its own mark: three on the first line
    // and owner on the second.
    ASSERT_EQ(base->fields.size(), 4u);
    EXPECT_EQ(base->fields[1]->name, "speed");
    EXPECT_EQ(base->fields[1]->type.kind, kTypeFloat);
    // Each field takes 4 bytes: id at 0, speed at 4, label at 8. With owner at 12 the type's own
    // fields end at 16.
    EXPECT_EQ(base->fields[2]->ownOffset, 8);
    // A type may name itself in a field, so its symbol has to be known before its body is read.
    EXPECT_EQ(base->fields[3]->type.classSymbol, base);
    EXPECT_EQ(base->ownFieldBytes, 16);

    FuncSymbol* move = base->findOwnMethod("MOVE");
    ASSERT_NE(move, nullptr);
    EXPECT_TRUE(move->isMethod);
    EXPECT_EQ(move->owner, base);
    // dx and dy are followed by a hidden third parameter, self, which is appended last and has the
    // type of the owning class.
    ASSERT_EQ(move->parameterCount(), 3);
    EXPECT_EQ(move->parameterName(2), "self");
    EXPECT_EQ(move->parameterType(2).classSymbol, base);
    // self counts as an integer value. It is the only one here, as dx and dy are floats, so it
    // gets slot 0 of that kind.
    EXPECT_EQ(move->parameterSlots()[2], 0);
    EXPECT_EQ(move->paramCounts()[VALUE_INT], 1);
    EXPECT_EQ(move->defaultCount, 1);
    // The printed signature leaves self out and puts the class name in front.
    EXPECT_EQ(move->fullName(), "Base.move%(#,#)");
    // The key consists of the internal name and the signature; it keeps its case and has no class
    // prefix.
    EXPECT_EQ(set.commandsByInternalFullName.at("Move_%(#,#)"), move);

    ClassSymbol* derived = set.findClass("derived", false);
    // Abstract belongs to the one type that was marked and does not pass to its subclasses.
    EXPECT_FALSE(derived->isAbstract);
    EXPECT_EQ(derived->parent(), base);
    // The offset in the object includes the parent's fields: 16 bytes of Base plus the field's own
    // offset 0.
    EXPECT_EQ(derived->fields[0]->objectOffset(), 16);
    // Renamed parameters and a missing default do not prevent an override, as the types agree. The
    // inherited method is not counted among the type's own.
    EXPECT_EQ(derived->methods.size(), 2u);
    EXPECT_EQ(base->index, 0);
    EXPECT_EQ(derived->index, 1);
}

// A class may be used before its Type line. The first mention creates a symbol, and the Type line
// later completes that same symbol instead of making another.
TEST_F(CommandSetFiles, ForwardClassesAndImplicitParents) {
    CommandSet& set = parseOk(
        ".set \"fw\"\n"
        "spawn.Ship(kind.Hull)\n"
        "Type Ship<TShip> Extends Craft\n"
        "End Type\n"
        "Type Hull\nEnd Type\n");
    ClassSymbol* ship = set.findClass("ship", false);
    // Both lookups must lead to one object; otherwise spawn would keep an empty placeholder as its
    // result type.
    EXPECT_EQ(set.findFunction("spawn", false)->resultType().classSymbol, ship);
    EXPECT_EQ(ship->internalName, "TShip");
    EXPECT_FALSE(ship->notYetDefined);
    // Craft has no Type line. Being named after Extends is enough to define it, but it is not
    // marked as a host type. A class that only appears in a parameter list is an error instead.
    ClassSymbol* craft = set.findClass("craft", false);
    ASSERT_NE(craft, nullptr);
    EXPECT_FALSE(craft->notYetDefined);
    EXPECT_FALSE(craft->isHostType);
    EXPECT_EQ(ship->parent(), craft);

    // A forward class that extends its own subclass would make the tree a loop.
    EXPECT_EQ(parse(".set \"x\"\nf(a.A)\nType B Extends A\nEnd Type\nType A Extends B\nEnd Type\n").errorMessage,
              "Command set parse error: type 'A' cannot extend 'B' (line 5)");
    // Extending itself is the shortest loop; the comparison ignores case, so 'a' is recognised as
    // 'A'.
    EXPECT_EQ(parse(".set \"x\"\nType A Extends a\n").errorMessage,
              "Command set parse error: type 'A' cannot extend 'a' (line 2)");
}

TEST_F(CommandSetFiles, CommandsAndMethodsAreNumberedInNameOrder) {
    CommandSet& set = parseOk(
        ".set \"n\"\n"
        "ab()\nb%()\na_x()\nA1()\n"
        "Type Widget\n\tMethod m3()\n\tMethod m1%(x#)\n\tMethod m2()\nEnd Type\n"
        "Type Alpha\n\tMethod z()\nEnd Type\n"
        "EntryPoint main()\n");
    // Numbers start at 256 with the plain commands, sorted by lower-case name: '1' sorts before
    // '_', and '_' before 'b'. Then come the methods, class by class in name order, Alpha before
    // Widget. Inside a class they keep the order of declaration, hence m3, m1, m2. The entry point
    // takes no number.
    EXPECT_EQ(ids(set), "A1=256 a_x=257 ab=258 b=259 z=260 m3=261 m1=262 m2=263 ");

    // Replaces the set that the first reference pointed to, so that one must not be used from here
    // on.
    CommandSet& tree = parseOk(".set \"c\"\nType A\nEnd Type\nType B Extends A\nEnd Type\nType C Extends A\nEnd Type\n");
    EXPECT_EQ(tree.findClass("A", false)->index, 0);
    // A parent comes before its subclasses, and of two subclasses the one declared later comes
    // first: C gets 1 and B gets 2.
    EXPECT_EQ(tree.findClass("C", false)->index, 1);
    EXPECT_EQ(tree.findClass("B", false)->index, 2);
    ASSERT_EQ(tree.classesByIndex.size(), 3u);
    EXPECT_EQ(tree.classesByIndex[1]->name, "C");
}

TEST_F(CommandSetFiles, IncludedSetsComeAfterTheirEnclosingSet) {
    CommandSet& set = parseOk(
        ".set \"outer\"\n"
        "zeta()\n"
        ".set \"first\"\n"
        "!classes\n"
        "shared()\n"
        "Type Base\n\tMethod fly()\nEnd Type\n"
        ".set \"deep\"\nbottom()\n.ENDSET\n"
        ".endset\n"
        ".set \"second\"\nshared%()\nGlobal g\n.endset\n"
        "Type Child Extends Base\n\tMethod fly()\n\tMethod land()\nEnd Type\n"
        "alpha()\n"
        "Global g\n");
    // Each set is numbered completely, commands and then methods, before its included sets follow
    // depth first. That is why bottom, in a set inside "first", comes before the shared of
    // "second", and why alpha gets 256 although it stands near the end of the text.
    EXPECT_EQ(ids(set), "alpha=256 zeta=257 fly=258 land=259 shared=260 fly=261 bottom=262 shared=263 ");
    ASSERT_EQ(set.includedSets.size(), 2u);
    CommandSet& first = *set.includedSets[0];
    // Options apply to the set that names them; neither direction of nesting passes them on.
    EXPECT_TRUE(first.options.classes);
    EXPECT_FALSE(set.options.classes);
    EXPECT_EQ(first.rootSet, &set);
    // rootSet is the outermost set and not the direct parent: "deep" lies inside "first" and still
    // points to the outer set.
    EXPECT_EQ(first.includedSets[0]->rootSet, &set);
    EXPECT_EQ(first.commandsById.size(), 0u);  // tables live in the root only

    EXPECT_EQ(set.findFunction("bottom", false), nullptr);
    EXPECT_EQ(set.findFunction("BOTTOM", true)->functionIndex, 262);
    // When two included sets have the same name, the wide lookup returns the one from the set
    // included first.
    EXPECT_EQ(set.findFunction("shared", true), first.findFunction("shared", false));
    // The set's own symbols win over those of included sets.
    EXPECT_EQ(set.findVariable("g", true), set.findVariable("g", false));
    // Slots run on across sets: the outer g has 0, so the g of "second" gets 1.
    EXPECT_EQ(set.includedSets[1]->findVariable("g", false)->slot, 1);

    // Child lives in the outer set, its parent in an included one: both are indexed before the tables are built.
    ClassSymbol* child = set.findClass("child", false);
    ClassSymbol* base = set.findClass("base", true);
    EXPECT_EQ(child->parent(), base);
    EXPECT_EQ(base->index, 0);
    EXPECT_EQ(child->index, 1);
    ASSERT_EQ(set.classesByIndex.size(), 2u);
    EXPECT_EQ(set.classesByIndex[0], base);
    EXPECT_EQ(set.classesByIndex[1], child);
}

TEST_F(CommandSetFiles, ForwardClassOfAnIncludedSetIsDefinedInPlace) {
    CommandSet& set = parseOk(
        ".set \"outer\"\n"
        ".set \"inner\"\nmake.Thing()\n.endset\n"
        "Type Thing<TThing>\n\tMethod use()\nEnd Type\n");
    CommandSet& inner = *set.includedSets[0];
    ClassSymbol* thing = inner.findClass("thing", false);
    ASSERT_NE(thing, nullptr);
    // The class stays in the set that first mentioned it, even though its Type line stands in the
    // enclosing one.
    EXPECT_EQ(set.findClass("thing", false), nullptr);
    EXPECT_EQ(thing->internalName, "TThing");
    EXPECT_EQ(set.commandsByInternalFullName.count("use()"), 1u);  // registered in the enclosing set
    // The method is numbered with its class, in the inner set, and so comes after make. Numbered
    // with the outer set it would have been 256.
    EXPECT_EQ(ids(set), "make=256 use=257 ");
}

TEST_F(CommandSetFiles, HostTypesSharingAnInternalNameKeepTheFirst) {
    CommandSet& set = parseOk(
        ".set \"s\"\n"
        "Type A\n\tMethod size<Size>%(x#)\nEnd Type\n"
        "Type B\n\tMethod size<Size>%(y#)\nEnd Type\n");
    // Both methods have the key "Size%(#)", as parameter names are not part of it. The second
    // registration neither fails nor replaces the entry.
    EXPECT_EQ(set.commandsByInternalFullName.size(), 1u);
    EXPECT_EQ(set.commandsByInternalFullName.at("Size%(#)")->owner, set.findClass("A", false));
}

// A file's line longer than 2047 characters is read as pieces of 2047, each a line of its own; a text's line is
// read whole.
TEST_F(CommandSetFiles, LongFileLinesAreReadInPieces) {
    // The semicolon and 2046 letters fill the first piece exactly, so "cut()" starts the second.
    const std::string longComment = ";" + std::string(2046, 'x') + "cut()\n";
    const std::string body = longComment + "1bad\n";
    write("long.bcs", ".set \"long\"\n" + body);
    write("part.bcs", body);
    // "cut()" is the long line's second piece, so the bad line is counted one further.
    EXPECT_EQ(loadCommandSetFile("long.bcs", resolver_).errorMessage,
              "Command set parse error: invalid first character in function identifier (line 4)");
    EXPECT_EQ(parse(".set \"long\"\nInclude \"part.bcs\"\n").errorMessage,
              "Command set parse error: invalid first character in function identifier (line 5)");
    write("long.bcs", ".set \"long\"\n" + longComment);
    const CommandSetResult loaded = loadCommandSetFile("long.bcs", resolver_);
    ASSERT_NE(loaded.set, nullptr) << loaded.errorMessage;
    // The second piece no longer begins with a semicolon, so it is read as a declaration.
    EXPECT_NE(loaded.set->findFunction("cut", false), nullptr);
    // Exactly 2047 characters and the line feed: the line feed is a piece of its own, an empty line.
    write("long.bcs", ".set \"long\"\n;" + std::string(2046, 'x') + "\n1bad\n");
    EXPECT_EQ(loadCommandSetFile("long.bcs", resolver_).errorMessage,
              "Command set parse error: invalid first character in function identifier (line 4)");

    CommandSet& fromText = parseOk(".set \"long\"\n" + longComment);
    // Read from a text, the line stays whole and "cut()" remains part of the comment.
    EXPECT_EQ(fromText.findFunction("cut", false), nullptr);
}

TEST_F(CommandSetFiles, IncludeReadsIntoTheSameSetAndKeepsCounting) {
    write("part.bcs", "; included\nfromFile%()\nGlobal inFile\n");
    write("other.bcs", "fromOther()\n");
    write("broken.bcs", "fine()\nbad(\n");
    // Import works like Include, and whatever follows the closing quote is skipped, even without a
    // blank.
    CommandSet& set = parseOk(".set \"i\"\nInclude \"part.bcs\" rest ignored\nImport \"other.bcs\"x\n");
    EXPECT_NE(set.findFunction("fromfile", false), nullptr);
    EXPECT_NE(set.findFunction("fromother", false), nullptr);
    // An included file adds to the set that includes it; only a nested .set line creates an
    // included set.
    EXPECT_TRUE(set.includedSets.empty());

    // The count runs on through included lines: line 2 of broken.bcs is line 4 of the whole text.
    CommandSetResult failed = parse(".set \"i\"\nInclude \"broken.bcs\"\n");
    EXPECT_EQ(failed.errorMessage, "Command set parse error (line 4 of command set i)");
    failed = parse(".set \"i\"\nInclude \"part.bcs\"\n1bad\n");
    EXPECT_EQ(failed.errorMessage,
              "Command set parse error: invalid first character in function identifier (line 6)");

    // Ten levels of inclusion are allowed, the eleventh is not; a file including itself stops there too.
    for (int level = 1; level <= 11; ++level) {
        write("level" + std::to_string(level) + ".bcs",
              level < 11 ? "Include \"level" + std::to_string(level + 1) + ".bcs\"\n" : "deepest()\n");
    }
    // Starting at level2 opens ten files, level2 to level11; starting at level1 opens eleven.
    EXPECT_EQ(parse(".set \"d\"\nInclude \"level2.bcs\"\n").errorMessage, "");
    EXPECT_EQ(parse(".set \"d\"\nInclude \"level1.bcs\"\n").errorMessage,
              "Command set parse error: maximum inclusion depth exceeded");
    // No separate check for cycles is needed for this to end: the depth limit stops it with the
    // same message.
    write("self.bcs", "Include \"self.bcs\"\n");
    EXPECT_EQ(parse(".set \"d\"\nInclude \"self.bcs\"\n").errorMessage,
              "Command set parse error: maximum inclusion depth exceeded");
}

TEST_F(CommandSetFiles, LoadingAFile) {
    // after() follows .EndSet and so belongs to the outer set again, where it sorts before run and
    // gets 256.
    write("host.bcs", ".set \"fromfile\"\r\nrun%(a$)\r\n.set \"inner\"\r\nnested()\r\n.EndSet\r\nafter()\r\n");
    CommandSetResult loaded = loadCommandSetFile("host.bcs", resolver_);
    ASSERT_NE(loaded.set, nullptr) << loaded.errorMessage;
    EXPECT_EQ(loaded.set->name, "fromfile");
    EXPECT_EQ(ids(*loaded.set), "after=256 run=257 nested=258 ");

    CommandSetResult missing = loadCommandSetFile("none.bcs", resolver_);
    EXPECT_EQ(missing.set, nullptr);
    EXPECT_EQ(missing.errorCode, 3);
    // The message has no "parse error" prefix, unlike that of a missing Include file, though the
    // code is 3 in both cases.
    EXPECT_EQ(missing.errorMessage, "Command set file 'none.bcs' not found");
}

TEST_F(CommandSetFiles, NestingIsBounded) {
    std::string text = ".set \"top\"\n";
    // Together with "top" this makes 256 open sets, the deepest nesting accepted. None has an
    // .endset; the end of the text closes them.
    for (int level = 1; level < 256; ++level) text += ".set \"n" + std::to_string(level) + "\"\n";
    CommandSet& set = parseOk(text + "inner()\n");
    // Sets without commands use up no numbers, so the only command gets the first one however deep
    // it lies.
    EXPECT_EQ(set.findFunction("inner", true)->functionIndex, 256);
    CommandSetResult tooDeep = parse(text + ".set \"last\"\n");
    EXPECT_EQ(tooDeep.errorMessage, "Command set parse error: command sets nested too deeply (line 257)");
}

TEST_F(CommandSetFiles, LongLinesAreReadWhole) {
    std::string params;
    for (int i = 0; i < 400; ++i) params += (i ? ", p" : "p") + std::to_string(i) + "#";
    CommandSet& set = parseOk(".set \"long\"\nwide(" + params + ")\n");
    // Makes sure the line really is longer than the pieces a file would be read in; with shorter
    // names the test would prove nothing.
    ASSERT_GT(params.size(), 2048u);
    EXPECT_EQ(set.findFunction("wide", false)->parameterCount(), 400);
}

TEST_F(CommandSetFiles, WriterPrintsTheSummary) {
    CommandSet& set = parseOk(
        ".set \"w\"\n"
        "!altsyntax\n!properties\n!annotations\n!explicit\n"
        "Function go<GoImpl>%(a#, b$=\"x\")\n"
        "stop()\n"
        "EntryPoint hidden()\n"
        "Abstract Type Ship<TShip>\n\tField hp, name$, other:Ship\n\tMethod fire#(target.Ship, n%=3)\nEnd Type\n"
        "Type Boat Extends Ship\nEnd Type\n"
        "Const LIMIT% = 4\n"
        "Dim grid#(3,3,3)\n"
        ".set \"inner\"\n!reflection\nping()\n.endset\n");
    // The summary is not a copy of the source. Options come in a fixed order, entry points and the
    // word Abstract are dropped, and so are parameter names, defaults and self. Constants appear
    // as Global without their value, and unmarked integers get their %. Variables follow slot
    // order, so grid precedes LIMIT, and included sets come last.
    EXPECT_EQ(set.writeToString(),
              ".set \"w\"\n"
              "!explicit\n!annotations\n!properties\n!altsyntax\n"
              "Function go<GoImpl>%(#,$)\n"
              "Function stop()\n"
              "Type Ship<TShip>\n"
              "\tField hp%\n\tField name$\n\tField other:Ship\n"
              "\tMethod fire#(:Ship,%)\n"
              "End Type\n"
              "Type Boat Extends Ship\n"
              "End Type\n"
              "Dim grid#(,,)\n"
              "Global LIMIT%\n"
              ".set \"inner\"\n!reflection\nFunction ping()\n.EndSet\n");
}

// The summary drops names, defaults and constant values, so the test compares what has to survive:
// numbers, signatures, the class tree and the variable table.
TEST_F(CommandSetFiles, WrittenTextReadsBackToTheSameTables) {
    CommandSet& original = parseOk(
        ".set \"rich\"\n"
        "!explicit\n!classes\n!serializing\n!scoping\n!properties\n!annotations\n"
        "!typeInference\n!assertions\n!customDebugger\n!funcpointers\n!reflection\n!altsyntax\n!HEAPLIMIT 48\n"
        "Function DrawText<draw_text>(txt$, x#=1.5, y#=-2, centred%=true)\n"
        "load.Image(path$=\"a, b\")\n"
        "count%()\n"
        "EntryPoint update(ms%)\n"
        "Type Image<TImage>\n\tField w%, h%\n\tField scale#, name$\n\tMethod getWidth%()\n"
        "\tMethod setWidth(w%)\n\tMethod blit(target.Image, x#, y#)\nEnd Type\n"
        "Abstract Type Sprite Extends Image\n\tField frame%\n\tMethod blit(t.Image, a#, b#)\nEnd Type\n"
        "Global score%\nGlobal hero.Sprite\nConst NAME$ = \"rich\"\nConst RATE# = 0.5\nDim table$(4,4)\n"
        // Subclasses that sort before their parent, and methods with the host's own names.
        "Type Vessel<TVessel>\n\tField hull%\n\tMethod dock<vessel_dock>%(at$)\nEnd Type\n"
        "Type Barge Extends Vessel\n\tField load%\nEnd Type\n"
        "Type Ark Extends Vessel\n\tMethod dock<ark_dock>%(at$)\nEnd Type\n"
        "Type Dinghy Extends Barge\nEnd Type\n"
        ".set \"extra\"\n!assertions\nextraCmd#(a%)\nType Extra\n\tField v#\n\tMethod poke()\nEnd Type\n"
        "Global extraGlobal$\n.set \"deeper\"\ndeep()\n.endset\n.endset\n"
        "zzz$(s$)\n");
    const std::string text = original.writeToString();
    // Uses parse and not parseOk, because original still refers to the set held in last_.
    CommandSetResult reread = parse(text);
    ASSERT_NE(reread.set, nullptr) << reread.errorMessage << "\n" << text;
    // Writing the reread set must give the same text again; otherwise the writer would print
    // something that the parser understands differently.
    EXPECT_EQ(reread.set->writeToString(), text);
    EXPECT_EQ(reread.set->options.heapLimitMegabytes, 48);

    // The sizes have to match before the loop, which uses one index for both tables.
    ASSERT_EQ(reread.set->commandsById.size(), original.commandsById.size());
    for (size_t i = 0; i < original.commandsById.size(); ++i) {
        FuncSymbol* before = original.commandsById[i];
        FuncSymbol* after = reread.set->commandsById[i];
        EXPECT_EQ(after->functionIndex, before->functionIndex);
        EXPECT_EQ(after->fullName(), before->fullName());
        EXPECT_EQ(after->paramCounts(), before->paramCounts());
        // Checks the internal names as well, such as draw_text, which the display names compared
        // above do not contain.
        EXPECT_EQ(after->internalFullName(), before->internalFullName());
    }
    ASSERT_EQ(reread.set->classesByIndex.size(), original.classesByIndex.size());
    for (size_t i = 0; i < original.classesByIndex.size(); ++i) {
        const ClassSymbol* before = original.classesByIndex[i];
        const ClassSymbol* after = reread.set->classesByIndex[i];
        EXPECT_EQ(after->name, before->name) << i;
        EXPECT_EQ(after->internalName, before->internalName) << i;
        // The two sets have separate symbols, so parents are compared by index and not by pointer;
        // -1 stands for a class without a parent.
        EXPECT_EQ(after->parent() ? after->parent()->index : -1, before->parent() ? before->parent()->index : -1) << i;
    }
    // Ark was declared after its sibling Barge, so it directly follows Vessel. If the writer
    // changed the order of siblings, the class indices would no longer agree.
    EXPECT_EQ(original.findClass("Vessel", false)->index + 1, original.findClass("Ark", false)->index);
    ASSERT_EQ(reread.set->globalsBySlot.size(), original.globalsBySlot.size());
    for (size_t i = 0; i < original.globalsBySlot.size(); ++i) {
        EXPECT_EQ(reread.set->globalsBySlot[i]->name, original.globalsBySlot[i]->name);
        EXPECT_EQ(reread.set->globalsBySlot[i]->type.kind, original.globalsBySlot[i]->type.kind);
    }
    ClassSymbol* image = reread.set->findClass("image", false);
    ASSERT_EQ(image->fields.size(), 4u);
    // w, h and scale take 4 bytes each, which puts name at 12.
    EXPECT_EQ(image->fields[3]->ownOffset, 12);
    // Reaches the command through both levels of nesting on one side and by the wide lookup on the
    // other, so the nesting itself must have survived too.
    EXPECT_EQ(reread.set->includedSets[0]->includedSets[0]->findFunction("deep", false)->functionIndex,
              original.findFunction("deep", true)->functionIndex);
}

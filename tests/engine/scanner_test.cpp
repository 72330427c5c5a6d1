// Scanner: tokens of both passes, the options that switch tokens on, the two syntaxes, comments, literals, line
// counting, includes and the messages of scanner errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/compiler/compilation.h"
#include "engine/compiler/scanner.h"

namespace kestrel {
namespace {

// The outcome of one scan, filled by scanAll and read by most tests below. The five vectors grow
// together, one entry per token, so an index found in tokens also selects that token's text,
// numbers and line in the others. Tokens gathered before an error stay in place.
struct Scanned {
    std::vector<int> tokens;       // up to and without the end of input
    std::vector<std::string> texts;  // value.text of each token
    std::vector<int32_t> ints;
    std::vector<float> floats;
    std::vector<int32_t> lines;  // value.line of each token
    int finalLine = 0;
    std::string error;  // the compile error that ended the scan, if any
};

// Scans the text to its end or its first error.
Scanned scanAll(std::string_view text, int pass = 2, CommandSetOptions options = {}, IncludeResolver includes = {}) {
    Scanner s;
    s.includeResolver = std::move(includes);
    s.setOptions(options);
    s.setCompilePass(pass);
    s.beginSourceFile("<string>");
    s.setInput(text);
    Scanned out;
    try {
        // The bound keeps a scanner that never reports the end of input from hanging the test run.
        // Such a scan returns 100000 tokens and then fails the caller's comparison.
        for (int guard = 0; guard < 100000; ++guard) {
            const int token = s.scanToken();
            if (token == TOK_END_OF_INPUT) {
                break;
            }
            out.tokens.push_back(token);
            out.texts.emplace_back(s.value.text);
            out.ints.push_back(s.value.intValue);
            out.floats.push_back(s.value.floatValue);
            out.lines.push_back(s.value.line);
        }
    } catch (const CompileError& error) {
        // Checked here for all callers: a compile error thrown by the scanner must carry code 2. A
        // mismatch is reported as a failure of whichever test called scanAll, and the message is
        // still recorded.
        EXPECT_EQ(error.code, 2);
        out.error = error.message;
    }
    // An error reported while scanning went on.
    if (out.error.empty() && s.reportedError) out.error = *s.reportedError;
    // Read after the catch, so it is also set for a scan that ended with an error.
    out.finalLine = s.currentLine;
    return out;
}

// Drops the error along with the values, so a scan that stopped early looks like a short token
// list. Tests that care about the difference call scanAll and check error as well.
std::vector<int> tokensOf(std::string_view text, CommandSetOptions options = {}) {
    return scanAll(text, 2, options).tokens;
}

TEST(Scanner, FullPassTokenTable) {
    CommandSetOptions alt;
    alt.altsyntax = true;
    // Some rows fix which words join. "End  Function" joins across two blanks, but "End  Inner"
    // does not and needs exactly one. "End Typed" and "Method Newton" match the keyword pair
    // without looking at the letter after it, so the rest ("d", "ton") follows as an identifier.
    // Numbers have no exponent: "1e5" is 1 and then the name e5. Block comments nest, so the first
    // EndRem in the nested row does not close the outer Rem.
    const struct {
        const char* text;
        std::vector<int> tokens;
    } cases[] = {
        {"End  Function", {TOK_END_FUNCTION}},
        {"End Method", {TOK_END_FUNCTION}},
        {"End  Inner", {TOK_IDENTIFIER, TOK_INNER}},
        {"End Inner", {TOK_END_INNER}},
        {"EndInner", {TOK_END_INNER}},
        {"Else If", {TOK_ELSEIF}},
        {"ElseIf", {TOK_ELSEIF}},
        {"Else   If", {TOK_ELSEIF}},
        {"EndIf", {TOK_ENDIF}},
        {"End If", {TOK_ENDIF}},
        {"End Typed", {TOK_END_TYPE, TOK_IDENTIFIER}},
        {"End Select", {TOK_END_SELECT}},
        {"=< <= => >= <> < > =", {TOK_LE, TOK_LE, TOK_GE, TOK_GE, TOK_NE, TOK_LT, TOK_GT, TOK_EQ}},
        {"Method Newton", {TOK_METHOD_NEW, TOK_IDENTIFIER}},
        {"Method Delete", {TOK_METHOD_DELETE}},
        {"Newton", {TOK_IDENTIFIER}},
        {"Forever1 Ifx Functional", {TOK_IDENTIFIER, TOK_IDENTIFIER, TOK_IDENTIFIER}},
        {"$", {TOK_STRING_SUFFIX}},
        {"a% b# c$", {TOK_IDENTIFIER, TOK_INT_SUFFIX, TOK_IDENTIFIER, TOK_FLOAT_SUFFIX, TOK_IDENTIFIER,
                      TOK_STRING_SUFFIX}},
        {"12x5", {TOK_INTEGER_LITERAL, TOK_IDENTIFIER}},
        {"1e5", {TOK_INTEGER_LITERAL, TOK_IDENTIFIER}},
        {"a\\b\\Name", {TOK_IDENTIFIER, TOK_FIELD_ACCESS, TOK_IDENTIFIER, TOK_FIELD_ACCESS, TOK_IDENTIFIER}},
        {"a\\nx", {TOK_IDENTIFIER, TOK_FIELD_ACCESS, TOK_IDENTIFIER}},
        {"o.T", {TOK_IDENTIFIER, TOK_TYPE_SEPARATOR, TOK_IDENTIFIER}},
        {"x = 1 : y = 2 ; comment", {TOK_IDENTIFIER, TOK_EQ, TOK_INTEGER_LITERAL, TOK_STATEMENT_SEPARATOR,
                                    TOK_IDENTIFIER, TOK_EQ, TOK_INTEGER_LITERAL}},
        {"x ;$ y", {TOK_IDENTIFIER, TOK_IDENTIFIER}},
        {"True False Pi", {TOK_INTEGER_LITERAL, TOK_INTEGER_LITERAL, TOK_FLOAT_LITERAL}},
        {"Int Nop Assert Public EachSub GetClassName", {TOK_IDENTIFIER, TOK_IDENTIFIER, TOK_IDENTIFIER,
                                                         TOK_IDENTIFIER, TOK_IDENTIFIER, TOK_IDENTIFIER}},
        {"a\nb", {TOK_IDENTIFIER, TOK_END_OF_LINE, TOK_IDENTIFIER}},
        {"a\r\nb\rc\r", {TOK_IDENTIFIER, TOK_END_OF_LINE, TOK_IDENTIFIER, TOK_IDENTIFIER}},  // carriage returns are blanks
        {"a ..  \nb", {TOK_IDENTIFIER, TOK_IDENTIFIER}},
        {"Rem x\nhidden\n  EndRem y", {TOK_IDENTIFIER}},
        {"Remark", {TOK_IDENTIFIER}},
        {"Rem\nRem inner\nEndRem\nhidden\nEndRem\nz", {TOK_END_OF_LINE, TOK_IDENTIFIER}},
        {"Using \"mod\"\nx", {TOK_END_OF_LINE, TOK_IDENTIFIER}},
        {"@ name = \"v\" x", {TOK_IDENTIFIER}},
        {"_ ! {", {TOK_ERROR, TOK_ERROR, TOK_ERROR}},
    };
    for (const auto& c : cases) {
        const Scanned scanned = scanAll(c.text);
        EXPECT_EQ(scanned.tokens, c.tokens) << c.text;
        // An error token and an error message are separate things: "_ ! {" yields three TOK_ERROR
        // tokens and still has to leave the message empty.
        EXPECT_EQ(scanned.error, "") << c.text;
    }
    // Under altsyntax "." accesses a field and ":" introduces a type, where the default syntax
    // uses "\" and ".". The ";" separates statements instead of opening a comment, but gives no
    // token right before a line end or a "$", and "'" opens the comments.
    const struct {
        const char* text;
        std::vector<int> tokens;
    } altCases[] = {
        {"a.b", {TOK_IDENTIFIER, TOK_FIELD_ACCESS, TOK_IDENTIFIER}},
        {"o:T", {TOK_IDENTIFIER, TOK_TYPE_SEPARATOR, TOK_IDENTIFIER}},
        {"x:Int y: Float z:String", {TOK_IDENTIFIER, TOK_INT_SUFFIX, TOK_IDENTIFIER, TOK_FLOAT_SUFFIX,
                                     TOK_IDENTIFIER, TOK_STRING_SUFFIX}},
        {"a; b;\nc ' note", {TOK_IDENTIFIER, TOK_STATEMENT_SEPARATOR, TOK_IDENTIFIER, TOK_END_OF_LINE,
                             TOK_IDENTIFIER}},
        {"x;$", {TOK_IDENTIFIER, TOK_STRING_SUFFIX}},
        {"Int Float String", {TOK_INT, TOK_FLOAT, TOK_STRING}},
    };
    for (const auto& c : altCases) {
        const Scanned scanned = scanAll(c.text, 2, alt);
        EXPECT_EQ(scanned.tokens, c.tokens) << c.text;
        EXPECT_EQ(scanned.error, "") << c.text;
    }
}

TEST(Scanner, OptionsSwitchKeywordsOn) {
    CommandSetOptions all;
    // altsyntax and annotations stay off, so the words below become keywords through these six
    // options alone.
    all.scoping = all.reflection = all.classes = all.assertions = all.funcpointers = all.typeInference = true;
    EXPECT_EQ(tokensOf("Public Friendly Private Protected", all),
              (std::vector<int>{TOK_PUBLIC, TOK_FRIENDLY, TOK_PRIVATE, TOK_PROTECTED}));
    EXPECT_EQ(tokensOf("GetFieldAnnotationName SetObjectProperty EachSub Assert Nop", all),
              (std::vector<int>{TOK_REFLECTION_FIRST, TOK_REFLECTION_LAST, TOK_EACHSUB, TOK_ASSERT, TOK_NOP}));
    // The "?" is taken into the name's token but left out of its text, which is why the list has
    // three tokens and the text below is "count" without the mark.
    const Scanned inferred = scanAll("count? = 1", 2, all);
    EXPECT_EQ(inferred.tokens, (std::vector<int>{TOK_INFERRED_NAME, TOK_EQ, TOK_INTEGER_LITERAL}));
    EXPECT_EQ(inferred.texts[0], "count");
}

// Keywords are whole words in any case; a word longer than the longest keyword is a name however it starts, and so
// is a word of a keyword's length that differs from it in any letter, the first eight or those after.
TEST(Scanner, KeywordsAreWholeWordsInAnyCase) {
    CommandSetOptions reflection;
    reflection.reflection = true;
    // The reflection keyword has 27 letters and the last word adds an "s" to make 28, so it must
    // come back whole as one name, not as the keyword followed by a stray letter.
    const Scanned s = scanAll("wHiLe WEND whilex Wen GETPROPERTYANNOTATIONBYNAME GetPropertyAnnotationByNames", 2,
                              reflection);
    // Reflection keywords are numbered in one run from TOK_REFLECTION_FIRST, and this one is
    // expected 32 places into it. Adding or moving a keyword ahead of it shifts that offset.
    EXPECT_EQ(s.tokens, (std::vector<int>{TOK_WHILE, TOK_WEND, TOK_IDENTIFIER, TOK_IDENTIFIER, TOK_REFLECTION_FIRST + 32,
                                          TOK_IDENTIFIER}));
    EXPECT_EQ(s.texts[2], "whilex");
    EXPECT_EQ(s.texts[5], "GetPropertyAnnotationByNames");

    // The near misses sit on both sides of the eighth letter: "EndInnex" differs from its keyword
    // in letter 8, while "transienx" and "arraysizf" differ in letter 9 only. A comparison that
    // stopped after eight letters would take the last two for keywords.
    const Scanned lengths = scanAll("TRANSIENT transienx ENDINNER EndInnex ArraySize arraysizf Functiom_ Function");
    EXPECT_EQ(lengths.tokens, (std::vector<int>{TOK_TRANSIENT, TOK_IDENTIFIER, TOK_END_INNER, TOK_IDENTIFIER,
                                                TOK_ARRAYSIZE, TOK_IDENTIFIER, TOK_IDENTIFIER, TOK_FUNCTION}));
}

// Words end at the first byte that is no letter, digit or "_", wherever the input ends; bytes no rule takes (NUL,
// non-ASCII) are errors of their own and do not join the words around them.
TEST(Scanner, WordsAndOddBytesAtTheirEdges) {
    using namespace std::string_literals;
    // Texts are std::string built with the s suffix where a NUL occurs: as a plain C string,
    // "a\0b" would reach the scanner as just "a".
    const struct {
        std::string text;
        std::vector<int> tokens;
        std::vector<std::string> texts;  // of the names, in order
    } cases[] = {
        {"eNd FuNcTiOn", {TOK_END_FUNCTION}, {}},
        {"ELSE\tIF x", {TOK_ELSEIF, TOK_IDENTIFIER}, {"x"}},
        {"wHiLe% Wend$ End", {TOK_WHILE, TOK_INT_SUFFIX, TOK_WEND, TOK_STRING_SUFFIX, TOK_IDENTIFIER}, {"End"}},
        {"End\nFunction", {TOK_IDENTIFIER, TOK_END_OF_LINE, TOK_FUNCTION}, {"End"}},
        {"Wend_ If1 x_y9", {TOK_IDENTIFIER, TOK_IDENTIFIER, TOK_IDENTIFIER}, {"Wend_", "If1", "x_y9"}},
        {"caf\xc3\xa9 \x80If", {TOK_IDENTIFIER, TOK_ERROR, TOK_ERROR, TOK_ERROR, TOK_IF}, {"caf"}},
        {"a\0b"s, {TOK_IDENTIFIER, TOK_ERROR, TOK_IDENTIFIER}, {"a", "b"}},
        {"x \"open", {TOK_IDENTIFIER, TOK_ERROR, TOK_IDENTIFIER}, {"x", "open"}},
        {"Method", {TOK_FUNCTION}, {}},
        {"Rem", {}, {}},
        {"1. $", {TOK_FLOAT_LITERAL, TOK_STRING_SUFFIX}, {}},
        {"Include", {TOK_END_OF_LINE}, {}},
    };
    for (const auto& c : cases) {
        const Scanned scanned = scanAll(c.text);
        EXPECT_EQ(scanned.tokens, c.tokens) << c.text;
        std::vector<std::string> names;
        // Keeps the texts of identifiers only, so keywords, suffixes and error tokens need no
        // entry in the expected names. For "caf\xc3\xa9 \x80If" the three odd bytes give three
        // error tokens and "caf" is the single name.
        for (std::size_t i = 0; i < scanned.tokens.size(); ++i) {
            if (scanned.tokens[i] == TOK_IDENTIFIER) names.push_back(scanned.texts[i]);
        }
        EXPECT_EQ(names, c.texts) << c.text;
    }
    // The loop above compares tokens and names but not errors. An Include without a file name
    // first gives its end-of-line token and only then fails, so the message is checked separately
    // here.
    EXPECT_EQ(scanAll("Include").error, "Line 1 of file '<string>': Invalid token found");
}

TEST(Scanner, LiteralValues) {
    const Scanned s = scanAll("$1F $FFFFFFFF 2147483647 1. .5 1.25 True Pi \"a~qb~n\"");
    // An ASSERT, because the checks below index up to 8 and would read past the vectors if a token
    // were missing.
    ASSERT_EQ(s.tokens.size(), 9u);
    EXPECT_EQ(s.ints[0], 31);
    // Hexadecimal literals fill all 32 bits, so $FFFFFFFF is the bit pattern of -1. A decimal
    // literal has to fit the signed range, whose top value is the next one checked.
    EXPECT_EQ(s.ints[1], -1);
    EXPECT_EQ(s.ints[2], 2147483647);
    EXPECT_EQ(s.tokens[3], TOK_FLOAT_LITERAL);
    EXPECT_FLOAT_EQ(s.floats[3], 1.0f);
    EXPECT_EQ(s.tokens[4], TOK_FLOAT_LITERAL);
    EXPECT_FLOAT_EQ(s.floats[4], 0.5f);
    EXPECT_FLOAT_EQ(s.floats[5], 1.25f);
    EXPECT_EQ(s.ints[6], 1);
    // Compared exactly, not with a tolerance: Pi has to be the float nearest to the constant,
    // which prints as 3.14159274.
    EXPECT_EQ(s.floats[7], 3.14159274f);
    EXPECT_EQ(s.tokens[8], TOK_STRING_LITERAL);
    // The escapes are already replaced in the token's text: "~q" became a quote and "~n" a
    // newline, so "a~qb~n" is four characters long.
    EXPECT_EQ(s.texts[8], "a\"b\n");
    // The token for "Method New" carries 1 in its integer value, as True does above.
    EXPECT_EQ(scanAll("Method New").ints[0], 1);
}

TEST(Scanner, StringLiteralSpanningLinesCountsEachLine) {
    const Scanned s = scanAll("\"one\ntwo\" x");
    // The newline inside the quotes belongs to the literal and gives no end-of-line token, yet it
    // still has to advance the line count checked below.
    EXPECT_EQ(s.tokens, (std::vector<int>{TOK_STRING_LITERAL, TOK_IDENTIFIER}));
    EXPECT_EQ(s.texts[0], "one\ntwo");
    EXPECT_EQ(s.finalLine, 1);
}

// A literal runs to its closing quote whatever it holds; one left open is an error token and scanning goes on after
// the quote.
TEST(Scanner, StringLiteralEdges) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::vector<int> tokens;
        std::string literal;  // the first token's text
        int finalLine;
    } cases[] = {
        {"\"a\0b\" c"s, {TOK_STRING_LITERAL, TOK_IDENTIFIER}, "a\0b"s, 0},
        {"\"\"", {TOK_STRING_LITERAL}, "", 0},
        {"\"a~nb\nc\" d", {TOK_STRING_LITERAL, TOK_IDENTIFIER}, "a\nb\nc", 1},
        {"\"x\n\n", {TOK_ERROR, TOK_IDENTIFIER, TOK_END_OF_LINE, TOK_END_OF_LINE}, "", 2},
        {"\"", {TOK_ERROR}, "", 0},
    };
    for (const auto& c : cases) {
        const Scanned s = scanAll(c.text);
        ASSERT_EQ(s.tokens, c.tokens) << c.text;
        EXPECT_EQ(s.texts[0], c.literal) << c.text;
        EXPECT_EQ(s.finalLine, c.finalLine) << c.text;
    }
}

// A token's line is the line its first character is on, whatever was skipped before it or read with it.
TEST(Scanner, TokensCarryTheLineTheyStartOn) {
    const Scanned s = scanAll("a ; c\n\n\"x\ny\" b ..\n c\nRem\nskip\nEndRem\nd");
    EXPECT_EQ(s.tokens, (std::vector<int>{TOK_IDENTIFIER, TOK_END_OF_LINE, TOK_END_OF_LINE, TOK_STRING_LITERAL,
                                          TOK_IDENTIFIER, TOK_IDENTIFIER, TOK_END_OF_LINE, TOK_END_OF_LINE,
                                          TOK_IDENTIFIER}));
    EXPECT_EQ(s.lines, (std::vector<int32_t>{1, 1, 2, 3, 4, 5, 5, 8, 9}));
}

TEST(Scanner, TokensLongerThanAnyBufferScanWhole) {
    const std::string longText(100000, 'x');
    const Scanned s = scanAll("\"" + longText + "\" " + longText);
    ASSERT_EQ(s.tokens, (std::vector<int>{TOK_STRING_LITERAL, TOK_IDENTIFIER}));
    // Only the sizes are compared, so a failure prints two numbers instead of 100000 characters.
    EXPECT_EQ(s.texts[0].size(), longText.size());
    EXPECT_EQ(s.texts[1].size(), longText.size());
}

// The text is read where it is and nothing after it is read: each text here is a view into a buffer whose next
// bytes would change its last token (or end a body, a comment or a literal) if the scanner read them.
TEST(Scanner, ScanningStopsAtTheEndOfAViewIntoALargerBuffer) {
    CommandSetOptions options;
    // Needed for the row with "n" followed by "?": without type inference the mark could not
    // change the name's token, and reading past the view would go unnoticed.
    options.typeInference = true;
    const struct {
        const char* text;
        // Chosen so that a single byte read too far shows: "Wen" would become the keyword Wend, "a
        // <" would become "<>", and "12" would become 1234.
        const char* after;  // the bytes after the view in the buffer
        int pass;
        std::vector<int> tokens;
        std::string last;  // the last token's value: its text, or its number
        std::string error = "";
    } cases[] = {
        {"abc", "def", 2, {TOK_IDENTIFIER}, "abc"},
        {"x = Wen", "d", 2, {TOK_IDENTIFIER, TOK_EQ, TOK_IDENTIFIER}, "Wen"},
        {"While", "x", 2, {TOK_WHILE}, ""},
        {"n", "?", 2, {TOK_IDENTIFIER}, "n"},
        {"End", " Function", 2, {TOK_IDENTIFIER}, "End"},
        {"End ", "Function", 2, {TOK_IDENTIFIER}, "End"},
        {"Else ", "If", 2, {TOK_ELSE}, ""},
        {"x   ", "y", 2, {TOK_IDENTIFIER}, "x"},
        {"a <", ">", 2, {TOK_IDENTIFIER, TOK_LT}, ""},
        {"a :", "Int", 2, {TOK_IDENTIFIER, TOK_STATEMENT_SEPARATOR}, ""},
        {"x = 12", "34", 2, {TOK_IDENTIFIER, TOK_EQ, TOK_INTEGER_LITERAL}, "12"},
        {"x = 1.5", "5", 2, {TOK_IDENTIFIER, TOK_EQ, TOK_FLOAT_LITERAL}, "1.5"},
        {"x = 1.", "5", 2, {TOK_IDENTIFIER, TOK_EQ, TOK_FLOAT_LITERAL}, "1"},
        {"x = $1F", "F", 2, {TOK_IDENTIFIER, TOK_EQ, TOK_INTEGER_LITERAL}, "31"},
        {"s = \"ab\"", "c\"", 2, {TOK_IDENTIFIER, TOK_EQ, TOK_STRING_LITERAL}, "ab"},
        {"s = \"ab", "c\"", 2, {TOK_IDENTIFIER, TOK_EQ, TOK_ERROR, TOK_IDENTIFIER}, "ab"},
        {"x ; note", "\ny", 2, {TOK_IDENTIFIER}, "x"},
        {"Rem x", "\nEndRem\ny", 2, {}, ""},
        {"a ..", "\nb", 2, {TOK_IDENTIFIER}, "a",
         "Line 1 of file '<string>': Line continuation token must appear at the end of a line"},
        {"@ a = \"v", "\"", 2, {}, "", "Line 1 of file '<string>': Invalid token found"},
        {"Functio", "n f()", 1, {}, ""},
        {"Type", "d", 1, {TOK_DECL_TYPE}, ""},
        {"Type T Extend", "s B", 1, {TOK_DECL_TYPE, TOK_IDENTIFIER, TOK_IDENTIFIER}, "Extend"},
        {"Function f()\n  x = 1\nEnd Func", "tion\n", 1, {TOK_DECL_FUNCTION, TOK_IDENTIFIER, TOK_LPAREN, TOK_RPAREN},
         ""},
        {"Function f()\n  x = 1\n  E", "nd Function\n", 1,
         {TOK_DECL_FUNCTION, TOK_IDENTIFIER, TOK_LPAREN, TOK_RPAREN}, ""},
    };
    for (const auto& c : cases) {
        // The view passed below points into this string, so it has to live until the scan is done.
        // Passing c.text itself would end in a NUL and prove nothing about the bytes after the
        // view.
        const std::string buffer = std::string(c.text) + c.after;
        const Scanned s = scanAll(std::string_view(buffer).substr(0, std::string_view(c.text).size()), c.pass, options);
        ASSERT_EQ(s.tokens, c.tokens) << c.text;
        EXPECT_EQ(s.error, c.error) << c.text;
        // Rows that expect no tokens have no last value, and size() - 1 would wrap around to a
        // huge index.
        if (s.tokens.empty()) continue;
        const std::size_t last = s.tokens.size() - 1;
        const int token = s.tokens[last];
        std::string value(s.texts[last]);
        if (token == TOK_INTEGER_LITERAL) value = std::to_string(s.ints[last]);
        // A stream prints the shortest plain form, so 1.5 gives "1.5" and the literal "1." gives
        // "1", as the table writes them. std::to_string would give "1.500000".
        if (token == TOK_FLOAT_LITERAL) value = (std::ostringstream() << s.floats[last]).str();
        EXPECT_EQ(value, c.last) << c.text;
    }
}

// Long texts are scanned by the token loop's unchecked fast path until their last few bytes: wherever that switch
// falls among the tokens of the last lines, they scan the same, and a last run of blanks and a long last word stop
// at the end of the view.
TEST(Scanner, TheLastTokensScanTheSameWhereverTheFastPathStops) {
    const std::string lastWord = "abcdefghijklmnopqrstWhil";
    // Each added blank moves the rest of the text by one byte, so over the 40 rounds the switch to
    // the checked path falls on different places in the last lines.
    for (std::size_t blanks = 0; blanks < 40; ++blanks) {
        const std::string buffer =
            "a = Wend\nb = 12 <> c" + std::string(blanks, ' ') + "\nc =" + std::string(20, ' ') + lastWord + "e9 ";
        // Cuts off "e9 ", so the view ends in "Whil". A scanner that read on would return a last
        // word ending in "While9".
        const Scanned s = scanAll(std::string_view(buffer).substr(0, buffer.size() - 3));
        ASSERT_EQ(s.tokens, (std::vector<int>{TOK_IDENTIFIER, TOK_EQ, TOK_WEND, TOK_END_OF_LINE, TOK_IDENTIFIER,
                                              TOK_EQ, TOK_INTEGER_LITERAL, TOK_NE, TOK_IDENTIFIER, TOK_END_OF_LINE,
                                              TOK_IDENTIFIER, TOK_EQ, TOK_IDENTIFIER}))
            << blanks;
        EXPECT_EQ(s.ints[6], 12) << blanks;
        EXPECT_EQ(s.texts.back(), lastWord) << blanks;
        EXPECT_EQ(s.lines.back(), 3) << blanks;
    }
}

// Everything a scan yields, as text: each token with its value and line, the annotations and documentation it
// carries, the documentation and module annotations collected, and the error that ended it.
std::string transcript(std::string_view text, int pass, const CommandSetOptions& options) {
    Scanner s;
    s.setOptions(options);
    s.setCompilePass(pass);
    s.beginSourceFile("<string>");
    s.setInput(text);
    s.docCommentsEnabled = true;
    std::string out;
    try {
        // The same kind of bound as in scanAll: a scan that never ends yields a long transcript
        // instead of a hang.
        for (int guard = 0; guard < 10000; ++guard) {
            const int token = s.scanToken();
            if (token == TOK_END_OF_INPUT) break;
            out += std::to_string(token) + " '" + std::string(s.value.text) + "' " + std::to_string(s.value.intValue) +
                   " " + std::to_string(s.value.floatValue) + " line " + std::to_string(s.value.line);
            for (const Annotation& annotation : s.value.annotations) out += " @" + annotation.name + "=" + annotation.value;
            if (s.value.docText) out += " doc '" + *s.value.docText + "'";
            out += "\n";
        }
    } catch (const CompileError& error) {
        out += error.message + "\n";
    }
    // Added after the catch, so a scan that fails still has the documentation and module
    // annotations it had collected compared, not only its message.
    out += "docs '" + s.moduleDocText + "' '" + s.declarationDocText + "' '" + s.fieldDocText + "'";
    for (const Annotation& annotation : s.pendingModuleAnnotations) out += " @@" + annotation.name + "=" + annotation.value;
    return out;
}

// A carriage return reads as a space wherever it stands: between tokens and inside two-word keywords, in literals,
// comments, documentation and annotation texts, in an Include line, at the end of a line or of the text.
TEST(Scanner, CarriageReturnsReadAsSpaces) {
    // Annotations and type inference are on in both option sets, so "@", "@@" and "?" are read as
    // syntax. The second set adds altsyntax, which changes what ";" and ":" mean in the same
    // texts.
    CommandSetOptions options;
    options.annotations = options.typeInference = true;
    CommandSetOptions alt = options;
    alt.altsyntax = true;
    const char* const texts[] = {
        "Function f(a%,\r\n b$)\r\n  x = 1\r\nEnd\rFunction\r\n",
        "If a Then b\r\nElse\rIf c\r\nEnd\rIf\r\nInner\r\nEnd\rInner\r\nMethod\rNew\r\nMethod\rDelete",
        "s$ = \"a\r\nb\r\" + \"~q\r~n\"\r\nt$ = \"\r\"\r",
        "x = 1 ;__ module doc\r\n;_ declaration doc\r\nFunction g()\r\nEnd Function\r",
        "Type T\r\n  ;_ field doc\r\n  @ unit = \"m\r\n\"\r\n  Field f\r\nEnd\rType\r\n",
        "@@ m = \"x\ry\"\r\n@ k\r= \"v\"\r\nType U\r\nEnd Type",
        "a ..\r\n b\r\nRem x\r\nEndRem\r\nc ..\r",
        "c = \"~\r\"",
        "a;\r\nb :\rInt\r\nRem\r",
        "Include\r\"inc\r.bb\"\r\n",
    };
    for (const char* text : texts) {
        // The copy has the same length and the same newlines, with only the carriage returns
        // turned into spaces, so lines and tokens have to agree exactly.
        std::string spaced = text;
        std::replace(spaced.begin(), spaced.end(), '\r', ' ');
        for (const int pass : {1, 2}) {
            for (const CommandSetOptions& set : {options, alt}) {
                // Ten texts, two passes and two option sets make 40 comparisons. Each only says
                // that both spellings scan alike, and that includes failing alike. The fixed
                // values are checked after the loop.
                EXPECT_EQ(transcript(text, pass, set), transcript(spaced, pass, set)) << text << " pass " << pass;
            }
        }
    }
    const Scanned literal = scanAll("s = \"a\r\nb\rc\"\r");
    ASSERT_EQ(literal.tokens, (std::vector<int>{TOK_IDENTIFIER, TOK_EQ, TOK_STRING_LITERAL}));
    // Each carriage return became a space and the newline stayed, so "a\r\nb\rc" reads as "a \nb
    // c" and counts one line.
    EXPECT_EQ(literal.texts[2], "a \nb c");
    EXPECT_EQ(literal.finalLine, 1);
    // "End Inner" joins across one space, and so across one carriage return, but not across a tab,
    // where End stays a name.
    EXPECT_EQ(tokensOf("End\rInner End\tInner"), (std::vector<int>{TOK_END_INNER, TOK_IDENTIFIER, TOK_INNER}));
}

TEST(Scanner, ErrorsCarryLineAndFile) {
    CommandSetOptions alt;
    alt.altsyntax = true;
    const struct {
        const char* text;
        CommandSetOptions options;
        const char* message;
    } cases[] = {
        {"a?", {}, "Line 1 of file '<string>': Unexpected character '?'"},
        {"x\na:Integer = 1", {}, "Line 2 of file '<string>': 'Int' keyword requires option 'altSyntax'"},
        {"a:Float", {}, "Line 1 of file '<string>': 'Float' keyword requires option 'altSyntax'"},
        {"a: String", {}, "Line 1 of file '<string>': 'String' keyword requires option 'altSyntax'"},
        {"x = 'a", {}, "Line 1 of file '<string>': Unexpected character '"},
        {"a\\b", alt, "Line 1 of file '<string>': Unexpected \\"},
        {"a .. b", {}, "Line 1 of file '<string>': Line continuation token must appear at the end of a line"},
        {"\n\"bad\n~x\"", {}, "Line 2 of file '<string>': Invalid escape sequence"},
        {"x = 2147483648", {}, "Line 1 of file '<string>': Integer literal '2147483648' does not fit in 32 bits"},
        {"\n\nx = $100000000", {}, "Line 3 of file '<string>': Integer literal '$100000000' does not fit in 32 bits"},
        {"@ broken", {}, "Line 1 of file '<string>': Invalid token found"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scanAll(c.text, 2, c.options).error, c.message) << c.text;
    }
}

// A refused quote is skipped with the character after it, unless that ends the line.
TEST(Scanner, RefusedQuoteTakesTheNextCharacterWithIt) {
    // In "'xy z" the quote takes the x with it, leaving the names y and z. In "'$ z" it takes the
    // "$", so no suffix token appears. In "'\nb" the newline is kept and still gives its
    // end-of-line token.
    const struct {
        const char* text;
        std::vector<int> tokens;
    } cases[] = {
        {"'xy z", {TOK_IDENTIFIER, TOK_IDENTIFIER}},
        {"'$ z", {TOK_IDENTIFIER}},
        {"'\nb", {TOK_END_OF_LINE, TOK_IDENTIFIER}},
        {"a '", {TOK_IDENTIFIER}},
    };
    for (const auto& c : cases) {
        const Scanned s = scanAll(c.text);
        EXPECT_EQ(s.tokens, c.tokens) << c.text;
        // Tokens after the quote are present although there is an error, so the message did not
        // end the scan. It reaches error through the scanner's reportedError, not through the
        // catch.
        EXPECT_EQ(s.error, "Line 1 of file '<string>': Unexpected character '") << c.text;
    }
    EXPECT_EQ(scanAll("'xy z").texts[0], "y");
}

TEST(Scanner, DeclarationPassSeesOnlyHeads) {
    const Scanned s = scanAll(
        "x = 1 : Print \"Function\"\n"
        "Function f(a%, b$ = \"x\")\n"
        "  Local y = 2 ; End Function in a comment\n"
        "  s$ = \"End Function\"\n"
        "End  Function\n"
        "Inner\nEnd Inner\n",
        1);
    // The first line leaves only its end of line, and the "Function" inside its string opens
    // nothing. The head of f comes out in full, default value included. Its body then vanishes
    // with its newlines, so TOK_END_FUNCTION directly follows the closing parenthesis.
    const std::vector<int> expected = {
        TOK_END_OF_LINE, TOK_DECL_FUNCTION, TOK_IDENTIFIER, TOK_LPAREN, TOK_IDENTIFIER, TOK_INT_SUFFIX, TOK_COMMA,
        TOK_IDENTIFIER, TOK_STRING_SUFFIX, TOK_EQ, TOK_STRING_LITERAL, TOK_RPAREN, TOK_END_FUNCTION,
        TOK_END_OF_LINE, TOK_INNER, TOK_END_OF_LINE, TOK_END_INNER, TOK_END_OF_LINE};
    EXPECT_EQ(s.tokens, expected);
    // All seven newlines are counted, including those in the skipped body.
    EXPECT_EQ(s.finalLine, 7);
    EXPECT_EQ(s.error, "");
}

// At the top level an access keyword is a word of the main program, skipped with the rest of it, even under scoping
// and before "Function": only a class body gives the declaration pass its access tokens.
TEST(Scanner, DeclarationPassSkipsTopLevelAccessKeywords) {
    CommandSetOptions scoping;
    scoping.scoping = true;
    const std::string text = "Private Function f()\nEnd Function\nx = Public\nProtected Functional = 1\n";
    const std::vector<int> expected = {TOK_DECL_FUNCTION, TOK_IDENTIFIER,  TOK_LPAREN,      TOK_RPAREN,
                                       TOK_END_FUNCTION,  TOK_END_OF_LINE, TOK_END_OF_LINE, TOK_END_OF_LINE};
    EXPECT_EQ(scanAll(text, 1, scoping).tokens, expected);
    // The same list is expected without scoping: at this level the option makes no difference to
    // the declaration pass.
    EXPECT_EQ(scanAll(text, 1).tokens, expected);
}

// A skipped body ends only at a whole "End Function"; words around it, texts and block comments do not end it.
TEST(Scanner, DeclarationPassSkipsBodyToItsEnd) {
    const Scanned s = scanAll(
        "Function f()\n"
        "  endless = 1 : x_End = 2 : Ends Function : Ender Function\n"
        "  Rem\n  End Function\n  EndRem\n"
        "  t$ = \"a\nEnd Function\" : Rem2 = 3 ; End Function\n"
        "  1End Function\n"
        "x\n",
        1);
    EXPECT_EQ(s.tokens, (std::vector<int>{TOK_DECL_FUNCTION, TOK_IDENTIFIER, TOK_LPAREN, TOK_RPAREN,
                                          TOK_END_FUNCTION, TOK_END_OF_LINE, TOK_END_OF_LINE}));
    EXPECT_EQ(s.lines.at(4), 8);
    EXPECT_EQ(s.finalLine, 9);
    EXPECT_EQ(s.error, "");
}

// A skipped body is read in blocks: "End Function" ends it at any place in a block, a word that only ends in "End"
// does not, whatever letters stand around a block's edge, and a body cut off near the end of input just stops.
TEST(Scanner, DeclarationPassFindsTheEndAtEveryPlaceInABlock) {
    // The leading blanks push both candidate endings through 40 consecutive offsets, so each falls
    // on many positions relative to a block's edge.
    for (std::size_t lead = 0; lead < 40; ++lead) {
        const std::string blanks(lead, ' ');
        const std::string text = "Function f()\n" + blanks + "xEnd Function : q2rem Function\n" + blanks +
                                 "_End Function\nx\n";
        const Scanned s = scanAll(text, 1);
        ASSERT_EQ(s.tokens, (std::vector<int>{TOK_DECL_FUNCTION, TOK_IDENTIFIER, TOK_LPAREN, TOK_RPAREN,
                                              TOK_END_FUNCTION, TOK_END_OF_LINE, TOK_END_OF_LINE}))
            << lead;
        EXPECT_EQ(s.lines.at(4), 3) << lead;
        EXPECT_EQ(s.finalLine, 4) << lead;

        // The input stops in the middle of "End": the four tokens of the head are all there is,
        // with no end token and no error.
        const Scanned cut = scanAll("Function f()\n" + blanks + "x = 1\nEn", 1);
        EXPECT_EQ(cut.tokens.size(), 4u) << lead;
        EXPECT_EQ(cut.finalLine, 2) << lead;
        EXPECT_EQ(cut.error, "") << lead;
    }
}

// Pass 1 passes over whole lines of a body or the top level at once: the end token and errors still carry their own
// line, and a body that never ends stops at the end of input.
TEST(Scanner, DeclarationPassKeepsLinesWhileSkipping) {
    using namespace std::string_literals;
    const Scanned ended = scanAll("Function f()\n\n  s$ = \"a\nb\" ; x\n\x01\xe9" "End Function\n"s, 1);
    EXPECT_EQ(ended.tokens, (std::vector<int>{TOK_DECL_FUNCTION, TOK_IDENTIFIER, TOK_LPAREN, TOK_RPAREN,
                                              TOK_END_FUNCTION, TOK_END_OF_LINE}));
    EXPECT_EQ(ended.lines.at(4), 5);

    // The NUL does not stop the skipping, and the End after it has no Function behind it, so the
    // body runs to the end of input.
    const Scanned open = scanAll("Function f()\n  x = 1\0 End\n  y"s, 1);
    EXPECT_EQ(open.tokens, (std::vector<int>{TOK_DECL_FUNCTION, TOK_IDENTIFIER, TOK_LPAREN, TOK_RPAREN}));
    EXPECT_EQ(open.finalLine, 2);
    EXPECT_EQ(open.error, "");

    CommandSetOptions annotations;
    annotations.annotations = true;
    const struct {
        const char* text;
        const char* message;
    } errors[] = {
        {"Function f()\n  s$ = \"a\n\nb\"\n  x = 1 .. y\nEnd Function\n",
         "Line 5 of file '<string>': Line continuation token must appear at the end of a line"},
        {"Function f()\nRem\nEnd Function\nEndRem\n.. x\n",
         "Line 5 of file '<string>': Line continuation token must appear at the end of a line"},
        {"x = \"a\nb\" : y = 2 .. z\n",
         "Line 2 of file '<string>': Line continuation token must appear at the end of a line"},
        {"x ..\n y \"\n\" @a = \"1\"\n@A = \"2\"", "Line 4 of file '<string>': Duplicate type annotation 'A'"},
    };
    for (const auto& c : errors) {
        EXPECT_EQ(scanAll(c.text, 1, annotations).error, c.message) << c.text;
    }
}

TEST(Scanner, DeclarationPassClassBodyAndAnnotations) {
    CommandSetOptions options;
    options.annotations = true;
    options.scoping = true;
    const Scanned scanned = scanAll(
        "@ kind = \"enemy\"\n"
        "Type Ship Extends Base ; comment\n"
        "  @ unit = \"m\"\n"
        "  Public Field speed#\n"
        "  Method Move(dx)\n    speed = speed + dx\n  End Method\n"
        "  Method New()\n  End Method\n"
        "End Type\n",
        1, options);
    // Inside a class body the pass keeps the fields and heads: Public comes out as its own
    // declaration token, and a method starts with TOK_DECL_FUNCTION. "Method New" has a token that
    // already includes the name, so no identifier follows it. Annotation lines leave only their
    // end of line.
    const std::vector<int> expected = {
        TOK_END_OF_LINE, TOK_DECL_TYPE, TOK_IDENTIFIER, TOK_EXTENDS, TOK_IDENTIFIER, TOK_END_OF_LINE,
        TOK_END_OF_LINE, TOK_DECL_PUBLIC, TOK_FIELD, TOK_IDENTIFIER, TOK_FLOAT_SUFFIX, TOK_END_OF_LINE,
        TOK_DECL_FUNCTION, TOK_IDENTIFIER, TOK_LPAREN, TOK_IDENTIFIER, TOK_RPAREN, TOK_END_FUNCTION,
        TOK_END_OF_LINE, TOK_DECL_METHOD_NEW, TOK_LPAREN, TOK_RPAREN, TOK_END_FUNCTION, TOK_END_OF_LINE,
        TOK_END_TYPE, TOK_END_OF_LINE};
    EXPECT_EQ(scanned.tokens, expected);
    EXPECT_EQ(scanned.error, "");

    // Annotation names are compared without regard to case, and the message spells the name as the
    // second annotation wrote it.
    EXPECT_EQ(scanAll("@a = \"1\"\n@A = \"2\"\n", 1, options).error,
              "Line 2 of file '<string>': Duplicate type annotation 'A'");
    EXPECT_EQ(scanAll("@@m = \"1\"\n@@M = \"2\"\n", 1, options).error,
              "Line 2 of file '<string>': Duplicate module annotation 'M'");
    // With the option off, the declaration pass refuses "@". The full pass reads over an
    // annotation without complaint under the same options, as the token table above shows.
    EXPECT_EQ(scanAll("@a = \"1\"\n", 1, {}).error, "Line 1 of file '<string>': Unexpected character '@'");
}

TEST(Scanner, DeclarationPassTypeTakesPendingAnnotations) {
    CommandSetOptions options;
    options.annotations = true;
    Scanner s;
    s.setOptions(options);
    s.setCompilePass(1);
    s.beginSourceFile("<string>");
    s.setInput("@a = \"x y\"\nType T\nEnd Type\n");
    // The annotation gives no token of its own. Only the end of its line appears, and the scanner
    // holds the annotation until the next Type.
    EXPECT_EQ(s.scanToken(), TOK_END_OF_LINE);
    ASSERT_EQ(s.scanToken(), TOK_DECL_TYPE);
    ASSERT_EQ(s.value.annotations.size(), 1u);
    EXPECT_EQ(s.value.annotations[0].name, "a");
    EXPECT_EQ(s.value.annotations[0].value, "x y");
    EXPECT_EQ(s.isDeclarationPass(), 1);
    EXPECT_EQ(s.scanToken(), TOK_IDENTIFIER);
    EXPECT_TRUE(s.value.annotations.empty());  // they belong to the Type token only
}

TEST(Scanner, DocumentationCommentsAreCollectedOnlyWhenEnabled) {
    Scanner s;
    for (const bool enabled : {false, true}) {
        s.setOptions({});
        s.setCompilePass(1);
        s.beginSourceFile("<string>");
        s.setInput(";_ Adds two numbers.\n;__ not this one\nFunction add(a, b)\nEnd Function\n");
        // The same scanner serves both rounds, so each has to start from an empty text for the
        // exact comparison below to hold.
        s.declarationDocText.clear();
        s.docCommentsEnabled = enabled;
        while (s.scanToken() != TOK_END_OF_INPUT) {
        }
        // Only the ";_" line is expected here; the ";__" line is documentation of the module. The
        // text keeps the blank after the marker and ends in a newline.
        EXPECT_EQ(s.declarationDocText, enabled ? " Adds two numbers.\n" : "");
    }
    s.setCompilePass(2);
    s.beginSourceFile("<string>");
    s.setInput(";__ The module.\nx = 1 ;__ More.\n");
    s.docCommentsEnabled = true;
    while (s.scanToken() != TOK_END_OF_INPUT) {
    }
    // Module documentation is gathered in the full pass, from a comment on a line of its own and
    // from one behind a statement, joined in source order. The ";__" line read in the earlier
    // rounds must not show up in it.
    EXPECT_EQ(s.moduleDocText, " The module.\n More.\n");
}

// Gives each test a real folder for the files it includes, with a resolver that looks names up
// there.
class ScannerIncludes : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from sharing, and deleting,
        // each other's folder.
        folder = std::filesystem::temp_directory_path() / ("scanner_includes_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    IncludeResolver resolver() const {
        // Captures this to reach folder, so the resolver must not be used after the fixture is
        // gone. An empty result is what the scanner turns into its "not found" error.
        return [this](const std::string& name) -> std::optional<std::string> {
            const auto path = folder / name;
            return std::filesystem::exists(path) ? std::optional<std::string>(path.string()) : std::nullopt;
        };
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a scan opens it.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    std::filesystem::path folder;
};

TEST_F(ScannerIncludes, IncludedFileIsScannedInPlace) {
    write("inc.bb", "b\nc\n");
    Scanner s;
    s.includeResolver = resolver();
    s.setOptions({});
    s.setCompilePass(2);
    s.beginSourceFile("main.bb");
    s.setInput("a\nInclude \"inc.bb\"\nd ?");
    std::vector<std::pair<int, std::string>> seen;
    // Nothing is caught here, so the "?" at the end of the main text has to come back as an error
    // token and let the scan reach the end of input.
    for (int token = s.scanToken(); token != TOK_END_OF_INPUT; token = s.scanToken()) {
        seen.emplace_back(token, s.currentSourceName + ":" + std::to_string(s.currentLine));
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {TOK_IDENTIFIER, "main.bb:0"}, {TOK_END_OF_LINE, "main.bb:1"}, {TOK_END_OF_LINE, "main.bb:1"},
        {TOK_END_OF_LINE, "inc.bb:0"}, {TOK_IDENTIFIER, "inc.bb:0"},   {TOK_END_OF_LINE, "inc.bb:1"},
        {TOK_IDENTIFIER, "inc.bb:1"},  {TOK_END_OF_LINE, "inc.bb:2"},  {TOK_END_OF_LINE, "main.bb:2"},
        {TOK_IDENTIFIER, "main.bb:2"}, {TOK_ERROR, "main.bb:2"}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(s.sourceFileChanged);
}

// An included file is read in place too: its carriage returns read as spaces and its last word ends at its end.
TEST_F(ScannerIncludes, IncludedFileWithCarriageReturnsAndNoLastLineEnd) {
    write("crlf.bb", "b\r\nWen");
    const Scanned s = scanAll("a\r\nInclude \"crlf.bb\"\r\nd", 2, {}, resolver());
    EXPECT_EQ(s.tokens, (std::vector<int>{TOK_IDENTIFIER, TOK_END_OF_LINE, TOK_END_OF_LINE, TOK_END_OF_LINE,
                                          TOK_IDENTIFIER, TOK_END_OF_LINE, TOK_IDENTIFIER, TOK_END_OF_LINE,
                                          TOK_IDENTIFIER}));
    // Index 6 is the file's last word. It has no newline after it, so the end of line at index 7
    // is the one behind the Include, and "Wen" must not run on into the main text.
    EXPECT_EQ(s.texts[6], "Wen");
    EXPECT_EQ(s.texts[8], "d");
    EXPECT_EQ(s.lines.back(), 3);
}

TEST_F(ScannerIncludes, MissingAndTooDeepIncludesAreReported) {
    EXPECT_EQ(scanAll("\nInclude \"missing.bb\"\n", 2, {}, resolver()).error,
              "Line 2 of file '<string>': Include file 'missing.bb' not found");
    // The file includes itself, so only the nesting limit ends the scan. The error names
    // 'self.bb', the name as written in the Include and not the path the resolver returned.
    write("self.bb", "Include \"self.bb\"\n");
    EXPECT_EQ(scanAll("Include \"self.bb\"\n", 2, {}, resolver()).error,
              "Line 1 of file 'self.bb': Included files nested too deeply");
}

}  // namespace
}  // namespace kestrel

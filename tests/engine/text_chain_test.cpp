// Text chains onto their own variable (s = s + a + b ...), built a record at a time: whatever their pieces (fields,
// elements, calls of functions, methods and host commands, parenthesised sums, twenty pieces, pieces that read the
// variable, a function that assigns the global being built), each gives the text the language gives, and what it
// allocates, counted by the script heap, grows with the text it makes: the text is not copied at every record.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/engine.h"
#include "engine_host.h"

namespace kestrel_test {
namespace {

// Each build function makes its text from records 1 to n. `words` holds "w0" to "w9"; piece(i) builds "p" + i + ":"
// by a chain of its own onto a local that shares its text with a global; marks() assigns the global being built;
// sameAsU() tells whether the global g equals u, which the build keeps equal to what g held before each record.
constexpr const char* kChains = R"script(Type Rec
    Field id%, name$
    Method label$(k%)
        Return name + k
    End Method
End Type
Dim words$(9)
Global g$, u$, base$ = "p"
Local w%
For w = 0 To 9
    words(w) = "w" + w
Next

Function piece$(i%)
    Local t$ = base
    t = t + i + ":"
    Return t
End Function

Function marks$()
    g = "changed"
    Return "!"
End Function

Function sameAsU%()
    Return g = u
End Function

Function withField$(n%)
    Local s$, i%, r.Rec = New Rec
    r\name = "rec"
    For i = 1 To n
        r\id = i
        s = s + "{" + r\id + "," + r\name + "}"
    Next
    Return s
End Function

Function withElement$(n%)
    Local s$, i%
    For i = 1 To n
        s = s + "[" + words(i Mod 10) + "]"
    Next
    Return s
End Function

Function withCall$(n%)
    Local s$, i%
    For i = 1 To n
        s = s + "<" + piece(i) + ">"
    Next
    Return s
End Function

Function withCommand$(n%)
    Local s$, i%
    For i = 1 To n
        s = s + "#" + Twice(i) + ";"
    Next
    Return s
End Function

Function withMethod$(n%)
    Local s$, i%, r.Rec = New Rec
    r\name = "rec"
    For i = 1 To n
        s = s + "(" + r\label(i) + ")"
    Next
    Return s
End Function

Function withParentheses$(n%)
    Local s$, i%
    For i = 1 To n
        s = s + "=" + (i * 3 / 2) + "/" + (i / 2.0) + ";"
    Next
    Return s
End Function

Function withTwentyPieces$(n%)
    Local s$, i%
    For i = 1 To n
        s = s + "a" + i + "b" + i + "c" + i + "d" + i + "e" + i + "f" + i + "g" + i + "h" + i + "j" + i + "k" + i
    Next
    Return s
End Function

Function readingItself$(n%)
    Local s$, t$, i%
    For i = 1 To n
        s = s + "." + (s = t) + ","
        t = t + ".1,"
    Next
    Return s
End Function

Function callReadingGlobal$(n%)
    Local i%
    g = ""
    u = ""
    For i = 1 To n
        g = g + "." + sameAsU() + ","
        u = u + ".1,"
    Next
    Return g
End Function

Function callAssigningGlobal$(n%)
    Local i%
    g = ""
    For i = 1 To n
        g = g + "<" + marks() + ">"
    Next
    Return g
End Function
)script";

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

struct Shape {
    const char* function;
    std::function<std::string(int)> record;  // what record i adds
};

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> table = {
        {"withField", [](int i) { return "{" + std::to_string(i) + ",rec}"; }},
        {"withElement", [](int i) { return "[w" + std::to_string(i % 10) + "]"; }},
        {"withCall", [](int i) { return "<p" + std::to_string(i) + ":>"; }},
        {"withCommand", [](int i) { return "#" + std::to_string(2 * i) + ";"; }},
        {"withMethod", [](int i) { return "(rec" + std::to_string(i) + ")"; }},
        {"withParentheses",
         [](int i) { return "=" + std::to_string(i * 3 / 2) + "/" + number(static_cast<float>(i) / 2.0f) + ";"; }},
        {"withTwentyPieces",
         [](int i) {
             std::string text;
             for (const char* letter : {"a", "b", "c", "d", "e", "f", "g", "h", "j", "k"}) {
                 text += letter + std::to_string(i);
             }
             return text;
         }},
        // The piece reads the text the variable held before the record's chain, as does the called function.
        {"readingItself", [](int) { return std::string(".1,"); }},
        {"callReadingGlobal", [](int) { return std::string(".1,"); }},
        // The chain goes on from the text it read before the call assigned the global.
        {"callAssigningGlobal", [](int) { return std::string("<!>"); }},
    };
    return table;
}

// Runs the build function over n records: the text it gives, and the bytes the script heap was charged meanwhile.
std::pair<std::string, std::size_t> build(ScriptHost& host, KRL_Module module, const char* function, int n) {
    const std::size_t before = kestrel::engine().scriptHeapCharged;
    host.api().KRL_PushInt(n);
    EXPECT_EQ(host.run(module, function), 0) << function << ": " << host.lastError();
    const std::size_t charged = kestrel::engine().scriptHeapCharged - before;
    return {host.api().KRL_PopString(), charged};
}

TEST(TextChainTest, AChainOntoItsVariableGivesItsTextAndAllocatesInProportionToIt) {
    ScriptHost host(EngineApi::linked(), (std::string(kTestCommandSet) + "!classes\n").c_str());
    const KRL_Module module = host.load(kChains);
    ASSERT_NE(module, 0u);
    ASSERT_EQ(host.run(module), 0) << host.lastError();
    for (const Shape& shape : shapes()) {
        double perByte[2];  // bytes charged per byte of text made, over 300 records and over four times as many
        for (const int n : {300, 1200}) {
            std::string expected;
            for (int i = 1; i <= n; ++i) expected += shape.record(i);
            const auto [text, charged] = build(host, module, shape.function, n);
            EXPECT_EQ(text, expected) << shape.function << " over " << n << " records";
            perByte[n == 1200] = static_cast<double>(charged) / static_cast<double>(expected.size());
        }
        // Copying the text at every record charges about n / 2 times its length: four times the records, four
        // times as much per byte.
        EXPECT_LT(perByte[1], 2 * perByte[0])
            << shape.function << ": " << perByte[0] << " bytes charged per byte of text over 300 records, "
            << perByte[1] << " over 1200";
    }
}

// A chain that fails between its joins leaves its variable with the text it had, and the pieces it had joined go
// into no later chain.
TEST(TextChainTest, AChainThatFailsLeavesItsVariableAsItWas) {
    ScriptHost host(EngineApi::linked(), (std::string(kTestCommandSet) + "!classes\n").c_str());
    const std::string text(300, 'g');  // long enough that the chain joins its pieces aside
    const KRL_Module module = host.load("Type Rec\nField name$\nEnd Type\n"
                                        "Global g$ = \"" + text + "\", r.Rec\n"
                                        "Function grow()\ng = g + \"<\" + Twice(1) + r\\name + \">\"\nEnd Function\n"
                                        "Function show()\nPrint g\nEnd Function\n"
                                        "Function make()\nr = New Rec\nr\\name = \"n\"\nEnd Function\n");
    ASSERT_NE(module, 0u);
    ASSERT_EQ(host.run(module), 0) << host.lastError();
    EXPECT_EQ(host.run(module, "grow"), -1);
    EXPECT_EQ(host.lastError(), "Line 6 of file '<string>': Object does not exist");
    ASSERT_EQ(host.run(module, "show"), 0) << host.lastError();
    ASSERT_EQ(host.run(module, "make"), 0) << host.lastError();
    ASSERT_EQ(host.run(module, "grow"), 0) << host.lastError();
    ASSERT_EQ(host.run(module, "show"), 0) << host.lastError();
    EXPECT_EQ(host.printed, (std::vector<std::string>{text, text + "<2n>"}));
}

}  // namespace
}  // namespace kestrel_test

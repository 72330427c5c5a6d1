// The code writer: indentation only before the first text of a line, CR LF line ends, number formats, and the
// same bytes whether it writes to a stream or to a text.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/codemodel/code_writer.h"

namespace {

using namespace kestrel;

// The case name goes into the failure message, since eight cases share one test body.
struct WriterCase {
    const char* name;
    std::function<void(CodeWriter&)> write;
    std::string expected;
};

TEST(CodeWriterTest, WritesTheExactBytes) {
    // Depth is counted below zero: one unindent gives -1, so the two indents after it reach 1 and
    // "u" gets a single tab.
    const WriterCase cases[] = {
        {"indent before the first text of a line only",
         [](CodeWriter& w) { w << indent << indent << "a" << "b" << nl << "c"; }, "\t\tab\r\n\t\tc"},
        {"blank lines get no tabs", [](CodeWriter& w) { w << indent << nl << nl << "x"; }, "\r\n\r\n\tx"},
        {"below zero indents nothing, and counts back up",
         [](CodeWriter& w) { w << unindent << "t" << nl << indent << indent << "u"; }, "t\r\n\tu"},
        {"float with six decimals, negative int", [](CodeWriter& w) { w << 1.5f << " " << int32_t{-7}; },
         "1.500000 -7"},
        {"float rounding and sign", [](CodeWriter& w) { w << -0.1f << "," << 1e10f << "," << -0.0f; },
         "-0.100000,10000000000.000000,-0.000000"},
        {"line feeds inside a text end lines without indenting the next",
         [](CodeWriter& w) { w << indent << "a\nb" << nl << "c"; }, "\ta\r\nb\r\n\tc"},
        {"a lone carriage return stays", [](CodeWriter& w) { w << "a\rb"; }, "a\rb"},
        {"a null text writes only the pending indentation", [](CodeWriter& w) {
             // The cast picks the overload for C strings; a bare nullptr has a type of its own.
             w << indent << static_cast<const char*>(nullptr) << "x";
         }, "\tx"},
    };
    for (const WriterCase& c : cases) {
        // A fresh text and writer per case, so no depth or pending tabs carry over from the case
        // before.
        std::string text;
        CodeWriter writer(&text);
        c.write(writer);
        EXPECT_EQ(text, c.expected) << c.name;
        EXPECT_EQ(writer.bytesWritten(), text.size()) << c.name;
    }
}

TEST(CodeWriterTest, NullNodeWritesNothingAndKeepsTheLineStart) {
    std::string text;
    CodeWriter writer(&text);
    writer << indent << NodeRef();
    EXPECT_TRUE(writer.atLineStart());
    // The tab asked for before the null node is still pending and comes out here, ahead of "x".
    writer << "x";
    EXPECT_FALSE(writer.atLineStart());
    EXPECT_EQ(text, "\tx");
}

TEST(CodeWriterTest, StreamReceivesTheSameBytes) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    CodeWriter writer(file);
    writer << indent << "Local a%" << nl << 3 << nl;
    // First line: tab, 8 characters, CR LF, 11 bytes. Second: tab, digit, CR LF, 4 bytes.
    EXPECT_EQ(writer.bytesWritten(), 15u);
    // C requires a repositioning or flush between writing and reading one stream. tmpfile opens in
    // binary mode, so CR LF comes back untranslated.
    std::rewind(file);
    char buffer[64] = {};
    const std::size_t read = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    EXPECT_EQ(std::string(buffer, read), "\tLocal a%\r\n\t3\r\n");
}

}  // namespace

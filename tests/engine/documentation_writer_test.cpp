// KRL_GenerateDoc: the XML documentation of a script with every kind of declaration, kept as a golden and checked
// for well-formedness with xmllint; the access levels and the property option; and the failures with their errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/runtime/error_state.h"
#include "kestrel.h"
#include "tests/engine/file_size_limit.h"
#include "tests/engine/source_files.h"

namespace {

using namespace kestrel;
using kestrel_test::readFile;
using kestrel_test::testData;

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

constexpr const char* kOptions = "!classes\n!scoping\n!annotations\n";

class DocumentationWriterTest : public testing::Test {
protected:
    void SetUp() override {
        clearError();
        folder = std::filesystem::temp_directory_path() / ("documentation_writer_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "docs");
        std::filesystem::copy_file(testData("docs/cargo_hold.bb"), folder / "docs/cargo_hold.bb");
        ASSERT_EQ(KRL_SetRepository(folder.c_str(), 7), 1);
        // The module the script imports.
        KRL_CommandSet libSet = KRL_CreateCommandSet(".set \"docs\"\n");
        const KRL_Module lib = KRL_CompileString("Function BasePrice#()\nReturn 2.5\nEnd Function\n", libSet,
                                                 "pricing.bbm", 0);
        ASSERT_NE(lib, 0u) << KRL_GetLastErrorMsg();
        ASSERT_EQ(KRL_SaveModule(lib), 1);
        KRL_ReleaseModule(lib);
        KRL_DeleteCommandSet(libSet);
    }
    void TearDown() override {
        if (set) KRL_DeleteCommandSet(set);
        KRL_SetRepository("", 7);
        std::filesystem::remove_all(folder);
    }
    KRL_CommandSet makeSet(bool properties) {
        const std::string text = std::string(".set \"docs\"\n") + kOptions + (properties ? "!properties\n" : "");
        set = KRL_CreateCommandSet(text.c_str());
        return set;
    }
    // The document for the script, or "" when the export fails.
    std::string document(const char* script, int accessLevel, int withImplementation, const char* styleSheet = "") {
        const std::string out = (folder / "out.xml").string();
        std::filesystem::remove(out);
        if (KRL_GenerateDoc(script, set, out.c_str(), "../docroot", styleSheet, "text/xsl", accessLevel,
                            withImplementation) != 1) {
            return "";
        }
        return readFile(out);
    }

    std::filesystem::path folder;
    KRL_CommandSet set = 0;
};

TEST_F(DocumentationWriterTest, ScriptWithEveryDeclarationGivesTheGoldenDocument) {
    ASSERT_NE(makeSet(true), 0u);
    const std::string xml = document("docs/cargo_hold.bb", 3, 1, "doc.xsl");
    ASSERT_FALSE(xml.empty()) << KRL_GetLastErrorMsg();
    EXPECT_EQ(xml, readFile(testData("docs/cargo_hold.xml")));
    // Written as a text file: every line feed, also those inside comments, comes as CR LF.
    EXPECT_EQ(countOf(xml, "\n"), countOf(xml, "\r\n"));
    EXPECT_EQ(countOf(xml, "\r"), countOf(xml, "\r\n"));
    const std::string lint = "xmllint --noout " + (folder / "out.xml").string() + " 2>&1";
    if (std::system("command -v xmllint >/dev/null") == 0) {
        EXPECT_EQ(std::system(lint.c_str()), 0) << "not well-formed";
    }
    // Without a stylesheet no stylesheet line is written; without the implementation no Inner item is.
    const std::string plain = document("docs/cargo_hold.bb", 3, 0);
    EXPECT_EQ(countOf(plain, "<?xml-stylesheet"), 0u);
    EXPECT_EQ(countOf(plain, "<implementation>"), 0u);
    EXPECT_EQ(countOf(plain, "RoundDown"), 0u);
}

TEST_F(DocumentationWriterTest, AccessLevelAndPropertiesChooseTheMembers) {
    ASSERT_NE(makeSet(true), 0u);
    struct Case {
        int accessLevel;
        std::size_t publicSections, privateSections;
    };
    // Three classes: Hold and BigHold exported, Ledger inner.
    for (const Case& c : {Case{-1, 0, 0}, Case{0, 3, 0}, Case{3, 3, 3}}) {
        const std::string xml = document("docs/cargo_hold.bb", c.accessLevel, 1);
        EXPECT_EQ(countOf(xml, "<public>"), c.publicSections) << c.accessLevel;
        EXPECT_EQ(countOf(xml, "<private>"), c.privateSections) << c.accessLevel;
        EXPECT_EQ(countOf(xml, "<type name="), 3u) << c.accessLevel;
        EXPECT_EQ(countOf(xml, "<persist>"), 1u) << "type annotations stay at level " << c.accessLevel;
    }
    // Without the option getLoad and setLoad are plain methods.
    KRL_DeleteCommandSet(set);
    ASSERT_NE(makeSet(false), 0u);
    const std::string xml = document("docs/cargo_hold.bb", 0, 0);
    EXPECT_EQ(countOf(xml, "<property"), 0u);
    EXPECT_EQ(countOf(xml, "<method name=\"getLoad\" return=\"#\">"), 1u);
    EXPECT_EQ(countOf(xml, "<method name=\"setLoad\" return=\"%\">"), 1u);
}

// The document is named after the script without its extension, and each import after its module without its
// extension; a dot in a folder's name is no extension.
TEST_F(DocumentationWriterTest, DocumentNameDropsOnlyTheFileExtension) {
    ASSERT_NE(makeSet(true), 0u);
    std::filesystem::create_directories(folder / "v1.2");
    std::filesystem::copy_file(testData("docs/cargo_hold.bb"), folder / "v1.2/notes");
    std::filesystem::copy_file(testData("docs/cargo_hold.bb"), folder / "plain");
    const KRL_Module rates = KRL_CompileString("Function Rate#()\nReturn 1.5\nEnd Function\n", set, "v1.2/rates", 0);
    ASSERT_NE(rates, 0u) << KRL_GetLastErrorMsg();
    ASSERT_EQ(KRL_SaveModule(rates), 1) << KRL_GetLastErrorMsg();
    KRL_ReleaseModule(rates);
    {
        std::ofstream script(folder / "uses_rates.bb");
        script << "Using \"v1.2/rates\"\nUsing \"pricing.bbm\"\n";
    }
    const std::string imports = document("uses_rates.bb", 0, 0);
    EXPECT_EQ(countOf(imports, "\t<import name=\"v1.2/rates\"/>"), 1u) << imports;
    EXPECT_EQ(countOf(imports, "\t<import name=\"pricing\"/>"), 1u) << imports;
    struct Case {
        const char* script;
        const char* name;
    };
    for (const Case& c : {Case{"docs/cargo_hold.bb", "docs/cargo_hold"}, Case{"plain", "plain"},
                          Case{"v1.2/notes", "v1.2/notes"}}) {
        const std::string xml = document(c.script, 0, 0);
        EXPECT_EQ(countOf(xml, std::string("<doc name=\"") + c.name + "\" root="), 1u) << c.script << "\n" << xml;
        EXPECT_EQ(countOf(xml, std::string("<code path=\"") + c.script + "\"/>"), 1u) << c.script;
    }
}

TEST_F(DocumentationWriterTest, FailuresSetTheirErrors) {
    ASSERT_NE(makeSet(true), 0u);
    const std::string out = (folder / "out.xml").string();
    auto expectError = [&](int result, int code, const std::string& message) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(KRL_GetLastError(), code);
        EXPECT_EQ(std::string(KRL_GetLastErrorMsg()), message);
        EXPECT_FALSE(std::filesystem::exists(out));
    };
    expectError(KRL_GenerateDoc("docs/none.bb", set, out.c_str(), "", "", "", 0, 0), 3,
                "Script file 'docs/none.bb', not found");
    expectError(KRL_GenerateDoc("docs/cargo_hold.bb", 0, out.c_str(), "", "", "", 0, 0), 4,
                "Invalid Command set handle");
    const std::string badFolder = (folder / "missing/out.xml").string();
    EXPECT_EQ(KRL_GenerateDoc("docs/cargo_hold.bb", set, badFolder.c_str(), "", "", "", 0, 0), 0);
    EXPECT_EQ(KRL_GetLastError(), 3);
    EXPECT_EQ(std::string(KRL_GetLastErrorMsg()), "Unable to open file '" + badFolder + "' for writing");
    // An error the full pass finds (an unknown name in a body) writes nothing.
    std::ofstream(folder / "broken.bb") << "Function F%()\n    Return Unknown()\nEnd Function\n";
    EXPECT_EQ(KRL_GenerateDoc("broken.bb", set, out.c_str(), "", "", "", 0, 0), 0);
    EXPECT_EQ(KRL_GetLastError(), 2);
    EXPECT_NE(std::string(KRL_GetLastErrorMsg()).find("broken.bb"), std::string::npos) << KRL_GetLastErrorMsg();
    EXPECT_FALSE(std::filesystem::exists(out));
    // A script that resolves but cannot be read: the process's own memory file, a regular file whose first bytes
    // give a read error whoever the user is.
    ASSERT_EQ(KRL_SetRepository("/proc/self", KRL_REPOSITORY_SCRIPT), 1);
    expectError(KRL_GenerateDoc("mem", set, out.c_str(), "", "", "", 0, 0), 3, "Source file 'mem' not found");
}

// A document that cannot be written whole fails the call and leaves the file it would replace as it was, with
// nothing beside it: the process may write no file longer than a few bytes while it is written.
TEST_F(DocumentationWriterTest, FailedWriteKeepsTheOldFile) {
    ASSERT_NE(makeSet(true), 0u);
    const std::string out = (folder / "out.xml").string();
    std::ofstream(out) << "the old document";
    const std::optional<int> result = kestrel_test::withFileSizeLimit(
        64, [&] { return KRL_GenerateDoc("docs/cargo_hold.bb", set, out.c_str(), "", "", "", 3, 1); });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 0);
    // The file was opened: what failed is the write.
    EXPECT_EQ(KRL_GetLastError(), 1);
    EXPECT_EQ(std::string(KRL_GetLastErrorMsg()), "Write error (file '" + out + "')");
    EXPECT_EQ(readFile(out), "the old document");
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        entries.push_back(entry.path().filename().string());
    }
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"docs", "out.xml", "pricing.bbm"}));
}

}  // namespace

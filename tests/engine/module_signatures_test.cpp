// Module signatures: the digest text, signing a file of the module repository, and the table of accepted
// signatures keyed by repository path without regard to case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime/error_state.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/module_signatures.h"
#include "kestrel.h"

namespace {

using namespace kestrel;
namespace fs = std::filesystem;

// The span borrows the characters without copying, so the text must outlive it; the string
// literals passed here do. The length comes from the view, so no terminating NUL is hashed.
std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(ModuleSignaturesTest, DigestTextsAreLowerCaseMd5) {
    EXPECT_EQ(md5Text(bytesOf("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Text(bytesOf("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5Text(bytesOf("The quick brown fox jumps over the lazy dog")), "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(ModuleSignaturesTest, SigningAndTheTableOfAcceptedSignatures) {
    char pattern[] = "/tmp/kestrel-sign-XXXXXX";
    // mkdtemp replaces the X's in place, which is why the pattern is a writable array and not a
    // pointer to a literal.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = fs::canonical(pattern);
    std::ofstream(root / "t.bbm") << "abc";
    ASSERT_EQ(KRL_SetRepository(root.c_str(), KRL_REPOSITORY_MODULE), 1);

    // The file holds "abc" without a newline, so its signature equals the MD5 of "abc" in the test
    // above, and T.bbm finds t.bbm.
    EXPECT_STREQ(KRL_SignModule("T.bbm"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_STREQ(KRL_SignModule("missing.bbm"), "");
    EXPECT_EQ(getErrorCode(), 3);
    EXPECT_STREQ(getErrorMessage(), "File missing.bbm not found");
    EXPECT_STREQ(KRL_SignModule("../t.bbm"), "");
    EXPECT_EQ(getErrorCode(), 3);
    // A 300-character name comes back in the message cut to its first 256 characters.
    const std::string longName(300, 'n');
    KRL_SignModule(longName.c_str());
    EXPECT_EQ(std::string(getErrorMessage()), "File " + std::string(256, 'n') + " not found");

    // Keys are repository paths; a name that does not resolve is its own key.
    ModuleSignatures& table = engine().modules.signatures;
    // t.bbm exists, so T.BBM resolves to its repository path; the absolute path added further down
    // reaches the same key and replaces "ABC" with "def".
    EXPECT_EQ(KRL_AddModuleSignature("T.BBM", "ABC"), 1);
    EXPECT_EQ(KRL_AddModuleSignature("later.bbm", "x"), 1);
    ASSERT_NE(table.find("t.bbm"), nullptr);
    EXPECT_EQ(*table.find("t.bbm"), "ABC");
    KRL_AddModuleSignature((root / "t.bbm").c_str(), "def");
    EXPECT_EQ(*table.find("T.bbm"), "def");
    EXPECT_NE(table.find("LATER.bbm"), nullptr);
    EXPECT_EQ(KRL_ClearModuleSignatures(), 1);
    EXPECT_EQ(table.find("t.bbm"), nullptr);

    KRL_SetRepository("", KRL_REPOSITORY_MODULE);
    fs::remove_all(root);
}

// A compilation numbers its own EachIn loops' enumerator variables, whose names go into a module with variable
// information: the same script makes the same file, and signs the same, whatever was compiled before it.
TEST(ModuleSignaturesTest, TheSameScriptSignsTheSameWhateverWasCompiledBeforeIt) {
    char pattern[] = "/tmp/kestrel-sign-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = fs::canonical(pattern);
    ASSERT_EQ(KRL_SetRepository(root.c_str(), KRL_REPOSITORY_MODULE), 1);
    const KRL_CommandSet set = KRL_CreateCommandSet(".set \"each\"\n!classes\n");
    ASSERT_NE(set, 0u) << getErrorMessage();
    // Walker is its own enumerator: GetEnumerator sets left to 2, and MoveNext counts it to 1, 0
    // and -1, which would give two passes. The script is only compiled here, never run.
    const std::string script =
        "Type Walker\n"
        "  Field left%\n"
        "  Method MoveNext%()\n"
        "    left = left - 1\n"
        "    Return left >= 0\n"
        "  End Method\n"
        "  Method GetItem.Walker()\n"
        "    Return Self\n"
        "  End Method\n"
        "  Method GetEnumerator.Walker()\n"
        "    left = 2\n"
        "    Return Self\n"
        "  End Method\n"
        "End Type\n"
        "Local w.Walker = New Walker, x.Walker\n"
        "For x = EachIn w\n"
        "Next\n";
    // Signing reads the file by name, so the module has to be saved first. The lambda returns a
    // value, which rules out the ASSERT macros inside it.
    const auto signature = [&](const std::string& text, const char* name) {
        const KRL_Module module = KRL_CompileString(text.c_str(), set, name, KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO);
        EXPECT_NE(module, 0u) << getErrorMessage();
        EXPECT_EQ(KRL_SaveModule(module), 1) << getErrorMessage();
        KRL_ReleaseModule(module);
        return std::string(KRL_SignModule(name));
    };
    const std::string first = signature(script, "each.bbm");
    // This script has two more-numbered loops than none: its own and the added one, so a counter
    // carried over between compilations would change the names in the next each.bbm. A separate
    // file name leaves each.bbm alone.
    signature(script + "For x = EachIn w\nNext\n", "other.bbm");
    EXPECT_EQ(signature(script, "each.bbm"), first);

    KRL_DeleteCommandSet(set);
    KRL_SetRepository("", KRL_REPOSITORY_MODULE);
    fs::remove_all(root);
}

}  // namespace

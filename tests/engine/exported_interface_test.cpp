// The exported interface as hosts see it: both editions load, export exactly the functions of the export table
// under their plain names, answer the version, keep the last error and hold no thread-local storage.
#include <gtest/gtest.h>
#include <link.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include "tests/engine/engine_library.h"

namespace {

using kestrel_test::EngineLibrary;

// Checks the built libraries from two sides: through dlopen and dlsym, as a host reaches them, and
// through the text that the nm tool prints about their files. tableNames() turns the entries of
// kestrel_exports.h into the set of expected names, which is compared with the names nm finds. The
// EditionTest cases run once for each edition and open the library through an EngineLibrary of
// their own, whose destructor closes it. The RuntimeEditionTest cases look at what the runtime
// edition leaves out and how its disabled exports answer.
const std::set<std::string>& tableNames() {
    static const std::set<std::string> names = {
#define KRL_EXPORT(result, name, params) #name,
#include "kestrel_exports.h"
#undef KRL_EXPORT
    };
    return names;
}

// Every symbol the library's dynamic symbol table defines, as nm lists it.
std::set<std::string> definedDynamicSymbols(const std::string& path) {
    std::set<std::string> names;
    FILE* pipe = popen(("nm -D --defined-only '" + path + "'").c_str(), "r");
    // An empty set makes the comparison with the table fail, so a pipe that cannot be opened does
    // not pass for a library with the right exports.
    if (!pipe) {
        return names;
    }
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        char address[128], type[8], name[384];
        // Each width is one less than its buffer, as 127 for 128, to leave room for the closing
        // null. A line with fewer than three fields is skipped.
        if (std::sscanf(line, "%127s %7s %383s", address, type, name) == 3) {
            names.insert(name);
        }
    }
    pclose(pipe);
    return names;
}

class EditionTest : public testing::TestWithParam<const char*> {};

TEST_P(EditionTest, ExportsExactlyTheTableUnderPlainNames) {
    // The fixed count catches an entry lost from the table itself, which the comparisons below
    // cannot see when the library has lost it too.
    EXPECT_EQ(tableNames().size(), 93u);
    EngineLibrary library(GetParam());
    ASSERT_TRUE(library.loaded()) << library.path() << ": " << dlerror();
    for (const std::string& name : tableNames()) {
        EXPECT_NE(library.symbol(name.c_str()), nullptr) << name;
    }
    // Equality works both ways: an extra symbol that leaks out of the library fails here, while
    // the lookup loop above would not notice it.
    EXPECT_EQ(definedDynamicSymbols(library.path()), tableNames());
}

TEST_P(EditionTest, AnswersTheVersion) {
    EngineLibrary library(GetParam());
    ASSERT_TRUE(library.loaded());
    EXPECT_EQ(KRL_FN(library, KRL_GetVersion)(), 1099256);
}

TEST_P(EditionTest, KeepsTheLastErrorAcrossSuccessfulCalls) {
    EngineLibrary library(GetParam());
    ASSERT_TRUE(library.loaded());
    auto setLastError = KRL_FN(library, KRL_SetLastError);
    auto getLastError = KRL_FN(library, KRL_GetLastError);
    auto getLastErrorMsg = KRL_FN(library, KRL_GetLastErrorMsg);

    // The host's text is stored as it stands, never used as a format.
    EXPECT_EQ(setLastError(5, "100% %s %d %n done"), 18);
    // These successful calls must leave error 5 and its text in place, so an export may not clear
    // the error when it starts or succeeds.
    KRL_FN(library, KRL_GetVersion)();
    const KRL_I2IMap map = KRL_FN(library, KRL_I2IMap_Create_)();
    KRL_FN(library, KRL_I2IMap_Insert_)(map, 1, 2);
    KRL_FN(library, KRL_I2IMap_Delete_)(map);
    EXPECT_EQ(getLastError(), 5);
    EXPECT_STREQ(getLastErrorMsg(), "100% %s %d %n done");

    // An over-long message is cut to the buffer, keeping its start.
    const std::string longText(5000, 'x');
    // The result is the length stored, not the length given: 2047 of the 5000 characters.
    EXPECT_EQ(setLastError(1, longText.c_str()), 2047);
    EXPECT_EQ(std::string(getLastErrorMsg()), longText.substr(0, 2047));

    EXPECT_EQ(setLastError(0, nullptr), 0);
    EXPECT_EQ(getLastError(), 0);
    EXPECT_STREQ(getLastErrorMsg(), "");
}

// A library loaded with dlopen gets its thread_local storage on first use, in a block that the sanitized build's leak
// checker can misread and then crash at exit: the engine keeps none.
TEST_P(EditionTest, HoldsNoThreadLocalStorage) {
    EngineLibrary library(GetParam());
    ASSERT_TRUE(library.loaded());
    // dl_iterate_phdr takes a plain function pointer, so the lambda can capture nothing; this
    // struct carries the path in and the findings out through the void pointer.
    struct Search {
        std::string path;
        bool found = false;
        std::size_t tlsBytes = 0;
    } search{library.path()};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name == nullptr || s->path != info->dlpi_name) return 0;
            s->found = true;
            // The size in memory also counts zero-initialised thread variables, which take up no
            // bytes in the file.
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_TLS) s->tlsBytes += info->dlpi_phdr[i].p_memsz;
            return 1;
        },
        &search);
    // Without a match the byte count would stay 0, and the next check would pass without having
    // looked at the library.
    ASSERT_TRUE(search.found) << library.path();
    EXPECT_EQ(search.tlsBytes, 0u);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, EditionTest,
                         testing::Values(kestrel_test::kFullEdition, kestrel_test::kRuntimeEdition),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == kestrel_test::kFullEdition ? "Full" : "Runtime";
                         });

// The names of the library's own functions (its full symbol table, demangled) that contain the text.
int countLocalSymbols(const std::string& path, const std::string& text) {
    int count = 0;
    FILE* pipe = popen(("nm -C '" + path + "'").c_str(), "r");
    if (!pipe) {
        return -1;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        count += std::string(line).find(text) != std::string::npos ? 1 : 0;
    }
    pclose(pipe);
    return count;
}

// The counts above zero give the zero counts their meaning: a file stripped of its symbols would
// answer 0 to everything, so the full edition must show the code model and the runtime edition the
// parser.
TEST(RuntimeEditionTest, CarriesTheCompilerButNoCodeModel) {
    const std::string runtime = kestrel_test::editionPath(kestrel_test::kRuntimeEdition);
    const std::string full = kestrel_test::editionPath(kestrel_test::kFullEdition);
    EXPECT_GT(countLocalSymbols(full, "kestrel::CodeModelBuilder"), 0);
    EXPECT_EQ(countLocalSymbols(runtime, "kestrel::CodeModelBuilder"), 0);
    EXPECT_EQ(countLocalSymbols(runtime, "kestrel::CodeWriter"), 0);
    EXPECT_GT(countLocalSymbols(runtime, "kestrel::parseScript"), 0);
}

TEST(RuntimeEditionTest, DisabledExportsAnswerWithTheirFailure) {
    EngineLibrary library(kestrel_test::kRuntimeEdition);
    ASSERT_TRUE(library.loaded());
    auto getLastError = KRL_FN(library, KRL_GetLastError);
    auto getLastErrorMsg = KRL_FN(library, KRL_GetLastErrorMsg);
    auto setLastError = KRL_FN(library, KRL_SetLastError);

    struct Case {
        const char* name;
        std::function<std::string()> call;  // the result as text, so one table holds ints and texts
        const char* expected;
    };
    // A null result becomes a text of its own, so it fails against an expected empty text instead
    // of reaching the std::string constructor, which must not be given null.
    const auto text = [](const char* value) { return value ? std::string(value) : std::string("<null>"); };
    const Case cases[] = {
        {"KRL_CountInvokerGenerators", [&] { return std::to_string(KRL_FN(library, KRL_CountInvokerGenerators)()); },
         "-1"},
        {"KRL_GetInvokerGeneratorName", [&] { return text(KRL_FN(library, KRL_GetInvokerGeneratorName)(0)); }, ""},
        {"KRL_GetInvokerGeneratorDescr", [&] { return text(KRL_FN(library, KRL_GetInvokerGeneratorDescr)(0)); }, ""},
        {"KRL_GetInvokerGeneratorFileExtCount",
         [&] { return std::to_string(KRL_FN(library, KRL_GetInvokerGeneratorFileExtCount)(0)); }, "-1"},
        {"KRL_GetInvokerGeneratorFileExt", [&] { return text(KRL_FN(library, KRL_GetInvokerGeneratorFileExt)(0, 0)); },
         ""},
        {"KRL_GenerateInvoker",
         [&] { return std::to_string(KRL_FN(library, KRL_GenerateInvoker)(1, "/nonexistent/out.bmx", 0)); }, "0"},
        {"KRL_GenerateDoc",
         [&] {
             return std::to_string(KRL_FN(library, KRL_GenerateDoc)("a.bb", 1, "/nonexistent/out.xml", "root", "", "",
                                                                     0, 0));
         },
         "0"},
        {"KRL_SignModule", [&] { return text(KRL_FN(library, KRL_SignModule)("any.bbm")); }, ""},
    };
    for (const Case& c : cases) {
        // Clearing the error first makes sure that the code and message checked below come from
        // this call and not from the case before.
        setLastError(0, "");
        EXPECT_EQ(c.call(), c.expected) << c.name;
        EXPECT_EQ(getLastError(), 1) << c.name;
        EXPECT_EQ(std::string(getLastErrorMsg()), std::string("Function ") + c.name + " disabled");
    }
}

}  // namespace

extern "C" int kestrelHeaderVersionFromC(void);

namespace {

TEST(PublicHeaderTest, DeclarationsServeCHosts) { EXPECT_EQ(kestrelHeaderVersionFromC(), KRL_VERSION); }

}  // namespace

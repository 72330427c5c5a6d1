// Script files as tests: every file under tests/engine/scripts is a script whose expected outcome stands in
// comments at its end, run by a host on each built edition. "; expect: text" is one line the script prints (through
// the test host's Print), in order; "; expect error N: message" is the compile or run-time error it ends with (code
// N and the whole message). "; options: !name ..." gives the test host's command set those language options, with
// their values ("!heapLimit 8"). Each script runs as compiled, and again from its module file: saved to the module
// repository and loaded back, it must do the same. A failure shows the file, the expected and the actual outcome.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine_host.h"

namespace kestrel_test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    std::vector<std::string> printed;
    int errorCode = 0;
    std::string errorMessage;

    bool operator==(const Outcome&) const = default;

    std::string describe() const {
        std::string text;
        for (const std::string& line : printed) text += "  " + line + "\n";
        if (printed.empty()) text += "  (nothing printed)\n";
        if (errorCode != 0) text += "  error " + std::to_string(errorCode) + ": " + errorMessage + "\n";
        return text;
    }
};

// The outcome the comments of a script file expect.
Outcome expectedOutcome(const std::string& script) {
    constexpr std::string_view kPrinted = "; expect: ";
    constexpr std::string_view kError = "; expect error ";
    Outcome expected;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(kPrinted)) {
            expected.printed.push_back(line.substr(kPrinted.size()));
        } else if (line.starts_with(kError)) {
            const std::size_t colon = line.find(": ", kError.size());
            expected.errorCode = std::stoi(line.substr(kError.size(), colon - kError.size()));
            expected.errorMessage = colon == std::string::npos ? "" : line.substr(colon + 2);
        }
    }
    return expected;
}

// The test host's command set with the language options the script's "; options:" lines name.
std::string commandSetFor(const std::string& script) {
    constexpr std::string_view kOptions = "; options: ";
    std::string text = kTestCommandSet;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(kOptions)) continue;
        // An option's value ("!heapLimit 8") stays on its option's line.
        std::istringstream words(line.substr(kOptions.size()));
        for (std::string word; words >> word;) {
            if (!word.starts_with("!") && text.ends_with("\n")) text.back() = ' ';
            text += word + "\n";
        }
    }
    return text;
}

// The module the script compiles to, or, through its file, the module its saved file loads as; 0 after an error.
KRL_Module moduleOf(ScriptHost& host, const std::string& script, bool throughFile) {
    if (!throughFile) return host.compile(script);
    const EngineApi& api = host.api();
    const std::string name = host.moduleName();
    const KRL_Module compiled = api.KRL_CompileString(script.c_str(), host.commandSet(), name.c_str(), KRL_CF_DEBUG_INFO);
    if (!compiled) return 0;
    const bool saved = api.KRL_SaveModule(compiled) == 1;
    api.KRL_ReleaseModule(compiled);
    if (!saved) return 0;
    const KRL_Module loaded = api.KRL_LoadModule(name.c_str());
    if (loaded) host.keep(loaded);
    return loaded;
}

// What the script does when a host compiles it (and goes through its file) and runs its main program.
Outcome actualOutcome(ScriptHost& host, const std::string& script, bool throughFile) {
    Outcome actual;
    const KRL_Module module = moduleOf(host, script, throughFile);
    if (module && host.api().KRL_MapModule_(host.context(), module) == 1 && host.run(module) == 0) {
        actual.printed = host.printed;
        return actual;
    }
    actual.printed = host.printed;
    actual.errorCode = host.lastCode();
    actual.errorMessage = host.lastError();
    return actual;
}

std::vector<std::string> scriptFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(KESTREL_SCRIPT_TESTS)) {
        if (entry.is_regular_file() && entry.path().extension() == ".bb") {
            files.push_back(fs::relative(entry.path(), KESTREL_SCRIPT_TESTS).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

enum class Road { compiled, throughFile };
using ScriptFileParam = std::tuple<const char*, Road, std::string>;

class ScriptFileTest : public ::testing::TestWithParam<ScriptFileParam> {};

TEST_P(ScriptFileTest, RunsAsItsCommentsExpect) {
    const auto& [edition, road, file] = GetParam();
    const fs::path path = fs::path(KESTREL_SCRIPT_TESTS) / file;
    std::ifstream stream(path, std::ios::binary);
    ASSERT_TRUE(stream) << path;
    const std::string script((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    const Outcome expected = expectedOutcome(script);
    ASSERT_FALSE(expected.printed.empty() && expected.errorCode == 0) << path << " expects nothing";

    EngineLibrary library(edition);
    ASSERT_TRUE(library.loaded()) << library.path();
    const std::string commandSet = commandSetFor(script);
    ScriptHost host(EngineApi::of(library), commandSet.c_str());
    const TemporaryRepository repository(host.api());
    const Outcome actual = actualOutcome(host, script, road == Road::throughFile);
    if (!(actual == expected)) {
        ADD_FAILURE() << "script " << path.string() << "\nexpected:\n" << expected.describe() << "actual:\n"
                      << actual.describe();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptFileTest,
    ::testing::Combine(::testing::Values(kFullEdition, kRuntimeEdition),
                       ::testing::Values(Road::compiled, Road::throughFile), ::testing::ValuesIn(scriptFiles())),
    [](const ::testing::TestParamInfo<ScriptFileParam>& info) {
        std::string name = std::string(std::get<0>(info.param) == kFullEdition ? "Full_" : "Runtime_") +
                           (std::get<1>(info.param) == Road::throughFile ? "File_" : "") +
                           fs::path(std::get<2>(info.param)).replace_extension().string();
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                        '_');
        return name;
    });

}  // namespace
}  // namespace kestrel_test

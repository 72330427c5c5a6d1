// Test helper: a host of the engine for the C++ tests. EngineApi holds every export, taken from the engine linked
// into the test or from a built edition loaded with dlopen; ScriptHost drives it as a host does: one command set,
// one context, scripts compiled and mapped, entry points run while the host serves the commands.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_library.h"
#include "kestrel.h"

namespace kestrel_test {

// Every export, by its plain name.
struct EngineApi {
#define KRL_EXPORT(result, name, params) decltype(&::name) name = nullptr;
#include "kestrel_exports.h"
#undef KRL_EXPORT

    // The engine linked into the test program.
    static EngineApi linked() {
        EngineApi api;
#define KRL_EXPORT(result, name, params) api.name = &::name;
#include "kestrel_exports.h"
#undef KRL_EXPORT
        return api;
    }

    // A built edition; throws when an export is missing.
    static EngineApi of(const EngineLibrary& library) {
        EngineApi api;
#define KRL_EXPORT(result, name, params) api.name = KRL_FN(library, name);
#include "kestrel_exports.h"
#undef KRL_EXPORT
        return api;
    }
};

// The command set of the test host, its commands numbered in name order and then its type's methods: Get (256)
// answers 42, Print (257) records its text, Twice (258) answers twice its argument, Wrap (259) answers a Box whose
// handle is its argument, and the Box method Scaled (260) answers the box's handle times its argument.
inline constexpr const char* kTestCommandSet =
    ".set \"test\"\nPrint(s$)\nGet%()\nTwice%(n%)\nWrap.Box(n%)\nType Box\nMethod Scaled%(by%)\nEnd Type\n";
inline constexpr int kGetCommand = 256;
inline constexpr int kPrintCommand = 257;
inline constexpr int kTwiceCommand = 258;
inline constexpr int kWrapCommand = 259;
inline constexpr int kScaledMethod = 260;

class ScriptHost {
public:
    explicit ScriptHost(const EngineApi& api, const char* commandSet = kTestCommandSet) : api_(api) {
        commandSet_ = api_.KRL_CreateCommandSet(commandSet);
        EXPECT_NE(commandSet_, 0u) << lastError();
        api_.KRL_SelectContext(0);
        context_ = api_.KRL_CreateContext(commandSet_, 0);
        EXPECT_NE(context_, 0u) << lastError();
    }
    ~ScriptHost() {
        if (context_) api_.KRL_DeleteContext(context_);
        for (KRL_Module module : modules_) api_.KRL_ReleaseModule(module);
        api_.KRL_DeleteCommandSet(commandSet_);
    }
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    const EngineApi& api() const { return api_; }
    KRL_Context context() const { return context_; }
    KRL_CommandSet commandSet() const { return commandSet_; }
    int lastCode() const { return api_.KRL_GetLastError(); }
    std::string lastError() const { return api_.KRL_GetLastErrorMsg(); }

    // A fresh module name.
    std::string moduleName() { return "script" + std::to_string(++compiled_) + ".bbm"; }

    // Compiles the script (with line tables, under a fresh module name unless one is given); 0 after a compile
    // error. The host releases the module at the end.
    KRL_Module compile(const std::string& script, int flags = KRL_CF_DEBUG_INFO, std::string name = {}) {
        if (name.empty()) name = moduleName();
        const KRL_Module module = api_.KRL_CompileString(script.c_str(), commandSet_, name.c_str(), flags);
        if (module) keep(module);
        return module;
    }

    // Takes the host's reference of a module made otherwise; it is released at the end.
    void keep(KRL_Module module) { modules_.push_back(module); }

    // Compiles and maps the script; 0 with a test failure when either fails.
    KRL_Module load(const std::string& script) {
        const KRL_Module module = compile(script);
        EXPECT_NE(module, 0u) << lastError();
        if (!module) return 0;
        EXPECT_EQ(api_.KRL_MapModule_(context_, module), 1) << lastError();
        return module;
    }

    // Selects the function (by name) and runs it to its end, serving the commands; the last run result (0 or -1,
    // or the selection's failure as -2). The main program's int result is popped.
    int run(KRL_Module module, const char* function = "_main") {
        if (api_.KRL_SelectEntryPoint(api_.KRL_FindEntryPoint(context_, module, function)) != 1) return -2;
        int result;
        while ((result = api_.KRL_Run()) >= kGetCommand) serve(result);
        if (result == 0 && std::string(function) == "_main") api_.KRL_PopInt();
        return result;
    }

    // Compiles, maps and runs the main program of the script; the run result (-3 when it does not compile).
    int runScript(const std::string& script) {
        const KRL_Module module = load(script);
        return module ? run(module) : -3;
    }

    // Answers one command of the test command set.
    void serve(int command) {
        switch (command) {
            case kPrintCommand: printed.push_back(api_.KRL_PopString()); break;
            case kGetCommand: api_.KRL_PushInt(42); break;
            case kTwiceCommand: api_.KRL_PushInt(2 * api_.KRL_PopInt()); break;
            case kWrapCommand: break;  // the argument is the box's handle
            case kScaledMethod: {
                const int box = api_.KRL_PopInt();  // the receiver comes last
                api_.KRL_PushInt(box * api_.KRL_PopInt());
                break;
            }
            default: ADD_FAILURE() << "unknown command " << command; break;
        }
    }

    std::vector<std::string> printed;

private:
    EngineApi api_;
    KRL_CommandSet commandSet_ = 0;
    KRL_Context context_ = 0;
    std::vector<KRL_Module> modules_;
    int compiled_ = 0;
};

// The in-process engine with a test host on the test command set or another.
class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(const char* commandSet = kTestCommandSet) : host(EngineApi::linked(), commandSet) {}

    ScriptHost host;
};

// Runs the work on a thread of its own with a stack of the given size, as a host with small threads does.
inline void runWithStack(std::size_t bytes, const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes);
    pthread_t thread;
    auto* task = new std::function<void()>(work);
    const int created = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            auto* job = static_cast<std::function<void()>*>(argument);
            (*job)();
            delete job;
            return nullptr;
        },
        task);
    pthread_attr_destroy(&attributes);
    if (created != 0) delete task;
    ASSERT_EQ(created, 0);
    pthread_join(thread, nullptr);
}

}  // namespace kestrel_test

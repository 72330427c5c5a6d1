// Test helper: a host of the engine for the C++ tests. EngineApi holds every export, taken from the engine linked
// into the test or from a built edition loaded with dlopen; ScriptHost drives it as a host does: one command set,
// one context, scripts compiled and mapped, entry points run while the host serves the commands.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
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

    // Deletes the context and creates a new one for the command set, with nothing mapped.
    void renewContext() {
        api_.KRL_DeleteContext(context_);
        api_.KRL_SelectContext(0);
        context_ = api_.KRL_CreateContext(commandSet_, 0);
        EXPECT_NE(context_, 0u) << lastError();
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

    // Selects the function (by name) and runs it to its end, serving the commands and the stream requests; the
    // last run result (0 or -1, or the selection's failure as -2). The main program's int result is popped.
    int run(KRL_Module module, const char* function = "_main") {
        if (api_.KRL_SelectEntryPoint(api_.KRL_FindEntryPoint(context_, module, function)) != 1) return -2;
        int result;
        while ((result = api_.KRL_Run()) >= kGetCommand || isStreamRequest(result)) {
            if (result >= kGetCommand) {
                serve(result);
            } else if (!serveStream(result)) {
                result = -1;
                break;
            }
        }
        if (result == 0 && std::string(function) == "_main") api_.KRL_PopInt();
        return result;
    }

    // The host's streams, by name: a stream opened for writing starts empty; one opened for reading reads from its
    // start. Ints and floats are 4 little-endian bytes, a text its length as an int and then its bytes.
    std::map<std::string, std::string> streams;

    static bool isStreamRequest(int code) { return (code >= 24 && code <= 29) || (code >= 40 && code <= 43); }

    // Serves a stream request; false, with the host's error set, when a read runs past the end of its stream.
    bool serveStream(int request) {
        if (request == 40 || request == 41) {
            std::string name = api_.KRL_PopString();
            if (request == 40) streams[name].clear();
            open_.push_back(Open{name, 0});
            api_.KRL_PushInt(static_cast<int>(open_.size()));
            return true;
        }
        const int popped = request == 24 ? api_.KRL_PopInt() : 0;
        const float poppedFloat = request == 25 ? api_.KRL_PopFloat() : 0.0f;
        const std::string poppedText = request == 26 ? std::string(api_.KRL_PopString()) : std::string();
        const int id = api_.KRL_PopInt();
        if (request == 42 || request == 43) return true;
        Open& open = open_.at(static_cast<std::size_t>(id - 1));
        std::string& bytes = streams[open.name];
        const auto put = [&](const void* data, std::size_t size) { bytes.append(static_cast<const char*>(data), size); };
        const auto take = [&](void* data, std::size_t size) {
            if (bytes.size() - open.position < size) return false;
            std::memcpy(data, bytes.data() + open.position, size);
            open.position += size;
            return true;
        };
        int32_t number = 0;
        float real = 0.0f;
        switch (request) {
            case 24: number = popped; put(&number, 4); return true;
            case 25: real = poppedFloat; put(&real, 4); return true;
            case 26:
                number = static_cast<int32_t>(poppedText.size());
                put(&number, 4);
                put(poppedText.data(), poppedText.size());
                return true;
            case 27:
                if (!take(&number, 4)) break;
                api_.KRL_PushInt(number);
                return true;
            case 28:
                if (!take(&real, 4)) break;
                api_.KRL_PushFloat(real);
                return true;
            default: {
                if (!take(&number, 4) || number < 0 || bytes.size() - open.position < static_cast<std::size_t>(number)) break;
                std::string text(static_cast<std::size_t>(number), '\0');
                if (!take(text.data(), text.size())) break;
                api_.KRL_PushString(text.c_str());
                return true;
            }
        }
        api_.KRL_SetLastError(1, "The stream has ended");
        return false;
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
    struct Open {
        std::string name;
        std::size_t position;
    };
    std::vector<Open> open_;  // the streams opened, by id - 1
    EngineApi api_;
    KRL_CommandSet commandSet_ = 0;
    KRL_Context context_ = 0;
    std::vector<KRL_Module> modules_;
    int compiled_ = 0;
};

// A module repository in a folder of its own for as long as it lives.
class TemporaryRepository {
public:
    explicit TemporaryRepository(const EngineApi& api) : api_(api) {
        char pattern[] = "/tmp/kestrel-repository-XXXXXX";
        if (mkdtemp(pattern)) folder_ = pattern;
        EXPECT_EQ(api_.KRL_SetRepository(folder_.c_str(), KRL_REPOSITORY_MODULE), 1);
    }
    ~TemporaryRepository() {
        api_.KRL_SetRepository("", KRL_REPOSITORY_MODULE);
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    TemporaryRepository(const TemporaryRepository&) = delete;
    TemporaryRepository& operator=(const TemporaryRepository&) = delete;

private:
    const EngineApi& api_;
    std::string folder_;
};

// The in-process engine with a test host on the test command set or another.
class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(const char* commandSet = kTestCommandSet) : host(EngineApi::linked(), commandSet) {}

    ScriptHost host;
};

// Runs the work on a thread of its own with a stack of the given size, as a host with small threads does. Below
// the stack lies a megabyte of unmapped memory, so that running past its end stops the program with SIGSEGV however
// large the frame that does it, instead of writing over whatever memory lies below a single guard page.
inline void runWithStack(std::size_t bytes, const std::function<void()>& work) {
    constexpr std::size_t kGuard = std::size_t{1} << 20;
    void* mapping =
        mmap(nullptr, kGuard + bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    ASSERT_EQ(mprotect(mapping, kGuard, PROT_NONE), 0);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, static_cast<char*>(mapping) + kGuard, bytes);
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
    if (created == 0) pthread_join(thread, nullptr);
    munmap(mapping, kGuard + bytes);
    ASSERT_EQ(created, 0);
}

}  // namespace kestrel_test

// The Lua script engine: one sandboxed Lua 5.1 state per engine, in which missions, the plot and a few
// conversation commands run. The engine registers host functions, runs a script file or text, and calls a
// global script function by name with queued arguments, keeping its single result and the last error.
//
// The sandbox: only the base library (with its coroutine table), table, string and math are opened; dofile,
// loadfile and newproxy are removed, load and loadstring refuse precompiled chunks, and script files are read
// only from the game's data folder. Texts cross as bytes and are cut at their first zero byte.
//
// Limits: each call into the state (a file or text run, a function called by name) may run kInstructionLimit
// virtual-machine instructions, and the state may hold kMemoryLimit bytes. A script over either fails its call
// with a clear error, the error log gets a line naming it, and the engine stops (every later call fails at once),
// so a runaway mission or plot script never freezes or ends the game. Work done inside C, where the count hook does
// not reach, spends the instruction budget too: a step per 8 bytes allocated, and the library functions that loop
// long are bounded (lua_library_bounds.h).
#pragma once

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

struct lua_State;
struct lua_Debug;

namespace game {

// One queued argument of a call.
struct SE_Parameter {
    int32_t m_paramType = 0;  // 0 number, 1 text, 2 boolean
    double m_valueNumber = 0;
    std::string m_valueString;
    int32_t m_valueBoolean = 0;
};

class TLuaScriptEngine {
public:
    // A host function reads its arguments through the Check helpers, pushes its results through the Return
    // helpers and returns how many it pushed. A failed Check ends it and raises a Lua argument error in the
    // calling script; any other exception it throws becomes a Lua error with the exception's text.
    using HostFunction = int (*)(TLuaScriptEngine& engine);

    // The limits of every engine.
    static constexpr int64_t kInstructionLimit = 50'000'000;
    static constexpr size_t kMemoryLimit = size_t{64} << 20;

    // Kinds of a call's result.
    static constexpr int32_t kResultNone = -1, kResultNumber = 0, kResultString = 1, kResultBoolean = 2;

    // A new engine, already started (Reset).
    TLuaScriptEngine();
    // Closes the state when the owner has not shut the engine down.
    ~TLuaScriptEngine();
    TLuaScriptEngine(const TLuaScriptEngine&) = delete;
    TLuaScriptEngine& operator=(const TLuaScriptEngine&) = delete;

    // Closes the current state and opens a fresh sandboxed one; started when that worked. Returns 0.
    int32_t Reset();
    // Closes the state; the engine is stopped until the next Reset. Returns 0.
    int32_t ShutDown();
    int32_t Started() const { return m_started; }

    // Registers `fn` as the global function `name`; nothing when stopped. Returns 0.
    int32_t AddFunction(HostFunction fn, const std::string& name);

    // Argument readers for host functions; `index` counts from the bottom of the stack, or from the top when
    // negative (-1 is the last argument). A text accepts a text or a number; a number a number or a numeric
    // text; CheckBoolean a number, truncated to an integer (a Lua boolean is an argument error).
    std::string CheckString(int32_t index);
    double CheckNumber(int32_t index);
    int32_t CheckBoolean(int32_t index);

    // Push one result of a host function; nothing when stopped. Return 0.
    int32_t ReturnStringToLua(const std::string& text);
    int32_t ReturnNumberToLua(double number);
    int32_t ReturnBooleanToLua(int32_t flag);

    // Loads (decoded as readScriptFile does) and runs a script file of the data folder; 1 on success. A file
    // that cannot be loaded fails with code 1 and the loader's message, a failing run with the run's status code.
    int32_t RunScriptFile(const std::string& path);
    // Loads a script text as a chunk named `chunkName` and leaves it ready for RunScript; 1 on success.
    int32_t SetScriptText(const std::string& text, const std::string& chunkName);
    // Runs the chunk SetScriptText left ready; 1 on success. The chunk runs once: without a loaded chunk the
    // error is "LuaScriptEngine: No script text to execute".
    int32_t RunScript();

    // A call: Begin empties the argument queue and the result, Add... queue arguments in order, CallFunction
    // calls the global function `name` protected, asking for `resultCount` results (0 or 1). Returns 1 on
    // success. A number (or numeric text), a boolean or a text result is kept; other results are dropped.
    int32_t BeginLUAFunctionCall();
    int32_t AddStringParameter(const std::string& text);
    int32_t AddNumberParameter(double number);
    int32_t AddBooleanParameter(int32_t flag);
    int32_t CallFunction(const std::string& name, int32_t resultCount);

    int32_t GetResultType() const { return m_resultType; }
    double GetResultNumber() const { return m_resultNumber; }
    int32_t GetResultBoolean() const { return m_resultBoolean; }
    std::string GetResultString() const { return m_resultString; }

    // Takes the error message from the top of the stack with `code`, and empties the stack. Returns 0.
    int32_t ProcessError(int32_t code);
    std::string GetLastErrorString() const { return m_lastErrorString; }
    int32_t GetLastErrorNumber() const { return m_lastErrorNumber; }

    // The state the helpers work on, for host functions that need more than them: during a host call the
    // calling thread (a coroutine has a stack of its own), otherwise the engine's state; null when stopped.
    lua_State* luaState() const { return activeState(); }

    // Writes the line to the error and debug logs the first time this state meets it, so that a script catching
    // the same refusal again and again cannot fill the log.
    void logOnce(const std::string& line);

    // The bytes the state holds now.
    size_t memoryUsed() const { return m_budget.used; }

    // The running call's instruction budget, for library functions that loop inside C where the count hook does
    // not reach: what is left, and spending it (over the budget raises the limit's error, as the hook does).
    static int64_t instructionsLeft(lua_State* state);
    static void spendInstructions(lua_State* state, int64_t count);

private:
    // What the state may still use. The memory limit holds only while script code runs (inside a protected call
    // and outside host functions): there a refused allocation becomes a Lua error that the call catches, while a
    // refusal in the host's own pushes could raise an error nothing catches.
    struct Budget {
        size_t used = 0;
        bool enforcing = false;
        bool memoryExceeded = false;
        int64_t instructionsLeft = 0;
        int limitMessage = 0;  // registry reference of the instruction limit's error
    };
    static void* allocate(void* budget, void* block, size_t oldSize, size_t newSize);
    static void countInstructions(lua_State* state, lua_Debug* record);
    // A failed step with its Lua status: the error is taken (ProcessError); after a top-level step, a script over
    // a limit is logged and the engine stops. Returns 0.
    int32_t failStep(int status);
    // Loads a text chunk with the memory limit in force.
    int loadChunk(const char* text, size_t size, const std::string& chunkName);

    // Thrown by the Check helpers; the host-function trampoline turns it into a Lua argument error.
    class ArgumentError : public std::runtime_error {
    public:
        ArgumentError(int32_t index, const std::string& message) : std::runtime_error(message), index(index) {}
        int32_t index;
    };
    static int callHostFunction(lua_State* state);
    [[noreturn]] void throwTypeError(int32_t index, const char* expected);
    lua_State* activeState() const;
    // lua_pcall on the engine's state without an error handler; returns the status.
    int protectedCall(int argumentCount, int resultCount);
    int32_t notStarted();
    void closeState();

    int32_t m_started = 0;
    Budget m_budget;
    std::string m_chunkName;  // the script last loaded, named in the error log
    std::set<std::string> m_loggedLines;  // logOnce's lines since the state was opened
    std::string m_source;
    std::string m_lastErrorString;
    int32_t m_lastErrorNumber = 0;
    lua_State* m_lua_state = nullptr;
    lua_State* m_callingState = nullptr;  // the thread of the host call in progress
    std::vector<SE_Parameter> m_paramList;
    std::string m_resultString;
    double m_resultNumber = 0;
    int32_t m_resultBoolean = 0;
    int32_t m_resultType = kResultNone;
};

// The text of a script file in the game's data folder, decoded when its path holds "ovl"; false with the reason
// in `text` when it is outside that folder or cannot be read or decoded.
bool readScriptFile(const std::string& path, std::string& text);

// Reads a script file (as readScriptFile does) and runs it in `engine`. A file that cannot be read, or a script
// that fails to load or run, is reported on standard output and in the debug log as `errorPrefix` + the reason.
void runScriptFileIn(TLuaScriptEngine& engine, const std::string& path, const std::string& errorPrefix = "Error: ");

// How deeply files run by runLuaFile may run each other.
constexpr int32_t kMaxRunLuaFileDepth = 8;

// Runs a Lua file (decoded as readScriptFile does) in a fresh mission engine and calls its function "main" with
// `argument`. A file that cannot be read or fails to run is reported on standard output as "Error: " + the reason,
// and "main" is called all the same. One run more than kMaxRunLuaFileDepth files deep throws std::runtime_error
// ("Cannot run file " + path + ": files run each other too deeply").
void runLuaFile(const std::string& path, const std::string& argument);

}  // namespace game

// The Lua script engine: the sandboxed state, host-function calls, script loading and calls by name.
//
// Lua reports errors by long jumps, which must never cross a C++ frame holding live objects: host functions are
// entered through a trampoline that turns their exceptions into Lua errors only after every C++ object of the
// call is gone, and the engine's own Lua-side helpers hold nothing but plain values.
#include "game/stations/lua_script_engine.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <span>
#include <stdexcept>

#include "game/base/data_paths.h"
#include "game/base/diagnostics.h"
#include "game/base/encoded_data.h"
#include "game/stations/lua_library_bounds.h"
#include "game/stations/mission_engine.h"
#include "platform/maths.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {
namespace {

constexpr const char* kNotStartedText = "LuaScriptEngine: Engine is not started";
constexpr const char* kNoScriptText = "LuaScriptEngine: No script text to execute";
constexpr const char* kTooManyArgumentsText = "LuaScriptEngine: Too many arguments";
constexpr const char* kBinaryChunkText = "precompiled chunks are not accepted";
// The instruction count is checked every this many instructions.
constexpr int kHookInterval = 1000;
// Bytes allocated while a script runs that count as one instruction.
constexpr size_t kBytesPerInstruction = 8;

// Loads a text chunk. A precompiled chunk (it starts with the escape byte of Lua's binary signature) could
// break the virtual machine, so it is refused as a syntax error.
int loadTextChunk(lua_State* state, const char* text, size_t size, const char* chunkName) {
    if (size > 0 && text[0] == LUA_SIGNATURE[0]) {
        if (chunkName[0] == '@' || chunkName[0] == '=')
            lua_pushfstring(state, "%s: %s", chunkName + 1, kBinaryChunkText);
        else
            lua_pushstring(state, kBinaryChunkText);
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(state, text, size, chunkName);
}

// The results of load and loadstring: the function, or nil and the message.
int loadResults(lua_State* state, int status) {
    if (status == 0) return 1;
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

// loadstring (text [, chunk name]) for text chunks only.
int sandboxLoadString(lua_State* state) {
    size_t size = 0;
    const char* text = luaL_checklstring(state, 1, &size);
    const char* chunkName = luaL_optstring(state, 2, text);
    return loadResults(state, loadTextChunk(state, text, size, chunkName));
}

// The reader of load: calls the script's piece function, keeps the piece in stack slot 3 and refuses a chunk
// whose first piece starts a precompiled chunk. Runs inside the protected parser, so its errors are caught.
const char* textPieceReader(lua_State* state, void* firstPiece, size_t* size) {
    luaL_checkstack(state, 2, "too many nested functions");
    lua_pushvalue(state, 1);
    lua_call(state, 0, 1);
    if (lua_isnil(state, -1)) {
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(state, -1)) luaL_error(state, "reader function must return a string");
    lua_replace(state, 3);
    const char* piece = lua_tolstring(state, 3, size);
    bool& first = *static_cast<bool*>(firstPiece);
    if (first && *size > 0) {
        first = false;
        if (piece[0] == LUA_SIGNATURE[0]) {
            lua_pushstring(state, kBinaryChunkText);
            lua_error(state);
        }
    }
    return piece;
}

// load (piece function [, chunk name]) for text chunks only.
int sandboxLoad(lua_State* state) {
    const char* chunkName = luaL_optstring(state, 2, "=(load)");
    luaL_checktype(state, 1, LUA_TFUNCTION);
    lua_settop(state, 3);  // the function, the name, and the slot the reader keeps its piece in
    bool firstPiece = true;
    return loadResults(state, lua_load(state, textPieceReader, &firstPiece, chunkName));
}

// Opens the sandbox's libraries (run protected by lua_cpcall): base with coroutine, table, string, math; then
// removes the file loaders and newproxy (whose finalizers could run script code outside any protected call),
// puts the text-only loaders in place of load and loadstring, and bounds the library's long loops
// (lua_library_bounds.h).
int openSandboxLibraries(lua_State* state) {
    // The error of a script over its instruction limit, kept in the registry under the reference given back.
    int* limitMessage = static_cast<int*>(lua_touserdata(state, 1));
    lua_pushfstring(state, "script ran more than %d instructions in one call",
                    static_cast<int>(TLuaScriptEngine::kInstructionLimit));
    *limitMessage = luaL_ref(state, LUA_REGISTRYINDEX);
    static const luaL_Reg kLibraries[] = {
        {"", luaopen_base},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math},
    };
    for (const luaL_Reg& library : kLibraries) {
        lua_pushcfunction(state, library.func);
        lua_pushstring(state, library.name);
        lua_call(state, 1, 0);
    }
    lua_pushnil(state);
    lua_setglobal(state, "dofile");
    lua_pushnil(state);
    lua_setglobal(state, "loadfile");
    lua_pushnil(state);
    lua_setglobal(state, "newproxy");
    lua_register(state, "load", sandboxLoad);
    lua_register(state, "loadstring", sandboxLoadString);
    boundLibraryLoops(state);
    return 0;
}

// Called protected with the function's name at slot 1 and its arguments above: looks the global up (inside
// the protection, so a metatable on the globals cannot raise an unprotected error) and calls it.
int callGlobalByName(lua_State* state) {
    lua_getfield(state, LUA_GLOBALSINDEX, lua_tostring(state, 1));
    lua_replace(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

// Script files are read only from the game's data folder: a relative path whose first folder is "data" and
// which never climbs with "..".
bool isDataFolderPath(const std::string& path) {
    std::string rest = platform::replace(path, "\\", "/");
    if (rest.empty() || rest.front() == '/') return false;
    bool first = true;
    for (size_t start = 0; start <= rest.size();) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos) end = rest.size();
        std::string part = rest.substr(start, end - start);
        if (part == ".." || (first && platform::lower(part) != "data")) return false;
        first = false;
        start = end + 1;
    }
    return true;
}

}  // namespace

TLuaScriptEngine::TLuaScriptEngine() { Reset(); }

TLuaScriptEngine::~TLuaScriptEngine() { closeState(); }

void TLuaScriptEngine::closeState() {
    if (m_lua_state) lua_close(m_lua_state);
    m_lua_state = nullptr;
    m_callingState = nullptr;
}

void* TLuaScriptEngine::allocate(void* budgetPointer, void* block, size_t oldSize, size_t newSize) {
    Budget& budget = *static_cast<Budget*>(budgetPointer);
    if (newSize == 0) {
        std::free(block);
        budget.used -= oldSize;
        return nullptr;
    }
    if (budget.enforcing && newSize > oldSize &&
        newSize - oldSize > kMemoryLimit - std::min(budget.used, kMemoryLimit)) {
        budget.memoryExceeded = true;
        return nullptr;
    }
    // Building large values inside a library function runs no instruction: the bytes spend the budget instead.
    if (budget.enforcing && newSize > oldSize)
        budget.instructionsLeft -= static_cast<int64_t>((newSize - oldSize) / kBytesPerInstruction);
    void* resized = std::realloc(block, newSize);
    if (resized) budget.used = budget.used - oldSize + newSize;
    return resized;
}

int64_t TLuaScriptEngine::instructionsLeft(lua_State* state) {
    void* budgetPointer = nullptr;
    lua_getallocf(state, &budgetPointer);
    return static_cast<Budget*>(budgetPointer)->instructionsLeft;
}

void TLuaScriptEngine::countInstructions(lua_State* state, lua_Debug*) { spendInstructions(state, kHookInterval); }

void TLuaScriptEngine::spendInstructions(lua_State* state, int64_t count) {
    void* budgetPointer = nullptr;
    lua_getallocf(state, &budgetPointer);
    Budget& budget = *static_cast<Budget*>(budgetPointer);
    budget.instructionsLeft -= count;
    if (budget.instructionsLeft >= 0) return;
    // Once over, the check runs at every instruction of this thread and fails each time: a script that catches
    // the error with pcall gets it again at its next instruction, so every frame unwinds. The message is made in
    // advance: raising it allocates nothing, so it is this error even when memory is full.
    lua_sethook(state, countInstructions, LUA_MASKCOUNT, 1);
    lua_rawgeti(state, LUA_REGISTRYINDEX, budget.limitMessage);
    lua_error(state);
}

int32_t TLuaScriptEngine::Reset() {
    closeState();
    m_budget = Budget{};
    m_loggedLines.clear();
    m_lua_state = lua_newstate(allocate, &m_budget);
    if (m_lua_state && lua_cpcall(m_lua_state, openSandboxLibraries, &m_budget.limitMessage) != 0) closeState();
    // Coroutines take the hook of the thread that makes them.
    if (m_lua_state) lua_sethook(m_lua_state, countInstructions, LUA_MASKCOUNT, kHookInterval);
    m_started = m_lua_state ? 1 : 0;
    return 0;
}

int32_t TLuaScriptEngine::ShutDown() {
    closeState();
    m_started = 0;
    return 0;
}

int32_t TLuaScriptEngine::notStarted() {
    m_lastErrorString = kNotStartedText;
    m_lastErrorNumber = 0;
    return 0;
}

lua_State* TLuaScriptEngine::activeState() const { return m_callingState ? m_callingState : m_lua_state; }

int TLuaScriptEngine::protectedCall(int argumentCount, int resultCount) {
    // A host function left by a Lua error does not restore the calling thread (nor the limits): the call
    // restores them here. A top-level call starts with the whole instruction budget.
    lua_State* const outerState = m_callingState;
    const bool outerEnforcing = m_budget.enforcing;
    if (!outerState) {
        m_budget.instructionsLeft = kInstructionLimit;
        m_budget.memoryExceeded = false;
    }
    m_budget.enforcing = true;
    const int status = lua_pcall(m_lua_state, argumentCount, resultCount, 0);
    m_budget.enforcing = outerEnforcing;
    m_callingState = outerState;
    return status;
}

int TLuaScriptEngine::loadChunk(const char* text, size_t size, const std::string& chunkName) {
    m_chunkName = chunkName;
    const bool outerEnforcing = m_budget.enforcing;
    if (!m_callingState) m_budget.memoryExceeded = false;
    m_budget.enforcing = true;  // the parser runs protected: a refused allocation is a load error
    const int status = loadTextChunk(m_lua_state, text, size, chunkName.c_str());
    m_budget.enforcing = outerEnforcing;
    return status;
}

int32_t TLuaScriptEngine::failStep(int status) {
    ProcessError(status);
    const bool overInstructions = m_budget.instructionsLeft < 0, overMemory = m_budget.memoryExceeded;
    if (m_callingState || !(overInstructions || overMemory)) return 0;
    // Stopped for good: the owner's later calls fail at once instead of running the script into its limit again.
    const std::string script = m_chunkName.empty() ? "" : " " + m_chunkName.substr(m_chunkName[0] == '@' ? 1 : 0);
    const std::string line = "Lua script" + script + " stopped: " + m_lastErrorString +
                             (overMemory ? " (a script may hold " + platform::intToText(int32_t(kMemoryLimit >> 20)) +
                                               " MB)"
                                         : "");
    debugLog(line);
    logError(line);
    std::cerr << line << std::endl;
    ShutDown();
    return 0;
}

void TLuaScriptEngine::logOnce(const std::string& line) {
    if (!m_loggedLines.insert(line).second) return;
    debugLog(line);
    logError(line);
}

int32_t TLuaScriptEngine::AddFunction(HostFunction fn, const std::string& name) {
    if (!m_started) return 0;
    lua_State* state = m_lua_state;
    lua_pushstring(state, name.c_str());
    lua_pushlightuserdata(state, this);
    *static_cast<HostFunction*>(lua_newuserdata(state, sizeof(HostFunction))) = fn;
    lua_pushcclosure(state, callHostFunction, 2);
    lua_rawset(state, LUA_GLOBALSINDEX);
    return 0;
}

int TLuaScriptEngine::callHostFunction(lua_State* state) {
    auto* engine = static_cast<TLuaScriptEngine*>(lua_touserdata(state, lua_upvalueindex(1)));
    HostFunction fn = *static_cast<HostFunction*>(lua_touserdata(state, lua_upvalueindex(2)));
    lua_State* outerState = engine->m_callingState;
    engine->m_callingState = state;  // the calling thread: a coroutine has a stack of its own
    const bool outerEnforcing = engine->m_budget.enforcing;
    engine->m_budget.enforcing = false;  // the host's pushes must not raise errors across its C++ frames
    int results = 0;
    bool failed = false;
    bool argumentError = false;
    int32_t argumentIndex = 0;
    try {
        results = fn(*engine);
    } catch (const ArgumentError& error) {
        lua_pushstring(state, error.what());
        failed = argumentError = true;
        argumentIndex = error.index;
    } catch (const std::exception& error) {
        lua_pushstring(state, error.what());
        failed = true;
    } catch (...) {
        lua_pushstring(state, "host function failed");
        failed = true;
    }
    engine->m_callingState = outerState;
    engine->m_budget.enforcing = outerEnforcing;
    if (!failed) return results;
    // No C++ object of the call is alive any more: the message waits on the Lua stack.
    if (argumentError) return luaL_argerror(state, argumentIndex, lua_tostring(state, -1));
    return lua_error(state);
}

void TLuaScriptEngine::throwTypeError(int32_t index, const char* expected) {
    throw ArgumentError(index, std::string(expected) + " expected, got " + luaL_typename(activeState(), index));
}

std::string TLuaScriptEngine::CheckString(int32_t index) {
    lua_State* state = activeState();
    if (!state) return "";
    const char* text = lua_tostring(state, index);
    if (!text) throwTypeError(index, "string");
    return text;
}

double TLuaScriptEngine::CheckNumber(int32_t index) {
    lua_State* state = activeState();
    if (!state) return 0;
    if (!lua_isnumber(state, index)) throwTypeError(index, "number");
    return lua_tonumber(state, index);
}

int32_t TLuaScriptEngine::CheckBoolean(int32_t index) {
    lua_State* state = activeState();
    if (!state) return 0;
    if (!lua_isnumber(state, index)) throwTypeError(index, "number");
    return platform::toInt(lua_tonumber(state, index));
}

int32_t TLuaScriptEngine::ReturnStringToLua(const std::string& text) {
    if (m_started) lua_pushstring(activeState(), text.c_str());
    return 0;
}

int32_t TLuaScriptEngine::ReturnNumberToLua(double number) {
    if (m_started) lua_pushnumber(activeState(), number);
    return 0;
}

int32_t TLuaScriptEngine::ReturnBooleanToLua(int32_t flag) {
    if (m_started) lua_pushboolean(activeState(), flag != 0);
    return 0;
}

bool readScriptFile(const std::string& path, std::string& text) {
    if (!isDataFolderPath(path)) {
        text = "cannot open " + path + ": scripts are read only from the game's data folder";
        return false;
    }
    // Resolved inside the data folder: a link there cannot lead out of it.
    const auto file = dataFilePath(path);
    auto stream = file ? platform::Stream::open(*file, platform::OpenMode::Read) : nullptr;
    if (!stream) {
        text = "cannot open " + path;
        return false;
    }
    text = stream->readString(static_cast<size_t>(stream->size()));
    if (stream->failed()) {
        text = "cannot read " + path;
        return false;
    }
    if (path.find("ovl") != std::string::npos) {
        Bytes plain;
        std::string problem;
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        if (!decodeData(std::span(bytes, text.size()), plain, problem)) {
            text = "cannot decode " + path + ": " + problem;
            return false;
        }
        text.assign(plain.begin(), plain.end());
    }
    // A first line starting with '#' (an interpreter line) is skipped; its line break keeps the numbering.
    if (!text.empty() && text.front() == '#') text.erase(0, std::min(text.find('\n'), text.size()));
    return true;
}

int32_t TLuaScriptEngine::RunScriptFile(const std::string& path) {
    if (!m_started) return notStarted();
    lua_State* state = m_lua_state;
    std::string text;
    if (!readScriptFile(path, text)) {
        lua_pushstring(state, text.c_str());
        return ProcessError(1);
    }
    if (loadChunk(text.data(), text.size(), "@" + path) != 0) return failStep(1);
    const int base = lua_gettop(state) - 1;
    const int status = protectedCall(0, LUA_MULTRET);
    if (status != 0) return failStep(status);
    lua_settop(state, base);  // nothing reads a file's results; dropping them keeps the stack bounded
    return 1;
}

int32_t TLuaScriptEngine::SetScriptText(const std::string& text, const std::string& chunkName) {
    m_source = "";
    if (!m_started) return notStarted();
    const int status = loadChunk(text.c_str(), std::strlen(text.c_str()), chunkName);
    if (status != 0) return failStep(status);
    m_source = text;
    return 1;
}

int32_t TLuaScriptEngine::RunScript() {
    if (!m_started) return notStarted();
    lua_State* state = m_lua_state;
    // The chunk is consumed by its run; a second run (or one after an error emptied the stack) has no chunk.
    if (m_source.empty() || lua_gettop(state) == 0 || !lua_isfunction(state, -1)) {
        m_lastErrorString = kNoScriptText;
        m_lastErrorNumber = 0;
        return 0;
    }
    const int status = protectedCall(0, 0);
    if (status != 0) return failStep(status);
    return 1;
}

int32_t TLuaScriptEngine::BeginLUAFunctionCall() {
    m_paramList.clear();
    m_resultType = kResultNone;
    m_resultString = "";
    m_resultNumber = 0;
    m_resultBoolean = 0;
    return 0;
}

int32_t TLuaScriptEngine::AddStringParameter(const std::string& text) {
    SE_Parameter& parameter = m_paramList.emplace_back();
    parameter.m_paramType = 1;
    parameter.m_valueString = text;
    return 0;
}

int32_t TLuaScriptEngine::AddNumberParameter(double number) {
    m_paramList.emplace_back().m_valueNumber = number;
    return 0;
}

int32_t TLuaScriptEngine::AddBooleanParameter(int32_t flag) {
    SE_Parameter& parameter = m_paramList.emplace_back();
    parameter.m_paramType = 2;
    parameter.m_valueBoolean = flag;
    return 0;
}

int32_t TLuaScriptEngine::CallFunction(const std::string& name, int32_t resultCount) {
    if (!m_started) return notStarted();
    lua_State* state = m_lua_state;
    const int base = lua_gettop(state);
    const int argumentCount = static_cast<int>(m_paramList.size());
    if (!lua_checkstack(state, argumentCount + 2)) {
        m_lastErrorString = kTooManyArgumentsText;
        m_lastErrorNumber = 0;
        return 0;
    }
    lua_pushcfunction(state, callGlobalByName);
    lua_pushstring(state, name.c_str());
    for (const SE_Parameter& parameter : m_paramList) {
        switch (parameter.m_paramType) {
            case 0: lua_pushnumber(state, parameter.m_valueNumber); break;
            case 1: lua_pushstring(state, parameter.m_valueString.c_str()); break;
            default: lua_pushboolean(state, parameter.m_valueBoolean != 0); break;
        }
    }
    const int status = protectedCall(argumentCount + 1, resultCount);
    if (status != 0) return failStep(status);
    if (resultCount != 0 && lua_gettop(state) > base) {
        if (lua_isnumber(state, -1)) {
            m_resultType = kResultNumber;
            m_resultNumber = lua_tonumber(state, -1);
        } else if (lua_isboolean(state, -1)) {
            m_resultType = kResultBoolean;
            m_resultBoolean = lua_toboolean(state, -1);
        } else if (lua_isstring(state, -1)) {
            m_resultType = kResultString;
            m_resultString = lua_tostring(state, -1);
        }
    }
    lua_settop(state, base);  // read or not, the results leave the stack
    return 1;
}

int32_t TLuaScriptEngine::ProcessError(int32_t code) {
    m_lastErrorNumber = code;
    m_lastErrorString = "";
    if (m_lua_state && lua_gettop(m_lua_state) > 0) {
        const char* message = lua_tostring(m_lua_state, -1);
        m_lastErrorString = message ? message : "(error object is not a string)";
    }
    if (m_lua_state) lua_settop(m_lua_state, 0);
    return 0;
}

void runScriptFileIn(TLuaScriptEngine& engine, const std::string& path, const std::string& errorPrefix) {
    std::string text;
    std::string problem;
    if (!readScriptFile(path, text))
        problem = text;
    else if (engine.SetScriptText(text, "@" + path) == 0 || engine.RunScript() == 0)
        problem = engine.GetLastErrorString();
    else
        return;
    std::cout << errorPrefix << problem << std::endl;
    debugLog(errorPrefix + problem);
}

void runLuaFile(const std::string& path, const std::string& argument) {
    // Each file runs in a fresh engine, so the engine's own limits never see a script that runs itself.
    static int32_t depth = 0;
    if (depth >= kMaxRunLuaFileDepth)
        throw std::runtime_error("Cannot run file " + path + ": files run each other too deeply");
    struct Nesting {
        Nesting() { ++depth; }
        ~Nesting() { --depth; }
    } nesting;
    auto engine = createMissionEngine();
    runScriptFileIn(*engine, path);
    engine->BeginLUAFunctionCall();
    engine->AddStringParameter(argument);
    engine->CallFunction("main", 0);
    engine->ShutDown();
}

}  // namespace game

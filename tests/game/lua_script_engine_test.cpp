// The Lua script engine: results of calls, error codes and texts, the sandbox's libraries and loaders, host
// functions and their argument checks, script files from the data folder, and the file runner.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <stdexcept>
#include <string>

#include "game/base/diagnostics.h"
#include "game/base/encoded_data.h"
#include "game/stations/lua_script_engine.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

// An engine that has run `script` as its text.
void load(TLuaScriptEngine& engine, const std::string& script) {
    // SetScriptText compiles the text and RunScript executes it, which is what defines the
    // script's functions as globals. The chunk name "test" comes back in later error texts as
    // [string "test"]. A failed ASSERT leaves only this helper, so the calling test goes on.
    ASSERT_EQ(engine.SetScriptText(script, "test"), 1) << engine.GetLastErrorString();
    ASSERT_EQ(engine.RunScript(), 1) << engine.GetLastErrorString();
}

// The kind of a result follows from the Lua value returned, and the getters are read after the
// call. Numbers are recognised before texts, so a text that converts to a number, such as "42", is
// reported as a number.
TEST(LuaScriptEngine, ResultKindsOfCalls) {
    TLuaScriptEngine engine;
    load(engine, R"(
        function numericText() return "42" end
        function text() return "forty-two" end
        function yes() return true end
        function nothing() end
        function nilResult() return nil end
        function aTable() return {} end
        function kinds(a, b, c) return type(a) .. " " .. type(b) .. " " .. type(c) .. " " .. tostring(c) end
    )");

    // Begin answers 0 when it works, unlike CallFunction, where 1 means success and 0 means an
    // error.
    ASSERT_EQ(engine.BeginLUAFunctionCall(), 0);
    ASSERT_EQ(engine.CallFunction("numericText", 1), 1);
    EXPECT_EQ(engine.GetResultType(), TLuaScriptEngine::kResultNumber);
    EXPECT_EQ(engine.GetResultNumber(), 42);

    // Starts the next call from a clean slate: parameters are gathered and the result is held in
    // the engine between calls.
    engine.BeginLUAFunctionCall();
    ASSERT_EQ(engine.CallFunction("text", 1), 1);
    EXPECT_EQ(engine.GetResultType(), TLuaScriptEngine::kResultString);
    EXPECT_EQ(engine.GetResultString(), "forty-two");

    engine.BeginLUAFunctionCall();
    ASSERT_EQ(engine.CallFunction("yes", 1), 1);
    EXPECT_EQ(engine.GetResultType(), TLuaScriptEngine::kResultBoolean);
    EXPECT_EQ(engine.GetResultBoolean(), 1);

    // A function without a return, one that returns nil and one that returns a table look the same
    // to the host: no result, with the getters falling back to 0 and an empty text.
    for (const char* name : {"nothing", "nilResult", "aTable"}) {
        engine.CallFunction("text", 1);  // leaves a result that Begin must clear
        engine.BeginLUAFunctionCall();
        ASSERT_EQ(engine.CallFunction(name, 1), 1) << name;
        EXPECT_EQ(engine.GetResultType(), TLuaScriptEngine::kResultNone) << name;
        EXPECT_EQ(engine.GetResultNumber(), 0) << name;
        EXPECT_EQ(engine.GetResultString(), "") << name;
    }

    // Parameters reach the function in the order they are added. Any difference in type would show
    // in the returned text, and tostring(c) shows that the 7 arrived as true.
    engine.BeginLUAFunctionCall();
    engine.AddNumberParameter(1.5);
    engine.AddStringParameter(std::string("ab\0cd", 5));  // texts are cut at their first zero byte
    engine.AddBooleanParameter(7);
    ASSERT_EQ(engine.CallFunction("kinds", 1), 1);
    EXPECT_EQ(engine.GetResultString(), "number string boolean true");

    // No result wanted: nothing is read.
    engine.BeginLUAFunctionCall();
    ASSERT_EQ(engine.CallFunction("text", 0), 1);
    EXPECT_EQ(engine.GetResultType(), TLuaScriptEngine::kResultNone);
}

// Every call has to take its function, result or error message off the Lua stack again. One value
// left behind per call would pile up over the 10000 rounds and show in lua_gettop. The table
// result matters here because the engine has no kind for it and must still remove it.
TEST(LuaScriptEngine, RepeatedCallsKeepTheStackEmpty) {
    TLuaScriptEngine engine;
    load(engine, "function aTable() return {1, 2, 3} end\nfunction fails() error('no') end");
    for (int i = 0; i < 10000; ++i) {
        engine.BeginLUAFunctionCall();
        ASSERT_EQ(engine.CallFunction("aTable", 1), 1);
    }
    EXPECT_EQ(lua_gettop(engine.luaState()), 0);
    // The same check for the error path, where an error message lies on the stack instead of a
    // result.
    for (int i = 0; i < 100; ++i) engine.CallFunction("fails", 1);
    EXPECT_EQ(lua_gettop(engine.luaState()), 0);
}

// The error numbers are Lua's own status codes: 2 for an error while running, 3 for a text that
// does not compile. A failure sets both the number and the text, and the engine can be used again
// afterwards, as the later load calls show.
TEST(LuaScriptEngine, ErrorsCarryLuaCodesAndTexts) {
    TLuaScriptEngine engine;
    EXPECT_EQ(engine.CallFunction("missing", 1), 0);
    EXPECT_EQ(engine.GetLastErrorNumber(), 2);
    EXPECT_EQ(engine.GetLastErrorString(), "attempt to call a nil value");

    // Fails while compiling, so nothing runs. The chunk name given here and the line number stand
    // at the front of the message.
    EXPECT_EQ(engine.SetScriptText("function broken(", "chunk"), 0);
    EXPECT_EQ(engine.GetLastErrorNumber(), 3);
    EXPECT_NE(engine.GetLastErrorString().find("[string \"chunk\"]:1:"), std::string::npos);

    load(engine, "function fails() error('it broke') end\nfunction throwsTable() error({}) end");
    EXPECT_EQ(engine.CallFunction("fails", 1), 0);
    EXPECT_EQ(engine.GetLastErrorNumber(), 2);
    EXPECT_EQ(engine.GetLastErrorString(), "[string \"test\"]:1: it broke");
    // error() may be given any value. A table has no text to report, so the engine puts a fixed
    // one in its place.
    EXPECT_EQ(engine.CallFunction("throwsTable", 1), 0);
    EXPECT_EQ(engine.GetLastErrorString(), "(error object is not a string)");

    // A strict-globals metatable cannot turn the look-up of a missing function into an unprotected error.
    load(engine, "setmetatable(_G, {__index = function(_, name) error('undefined ' .. name, 2) end})");
    // Looking up the global "missing" already runs the script's __index function, which raises an
    // error before there is anything to call. That look-up therefore has to happen under Lua's
    // protection as well; unprotected, the error would reach Lua's panic handler and end the
    // process.
    EXPECT_EQ(engine.CallFunction("missing", 1), 0);
    EXPECT_EQ(engine.GetLastErrorNumber(), 2);
    EXPECT_NE(engine.GetLastErrorString().find("undefined missing"), std::string::npos);
}

// SetScriptText leaves one compiled chunk and RunScript uses it up, so each run needs its own
// SetScriptText. Messages the engine makes itself carry the number 0, which tells them apart from
// errors raised by Lua.
TEST(LuaScriptEngine, RunScriptNeedsALoadedText) {
    TLuaScriptEngine engine;
    EXPECT_EQ(engine.RunScript(), 0);
    EXPECT_EQ(engine.GetLastErrorString(), "LuaScriptEngine: No script text to execute");
    EXPECT_EQ(engine.GetLastErrorNumber(), 0);

    ASSERT_EQ(engine.SetScriptText("runs = (runs or 0) + 1", "count"), 1);
    EXPECT_EQ(engine.RunScript(), 1);
    EXPECT_EQ(engine.RunScript(), 0);  // the chunk ran and is gone
    EXPECT_EQ(engine.GetLastErrorString(), "LuaScriptEngine: No script text to execute");

    // Compiling succeeds because the error is raised only when the chunk runs, hence 1 from
    // SetScriptText, then 0 from RunScript with the runtime code 2.
    ASSERT_EQ(engine.SetScriptText("error('boom')", "boom"), 1);
    EXPECT_EQ(engine.RunScript(), 0);
    EXPECT_EQ(engine.GetLastErrorNumber(), 2);
    EXPECT_EQ(engine.GetLastErrorString(), "[string \"boom\"]:1: boom");
}

// After ShutDown there is no Lua state, so each entry point has to check for that before touching
// it. They answer 0 and the calls that report an error leave the same message; Reset makes the
// engine usable again with a new state.
TEST(LuaScriptEngine, StoppedEngineReportsItself) {
    TLuaScriptEngine engine;
    load(engine, "kept = 1");
    ASSERT_EQ(engine.ShutDown(), 0);
    EXPECT_EQ(engine.Started(), 0);
    EXPECT_EQ(engine.luaState(), nullptr);
    // Reads the error text straight after the call whose result it is given, so each use checks
    // the message left by that one call.
    const auto expectNotStarted = [&](int32_t result) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(engine.GetLastErrorString(), "LuaScriptEngine: Engine is not started");
        EXPECT_EQ(engine.GetLastErrorNumber(), 0);
    };
    expectNotStarted(engine.CallFunction("anything", 1));
    expectNotStarted(engine.SetScriptText("x = 1", "x"));
    expectNotStarted(engine.RunScript());
    expectNotStarted(engine.RunScriptFile("data/x.lua"));
    // For these two only the return value is checked: 0, and no use of the closed state.
    EXPECT_EQ(engine.AddFunction([](TLuaScriptEngine&) { return 0; }, "f"), 0);
    EXPECT_EQ(engine.ReturnNumberToLua(1), 0);

    // Reset starts again from nothing.
    engine.Reset();
    EXPECT_EQ(engine.Started(), 1);
    engine.BeginLUAFunctionCall();
    ASSERT_EQ(engine.SetScriptText("function get() return kept end", "get"), 1);
    ASSERT_EQ(engine.RunScript(), 1);
    ASSERT_EQ(engine.CallFunction("get", 1), 1);
    // The global "kept" was set in the state that ShutDown closed. In the new state it is nil, and
    // nil is reported as no result.
    EXPECT_EQ(engine.GetResultType(), TLuaScriptEngine::kResultNone);
}

// Checks the sandbox from inside a script: which library names exist, that the ones offered work,
// and that using an absent one is an ordinary runtime error.
TEST(LuaScriptEngine, SandboxOffersOnlyItsLibraries) {
    TLuaScriptEngine engine;
    load(engine, R"(
        function absent()
            return tostring(io) .. tostring(os) .. tostring(package) .. tostring(debug) .. tostring(require) ..
                   tostring(module) .. tostring(dofile) .. tostring(loadfile)
        end
        function present()
            local co = coroutine.create(function(a) local b = coroutine.yield(a + 1) return b * 2 end)
            local _, first = coroutine.resume(co, 1)
            local _, second = coroutine.resume(co, 10)
            local list = {3, 1, 2}
            table.sort(list)
            return string.format("%d %d %s %s %d", first, second, table.concat(list, ","),
                                 string.upper("ok"), math.floor(math.sqrt(17)))
        end
        function usesIo() return io.open("x") end
        function usesOs() return os.time() end
    )");
    engine.BeginLUAFunctionCall();
    ASSERT_EQ(engine.CallFunction("absent", 1), 1);
    // Eight names are looked up and each gives "nil"; a library that became visible would put its
    // table or function text in that place.
    EXPECT_EQ(engine.GetResultString(), "nilnilnilnilnilnilnilnil");
    ASSERT_EQ(engine.CallFunction("present", 1), 1) << engine.GetLastErrorString();
    // The first resume passes a = 1 and yields 1 + 1 = 2; the second passes b = 10 and returns 10
    // * 2 = 20. Then come the sorted list, "OK", and the square root of 17 rounded down to 4.
    EXPECT_EQ(engine.GetResultString(), "2 20 1,2,3 OK 4");
    for (const char* name : {"usesIo", "usesOs"}) {
        EXPECT_EQ(engine.CallFunction(name, 1), 0) << name;
        EXPECT_EQ(engine.GetLastErrorNumber(), 2) << name;
        EXPECT_NE(engine.GetLastErrorString().find("attempt to index global"), std::string::npos) << name;
    }
}

// Lua's loaders accept compiled bytecode as well as source, and bytecode is not checked the way
// source is. Each way in is tried: loadstring with a whole text, load with a reader function, and
// SetScriptText from the host.
TEST(LuaScriptEngine, LoadersTakeTextButNoPrecompiledChunks) {
    TLuaScriptEngine engine;
    load(engine, R"(
        function fromText() return loadstring("return 6 * 7")() end
        function fromPieces()
            local pieces = {"return ", "'pie", "ces'"}
            local i = 0
            return load(function() i = i + 1 return pieces[i] end)()
        end
        function dumped() return select(2, loadstring(string.dump(function() return 1 end))) end
        function dumpedPieces()
            local code = string.dump(function() return 1 end)
            local given = false
            local f, message = load(function() if given then return nil end given = true return code end)
            return tostring(f) .. " " .. message
        end
    )");
    ASSERT_EQ(engine.CallFunction("fromText", 1), 1) << engine.GetLastErrorString();
    EXPECT_EQ(engine.GetResultNumber(), 42);
    // load calls its reader until it returns nil. The three pieces join to return 'pieces', and
    // pieces[4] is nil, which ends the text.
    ASSERT_EQ(engine.CallFunction("fromPieces", 1), 1) << engine.GetLastErrorString();
    EXPECT_EQ(engine.GetResultString(), "pieces");
    // A refused load returns nil and a message rather than raising an error, so the call itself
    // succeeds and select(2, ...) picks out the message.
    ASSERT_EQ(engine.CallFunction("dumped", 1), 1);
    EXPECT_EQ(engine.GetResultString(), "precompiled chunks are not accepted");
    ASSERT_EQ(engine.CallFunction("dumpedPieces", 1), 1);
    EXPECT_EQ(engine.GetResultString(), "nil precompiled chunks are not accepted");

    // The escape byte followed by "Lua" is the mark at the start of a compiled chunk. A chunk name
    // that begins with "=" is shown without it and without the [string ...] wrapping, hence "bin:"
    // in the message.
    EXPECT_EQ(engine.SetScriptText("\x1bLua\x51", "=bin"), 0);
    EXPECT_EQ(engine.GetLastErrorNumber(), 3);
    EXPECT_EQ(engine.GetLastErrorString(), "bin: precompiled chunks are not accepted");
}

// Host functions used below: each reads its arguments through the engine's checks.
int hostCheckBoolean(TLuaScriptEngine& engine) {
    // Index -1 is the last argument. The checked value goes back as a number so that the test can
    // see how it was converted; the function then returns 1, the count of results handed to Lua.
    engine.ReturnNumberToLua(engine.CheckBoolean(-1));
    return 1;
}
// With two arguments, -2 counted from the end and 1 counted from the start name the same one, so
// the first argument is read both as a text and as a number. std::to_string prints six decimals,
// which gives 7.000000 for 7.
int hostConcat(TLuaScriptEngine& engine) {
    std::string joined = engine.CheckString(-2) + "|" + engine.CheckString(-1);
    engine.ReturnStringToLua(joined + "|" + std::to_string(engine.CheckNumber(1)));
    return 1;
}
// A C++ exception must not pass through Lua's C code. The engine catches it and raises it as a Lua
// error with the exception's text.
int hostThrows(TLuaScriptEngine&) { throw std::runtime_error("the host gave up"); }
// Calls back into the script between two reads of its own argument.
int hostNested(TLuaScriptEngine& engine) {
    const std::string before = engine.CheckString(-1);
    engine.BeginLUAFunctionCall();
    engine.AddStringParameter(before);
    engine.CallFunction("inner", 1);
    // Index -1 must still mean this function's own argument here, although a whole script call has
    // run in between. If the nested call left a value on the stack or switched to another one,
    // this would read the wrong value.
    engine.ReturnStringToLua(engine.GetResultString() + "/" + engine.CheckString(-1));
    return 1;
}
int hostYes(TLuaScriptEngine& engine) {
    engine.ReturnBooleanToLua(1);
    return 1;
}

// Covers how arguments convert, what a failed check reports, and that host functions work on the
// stack of the coroutine that called them and not only on the main one.
TEST(LuaScriptEngine, HostFunctionsCheckTheirArguments) {
    TLuaScriptEngine engine;
    engine.AddFunction(hostCheckBoolean, "checkBoolean");
    engine.AddFunction(hostConcat, "concat");
    engine.AddFunction(hostThrows, "throws");
    engine.AddFunction(hostYes, "yes");
    engine.AddFunction(hostNested, "nested");
    load(engine, R"(
        function truncated() return checkBoolean(2.7) end
        function negative() return checkBoolean(-2.7) end
        function numericText() return checkBoolean("5") end
        function fromBoolean() return checkBoolean(true) end
        function joined() return concat(7, "b") end
        function fromTable() return concat({}, "b") end
        function failing() return throws() end
        function inCoroutine()
            local co = coroutine.wrap(function() coroutine.yield(concat(1, "x")) end)
            return co()
        end
        function protected() return select(2, pcall(checkBoolean, {})) end
        function boolean() return yes() end
        function inner(text) return "inner " .. text end
        function outer()
            local co = coroutine.wrap(function() coroutine.yield(nested("arg")) end)
            return co()
        end
    )");
    // Uses EXPECT because an ASSERT returns without a value and so does not compile in a lambda
    // that returns one. Begin clears the last result, so a failed call cannot pass with an old
    // number.
    const auto number = [&](const char* name) {
        engine.BeginLUAFunctionCall();
        EXPECT_EQ(engine.CallFunction(name, 1), 1) << engine.GetLastErrorString();
        return engine.GetResultNumber();
    };
    const auto text = [&](const char* name) {
        engine.BeginLUAFunctionCall();
        EXPECT_EQ(engine.CallFunction(name, 1), 1) << engine.GetLastErrorString();
        return engine.GetResultString();
    };
    // The fraction is cut off towards zero, so 2.7 gives 2 and -2.7 gives -2, not -3. A text that
    // reads as a number is accepted as one.
    EXPECT_EQ(number("truncated"), 2);
    EXPECT_EQ(number("negative"), -2);
    EXPECT_EQ(number("numericText"), 5);
    EXPECT_EQ(text("joined"), "7|b|7.000000");  // 7 reads as the text "7" and as the number 7
    EXPECT_EQ(text("inCoroutine"), "1|x|1.000000");
    EXPECT_EQ(text("outer"), "inner arg/arg");  // the coroutine's argument is read again after the call
    // pcall calls the host function directly, so Lua has no name for it and prints '?', and there
    // is no script line to put in front. Called from a script function, as below, both are known.
    EXPECT_EQ(text("protected"), "bad argument #-1 to '?' (number expected, got table)");
    engine.BeginLUAFunctionCall();
    EXPECT_EQ(engine.CallFunction("boolean", 1), 1);
    EXPECT_EQ(engine.GetResultBoolean(), 1);

    EXPECT_EQ(engine.CallFunction("fromBoolean", 1), 0);
    EXPECT_EQ(engine.GetLastErrorNumber(), 2);
    EXPECT_EQ(engine.GetLastErrorString(),
              "[string \"test\"]:5: bad argument #-1 to 'checkBoolean' (number expected, got boolean)");
    EXPECT_EQ(engine.CallFunction("fromTable", 1), 0);
    EXPECT_EQ(engine.GetLastErrorString(),
              "[string \"test\"]:7: bad argument #-2 to 'concat' (string expected, got table)");
    EXPECT_EQ(engine.CallFunction("failing", 1), 0);
    EXPECT_EQ(engine.GetLastErrorNumber(), 2);
    // The exception's text arrives unchanged, without a script position in front.
    EXPECT_EQ(engine.GetLastErrorString(), "the host gave up");
    EXPECT_EQ(lua_gettop(engine.luaState()), 0);
}

// For tests that need files: scripts are written with put() under a temporary folder and opened by
// relative path, and the error log is read back with get().
class LuaScriptFileTest : public TempFolderTest {};

// RunScriptFile loads and runs in one step and accepts only paths that lead into the data folder.
// A file that is refused or cannot be opened gives the number 1, an error in a running file gives
// 2.
TEST_F(LuaScriptFileTest, ScriptFilesComeFromTheDataFolder) {
    // The first line starts with "#" and is skipped, as the Lua interpreter does, so the function
    // on the second line is still defined.
    put("data/missions/good.lua", "#!interpreter line\nfunction answer() return 42 end");
    put("data/missions/fails.lua", "\n\nerror('at line three')");
    put("data/missions/compiled.lua", "\x1bLuaQ\x00\x01\x04\x08");
    put("outside.lua", "function answer() return 1 end");
    TLuaScriptEngine engine;

    // Upper-case letters and backslashes in the path still find the file, which was written with
    // lower-case letters and slashes.
    ASSERT_EQ(engine.RunScriptFile("DATA\\Missions\\good.lua"), 1) << engine.GetLastErrorString();
    engine.BeginLUAFunctionCall();
    ASSERT_EQ(engine.CallFunction("answer", 1), 1);
    EXPECT_EQ(engine.GetResultNumber(), 42);
    EXPECT_EQ(lua_gettop(engine.luaState()), 0);

    EXPECT_EQ(engine.RunScriptFile("data/missions/fails.lua"), 0);
    EXPECT_EQ(engine.GetLastErrorNumber(), 2);
    EXPECT_EQ(engine.GetLastErrorString(), "data/missions/fails.lua:3: at line three");

    // A compiled file gives 1 here, though a compiled text handed to SetScriptText gives 3. The
    // path data/../outside.lua begins with the data folder but leads out of it, so looking at the
    // start of the path would not be enough.
    const struct {
        const char* path;
        const char* message;
    } refused[] = {
        {"data/missions/none.lua", "cannot open data/missions/none.lua"},
        {"data/missions/compiled.lua", "data/missions/compiled.lua: precompiled chunks are not accepted"},
        {"outside.lua", "cannot open outside.lua: scripts are read only from the game's data folder"},
        {"data/../outside.lua", "cannot open data/../outside.lua: scripts are read only from the game's data folder"},
    };
    for (const auto& file : refused) {
        EXPECT_EQ(engine.RunScriptFile(file.path), 0) << file.path;
        EXPECT_EQ(engine.GetLastErrorNumber(), 1) << file.path;
        EXPECT_EQ(engine.GetLastErrorString(), file.message);
    }
    // An absolute path is refused even when it names a file inside the data folder that has just
    // run by its relative path.
    const std::string absolute = (folder_ / "data/missions/good.lua").string();
    EXPECT_EQ(engine.RunScriptFile(absolute), 0);
    EXPECT_EQ(engine.GetLastErrorNumber(), 1);
}

// Scripts that would run or grow for ever: each is stopped within its call, the error log says so, the engine
// stops, and a fresh engine works on. Under the limits a script keeps its state between calls.
TEST_F(LuaScriptFileTest, RunawayScriptsAreStopped) {
    const struct {
        const char* name;
        const char* body;
        const char* error;
    } runaway[] = {
        {"endless loop", "while true do end", "instructions in one call"},
        {"loop that catches its error", "while true do pcall(function() while true do end end) end",
         "instructions in one call"},
        {"looping metatable on the globals",
         "setmetatable(_G, {__index = function() while true do end end}) return undefinedName",
         "instructions in one call"},
        {"loop in a coroutine", "coroutine.wrap(function() while true do end end)()", "instructions in one call"},
        {"table that fills memory", "local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 1000) .. i end",
         "not enough memory"},
        {"text that fills memory", "local s = 'x' while true do s = s .. s end", "not enough memory"},
        {"memory error caught again and again",  // stopped by whichever limit it meets first
         "local t = {} while true do pcall(function() t[#t + 1] = string.rep('y', 1e5) .. #t end) end", ""},
    };
    for (const auto& script : runaway) {
        SCOPED_TRACE(script.name);
        TLuaScriptEngine engine;
        // The body is wrapped in a function, so load() only defines it and returns. The loop
        // starts with CallFunction, which is the call that has to be stopped.
        load(engine, std::string("calls = 0 function run() calls = calls + 1 ") + script.body + " end");
        ASSERT_EQ(engine.CallFunction("run", 0), 0);
        EXPECT_NE(engine.GetLastErrorString().find(script.error), std::string::npos) << engine.GetLastErrorString();
        // The amount of memory used can be read after the engine has stopped itself, and it must
        // not have gone over the limit on the way.
        EXPECT_LE(engine.memoryUsed(), TLuaScriptEngine::kMemoryLimit);
        EXPECT_EQ(engine.Started(), 0);
        // The second call does not enter the script again: the stopped engine answers it like any
        // call after ShutDown.
        EXPECT_EQ(engine.CallFunction("run", 0), 0);
        EXPECT_EQ(engine.GetLastErrorString(), "LuaScriptEngine: Engine is not started");
    }
    // The engines of the loop above write to one log, so it is read once at the end and searched
    // for a line of each kind. "test" is the chunk name from load().
    const std::string log = get(kErrorLogPath);
    EXPECT_NE(log.find("Lua script test stopped: script ran more than 50000000 instructions in one call"),
              std::string::npos) << log;
    EXPECT_NE(log.find("not enough memory (a script may hold 64 MB)"), std::string::npos) << log;

    // A file that loops at its top level, as a plot script at start-up might.
    put("data/scripts/plot.lua", "while true do end");
    TLuaScriptEngine plot;
    // The limit holds for the file's top-level code too, before any function is called. The log
    // names the script by its path.
    EXPECT_EQ(plot.RunScriptFile("data/scripts/plot.lua"), 0);
    EXPECT_EQ(plot.Started(), 0);
    EXPECT_NE(get(kErrorLogPath).find("Lua script data/scripts/plot.lua stopped"), std::string::npos);

    // Work within the limits, spread over calls, is never stopped; string.rep refuses only what cannot fit.
    TLuaScriptEngine busy;
    load(busy, "n = 0 function step() for i = 1, 1e6 do n = n + 1 end return n end "
               "function empty() return #string.rep('', 1e15) end "
               "function huge() return select(2, pcall(string.rep, 'ab', 1e12)) end");
    // The instruction budget starts afresh with each call. Twenty calls of a million rounds take n
    // to 20 million, and at several instructions a round that is more in total than the 50 million
    // a single call may use.
    for (int call = 1; call <= 20; ++call) ASSERT_EQ(busy.CallFunction("step", 1), 1) << call;
    EXPECT_EQ(busy.GetResultNumber(), 20e6);  // more than one call may run, spread over calls
    ASSERT_EQ(busy.CallFunction("empty", 1), 1);
    EXPECT_EQ(busy.GetResultNumber(), 0);
    // The result would be 2 * 1e12 bytes long, which is refused before it is built. The script
    // catches that as an ordinary error and the engine keeps running, unlike when a limit is hit.
    // An empty text repeated 1e15 times needs no room and is allowed.
    ASSERT_EQ(busy.CallFunction("huge", 1), 1);
    EXPECT_NE(busy.GetResultString().find("larger than a script may hold"), std::string::npos);
    EXPECT_EQ(busy.Started(), 1);
}

// The sandbox's own pattern functions give the library's results and errors.
TEST(LuaScriptEngine, PatternFunctionsGiveTheLibrarysResults) {
    TLuaScriptEngine engine;
    // show() joins all results with commas, so a case can check several at once, as in gsub's text
    // and count. The extra brackets around select keep just one value of the many it returns.
    // run() compiles the body it is given and puts "=" in front, because a plain "2" would be
    // reported as a number.
    load(engine, "function show(...) local t = {} for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) end "
                 "return table.concat(t, ',') end "
                 "function run(body) return '=' .. show(loadstring(body)()) end");  // a text even for numbers
    // Some edge cases: a start of 10 in 'abc' is moved to 4, just past the end, and the empty
    // match there gives "4,3". A start of -3 in 'abcabc' means position 4, so 'b' is found at 5.
    // Replacing the empty pattern in 'hello' matches before each of the 5 letters and at the end,
    // 6 times. A doubled backslash is for C++; Lua's own parser then reads the escape.
    const struct {
        const char* body;
        const char* result;
    } cases[] = {
        {"return string.find('hello world', 'o w')", "5,7"},
        {"return string.find('hello', 'l+')", "3,4"},
        {"return string.find('hello', 'xyz')", "nil"},
        {"return string.find('a.b', '.', 1, true)", "2,2"},
        {"return string.find('a+b', '+', 1)", "2,2"},
        {"return string.find('abc', '', 10)", "4,3"},
        {"return string.find('abcabc', 'b', -3)", "5,5"},
        {"return string.find('key = value', '(%w+)%s*=%s*(%w+)')", "1,11,key,value"},
        {"return string.find('xab', '^ab')", "nil"},
        {"return string.match('  trim  ', '^%s*(.-)%s*$')", "trim"},
        {"return string.match('hello', '()ll()')", "3,5"},
        {"return string.match('THE (quick) fox', '%((%a+)%)')", "quick"},
        {"return string.match('f(a(b)c)d', '%b()')", "(a(b)c)"},
        {"return string.match('THE (quick) fox', '%f[%a]%a+', 5)", "quick"},
        {"return string.match('abcabc', '(abc)%1')", "abc"},
        {"return string.match('[]]', '[]]+')", "]]"},
        {"return string.match('a-b c', '[%a-]+')", "a-b"},
        {"return string.match('ab12', '[^%d]+')", "ab"},
        {"return string.match('x9', '[a-z][0-9]')", "x9"},
        {"return string.match('hello', '.-l')", "hel"},
        {"return string.match('hello', 'l*o?')", ""},
        {"return string.match('a$b', 'a$b')", "a$b"},
        {"return string.match('ab', 'b$')", "b"},
        {"return string.match('A1_ \\t', '%u%d%p%s%c')", "A1_ \t"},
        {"return #string.match('a\\0b', '%z+')", "1"},
        {"return string.gsub('hello world', 'o', '0')", "hell0 w0rld,2"},
        {"return string.gsub('hello', '', '-')", "-h-e-l-l-o-,6"},
        {"return string.gsub('abc', '%w', '%0%0')", "aabbcc,3"},
        {"return string.gsub('hello world', '(%w+)', '<%1>')", "<hello> <world>,2"},
        {"return string.gsub('$name is $age', '%$(%w+)', {name = 'Ann', age = 7})", "Ann is 7,2"},
        {"return string.gsub('abc', '%w', function(c) if c ~= 'b' then return c:upper() end end)", "AbC,3"},
        {"return string.gsub('aaa', 'a', 'b', 2)", "bba,2"},
        {"return string.gsub('hello', '^h', 'H')", "Hello,1"},
        {"return string.gsub('50%', '%%', ' percent')", "50 percent,1"},
        {"local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do t[#t + 1] = k .. v end "
         "return table.concat(t, ' ')",
         "a1 b2"},
        {"local n = 0 for w in ('abc'):gmatch('%a*') do n = n + 1 end return n", "2"},
        {"return ('one two'):match('(%a+) (%a+)')", "one,two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        engine.BeginLUAFunctionCall();
        engine.AddStringParameter(c.body);
        ASSERT_EQ(engine.CallFunction("run", 1), 1) << engine.GetLastErrorString();
        EXPECT_EQ(engine.GetResultString(), std::string("=") + c.result);
    }
    // Each entry is an expression that must raise an error. The message is compared by part, since
    // Lua may put a position or the function's name around it.
    const struct {
        const char* call;
        const char* error;
    } errors[] = {
        {"string.find('a', '%')", "malformed pattern (ends with '%')"},
        {"string.find('a', '[a')", "malformed pattern (missing ']')"},
        {"string.find('a', '(a')", "unfinished capture"},
        {"string.match('a', 'a)')", "invalid pattern capture"},
        {"string.find('a', '%1')", "invalid capture index"},
        {"string.find('a', '%b')", "unbalanced pattern"},
        {"string.find('a', '%fa')", "missing '[' after '%f' in pattern"},
        {"string.find('a', string.rep('(', 40))", "too many captures"},
        {"string.gsub('a', 'a', true)", "string/function/table expected"},
        {"string.gsub('a', 'a', {a = {}})", "invalid replacement value (a table)"},
        {"string.find(string.rep('a', 1000), string.rep('a?', 1000))", "pattern too complex"},
    };
    for (const auto& e : errors) {
        SCOPED_TRACE(e.call);
        engine.BeginLUAFunctionCall();
        // pcall catches the error inside the script and select(2, ...) hands back its message, so
        // the call succeeds and the message arrives as its result.
        engine.AddStringParameter(std::string("return select(2, pcall(function() return ") + e.call + " end))");
        ASSERT_EQ(engine.CallFunction("run", 1), 1) << engine.GetLastErrorString();
        EXPECT_NE(engine.GetResultString().find(e.error), std::string::npos) << engine.GetResultString();
    }
    // One engine ran all the cases: errors from the pattern functions are ordinary Lua errors and
    // do not stop it.
    EXPECT_EQ(engine.Started(), 1);
}

// Library functions that loop inside C, where the instruction-count hook does not run, spend the call's budget
// for their work: called in a loop (or given a pathological pattern) they are stopped like any runaway script.
TEST_F(LuaScriptFileTest, LibraryLoopsAreStopped) {
    // The sizes are chosen so that the work goes far past the budget of 50 million. For the
    // balanced match, each of 2e5 opening brackets is a start from which the search runs to the
    // end, about 2e10 steps; the plain find may compare 1e4 characters at nearly 1e6 places. The
    // others repeat a costly call without end.
    const struct {
        const char* name;
        const char* body;
    } loops[] = {
        {"backtracking find", "string.find(string.rep('a', 3000), string.rep('a*', 12) .. 'b')"},
        {"lazy gsub", "string.gsub(string.rep('a', 3000), 'a-a-a-a-a-b', '')"},
        {"gmatch", "for w in string.rep('a', 3000):gmatch('a*a*a*a*b') do end"},
        {"balanced match from every place", "string.find(string.rep('(', 2e5), '%b()')"},
        {"back-reference", "string.match(string.rep('a', 1e5), '(a*)%1b')"},
        {"plain find", "string.find(string.rep('a', 1e6), string.rep('a', 1e4) .. 'b', 1, true)"},
        {"find in a loop", "local s = string.rep('a', 1e6) while true do s:find('b') end"},
        {"concat of empty texts in a loop", "local t = {} for i = 1, 1e6 do t[i] = '' end while true do table.concat(t) end"},
        {"insert at the front in a loop",
         "local t = {} for i = 1, 1e5 do t[i] = i end while true do table.insert(t, 1, 0) table.remove(t, 1) end"},
        {"sort in a loop", "local t = {} for i = 1, 1e5 do t[i] = i end while true do table.sort(t) end"},
        {"maxn in a loop", "local t = {} for i = 1, 1e5 do t[i] = i end while true do table.maxn(t) end"},
        {"large texts built again and again", "while true do local s = string.rep('x', 1e7) end"},
        {"upper case of a large text in a loop", "local s = string.rep('x', 1e7) while true do s:upper() end"},
        {"full collections in a loop", "local t = {} for i = 1, 1e5 do t[i] = {} end while true do collectgarbage() end"},
    };
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.name);
        TLuaScriptEngine engine;
        load(engine, std::string("function run() ") + loop.body + " end");
        ASSERT_EQ(engine.CallFunction("run", 0), 0);
        // The error is the same as for a plain endless loop, since the library functions draw on
        // the same budget as the script's instructions.
        EXPECT_NE(engine.GetLastErrorString().find("instructions in one call"), std::string::npos)
            << engine.GetLastErrorString();
        EXPECT_EQ(engine.Started(), 0);
    }

    // Ordinary work with these functions stays far inside the budget.
    TLuaScriptEngine engine;
    // Assigning to t[i] keeps gsub's text and drops its count. After the sort "first" goes to the
    // front and table.remove takes the last entry away, so 2e4 entries remain. The text up to the
    // first comma is "first", of length 5, and maxn adds 2e4, which makes 20005.
    load(engine, "function run() local t = {} for i = 1, 2e4 do t[i] = ('item ' .. i):gsub('%d+', '<%0>') end "
                 "table.sort(t) table.insert(t, 1, 'first') table.remove(t) collectgarbage() "
                 "return #table.concat(t, ','):match('^(.-),') + table.maxn(t) end");
    for (int call = 1; call <= 5; ++call) ASSERT_EQ(engine.CallFunction("run", 1), 1) << engine.GetLastErrorString();
    EXPECT_EQ(engine.GetResultNumber(), 5 + 2e4);
}

// runLuaFile runs a file and then calls its main with one text. A coded data file is decoded on
// the way, so the plain script and the coded one must behave alike.
TEST_F(LuaScriptFileTest, RunLuaFileCallsMainWithItsArgument) {
    put("data/scripts/hello.lua", "function main(who) print('hello ' .. who) end");
    put("data/scripts/plain.txt", "function main(who) print('decoded ' .. who) end");
    std::string error;
    // The coded file is made from the plain one here, so the test covers encoding and decoding
    // together.
    ASSERT_TRUE(encodeDataFile("data/scripts/plain.txt", "data/scripts/coded.ovl", error)) << error;

    ::testing::internal::CaptureStdout();
    runLuaFile("data/scripts/hello.lua", "there");
    runLuaFile("data/scripts/coded.ovl", "copy");
    // Lua's print writes to standard output, which is captured over both runs and so also shows
    // their order.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "hello there\ndecoded copy\n");
}

// A file that fails to run, or cannot be read at all, is reported and its main is still called.
TEST_F(LuaScriptFileTest, RunLuaFileReportsAFileThatFailsAndCallsMainAllTheSame) {
    // main is defined before error() is reached, so it exists although the file as a whole fails,
    // and "main still" follows the reported error.
    put("data/scripts/half.lua", "function main(who) print('main ' .. who) end error('boom')");
    put("data/scripts/damaged.ovl", "not a coded file");
    ::testing::internal::CaptureStdout();
    runLuaFile("data/scripts/half.lua", "still");
    runLuaFile("data/scripts/damaged.ovl", "nobody");
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const std::string expected =
        "Error: data/scripts/half.lua:1: boom\nmain still\nError: cannot decode data/scripts/damaged.ovl";
    // rfind with position 0 matches only at the very start, so this checks that the output begins
    // with the expected text. What calling main prints after the file that cannot be decoded is
    // left open.
    EXPECT_EQ(printed.rfind(expected, 0), 0u) << printed;
}

}  // namespace
}  // namespace game

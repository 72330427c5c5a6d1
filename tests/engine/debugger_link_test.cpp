// The debugger link driven by a debugger played by the test (debugger_peer.h). A session over the link stops,
// steps, sets and clears breakpoints and logs; updates keep within their caps, long texts cut; an unknown command
// repeats the stop; damaged or hostile traffic, a debugger that takes no messages or sends a command too slowly, and
// a debugger program that neither listens nor ends, and a debugger that listens but never takes the connection cost
// a bounded time, with the host running on.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "debugger_peer.h"
#include "engine/runtime/debugger_link.h"
#include "engine/runtime/engine.h"
#include "engine_host.h"
#include "kestrel.h"

namespace kestrel {
namespace {

using kestrel_test::DebuggerPeer;
using kestrel_test::Update;
using kestrel_test::wireInt;
using kestrel_test::wireText;

constexpr const char* kScript = R"(Global score% = 3
Function add%(a%, b%)
    Local sum% = a + b
    Return sum
End Function
Function main%()
    Local x% = 1
    x = add(x, 2)
    x = x * 10
    Return x
End Function
Function halts%()
    Stop
    Return 1
End Function
)";

class DebuggerLinkTest : public kestrel_test::EngineTest {
protected:
    void SetUp() override {
        module_ = mapped(kScript);
        ASSERT_NE(module_, 0u);
        ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    }
    void TearDown() override {
        KRL_ClearBreakPoints();
        KRL_EndDebug(host.context());
        engine().debugger.endSession();
        engine().debugger.setExchangeLimit(kExchangeLimitMs);
    }

    // The script compiled with debug and variable information, mapped into the context and its main program run;
    // 0 with a test failure when any of that fails.
    KRL_Module mapped(const std::string& script) {
        const KRL_Module module = host.compile(script, KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO);
        EXPECT_NE(module, 0u) << host.lastError();
        if (module == 0 || KRL_MapModule_(host.context(), module) != 1 || host.run(module) != 0) {
            ADD_FAILURE() << host.lastError();
            return 0;
        }
        return module;
    }

    // Selects the function and runs it to its first stop; false with a test failure when it does not stop.
    bool stopIn(const char* function) {
        EXPECT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), module_, function)), 1);
        const int result = KRL_Run();
        EXPECT_EQ(result, 30) << host.lastError();
        return result == 30;
    }

    // Runs the function to its end as a host does, answering every stop with what the link reads; its int result,
    // or -100 - the failing run result.
    int call(const char* function) {
        if (KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), module_, function)) != 1) return -99;
        for (;;) {
            const int result = KRL_Run();
            if (result == 30) {
                ++stops;
                KRL_PushInt(KRL_OnDebugStep());
            } else if (result >= kestrel_test::kGetCommand) {
                host.serve(result);
            } else {
                return result == 0 ? KRL_PopInt() : -100 + result;
            }
        }
    }

    KRL_Module module_ = 0;
    int stops = 0;
};

TEST_F(DebuggerLinkTest, ASessionOverTheLinkStopsStepsAndLogs) {
    ASSERT_EQ(KRL_SetBreakPoint("<string>", 8, 1), 1);
    std::vector<Update> updates;
    std::vector<int32_t> replies;
    DebuggerPeer peer;
    std::vector<std::string> logged;  // by log-only messages
    peer.play([&](DebuggerPeer& p) {
        p.accept();
        // Log-only messages until the stop's update (a log line goes out at once when 500 ms have passed since the
        // last message, and the flush sends one in any case).
        Update first;
        while (!p.failed() && !((first = p.readUpdate()).flags & UPDATE_STACK)) {
            EXPECT_EQ(first.flags, UPDATE_LOG);
            for (const Update::LogLine& line : first.log) logged.push_back(line.text + "@" + line.file + ":" + std::to_string(line.line));
        }
        updates.push_back(first);  // the stop at line 8
        p.sendBreakPoint("<STRING>", 9, 1);
        replies.push_back(p.readInt());
        p.sendBreakPoint("nowhere.bb", 9, 1);
        replies.push_back(p.readInt());
        p.sendCommand(3);  // step into: add, line 3
        updates.push_back(p.readUpdate());
        p.sendCommand(4);  // step out: main, line 9, where the breakpoint also is
        updates.push_back(p.readUpdate());
        p.sendCommand(DBG_CLEAR_BREAKPOINTS);
        p.sendCommand(1);  // run on to the end
    });
    // The host logs at its first stop, flushes, and logs again before asking the link for the step: the second line
    // waits for the stop's update.
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), module_, "main")), 1);
    ASSERT_EQ(KRL_Run(), 30);
    KRL_DebugLog("at the breakpoint", "", 0);
    KRL_FlushDebugLog();
    KRL_DebugLog("second", "other.bb", 5);
    KRL_PushInt(KRL_OnDebugStep());
    int result;
    while ((result = KRL_Run()) == 30) {
        ++stops;
        KRL_PushInt(KRL_OnDebugStep());
    }
    ASSERT_EQ(result, 0) << host.lastError();
    EXPECT_EQ(KRL_PopInt(), 30);
    peer.finish();
    ASSERT_FALSE(peer.failed());

    ASSERT_EQ(updates.size(), 3u);
    // The first line went alone, with the innermost level's file and line; the second with the stop.
    EXPECT_EQ(logged, std::vector<std::string>{"at the breakpoint@<string>:8"});
    const Update& stop = updates[0];
    EXPECT_EQ(stop.flags, UPDATE_STACK | UPDATE_GLOBALS | UPDATE_LOG);
    // Without a module repository the update names the current folder.
    EXPECT_EQ(stop.root, std::filesystem::current_path().string());
    ASSERT_EQ(stop.log.size(), 1u);
    EXPECT_EQ(stop.log[0].text, "second");
    EXPECT_EQ(stop.log[0].file, "other.bb");
    EXPECT_EQ(stop.log[0].line, 5);
    ASSERT_EQ(stop.frames.size(), 1u);
    EXPECT_EQ(stop.frames[0].function, "main");
    EXPECT_EQ(stop.frames[0].line, 8);
    EXPECT_EQ(stop.frames[0].file, "<string>");
    EXPECT_EQ(stop.frames[0].locals, (std::vector<std::pair<std::string, std::string>>{{"x", "1"}}));
    EXPECT_EQ(stop.globals, (std::vector<std::pair<std::string, std::string>>{{"score", "3"}}));
    EXPECT_EQ(replies, (std::vector<int32_t>{1, 0}));
    // Step into and out.
    ASSERT_EQ(updates[1].frames.size(), 2u);
    EXPECT_EQ(updates[1].frames[0].function, "add");
    EXPECT_EQ(updates[1].frames[0].line, 3);
    EXPECT_EQ(updates[1].frames[0].locals[1], (std::pair<std::string, std::string>{"b", "2"}));
    EXPECT_EQ(updates[1].frames[1].line, 8);
    ASSERT_EQ(updates[2].frames.size(), 1u);
    EXPECT_EQ(updates[2].frames[0].line, 9);
    EXPECT_EQ(updates[2].frames[0].locals[0].second, "3");
    EXPECT_TRUE(engine().debugger.connected());
}

TEST_F(DebuggerLinkTest, UpdatesKeepWithinTheirCaps) {
    // 1100 globals (the first two hold a text of 128 KB, alone and in an object), a recursion 300 calls deep, and a
    // function with 70 locals that stops at its end.
    std::string script = "Type Holder\n    Field name$\nEnd Type\nGlobal long$\nGlobal holder.Holder\n";
    for (int g = 0; g < 1098; ++g) script += "Global g" + std::to_string(g) + "%\n";
    script += "Function many%()\n";
    for (int l = 0; l < 70; ++l) script += "    Local l" + std::to_string(l) + "% = " + std::to_string(l) + "\n";
    script += "    Local i%\n    long = \"ab\"\n    For i = 1 To 16\n        long = long + long\n    Next\n";
    script += "    holder = New Holder\n    holder\\name = long\n";
    script += "    Stop\n    Return l69\nEnd Function\n";
    script += "Function deep%(n%)\n    If n = 0 Then Return many()\n    Return deep(n - 1)\nEnd Function\n";
    const KRL_Module big = mapped(script);
    ASSERT_NE(big, 0u);

    Update update;
    std::vector<Update::LogLine> logged;
    DebuggerPeer peer;
    peer.play([&](DebuggerPeer& p) {
        p.accept();
        // Log-only messages first, then the stop's update.
        while (!p.failed() && !((update = p.readUpdate()).flags & UPDATE_STACK)) {
            logged.insert(logged.end(), update.log.begin(), update.log.end());
        }
        p.sendCommand(1);
    });
    KRL_PushInt(300);
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), big, "deep")), 1);
    ASSERT_EQ(KRL_Run(), 30) << host.lastError();
    // A log line of 100 KB from a file with a name as long.
    KRL_DebugLog(std::string(100000, 't').c_str(), std::string(100000, 'f').c_str(), 3);
    KRL_FlushDebugLog();
    KRL_PushInt(KRL_OnDebugStep());
    int result;
    while ((result = KRL_Run()) == 30) KRL_PushInt(KRL_OnDebugStep());
    ASSERT_EQ(result, 0) << host.lastError();
    EXPECT_EQ(KRL_PopInt(), 69);
    peer.finish();
    ASSERT_FALSE(peer.failed());
    ASSERT_EQ(update.frames.size(), static_cast<std::size_t>(kUpdateMaxLevels));
    EXPECT_EQ(update.frames[0].function, "many");
    EXPECT_EQ(update.frames[0].locals.size(), static_cast<std::size_t>(kUpdateMaxLocals));
    EXPECT_EQ(update.frames[0].locals.back(), (std::pair<std::string, std::string>{"l63", "63"}));
    EXPECT_EQ(update.frames[1].function, "deep");
    EXPECT_EQ(update.globals.size(), static_cast<std::size_t>(kUpdateMaxGlobals));

    // Long texts go as their first bytes and "..." (compared whole, shown by their sizes).
    std::string abab;
    for (std::size_t i = 0; i < kUpdateMaxText; ++i) abab += i % 2 ? 'b' : 'a';
    const std::string holderText = "Holder:[name=\"";
    ASSERT_GE(update.globals.size(), 2u);
    EXPECT_EQ(update.globals[0].first, "long");
    const std::pair<std::string, std::string> cut[] = {
        {update.globals[0].second, "\"" + abab.substr(0, kUpdateMaxText - 1) + "..."},
        {update.globals[1].second, holderText + abab.substr(0, kUpdateMaxText - holderText.size()) + "..."},
        {logged.empty() ? "" : logged[0].text, std::string(kUpdateMaxText, 't') + "..."},
        {logged.empty() ? "" : logged[0].file, std::string(kUpdateMaxText, 'f') + "..."},
    };
    for (const auto& [sent, expected] : cut) EXPECT_TRUE(sent == expected) << "a text of " << sent.size() << " bytes";
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(DebuggerLinkTest, HostileTrafficEndsTheSessionAndTheHostRunsOn) {
    const auto command = wireInt;
    const auto text = wireInt;  // a text's length alone
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"text past the cap", command(DBG_SET_BREAKPOINT) + text(kCommandMaxText + 1)},
        {"huge text length", command(DBG_SET_BREAKPOINT) + text(0x7FFFFFFF)},
        {"frame cut short", command(DBG_SET_BREAKPOINT) + text(10) + "abc"},
        {"half an int", std::string("\0\0", 2)},
        {"nothing at all", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DebuggerPeer peer;
        peer.play([&](DebuggerPeer& p) {
            p.accept();
            p.readUpdate();
            p.send(c.bytes);
            p.hangUp();
        });
        EXPECT_EQ(call("halts"), 1);
        peer.finish();
        EXPECT_FALSE(peer.failed());
        EXPECT_FALSE(engine().debugger.connected());
    }
    // A negative text length reads as the empty text, which names the current function: its line 13 takes the
    // breakpoint, and the session goes on.
    DebuggerPeer peer;
    int32_t reply = -1;
    peer.play([&](DebuggerPeer& p) {
        p.accept();
        p.readUpdate();
        p.send(command(DBG_SET_BREAKPOINT) + text(-4) + command(13) + command(1));
        reply = p.readInt();
        p.sendCommand(1);
    });
    EXPECT_EQ(call("halts"), 1);
    peer.finish();
    EXPECT_EQ(reply, 1);
    EXPECT_TRUE(engine().debugger.connected());
}


// A code that is no command is answered with step 0: the stop repeats, and the repeated stop reads the next command
// without sending an update first.
TEST_F(DebuggerLinkTest, AnUnknownCommandRepeatsTheStopAndTheNextCommandIsRead) {
    DebuggerPeer peer;
    peer.play([](DebuggerPeer& p) {
        p.accept();
        p.readUpdate();
        p.send(wireInt(0) + wireInt(8) + wireInt(99) + wireInt(-1) + wireInt(1));
    });
    EXPECT_EQ(call("halts"), 1);
    peer.finish();
    ASSERT_FALSE(peer.failed());
    EXPECT_EQ(stops, 5);
    EXPECT_TRUE(peer.quiet(0));
    EXPECT_TRUE(engine().debugger.connected());
}

// A debugger that takes none of an update far larger than the socket buffers (261 levels, each with 13 texts of 8 KB
// cut to 4 KB: some 13 MB): the stop gives up within the documented limit, the session ends and the host runs on.
// The update is made of the stack, not of log lines, so that nothing goes out before the stop. The limit is timed
// from the update's first bytes at the debugger: making the message is no part of the exchange, and on a loaded
// machine a sanitized build takes seconds for it.
TEST_F(DebuggerLinkTest, AStopWhoseUpdateTheDebuggerDoesNotTakeEndsWithinTheLimit) {
    std::string script = "Function deep%(n%, s$)\n";
    for (int l = 0; l < 12; ++l) script += "    Local l" + std::to_string(l) + "$ = s\n";
    script += "    If n > 0 Then Return deep(n - 1, s)\n    Stop\n    Return 1\nEnd Function\n";
    script += "Function start%()\n    Local s$ = \"ab\"\n    Local i%\n    For i = 1 To 12\n        s = s + s\n    Next\n";
    script += "    Return deep(260, s)\nEnd Function\n";
    const KRL_Module big = mapped(script);
    ASSERT_NE(big, 0u);

    DebuggerPeer peer;
    peer.shrinkReceiveBuffer();
    peer.play([](DebuggerPeer& p) {
        p.accept();
        p.awaitBytes(60000);
        p.idle(60000);
    });
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), big, "start")), 1);
    ASSERT_EQ(KRL_Run(), 30) << host.lastError();
    const int step = KRL_OnDebugStep();
    const auto end = std::chrono::steady_clock::now();
    peer.release();
    peer.finish();
    EXPECT_EQ(step, 1);
    const auto began = peer.bytesCameAt();
    ASSERT_TRUE(began.has_value()) << "no update reached the debugger";
    EXPECT_LT(end - *began, std::chrono::milliseconds(kExchangeLimitMs + 3000));
    EXPECT_FALSE(engine().debugger.connected());
    KRL_PushInt(step);
    ASSERT_EQ(KRL_Run(), 0) << host.lastError();
    EXPECT_EQ(KRL_PopInt(), 1);
}

// A command frame, once begun, has the exchange limit as a whole: a debugger that sends it one byte at a time, each
// well within the limit, ends the session when the limit is up.
TEST_F(DebuggerLinkTest, ACommandFrameSentAByteAtATimeHasTheLimitAsAWhole) {
    constexpr int kLimit = 400;
    constexpr int kPause = 250;
    engine().debugger.setExchangeLimit(kLimit);
    DebuggerPeer peer;
    peer.play([](DebuggerPeer& p) {
        p.accept();
        p.readUpdate();
        p.trickle(wireInt(DBG_SET_BREAKPOINT) + wireText("<string>") + wireInt(13) + wireInt(1), kPause);
    });
    ASSERT_TRUE(stopIn("halts"));
    const auto begin = std::chrono::steady_clock::now();
    const int step = KRL_OnDebugStep();
    const auto took = std::chrono::steady_clock::now() - begin;
    peer.finish();
    EXPECT_EQ(step, 1);
    EXPECT_LT(took, std::chrono::milliseconds(kPause + kLimit + 1500));  // all 24 bytes would take 6 s
    EXPECT_FALSE(engine().debugger.connected());
    KRL_PushInt(step);
    ASSERT_EQ(KRL_Run(), 0) << host.lastError();
    EXPECT_EQ(KRL_PopInt(), 1);
}

// A debugger program that never listens and ignores SIGTERM: the first stop waits the start time for it and ends it
// within a bound; the next stop does not start it again.
TEST_F(DebuggerLinkTest, AProgramThatNeitherListensNorEndsIsEndedAndNotStartedAtEveryStop) {
    // Nothing listens on the port the link is told.
    const kestrel_test::RefusingPort closed = kestrel_test::bindRefusingPort();
    ASSERT_NE(closed.number, 0);
    setenv(kDebuggerPortVariable, std::to_string(closed.number).c_str(), 1);
    // The program, found in a folder at the head of PATH, notes its process id and sleeps, deaf to SIGTERM.
    char folder[] = "/tmp/kestrel-debugger-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string starts = std::string(folder) + "/starts";
    const std::string program = std::string(folder) + "/" + kDebuggerProgramName;
    std::ofstream(program) << "#!/bin/sh\necho $$ >> '" << starts << "'\ntrap '' TERM\nexec sleep 60\n";
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (std::string(folder) + ":" + path).c_str(), 1);

    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(call("halts"), 1);
    EXPECT_EQ(call("halts"), 1);
    const auto took = std::chrono::steady_clock::now() - begin;
    setenv("PATH", path.c_str(), 1);
    unsetenv(kDebuggerPortVariable);
    close(closed.socket);

    EXPECT_EQ(stops, 2);
    EXPECT_FALSE(engine().debugger.connected());
    std::ifstream startsFile(starts);
    std::vector<int> started;
    for (int pid; startsFile >> pid;) started.push_back(pid);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(kill(started[0], 0), -1);  // ended and reaped
    EXPECT_EQ(errno, ESRCH);
    // The start time of 1.5 s, the end, and a margin.
    EXPECT_LT(took, std::chrono::milliseconds(1500 + 1000 + 4000));
    std::filesystem::remove_all(folder);
}

// A debugger that listens but never takes a connection (its queue full): the first stop waits the exchange limit to
// connect and gives up; the stops after it do not wait again, so that a run of stops costs one limit, not one each.
TEST_F(DebuggerLinkTest, ADebuggerThatListensButNeverTakesTheConnectionCostsOneLimitNotOneAStop) {
    constexpr int kLimit = 600;
    constexpr int kStops = 5;
    engine().debugger.setExchangeLimit(kLimit);
    const kestrel_test::RefusingPort stalled = kestrel_test::bindRefusingPort();
    ASSERT_NE(stalled.number, 0);
    // A backlog of 0 queues one connection; the test's own fills it, and the kernel then drops the link's.
    ASSERT_EQ(listen(stalled.socket, 0), 0);
    const int queued = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(stalled.number);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(queued, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    setenv(kDebuggerPortVariable, std::to_string(stalled.number).c_str(), 1);

    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kStops; ++i) EXPECT_EQ(call("halts"), 1);
    const auto took = std::chrono::steady_clock::now() - begin;
    unsetenv(kDebuggerPortVariable);
    close(queued);
    close(stalled.socket);

    EXPECT_EQ(stops, kStops);
    EXPECT_FALSE(engine().debugger.connected());
    // One limit and a margin; a wait at every stop would take kStops limits.
    EXPECT_GE(took, std::chrono::milliseconds(kLimit));
    EXPECT_LT(took, std::chrono::milliseconds(2 * kLimit + 600));
}

}  // namespace
}  // namespace kestrel

// The debugger link driven by a debugger played by the test: a peer on a loopback port of the test's choosing
// reads the update messages and sends commands in the wire encoding. A session over the link stops, steps, sets
// and clears breakpoints and logs; updates keep within their caps; damaged or hostile traffic ends the session with
// the host running on.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/debugger_link.h"
#include "engine/runtime/engine.h"
#include "engine_host.h"
#include "kestrel.h"

namespace kestrel {
namespace {

// What an update message carries, as the peer reads it.
struct Update {
    struct Frame {
        std::string function;
        int32_t line = 0;
        std::string module;
        std::string file;
        std::vector<std::pair<std::string, std::string>> locals;
    };
    struct LogLine {
        std::string text;
        std::string file;
        int32_t line = 0;
    };
    int32_t flags = 0;
    std::string root;
    std::vector<Frame> frames;
    std::vector<std::pair<std::string, std::string>> globals;
    std::vector<LogLine> log;
};

// The debugger's side: listens on a free loopback port, which the link is told through the environment, and plays
// its part on a thread of its own. Every read waits 10 s at most, so a link that says nothing fails the test.
class DebuggerPeer {
public:
    DebuggerPeer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(listener_, 4), 0);
        EXPECT_EQ(getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        setenv(kDebuggerPortVariable, std::to_string(ntohs(address.sin_port)).c_str(), 1);
    }
    ~DebuggerPeer() {
        finish();
        if (connection_ >= 0) close(connection_);
        close(listener_);
        unsetenv(kDebuggerPortVariable);
    }

    // Plays the part on the peer's thread; each `accept` in it takes the link's next connection.
    void play(std::function<void(DebuggerPeer&)> part) {
        thread_ = std::thread([this, part] { part(*this); });
    }
    void finish() {
        if (thread_.joinable()) thread_.join();
    }

    void accept() {
        if (connection_ >= 0) close(connection_);
        connection_ = -1;
        if (!wait(listener_)) return;
        connection_ = ::accept(listener_, nullptr, nullptr);
    }
    void hangUp() {
        if (connection_ >= 0) close(connection_);
        connection_ = -1;
    }

    int32_t readInt() {
        uint8_t bytes[4] = {};
        readBytes(bytes, 4);
        return static_cast<int32_t>(uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
                                    bytes[3]);
    }
    std::string readText() {
        const int32_t length = readInt();
        if (length <= 0 || length > (1 << 20)) return {};
        std::string text(static_cast<std::size_t>(length), '\0');
        readBytes(text.data(), text.size());
        return text;
    }
    Update readUpdate() {
        Update update;
        update.flags = readInt();
        update.root = readText();
        if (update.flags & UPDATE_STACK) {
            for (int32_t n = readInt(); n > 0 && !failed_; --n) {
                Update::Frame frame;
                frame.function = readText();
                frame.line = readInt();
                frame.module = readText();
                frame.file = readText();
                for (int32_t m = readInt(); m > 0 && !failed_; --m) {
                    std::string name = readText();
                    frame.locals.emplace_back(name, readText());
                }
                update.frames.push_back(frame);
            }
        }
        if (update.flags & UPDATE_GLOBALS) {
            for (int32_t g = readInt(); g > 0 && !failed_; --g) {
                std::string name = readText();
                update.globals.emplace_back(name, readText());
            }
        }
        if (update.flags & UPDATE_LOG) {
            for (int32_t k = readInt(); k > 0 && !failed_; --k) {
                Update::LogLine line;
                line.text = readText();
                line.file = readText();
                line.line = readInt();
                update.log.push_back(line);
            }
        }
        return update;
    }

    void send(const std::string& bytes) {
        if (connection_ < 0) return;
        EXPECT_EQ(::send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    void sendCommand(int32_t code) {
        WireWriter out;
        out.putInt(code);
        send(out.bytes());
    }
    void sendBreakPoint(const std::string& file, int32_t line, int32_t on) {
        WireWriter out;
        out.putInt(DBG_SET_BREAKPOINT);
        out.putText(file);
        out.putInt(line);
        out.putInt(on);
        send(out.bytes());
    }

    bool failed() const { return failed_; }

private:
    bool wait(int fd) {
        pollfd waiting{fd, POLLIN, 0};
        if (poll(&waiting, 1, 10000) == 1) return true;
        ADD_FAILURE() << "the link sent nothing for 10 s";
        failed_ = true;
        return false;
    }
    void readBytes(void* into, std::size_t count) {
        auto* out = static_cast<uint8_t*>(into);
        for (std::size_t done = 0; done < count && !failed_;) {
            if (connection_ < 0 || !wait(connection_)) {
                failed_ = true;
                return;
            }
            const ssize_t got = recv(connection_, out + done, count - done, 0);
            if (got <= 0) {
                ADD_FAILURE() << "the link closed the connection";
                failed_ = true;
                return;
            }
            done += static_cast<std::size_t>(got);
        }
    }

    int listener_ = -1;
    int connection_ = -1;
    bool failed_ = false;
    std::thread thread_;
};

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
        module_ = host.compile(kScript, KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO);
        ASSERT_NE(module_, 0u) << host.lastError();
        ASSERT_EQ(KRL_MapModule_(host.context(), module_), 1) << host.lastError();
        ASSERT_EQ(host.run(module_), 0) << host.lastError();
        ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    }
    void TearDown() override {
        KRL_ClearBreakPoints();
        KRL_EndDebug(host.context());
        engine().debugger.endSession();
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
    // 1100 globals, a recursion 300 calls deep, and a function with 70 locals that stops at its end.
    std::string script;
    for (int g = 0; g < 1100; ++g) script += "Global g" + std::to_string(g) + "%\n";
    script += "Function many%()\n";
    for (int l = 0; l < 70; ++l) script += "    Local l" + std::to_string(l) + "% = " + std::to_string(l) + "\n";
    script += "    Stop\n    Return l69\nEnd Function\n";
    script += "Function deep%(n%)\n    If n = 0 Then Return many()\n    Return deep(n - 1)\nEnd Function\n";
    const KRL_Module big = host.compile(script, KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO);
    ASSERT_NE(big, 0u) << host.lastError();
    ASSERT_EQ(KRL_MapModule_(host.context(), big), 1) << host.lastError();
    ASSERT_EQ(host.run(big), 0);

    Update update;
    DebuggerPeer peer;
    peer.play([&](DebuggerPeer& p) {
        p.accept();
        update = p.readUpdate();
        p.sendCommand(1);
    });
    KRL_PushInt(300);
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), big, "deep")), 1);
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
}

TEST_F(DebuggerLinkTest, HostileTrafficEndsTheSessionAndTheHostRunsOn) {
    const auto text = [](int32_t length) {
        WireWriter out;
        out.putInt(length);
        return out.bytes();
    };
    const auto command = [](int32_t code) {
        WireWriter out;
        out.putInt(code);
        return out.bytes();
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"unknown command", command(99)},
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

}  // namespace
}  // namespace kestrel

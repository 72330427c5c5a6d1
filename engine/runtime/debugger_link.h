// The engine's side of the external debugger program: one link for the whole engine, working on the selected
// context. At a debugger stop the link starts the program (found beside the library or in an absolute folder of
// PATH) or reaches a debugger already listening, connects over TCP to 127.0.0.1 only, sends the stopped context's
// state and reads the debugger's command. Log lines and script errors go to the debugger too. Ints travel as 4
// bytes, most significant first; a text as its byte count and its bytes.
//
// Nothing the link does touches the engine's last error. An unknown command is answered with step 0: the stop
// repeats and the next command is read. A peer that breaks the protocol (a frame cut short, a text longer than the
// link accepts, a connection closed, a command frame not complete or a message not taken within the exchange limit)
// ends the session with a message on stderr; the stop then goes on as after a continue command, and the next stop
// connects again. Only the wait for a command's first byte has no limit: the debugger's user is choosing.
//
// A failed start is not tried again at every stop: for a while after a started program did not begin listening,
// the stops only try to reach a debugger that listens already; for a while after a debugger that listens did not
// take the connection within the exchange limit, the stops try nothing and go on as after a continue command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace kestrel {

class Context;

// The port of the debugger unless the environment variable KESTREL_DEBUGGER_PORT names another.
inline constexpr int kDebuggerDefaultPort = 10001;
inline constexpr const char* kDebuggerPortVariable = "KESTREL_DEBUGGER_PORT";
inline constexpr const char* kDebuggerProgramName = "krldbgui";

// What an update message carries at most: call levels, locals per level and globals. A longer text (a value's
// description, a name, a log line) goes as its first kUpdateMaxText bytes followed by "...".
inline constexpr int kUpdateMaxLevels = 256;
inline constexpr int kUpdateMaxLocals = 64;
inline constexpr int kUpdateMaxGlobals = 1024;
inline constexpr std::size_t kUpdateMaxText = 4096;
// The longest text the link accepts from the debugger (a breakpoint's file name).
inline constexpr int32_t kCommandMaxText = 64 * 1024;
// How long one message may take to go out, and a command frame to come in once its first byte has come.
inline constexpr int kExchangeLimitMs = 5000;

// The update message's sections.
enum UpdateFlag : int32_t {
    UPDATE_STACK = 1,
    UPDATE_GLOBALS = 2,
    UPDATE_LOG = 4,
};

// The debugger's commands: 1 to 5 are step commands, answered to the interpreter unchanged.
#define KRL_DEBUGGER_COMMAND_LIST(X) \
    X(DBG_STEP_FIRST, 1)             \
    X(DBG_STEP_LAST, 5)              \
    X(DBG_SET_BREAKPOINT, 6)         \
    X(DBG_CLEAR_BREAKPOINTS, 7)
enum DebuggerCommandCode : int32_t {
#define KRL_DEBUGGER_COMMAND_ENUM(name, value) name = value,
    KRL_DEBUGGER_COMMAND_LIST(KRL_DEBUGGER_COMMAND_ENUM)
#undef KRL_DEBUGGER_COMMAND_ENUM
};

// Builds a message in the wire encoding.
class WireWriter {
public:
    void putInt(int32_t value);
    void putText(std::string_view text);
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Where the command reader takes its bytes from: the whole count, or false when the peer ended, stalled or broke
// the connection (with the reason).
class WireSource {
public:
    virtual ~WireSource() = default;
    // `startsFrame`: the first bytes of a command, which the debugger sends when its user has chosen; the rest of the
    // frame follows them.
    virtual bool read(void* into, std::size_t count, bool startsFrame, std::string& error) = 0;
};


// A source over bytes in memory.
class BufferSource : public WireSource {
public:
    BufferSource(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool read(void* into, std::size_t count, bool startsFrame, std::string& error) override;
    bool atEnd() const { return position_ == size_; }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

struct DebuggerCommand {
    int32_t code = 0;
    // DBG_SET_BREAKPOINT only.
    std::string file;
    int32_t line = 0;
    int32_t on = 0;
};

// Reads one command with its operands; false with the reason for a frame that is cut short or a text longer than
// kCommandMaxText. A code that is no command has no operands; a negative text length reads as the empty text.
bool readDebuggerCommand(WireSource& source, DebuggerCommand& command, std::string& error);

class DebuggerLink {
public:
    DebuggerLink() = default;
    ~DebuggerLink();
    DebuggerLink(const DebuggerLink&) = delete;
    DebuggerLink& operator=(const DebuggerLink&) = delete;

    // The bodies of KRL_OnDebugStep, KRL_FlushDebugLog, KRL_DebugLog and KRL_ReportDebugError. Each does nothing
    // (onDebugStep answers 1) unless the selected context is debugging.
    int onDebugStep();
    void flushLog();
    void log(std::string_view text, std::string_view file, int32_t line);
    void reportError(std::string_view text);

    bool connected() const { return socket_ >= 0; }
    // Ends the session: the connection closes, a program the link started ends, the pending log is dropped and a
    // failed start is forgotten; the next stop connects anew. The engine's teardown does the same.
    void endSession();
    // The exchange limit, kExchangeLimitMs unless changed (tests shorten it).
    void setExchangeLimit(int milliseconds) { exchangeLimit_ = milliseconds; }

private:
    struct LogEntry {
        std::string text;
        std::string file;
        int32_t line;
    };

    // Starts the program when it can be found and connects; false, with nothing left running, when no debugger
    // answers.
    bool start();
    // Ends the session; with a reason, says why on stderr.
    void disconnect(const std::string& reason);
    void endProgram();
    // Sends an update by the update rule (none when nothing is due); false when the connection broke.
    bool sendUpdate(const Context* context, bool force);
    bool sendAll(const std::string& bytes);
    // The update message's stack and globals sections for the context.
    void writeContext(WireWriter& out, const Context& context, int32_t flags) const;
    // Queues a line, connecting first; the line is dropped when no debugger answers.
    void queueLog(const Context& context, std::string_view text, std::string_view file, int32_t line);

    int socket_ = -1;
    pid_t program_ = -1;  // the debugger program the link started, -1 for none
    int64_t programHeldUntil_ = 0;  // after a started program failed to listen, it is not started again before this
    int64_t reachHeldUntil_ = 0;    // after a connection was not taken in time, nothing is tried before this
    int exchangeLimit_ = kExchangeLimitMs;
    int32_t updateBeforeNextCommand_ = 0;
    int64_t lastUpdateTime_ = 0;
    std::vector<LogEntry> pendingLog_;
};

}  // namespace kestrel

// The debugger link (debugger_link.h): the wire encoding, the command reader, starting and reaching the debugger
// program, the update message and its rule, and the four exports' bodies.
#include "engine/runtime/debugger_link.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/paths/repository.h"
#include "engine/runtime/context.h"
#include "engine/runtime/debugging.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/instrumented_code.h"
#include "engine/runtime/mapped_module.h"
#include "engine/runtime/module.h"
#include "engine/runtime/value_text.h"

extern char** environ;

namespace kestrel {

namespace {

// How long a started program has to begin listening, and how long after a start that failed at a cost (a program
// that did not listen, a connection the debugger did not take in time) the link tries that again.
constexpr int kProgramStartMs = 1500;
constexpr int64_t kRetryMs = 30000;
// How long a program that is being ended has after SIGTERM, and then after SIGKILL.
constexpr int kProgramEndMs = 500;
// Log lines alone go out at most this often unless flushed.
constexpr int64_t kLogInterval = 500;

const std::string kDashes(80, '-');

// The port from the environment, or the default.
int debuggerPort() {
    const char* text = std::getenv(kDebuggerPortVariable);
    if (!text || !*text) return kDebuggerDefaultPort;
    char* end = nullptr;
    const long port = std::strtol(text, &end, 10);
    return *end == 0 && port > 0 && port < 65536 ? static_cast<int>(port) : kDebuggerDefaultPort;
}

std::string executableIn(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path candidate = folder / kDebuggerProgramName;
    if (std::filesystem::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0) {
        return candidate.string();
    }
    return {};
}

// The debugger program beside the library, else in an absolute folder of PATH (a relative one would name the
// current folder); empty when there is none.
std::string findDebuggerProgram() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&debuggerPort), &info) && info.dli_fname) {
        std::error_code error;
        const auto library = std::filesystem::canonical(info.dli_fname, error);
        if (!error) {
            std::string found = executableIn(library.parent_path());
            if (!found.empty()) return found;
        }
    }
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty() || folder.front() != '/') continue;
        std::string found = executableIn(std::filesystem::path(folder));
        if (!found.empty()) return found;
    }
    return {};
}

// Waits until the socket is ready for the events or the deadline (-1: none) has passed: 1 ready, 0 timed out, -1
// failed.
int waitReady(int fd, short events, int64_t deadline) {
    for (;;) {
        const int64_t left = deadline < 0 ? -1 : std::max<int64_t>(0, deadline - monotonicMilliseconds());
        pollfd waiting{fd, events, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(std::min<int64_t>(left, INT_MAX)));
        if (ready >= 0 || errno != EINTR) return ready > 0 ? 1 : ready;
    }
}

// A non-blocking TCP connection to the port on 127.0.0.1, made within the time; -1 when none is made, with
// `timedOut` set when the time ran out (something listens there but does not take the connection).
int connectToDebugger(int port, int milliseconds, bool& timedOut) {
    timedOut = false;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int failure = 0;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        failure = errno;
        if (failure == EINPROGRESS) {
            const int ready = waitReady(fd, POLLOUT, monotonicMilliseconds() + milliseconds);
            timedOut = ready == 0;
            socklen_t length = sizeof failure;
            if (ready == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) != 0) failure = errno;
        }
    }
    if (failure != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Whether the process has ended (and been reaped) within the time.
bool reapedWithin(pid_t process, int milliseconds) {
    const int64_t deadline = monotonicMilliseconds() + milliseconds;
    for (;;) {
        const pid_t done = waitpid(process, nullptr, WNOHANG);
        if (done == process || (done < 0 && errno == ECHILD)) return true;
        if (monotonicMilliseconds() >= deadline) return false;
        sleepMilliseconds(10);
    }
}

// Reads exactly `count` bytes from a socket: the first byte of a frame without a time limit (the debugger's user is
// choosing), the rest of the frame within the limit counted from that byte.
class SocketSource : public WireSource {
public:
    SocketSource(int fd, int limitMilliseconds) : fd_(fd), limit_(limitMilliseconds) {}
    bool read(void* into, std::size_t count, bool startsFrame, std::string& error) override {
        auto* out = static_cast<uint8_t*>(into);
        for (std::size_t done = 0; done < count;) {
            if (deadline_ < 0 && !(startsFrame && done == 0)) deadline_ = monotonicMilliseconds() + limit_;
            const int ready = waitReady(fd_, POLLIN, deadline_);
            if (ready == 0) {
                error = "the debugger did not finish its message in time";
                return false;
            }
            const ssize_t got = ready < 0 ? -1 : recv(fd_, out + done, count - done, 0);
            if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (got <= 0) {
                error = got == 0 ? "the debugger closed the connection" : std::string("receive failed: ") + std::strerror(errno);
                return false;
            }
            // The frame has begun: the rest of it comes within the limit.
            if (deadline_ < 0) deadline_ = monotonicMilliseconds() + limit_;
            done += static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    int fd_;
    int limit_;
    int64_t deadline_ = -1;  // none until the frame has begun
};

bool readInt(WireSource& source, int32_t& value, bool startsFrame, std::string& error) {
    uint8_t bytes[4];
    if (!source.read(bytes, sizeof bytes, startsFrame, error)) return false;
    value = static_cast<int32_t>(uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
                                 uint32_t{bytes[3]});
    return true;
}

bool readText(WireSource& source, std::string& text, std::string& error) {
    int32_t length = 0;
    if (!readInt(source, length, false, error)) return false;
    text.clear();
    if (length <= 0) return true;
    if (length > kCommandMaxText) {
        error = "the debugger sent a text of " + std::to_string(length) + " bytes, more than the " +
                std::to_string(kCommandMaxText) + " the link accepts";
        return false;
    }
    text.resize(static_cast<std::size_t>(length));
    return source.read(text.data(), text.size(), false, error);
}

// A text as the debugger is shown it: when longer than kUpdateMaxText, its first kUpdateMaxText bytes and "...".
std::string shownText(std::string_view text) {
    if (text.size() <= kUpdateMaxText) return std::string(text);
    return std::string(text.substr(0, kUpdateMaxText)) + "...";
}

// The debugging context the link works on: the selected context while it is debugging, else none.
Context* debuggedContext() {
    Context* context = hostSelection.context;
    return context && context->debugging ? context : nullptr;
}

}  // namespace

void WireWriter::putInt(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(bits >> 24), static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
                           static_cast<char>(bits)};
    bytes_.append(bytes, sizeof bytes);
}

void WireWriter::putText(std::string_view text) {
    const std::size_t length = std::min<std::size_t>(text.size(), INT32_MAX);
    putInt(static_cast<int32_t>(length));
    bytes_.append(text.data(), length);
}

bool BufferSource::read(void* into, std::size_t count, bool, std::string& error) {
    if (count > size_ - position_) {
        position_ = size_;
        error = "the message ends early";
        return false;
    }
    std::memcpy(into, data_ + position_, count);
    position_ += count;
    return true;
}

bool readDebuggerCommand(WireSource& source, DebuggerCommand& command, std::string& error) {
    command = DebuggerCommand{};
    if (!readInt(source, command.code, true, error)) return false;
    if (command.code >= DBG_STEP_FIRST && command.code <= DBG_STEP_LAST) return true;
    if (command.code != DBG_SET_BREAKPOINT) return true;
    return readText(source, command.file, error) && readInt(source, command.line, false, error) &&
           readInt(source, command.on, false, error);
}

DebuggerLink::~DebuggerLink() { endSession(); }

void DebuggerLink::endSession() {
    disconnect({});
    endProgram();
    pendingLog_.clear();
    updateBeforeNextCommand_ = 0;
    programHeldUntil_ = 0;
    reachHeldUntil_ = 0;
}

void DebuggerLink::endProgram() {
    if (program_ < 0) return;
    // A program that ignores SIGTERM is killed; one that even then does not end is left to itself.
    if (!reapedWithin(program_, 0)) {
        kill(program_, SIGTERM);
        if (!reapedWithin(program_, kProgramEndMs)) {
            kill(program_, SIGKILL);
            if (!reapedWithin(program_, kProgramEndMs)) {
                std::fprintf(stderr, "Debugger link: the debugger program (process %d) does not end.\n",
                             static_cast<int>(program_));
            }
        }
    }
    program_ = -1;
}

bool DebuggerLink::start() {
    // A program started earlier whose connection has gone is ended first.
    endProgram();
    if (monotonicMilliseconds() < reachHeldUntil_) return false;
    const int port = debuggerPort();
    const std::string program = monotonicMilliseconds() >= programHeldUntil_ ? findDebuggerProgram() : std::string();
    if (!program.empty()) {
        const std::string portText = std::to_string(port);
        char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(portText.c_str()), nullptr};
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        pid_t started = -1;
        if (posix_spawn(&started, program.c_str(), nullptr, &attributes, arguments, environ) == 0) program_ = started;
        posix_spawnattr_destroy(&attributes);
    }
    // A started program gets a while to begin listening, unless it ends first; without one, a debugger must be
    // listening already.
    const bool started = program_ >= 0;
    const int64_t deadline = monotonicMilliseconds() + (started ? kProgramStartMs : 0);
    bool timedOut = false;
    for (;;) {
        socket_ = connectToDebugger(port, exchangeLimit_, timedOut);
        if (socket_ >= 0 || timedOut) break;
        if (program_ >= 0 && reapedWithin(program_, 0)) program_ = -1;
        if (program_ < 0 || monotonicMilliseconds() >= deadline) break;
        sleepMilliseconds(50);
    }
    if (socket_ < 0) {
        endProgram();
        if (started) programHeldUntil_ = monotonicMilliseconds() + kRetryMs;
        if (timedOut) reachHeldUntil_ = monotonicMilliseconds() + kRetryMs;
        return false;
    }
    programHeldUntil_ = 0;
    updateBeforeNextCommand_ = 1;
    return true;
}

void DebuggerLink::disconnect(const std::string& reason) {
    if (!reason.empty()) std::fprintf(stderr, "Debugger link: %s; the debugging session has ended.\n", reason.c_str());
    if (socket_ >= 0) close(socket_);
    socket_ = -1;
}

bool DebuggerLink::sendAll(const std::string& bytes) {
    // The whole message goes out within the limit, however slowly the debugger takes it.
    const int64_t deadline = monotonicMilliseconds() + exchangeLimit_;
    for (std::size_t done = 0; done < bytes.size();) {
        const int ready = waitReady(socket_, POLLOUT, deadline);
        if (ready == 0) {
            disconnect("the debugger does not take the messages sent to it");
            return false;
        }
        const ssize_t sent = ready < 0 ? -1 : send(socket_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (sent <= 0) {
            disconnect(std::string("send failed: ") + std::strerror(errno));
            return false;
        }
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

void DebuggerLink::writeContext(WireWriter& out, const Context& context, int32_t flags) const {
    if (flags & UPDATE_STACK) {
        const int levels = std::clamp(debugStackHeight(context), 0, kUpdateMaxLevels);
        out.putInt(levels);
        for (int level = 0; level < levels; ++level) {
            DebugLevelView view;
            debugLevelAt(context, level, view);
            out.putText(shownText(view.record ? view.record->signature.shortName() : std::string_view()));
            out.putInt(view.record ? sourceLineAt(*view.record, view.offset) : -1);
            out.putText(shownText(view.record ? std::string_view(view.mapping->module->name) : std::string_view()));
            out.putText(
                shownText(view.record ? std::string_view(sourceFileAt(*view.record, view.offset)) : std::string_view()));
            const int32_t locals = std::min(debugLocalCount(view), kUpdateMaxLocals);
            out.putInt(locals);
            for (int32_t i = 0; i < locals; ++i) {
                out.putText(shownText(debugLocalName(view, i)));
                out.putText(shownText(debugLocalDescription(context, view, i, kUpdateMaxText + 1)));
            }
        }
    }
    if (flags & UPDATE_GLOBALS) {
        DebugLevelView view;
        const int32_t globals =
            debugLevelAt(context, 0, view) ? std::min(debugGlobalCount(view), kUpdateMaxGlobals) : 0;
        out.putInt(globals);
        for (int32_t i = 0; i < globals; ++i) {
            out.putText(shownText(debugGlobalName(view, i)));
            out.putText(shownText(debugGlobalDescription(context, view, i, kUpdateMaxText + 1)));
        }
    }
}

bool DebuggerLink::sendUpdate(const Context* context, bool force) {
    const int64_t now = monotonicMilliseconds();
    int32_t flags = context ? UPDATE_STACK | UPDATE_GLOBALS | (pendingLog_.empty() ? 0 : UPDATE_LOG) : 0;
    if (force || now - lastUpdateTime_ >= kLogInterval) flags |= UPDATE_LOG;
    if (flags == 0) return true;
    WireWriter out;
    out.putInt(flags);
    const std::string& root = engine().repositories.module.getRoot();
    out.putText(shownText(!root.empty() ? root : getCurrentFolder()));
    if (context) writeContext(out, *context, flags);
    if (flags & UPDATE_LOG) {
        out.putInt(static_cast<int32_t>(pendingLog_.size()));
        for (const LogEntry& entry : pendingLog_) {
            out.putText(entry.text);
            out.putText(entry.file);
            out.putInt(entry.line);
        }
    }
    if (!sendAll(out.bytes())) return false;
    if (flags & UPDATE_LOG) pendingLog_.clear();
    lastUpdateTime_ = now;
    return true;
}

int DebuggerLink::onDebugStep() {
    Context* context = debuggedContext();
    if (!context) return 1;
    if (!connected() && !start()) return 1;
    if (updateBeforeNextCommand_ != 0 && !sendUpdate(context, false)) return 1;
    SocketSource source(socket_, exchangeLimit_);
    DebuggerCommand command;
    std::string error;
    if (!readDebuggerCommand(source, command, error)) {
        disconnect(error);
        return 1;
    }
    // Every command but a step answers 0, which repeats the stop.
    int32_t step = 0;
    if (command.code >= DBG_STEP_FIRST && command.code <= DBG_STEP_LAST) {
        step = command.code;
    } else if (command.code == DBG_SET_BREAKPOINT) {
        WireWriter reply;
        reply.putInt(setBreakPoint(command.file, command.line, command.on != 0) ? 1 : 0);
        if (!sendAll(reply.bytes())) return 1;
    } else if (command.code == DBG_CLEAR_BREAKPOINTS) {
        engine().modules.clearBreakPoints();
    }
    updateBeforeNextCommand_ = step;
    return step;
}

void DebuggerLink::flushLog() {
    if (debuggedContext() && connected()) sendUpdate(nullptr, true);
}

void DebuggerLink::queueLog(const Context& context, std::string_view text, std::string_view file, int32_t line) {
    LogEntry entry{shownText(text), shownText(file), line};
    if (file.empty()) {
        // The line of the innermost level stands for it.
        DebugLevelView view;
        entry.line = 0;
        if (debugLevelAt(context, 0, view) && view.record) {
            entry.file = shownText(sourceFileAt(*view.record, view.offset));
            entry.line = sourceLineAt(*view.record, view.offset);
        }
    }
    if (!connected() && !start()) return;
    pendingLog_.push_back(std::move(entry));
}

void DebuggerLink::log(std::string_view text, std::string_view file, int32_t line) {
    Context* context = debuggedContext();
    if (!context) return;
    queueLog(*context, text, file, line);
    if (connected()) sendUpdate(nullptr, false);
}

void DebuggerLink::reportError(std::string_view text) {
    Context* context = debuggedContext();
    if (!context) return;
    for (std::string_view line : {std::string_view(kDashes), std::string_view("Script error :"), text,
                                  std::string_view(kDashes)}) {
        log(line, {}, 0);
    }
    if (connected()) sendUpdate(context, true);
    // The engine opens no window: the error goes to stderr, where a message box would show it.
    std::fprintf(stderr, "Script error: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace kestrel

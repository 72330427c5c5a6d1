// Test helper: the external debugger's side of the debugger link, played by a test. It listens on a free loopback
// port, which the engine is told through KESTREL_DEBUGGER_PORT, and plays its part on a thread of its own: it reads
// update messages and sends commands in the wire encoding (ints as 4 bytes, most significant first; a text as its
// byte count and its bytes), written here independently of the engine's own encoder.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kestrel_test {

// A loopback port bound but never listened on, so that a connection to it is refused (a debugger that is not
// there). The socket holds the port until the test closes it; number 0 means the port could not be had.
struct RefusingPort {
    int socket = -1;
    uint16_t number = 0;
};
inline RefusingPort bindRefusingPort() {
    RefusingPort port;
    port.socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(port.socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(port.socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port.number = ntohs(address.sin_port);
    }
    return port;
}

// The update message's sections and the debugger's commands, as the wire carries them.
inline constexpr int32_t kUpdateStack = 1;
inline constexpr int32_t kUpdateGlobals = 2;
inline constexpr int32_t kUpdateLog = 4;
inline constexpr int32_t kSetBreakPoint = 6;
inline constexpr int32_t kClearBreakPoints = 7;

// An int and a text in the wire encoding.
inline std::string wireInt(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return {static_cast<char>(bits >> 24), static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
            static_cast<char>(bits)};
}
inline std::string wireText(const std::string& text) { return wireInt(static_cast<int32_t>(text.size())) + text; }

// What an update message carries, as the debugger reads it.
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

// Every read waits 10 s at most, so a link that says nothing fails the test instead of hanging it.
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
        setenv("KESTREL_DEBUGGER_PORT", std::to_string(ntohs(address.sin_port)).c_str(), 1);
    }
    ~DebuggerPeer() {
        finish();
        if (connection_ >= 0) close(connection_);
        close(listener_);
        unsetenv("KESTREL_DEBUGGER_PORT");
    }
    DebuggerPeer(const DebuggerPeer&) = delete;
    DebuggerPeer& operator=(const DebuggerPeer&) = delete;

    // Plays the part on the peer's thread; each `accept` in it takes the link's next connection.
    void play(std::function<void(DebuggerPeer&)> part) {
        thread_ = std::thread([this, part] { part(*this); });
    }
    void finish() {
        if (thread_.joinable()) thread_.join();
    }

    // Keeps the receive buffer of the connections to come small, so that a peer that does not read fills it soon.
    void shrinkReceiveBuffer() {
        const int size = 4096;
        EXPECT_EQ(setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size), 0);
    }

    void accept() {
        if (connection_ >= 0) close(connection_);
        connection_ = -1;
        if (!wait(listener_, 10000)) {
            ADD_FAILURE() << "the link did not connect within 10 s";
            failed_ = true;
            return;
        }
        connection_ = ::accept(listener_, nullptr, nullptr);
    }
    void hangUp() {
        if (connection_ >= 0) close(connection_);
        connection_ = -1;
    }
    // Waits, reading nothing, until `release` is called or the time is up, then hangs up: a debugger that has
    // stopped taking part. The time limit keeps a link that would wait for ever from hanging the test.
    void idle(int milliseconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!released_ && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        hangUp();
    }
    void release() { released_ = true; }
    bool released() const { return released_; }
    // Waits, reading nothing, until the link's next bytes have come (at most the time), and notes when: the start
    // of an exchange, apart from the time the link took to make its message.
    void awaitBytes(int milliseconds) {
        if (connection_ >= 0 && wait(connection_, milliseconds)) bytesCameAt_ = std::chrono::steady_clock::now();
    }
    // When the bytes awaited last came; none when they did not. Read once the part is finished.
    std::optional<std::chrono::steady_clock::time_point> bytesCameAt() const { return bytesCameAt_; }
    // True when the link has sent nothing more within the time.
    bool quiet(int milliseconds) { return connection_ >= 0 && !wait(connection_, milliseconds); }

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
        if (update.flags & kUpdateStack) {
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
        if (update.flags & kUpdateGlobals) {
            for (int32_t g = readInt(); g > 0 && !failed_; --g) {
                std::string name = readText();
                update.globals.emplace_back(name, readText());
            }
        }
        if (update.flags & kUpdateLog) {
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
    // Sends the bytes one at a time, a pause before each; stops quietly when the link has hung up.
    void trickle(const std::string& bytes, int pauseMilliseconds) {
        for (const char byte : bytes) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds));
            if (connection_ < 0 || ::send(connection_, &byte, 1, MSG_NOSIGNAL) != 1) return;
        }
    }
    void sendCommand(int32_t code) { send(wireInt(code)); }
    void sendBreakPoint(const std::string& file, int32_t line, int32_t on) {
        send(wireInt(kSetBreakPoint) + wireText(file) + wireInt(line) + wireInt(on));
    }

    bool failed() const { return failed_; }

private:
    static bool wait(int fd, int milliseconds) {
        pollfd waiting{fd, POLLIN, 0};
        return poll(&waiting, 1, milliseconds) == 1;
    }
    void readBytes(void* into, std::size_t count) {
        auto* out = static_cast<uint8_t*>(into);
        for (std::size_t done = 0; done < count && !failed_;) {
            if (connection_ < 0 || !wait(connection_, 10000)) {
                ADD_FAILURE() << "the link sent nothing for 10 s";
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
    std::atomic<bool> released_{false};
    std::optional<std::chrono::steady_clock::time_point> bytesCameAt_;
    std::thread thread_;
};

}  // namespace kestrel_test

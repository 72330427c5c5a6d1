// Test support for running the built game program: a scratch copy of the game folder as the current folder, the
// program started in it on an X display (its output kept in "run.log"), its window found by title and process
// id, and its end by a termination signal. Also a virtual display of a test's own, and shell commands' output.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/temp_folder.h"

extern char** environ;

namespace game::testing {

// The standard output of a shell command.
inline std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) output.append(buffer, n);
        pclose(p);
    }
    return output;
}

// A process started with posix_spawn, killed when the object goes unless it ended before.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { kill(); }

    // Starts `arguments` (the program first, found on PATH) with `extraEnvironment` ("NAME=value") added to this
    // process's environment; its output goes to `logFile` unless that is empty. False when it could not start.
    bool start(std::vector<std::string> arguments, const std::vector<std::string>& extraEnvironment = {},
               const std::string& logFile = "") {
        std::vector<char*> argv;
        for (auto& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment(extraEnvironment);
        for (char** e = environ; *e; ++e) environment.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!logFile.empty()) {
            posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
        }
        const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) pid_ = 0;
        return spawned == 0;
    }

    pid_t pid() const { return pid_; }

    // True once the process has ended (it is then reaped).
    bool ended() {
        if (pid_ <= 0) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        pid_ = 0;
        return true;
    }

    // Sends SIGTERM and returns the exit status (-1 when it did not end normally within 20 s).
    int terminate() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        for (int attempt = 0; attempt < 200; ++attempt) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }

    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
};

// A virtual X display of its own (Xvfb on the first free display number), so that what the test does there
// (keyboard focus, synthetic keys) cannot meet other tests' windows. The server does not reset when its last client
// leaves (-noreset): the window library opens and closes a first connection to see that the display is there, and
// the second one could meet the reset and fail, and the library then chose another video backend, off the display.
class OwnDisplay {
public:
    // False when Xvfb could not be started.
    bool start(int width, int height) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const bool started = server_.start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                            std::to_string(width) + "x" + std::to_string(height) + "x24",
                                            "-nolisten", "tcp", "-noreset"});
        close(fds[1]);
        std::string number;
        char c;
        while (started && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        name_ = ":" + number;
        return true;
    }
    const std::string& name() const { return name_; }

private:
    ChildProcess server_;
    std::string name_;
};

// Runs the built game program from a scratch copy of the game folder (GAME_DIR), the current folder of the test.
class GameProgramTest : public TempFolderTest {
protected:
    void SetUp() override {
        const char* gameDir = std::getenv("GAME_DIR");
        ASSERT_NE(gameDir, nullptr);
        TempFolderTest::SetUp();
        std::filesystem::copy(gameDir, folder_, std::filesystem::copy_options::recursive);
        std::filesystem::remove("data/settings.ovl");
        std::filesystem::remove("data/ok");
    }
    void TearDown() override {
        game_.kill();
        if (!folder_.empty()) TempFolderTest::TearDown();
    }

    // Starts the game with these arguments on `display` ("" keeps DISPLAY as it is); its output goes to run.log.
    // On a display of its own the window library must use that X display: were it to fall back to an off-screen
    // backend, the game would run with no window there, and the test would wait in vain.
    void start(std::vector<std::string> arguments, const std::string& display = "") {
        arguments.insert(arguments.begin(), "./voidrend");
        std::vector<std::string> environment;
        if (!display.empty()) environment.insert(environment.end(), {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11"});
        ASSERT_TRUE(game_.start(arguments, environment, "run.log"));
    }

    // The program's window, found by its title and process id (other programs may show windows on the same
    // display): its id and size; an empty id when it does not show within 60 s (the machine may be busy).
    struct Window {
        std::string id;
        int width = 0, height = 0;
    };
    Window waitForWindow(const std::string& display = "") {
        const std::string prefix = display.empty() ? "" : "DISPLAY=" + display + " ";
        const std::regex window("(0x[0-9a-f]+) \"2961 Voidrend\".*\\s(\\d+)x(\\d+)[+-]");
        const std::string ownPid = "= " + std::to_string(game_.pid());
        for (int attempt = 0; attempt < 600; ++attempt) {
            const std::string listing = commandOutput(prefix + "xwininfo -root -tree 2>/dev/null");
            for (std::sregex_iterator it(listing.begin(), listing.end(), window), end; it != end; ++it) {
                const std::string pid = commandOutput(prefix + "xprop -id " + (*it)[1].str() + " _NET_WM_PID 2>/dev/null");
                if (pid.find(ownPid + "\n") != std::string::npos)
                    return {(*it)[1].str(), std::stoi((*it)[2]), std::stoi((*it)[3])};
            }
            if (game_.ended()) {
                ADD_FAILURE() << "the program ended before its window showed; it wrote:\n" << get("run.log");
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "no window showed; " << whatTheProgramDoes(display);
        return {};
    }

    // What the program wrote, its newest screenshots, where its threads are (when a debugger is installed), its
    // state and what traces it, the displays it was given and is connected to, and the windows on `display`, for a
    // failure that does not repeat.
    std::string whatTheProgramDoes(const std::string& display = "") {
        const std::string prefix = display.empty() ? "" : "DISPLAY=" + display + " ";
        const std::string pid = std::to_string(game_.pid());
        return "the program wrote:\n" + get("run.log") + "its newest screenshots:\n" +
               commandOutput("ls -lt screenshots 2>&1 | head -5") + "its threads:\n" +
               commandOutput("command -v gdb >/dev/null && timeout 60 gdb -p " + pid +
                             " -batch -ex 'thread apply all bt 12' 2>&1 | grep -E '^(Thread|#)'") +
               "its state and tracer:\n" +
               commandOutput("grep -E '^(State|TracerPid)' /proc/" + pid + "/status; ps -o pid=,args= -p $(awk "
                             "'/^TracerPid/ {print $2}' /proc/" + pid + "/status) 2>/dev/null") +
               "its displays, the X servers and their sockets:\n" +
               commandOutput("tr '\\0' '\\n' </proc/" + pid + "/environ | grep '^DISPLAY='; ps -eo pid,etime,args | "
                             "grep '[X]vfb'; ss -xpn 2>/dev/null | grep -E 'pid=" + pid + ",|\"Xvfb\"'") +
               "the windows on " + display + ":\n" + commandOutput(prefix + "timeout 20 xwininfo -root -tree 2>&1");
    }

    ChildProcess game_;
};

}  // namespace game::testing

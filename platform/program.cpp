// Program end and fatal runtime errors (see program.h).
#include "platform/program.h"

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Never destroyed: the handlers run from the C runtime's exit, after static objects may have been torn down.
std::vector<std::function<void()>>& handlers() {
    static auto* list = new std::vector<std::function<void()>>;
    return *list;
}
std::function<void(const std::string&)>& displayHook() {
    static auto* hook = new std::function<void(const std::string&)>;
    return *hook;
}
// The process that registered the exit handlers: a process forked from it (a message box's helper) is no
// part of the game and must not run them.
std::atomic<pid_t> ownerPid{0};
// Set while a fatal error is being shown: a process forked meanwhile belongs to the display.
std::atomic<pid_t> displayingPid{0};
// Set once the program has begun to end; from then on the C runtime's exit must not be entered again.
std::atomic<bool> ending{false};
// Set by SIGTERM or SIGINT.
volatile std::sig_atomic_t endAsked = 0;

void askToEnd(int) { endAsked = 1; }

// Runs each remaining handler, the last registered first. A handler is taken off the list before it runs, so a
// handler that itself ends the program lets the rest run once and never runs twice.
void runExitHandlers() {
    if (getpid() != ownerPid.load()) return;
    auto& list = handlers();
    while (!list.empty()) {
        std::function<void()> handler = std::move(list.back());
        list.pop_back();
        try {
            handler();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "exit handler failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "exit handler failed\n");
        }
    }
}

// Registered with the C runtime, so that returning from main (or std::exit anywhere) ends the game the same way.
void atExit() {
    ending = true;
    runExitHandlers();
}

// In a process forked while a fatal error is shown (the windowing library shows its message box from one): the
// process ends with the game, so a box never outlives it.
void forkedDuringDisplay() {
    const pid_t game = displayingPid.load();
    if (game == 0) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != game) _exit(1);  // the game ended before the line above took effect
}

}  // namespace

void addExitHandler(std::function<void()> handler) {
    static const bool registered = [] {
        ownerPid = getpid();
        return std::atexit(atExit) == 0;
    }();
    (void)registered;
    handlers().push_back(std::move(handler));
}

void endProgram(int status) {
    const bool alreadyEnding = ending.exchange(true);
    runExitHandlers();
    if (alreadyEnding) {
        // Reached from an exit handler: the C runtime may already be exiting, so leave without re-entering it.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    std::exit(status);
}

void runtimeError(const std::string& message) {
    // The game breaks lines with CR; a terminal wants LF.
    std::string shown = message;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] != '\r') continue;
        if (i + 1 < shown.size() && shown[i + 1] == '\n') shown.erase(i, 1);
        else shown[i] = '\n';
    }
    std::fprintf(stderr, "%s\n", shown.c_str());
    std::fflush(stderr);
    if (displayHook()) {
        static const bool watchingForks = pthread_atfork(nullptr, nullptr, forkedDuringDisplay) == 0;
        (void)watchingForks;
        displayingPid = getpid();
        // The display waits for the player; a request to end (SIGTERM, SIGINT) meanwhile ends the game at once: a
        // watcher runs the exit handlers (the displaying thread touches none of what they do) and leaves.
        std::atomic<bool> displayed{false};
        std::thread watcher([&displayed] {
            while (!displayed) {
                if (endAsked && !ending.exchange(true)) {
                    runExitHandlers();
                    std::fflush(nullptr);
                    std::_Exit(1);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        try {
            displayHook()(message);
        } catch (...) {
            // The message is on stderr already; ending the program matters more than the display.
        }
        displayed = true;
        watcher.join();
        displayingPid = 0;
    }
    endProgram(1);
}

void catchEndSignals() {
    struct sigaction action = {};
    action.sa_handler = askToEnd;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void endProgramIfAsked() {
    if (endAsked) endProgram(0);
}

void setFatalErrorDisplay(std::function<void(const std::string&)> hook) { displayHook() = std::move(hook); }

}  // namespace platform

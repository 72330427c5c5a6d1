// Program end: exit handlers run exactly once however the program ends, and never before they are registered;
// fatal errors show their message and end with a non-zero status. Each case runs in a child process.
#include "platform/program.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <thread>

#include "tests/platform/temp_folder.h"

namespace {

using namespace platform;

// The child process starts the test afresh, so the record file is found through the environment.
class ProgramEndTest : public testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (const char* existing = std::getenv("VOIDREND_PROGRAM_TEST_RECORD")) {
            record_ = existing;
        } else {
            std::string pattern = std::filesystem::temp_directory_path() / "voidrend-exit-XXXXXX";
            const int fd = mkstemp(pattern.data());
            ASSERT_GE(fd, 0);
            close(fd);
            record_ = pattern;
            setenv("VOIDREND_PROGRAM_TEST_RECORD", record_.c_str(), 1);
        }
    }
    void TearDown() override {
        std::filesystem::remove(record_);
        unsetenv("VOIDREND_PROGRAM_TEST_RECORD");
    }
    // A handler that appends `word` to the record file.
    std::function<void()> recorder(const std::string& word) {
        return [path = record_, word] { std::ofstream(path, std::ios::app) << word << "\n"; };
    }
    std::string record() const {
        std::ifstream in(record_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string record_;
};

TEST_F(ProgramEndTest, FatalErrorRunsTheHandlerOnceAndFails) {
    EXPECT_EXIT(
        {
            addExitHandler(recorder("handler"));
            runtimeError("There was a problem trying to find the file:\r\rdata/x.ovl");
        },
        testing::ExitedWithCode(1), "There was a problem trying to find the file:\n\ndata/x.ovl");
    EXPECT_EQ(record(), "handler\n");
}

TEST_F(ProgramEndTest, FatalErrorBeforeRegistrationRunsNothing) {
    EXPECT_EXIT(runtimeError("Your graphics card is unable to display 1 x 1"), testing::ExitedWithCode(1),
                "unable to display");
    EXPECT_EQ(record(), "");
}

TEST_F(ProgramEndTest, NormalEndsRunTheHandlersOnceLastRegisteredFirst) {
    EXPECT_EXIT(
        {
            addExitHandler(recorder("first"));
            addExitHandler(recorder("second"));
            endProgram(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(record(), "second\nfirst\n");
    std::filesystem::remove(record_);

    // Leaving through the C runtime's exit (as returning from main does) runs them the same way.
    EXPECT_EXIT(
        {
            addExitHandler(recorder("handler"));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(record(), "handler\n");
}

TEST_F(ProgramEndTest, EndingFromInsideAHandlerRunsEveryHandlerOnce) {
    // A handler that raises a fatal error (e.g. settings that cannot be saved) during a normal end.
    EXPECT_EXIT(
        {
            addExitHandler(recorder("first"));
            addExitHandler([this] {
                recorder("failing")();
                runtimeError("Cannot save settings");
            });
            addExitHandler(recorder("last"));
            std::exit(0);
        },
        testing::ExitedWithCode(1), "Cannot save settings");
    EXPECT_EQ(record(), "last\nfailing\nfirst\n");
}

TEST_F(ProgramEndTest, TerminationSignalEndsTheProgramNormallyAtTheNextCheck) {
    EXPECT_EXIT(
        {
            catchEndSignals();
            addExitHandler(recorder("handler"));
            endProgramIfAsked();  // nothing asked yet: carries on
            recorder("running")();
            std::raise(SIGTERM);
            recorder("still running")();  // the signal itself ends nothing
            endProgramIfAsked();
            recorder("not reached")();
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(record(), "running\nstill running\nhandler\n");
}

TEST_F(ProgramEndTest, FatalErrorReachesTheDisplayHook) {
    EXPECT_EXIT(
        {
            setFatalErrorDisplay([this](const std::string& message) {
                std::ofstream(record_, std::ios::app) << "shown: " << message;
            });
            addExitHandler(recorder("handler"));
            runtimeError("Cannot find station X");
        },
        testing::ExitedWithCode(1), "Cannot find station X");
    EXPECT_EQ(record(), "shown: Cannot find station Xhandler\n");
}

// A fatal error's box waits for the player; a termination signal meanwhile ends the game (the handlers run once)
// instead of being noted for a check that never comes.
TEST_F(ProgramEndTest, TerminationSignalEndsTheGameWhileAFatalErrorIsShown) {
    EXPECT_EXIT(
        {
            catchEndSignals();
            setFatalErrorDisplay([this](const std::string&) {
                std::ofstream(record_, std::ios::app) << "shown\n";
                std::raise(SIGTERM);
                for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));  // the player never answers
            });
            addExitHandler(recorder("handler"));
            runtimeError("Cannot find station X");
        },
        testing::ExitedWithCode(1), "Cannot find station X");
    EXPECT_EQ(record(), "shown\nhandler\n");
}

// The forked helper stands in for the windowing library's, which leaves through the C runtime's exit although the
// game has other threads (the watcher of end signals among them). Past the game's own exit-time step, the rest of
// that exit (the leak check of a sanitized build, which takes locks another thread may have held at the fork) is
// cut short by a step registered before the game's, which therefore runs after it.
pid_t gameProcess = 0;
void leaveAForkedHelperAtOnce(int status, void*) {
    if (getpid() != gameProcess) _exit(status);
}

// A message box on X11 runs in a forked helper process. When the display went away, that helper ended through
// the C runtime's exit, ran the game's exit handler (writing "data/ok" and the settings) and lived on after the
// game. Now a process forked by the display never runs the handlers...
TEST_F(ProgramEndTest, AProcessForkedByTheFatalErrorDisplayRunsNoExitHandler) {
    EXPECT_EXIT(
        {
            gameProcess = getpid();
            on_exit(leaveAForkedHelperAtOnce, nullptr);
            setFatalErrorDisplay([](const std::string&) {
                const pid_t box = fork();
                if (box == 0) std::exit(3);  // what the windowing library does when its display goes away
                waitpid(box, nullptr, 0);
            });
            addExitHandler(recorder("handler"));
            runtimeError("Cannot find station X");
        },
        testing::ExitedWithCode(1), "Cannot find station X");
    EXPECT_EQ(record(), "handler\n");
}

// ... and ends when the game ends.
TEST_F(ProgramEndTest, AProcessForkedByTheFatalErrorDisplayEndsWithTheGame) {
    EXPECT_EXIT(
        {
            setFatalErrorDisplay([this](const std::string&) {
                const pid_t box = fork();
                if (box == 0) {
                    std::ofstream(record_) << getpid() << "\n";
                    for (;;) pause();  // a box waiting for a click that never comes
                }
                for (int i = 0; i < 500 && record().empty(); ++i) usleep(10000);
            });
            runtimeError("Cannot find station X");
        },
        testing::ExitedWithCode(1), "Cannot find station X");
    const pid_t box = std::stoi(record());
    // Ended (gone, or a zombie waiting to be reaped) within a few seconds.
    auto ended = [box] {
        std::ifstream stat("/proc/" + std::to_string(box) + "/stat");
        std::string pid, name, state;
        return !(stat >> pid >> name >> state) || state == "Z";
    };
    for (int i = 0; i < 500 && !ended(); ++i) usleep(10000);
    EXPECT_TRUE(ended());
    if (!ended()) kill(box, SIGKILL);
}

}  // namespace

// The built game program run in a scratch copy of the game folder on the test display: it opens its window at
// the settings' resolution, runs frames until a termination signal ends it, and its exit handler saves the
// settings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <thread>

#include "tests/platform/temp_folder.h"

extern char** environ;

namespace {

class ProgramRunTest : public TempFolderTest {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test run provides a virtual one)";
        const char* gameDir = std::getenv("GAME_DIR");
        ASSERT_NE(gameDir, nullptr);
        TempFolderTest::SetUp();
        std::filesystem::copy(gameDir, folder_, std::filesystem::copy_options::recursive);
        std::filesystem::remove("data/settings.ovl");
        std::filesystem::remove("data/ok");
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (!folder_.empty()) TempFolderTest::TearDown();
    }

    void start(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "./voidrend");
        std::vector<char*> argv;
        for (auto& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The program's own output goes to a file, shown when the window does not appear.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "run.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int spawned = posix_spawn(&pid_, "./voidrend", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(spawned, 0);
    }

    static std::string commandOutput(const std::string& command) {
        std::string output;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) output.append(buffer, n);
            pclose(p);
        }
        return output;
    }

    // The size of the program's window, found by its title and process id (other tests may show windows on the
    // same display); {0, 0} when it does not show within 60 s (the machine may be busy with other tests).
    std::pair<int, int> waitForWindow() {
        const std::regex window("(0x[0-9a-f]+) \"2961 Voidrend\".*\\s(\\d+)x(\\d+)[+-]");
        const std::string ownPid = "= " + std::to_string(pid_);
        for (int attempt = 0; attempt < 600; ++attempt) {
            const std::string listing = commandOutput("xwininfo -root -tree 2>/dev/null");
            for (std::sregex_iterator it(listing.begin(), listing.end(), window), end; it != end; ++it) {
                const std::string pid = commandOutput("xprop -id " + (*it)[1].str() + " _NET_WM_PID 2>/dev/null");
                if (pid.find(ownPid + "\n") != std::string::npos) return {std::stoi((*it)[2]), std::stoi((*it)[3])};
            }
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                ADD_FAILURE() << "the program ended before its window showed";
                return {0, 0};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "no window showed; the program wrote:\n" << get("run.log");
        return {0, 0};
    }

    // Sends SIGTERM and returns the exit status (-1 when the program did not end normally within 20 s).
    int terminate() {
        kill(pid_, SIGTERM);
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

    pid_t pid_ = 0;
};

TEST_F(ProgramRunTest, FirstStartOpensTheDefaultWindowAndSavesTheSettingsOnTermination) {
    start({});
    const auto size = waitForWindow();
    EXPECT_EQ(size, std::make_pair(1024, 768));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // some frames of the loop
    ASSERT_EQ(terminate(), 0);

    // Written at the first start with the defaults, saved again at the end with the fallback flag cleared.
    const std::string settings = get("data/settings.ovl");
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = settings.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(settings.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines[16], "1024768");
    EXPECT_EQ(lines[23], "0");
    EXPECT_EQ(lines[50], std::string(29, '-'));
    EXPECT_EQ(lines[55], "freeaudio");
    EXPECT_EQ(get("data/ok"), "closed ok.\r\n");
}

TEST_F(ProgramRunTest, OpensTheStoredResolutionAndKeepsWhatSwitchesChanged) {
    std::string file;
    for (int i = 0; i < 50; ++i) file += (i == 16 ? "1280720" : i == 13 ? "1" : "0") + std::string("\r\n");
    file += std::string(29, '-') + "\r\n";
    for (int i = 0; i < 50; ++i) file += (i == 4 ? "freeaudio" : "") + std::string("\r\n");
    put("data/settings.ovl", file);

    start({"-fullscreen", "-WINDOW", "-high"});
    EXPECT_EQ(waitForWindow(), std::make_pair(1280, 720));
    ASSERT_EQ(terminate(), 0);
    const std::string settings = get("data/settings.ovl");
    EXPECT_NE(settings.find("1\r\n0\r\n0\r\n0\r\n1\r\n0\r\n1280720\r\n"), std::string::npos)
        << "windowed (index 13 is 0) and the high preset's line smoothing (index 14) saved: " << settings;
}

}  // namespace

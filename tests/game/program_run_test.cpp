// The built game program run in a scratch copy of the game folder on a virtual display of the test's own (on the
// display a whole test run shares, its window could now and then not be created while other tests opened theirs):
// it opens its window at the settings' resolution, runs frames until a termination signal ends it, and its exit
// handler saves the settings.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/game/program_runner.h"

namespace {

class ProgramRunTest : public game::testing::GameProgramTest {
protected:
    void SetUp() override {
        GameProgramTest::SetUp();
        ASSERT_TRUE(display_.start(1280, 1024)) << "Xvfb could not start";
    }

    void start(const std::vector<std::string>& arguments) { GameProgramTest::start(arguments, display_.name()); }
    std::pair<int, int> windowSize() {
        const Window window = waitForWindow(display_.name());
        return {window.width, window.height};
    }
    int terminate() { return game_.terminate(); }

    game::testing::OwnDisplay display_;
};

TEST_F(ProgramRunTest, FirstStartOpensTheDefaultWindowAndSavesTheSettingsOnTermination) {
    start({});
    const auto size = windowSize();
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
    EXPECT_EQ(windowSize(), std::make_pair(1280, 720));
    ASSERT_EQ(terminate(), 0);
    const std::string settings = get("data/settings.ovl");
    EXPECT_NE(settings.find("1\r\n0\r\n0\r\n0\r\n1\r\n0\r\n1280720\r\n"), std::string::npos)
        << "windowed (index 13 is 0) and the high preset's line smoothing (index 14) saved: " << settings;
}

}  // namespace

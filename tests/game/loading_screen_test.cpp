// The loading screen on the recording screen: the tips file rotates by one line a showing, and the screen is
// drawn once until re-armed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/loading_screen.h"
#include "platform/graphics.h"
#include "platform/recording_backend.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

// Runs the loading screen against a graphics backend that records its draw calls, in a temporary
// folder that holds the tips file. Each test writes that file, calls showLoadingScreen and then
// checks two results: the texts drawn, read back through texts(), and the order of lines left in
// the file. The shown flag is global to the game, so it is re-armed before and after each test;
// otherwise a screen shown in one test would keep the next from drawing.
class LoadingScreenTest : public ::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
        ASSERT_TRUE(platform::openGraphics(800, 600));
        rearmLoadingScreen();
    }
    void TearDown() override {
        rearmLoadingScreen();
        platform::closeGraphics();
        TempFolderTest::TearDown();
    }
    static std::vector<std::string> texts() {
        std::vector<std::string> found;
        // Keeps text calls only, in the order drawn, so a test can compare a whole showing with
        // one expected list.
        for (const auto& call : platform::recordingBackend()->calls())
            if (call.kind == platform::DrawKind::Text) found.push_back(call.text);
        return found;
    }
};

TEST_F(LoadingScreenTest, EachShowingTakesTheFirstTipAndMovesItToTheEnd) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> tips;  // shown, one a showing
        std::string after;
    };
    // Tips are drawn in upper case but stored as written: "c" shows as "C" and stays "c". Three
    // showings of three tips bring the file back to its first order.
    const Case cases[] = {
        {"three tips", "A\r\nB\r\nc\r\n", {"A", "B", "C"}, "A\r\nB\r\nc\r\n"},
        {"one tip", "only\r\n", {"ONLY", "ONLY"}, "only\r\n"},
        {"an empty file", "", {"", ""}, "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(kTipsFile, c.file);
        for (const std::string& tip : c.tips) {
            // Without this the texts of earlier showings would still be in the list and the
            // comparison with a single tip would fail.
            platform::recordingBackend()->clearCalls();
            rearmLoadingScreen();
            showLoadingScreen("");
            EXPECT_EQ(texts(), std::vector<std::string>{"TIP: " + tip});
        }
        EXPECT_EQ(get(kTipsFile), c.after);
    }
}

TEST_F(LoadingScreenTest, TheScreenIsShownOnceUntilReArmedAndWithoutTipsStillPresents) {
    put(kTipsFile, "A\r\nB\r\n");
    showLoadingScreen("");
    // Drops the first showing's calls, so an empty list afterwards proves that the second call
    // drew no text.
    platform::recordingBackend()->clearCalls();
    showLoadingScreen("");
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(get(kTipsFile), "B\r\nA\r\n") << "rotated once";

    rearmLoadingScreen();
    showLoadingScreen("loading a game");
    EXPECT_EQ(texts(), std::vector<std::string>{"LOADING A GAME"});
    EXPECT_EQ(get(kTipsFile), "B\r\nA\r\n") << "a given text takes no tip";

    std::filesystem::remove(kTipsFile);
    rearmLoadingScreen();
    showLoadingScreen("");
    EXPECT_EQ(loadingScreenShown, 1);
    EXPECT_FALSE(std::filesystem::exists(kTipsFile));
}

}  // namespace
}  // namespace game

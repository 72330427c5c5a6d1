// The error log, trace lines, the frame-rate counter, the CRC-32 table and numbered screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <vector>

#include "game/base/diagnostics.h"
#include "game/base/screenshot.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

using Diagnostics = TempFolderTest;

// Exercises the helpers on real files in a temporary folder that is also the working directory, so
// relative names such as debugfiles/error.txt stay inside it. Timing and random numbers are made
// repeatable with a fake clock and a fixed seed. The screenshot tests add a recording graphics
// screen, which has to be open before a picture is taken.
TEST_F(Diagnostics, LogErrorCreatesTheLogAndKeepsEarlierLines) {
    ASSERT_TRUE(logError("Could not find wma station 1"));
    ASSERT_TRUE(logError("second"));
    const std::string log = get("debugfiles/error.txt");
    const std::regex line(R"(\[\d\d [A-Z][a-z][a-z] \d{4} - \d\d:\d\d:\d\d\] = )");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m, line)) << log;
    // The stamp stands at the very start, so a newly created log has no heading in front of it.
    EXPECT_EQ(m.position(0), 0);
    // The opening bracket right after the line end shows that the second entry was appended
    // directly behind the first.
    EXPECT_NE(log.find("] = Could not find wma station 1\r\n["), std::string::npos) << log;
    EXPECT_EQ(log.substr(log.size() - 8), "second\r\n");
}

TEST_F(Diagnostics, LogErrorFailsWhenTheLogCannotBeWritten) {
    std::filesystem::create_directories("debugfiles/error.txt");  // a folder where the file should be
    EXPECT_FALSE(logError("lost"));
}

TEST_F(Diagnostics, TraceLinesGoToTheDebugOutputOnlyWhenOneIsSet) {
    debugLog("nowhere");
    std::vector<std::string> lines;
    setDebugOutput([&](const std::string& text) { lines.push_back(text); });
    debugLog("Init FMOD...");
    // The output function refers to the local list, so it must be taken out before that list goes
    // away.
    setDebugOutput(nullptr);
    debugLog("nowhere again");
    EXPECT_EQ(lines, std::vector<std::string>{"Init FMOD..."});
}

TEST_F(Diagnostics, SpecialFolderIsTheDesktopWhenThereIsOne) {
    const char* home = std::getenv("HOME");
    // Copied into a string at once, because setenv may invalidate the pointer that getenv
    // returned.
    const std::string savedHome = home ? home : "";
    setenv("HOME", folder_.c_str(), 1);
    EXPECT_EQ(getSpecialFolderPath(kDesktopFolder), "");
    // The relative name lands in the temporary folder, which HOME now points to.
    std::filesystem::create_directory("Desktop");
    EXPECT_EQ(getSpecialFolderPath(kDesktopFolder), folder_.string() + "/Desktop/");
    EXPECT_EQ(getSpecialFolderPath(5), "");  // other folders are not known
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(FrameCounter, CountsWholeSecondsAndDrawsOnceAFrame) {
    platform::FakeClock clock;
    fpscount counter;
    platform::seedRandom(7);
    // The thirty frames fall at 0, 33, ... 957 ms, all within the first second, so no result is
    // published yet.
    for (int i = 0; i < 30; ++i) {
        counter.calc();
        EXPECT_EQ(counter.result, 0);  // nothing during the first second
        clock.advance(33);
    }
    clock.advance(100);  // past 1001 ms since the first frame
    counter.calc();
    // Thirty frames from the loop plus the one that closes the second; that frame is counted
    // before the count returns to 0.
    EXPECT_EQ(counter.result, 31);
    EXPECT_EQ(counter.count, 0);
    EXPECT_LE(counter.lowest, 31);
    // One draw of the shared generator per frame.
    platform::seedRandom(7);
    for (int i = 0; i < 31; ++i) platform::Rand(1, 200);
    const int32_t expected = platform::randomState();
    platform::seedRandom(7);
    fpscount other;
    for (int i = 0; i < 31; ++i) other.calc();
    // Equal states mean equally many draws. Anyone who drops or adds a draw in calc shifts every
    // later random number of a seeded game.
    EXPECT_EQ(platform::randomState(), expected);
}

TEST(Crc, TableIsTheStandardReflectedTable) {
    // The table has to be filled before anything looks it up.
    initCrcTable();
    EXPECT_EQ(crcTable[0], 0u);
    EXPECT_EQ(crcTable[1], 0x77073096u);
    EXPECT_EQ(crcTable[255], 0x2D02EF8Du);
    // CRC-32 of "123456789" computed with the table is the standard check value.
    uint32_t crc = 0xFFFFFFFFu;
    // Each byte picks its entry through the low eight bits of the running value, which then moves
    // down by eight bits. Starting from all ones and inverting at the end are both part of CRC-32.
    for (char c : std::string("123456789")) crc = crcTable[(crc ^ static_cast<uint8_t>(c)) & 0xFF] ^ (crc >> 8);
    EXPECT_EQ(crc ^ 0xFFFFFFFFu, 0xCBF43926u);
}

class Screenshots : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The driver must be chosen before the screen is opened.
        platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
        ASSERT_TRUE(platform::openGraphics(64, 48));
    }
    void TearDown() override {
        platform::closeGraphics();
        TempFolderTest::TearDown();
    }
};

TEST_F(Screenshots, TakeTheFirstFreeNumberWithThreeDigits) {
    // Only the file's existence counts: these are no real pictures, yet their numbers are taken.
    put("screenshots/save000.png", "x");
    put("screenshots/save001.png", "x");
    EXPECT_EQ(takeScreenshot("screenshots/save"), "screenshots/save002.png");
    // The shot just saved now occupies 002, so the next one moves on.
    EXPECT_EQ(takeScreenshot("screenshots/save"), "screenshots/save003.png");
    const platform::PixmapPtr shot = platform::loadPixmap("screenshots/save002.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 64);
    EXPECT_EQ(shot->height(), 48);
    EXPECT_EQ(shot->readPixel(10, 10), platform::makePixel(0, 0, 0));  // the recording screen reads black
}

TEST_F(Screenshots, CreateTheirFolderAndGoPast999Unpadded) {
    EXPECT_EQ(takeScreenshot("shots/new/ingame"), "shots/new/ingame000.png");
    char name[32];
    for (int i = 0; i < 1000; ++i) {
        // Fills x000 to x999. Three digits are a minimum width, so the next number, 1000, simply
        // gets longer.
        std::snprintf(name, sizeof name, "shots/x%03d.png", i);
        put(name, "");
    }
    EXPECT_EQ(takeScreenshot("shots/x"), "shots/x1000.png");
}

TEST_F(Screenshots, AFailedSaveIsLogged) {
    put("blocked", "a file where the folder should be");
    // The folder cannot be created where a file has that name. The caller learns of it through the
    // empty result, and the log names the file that was tried.
    EXPECT_EQ(takeScreenshot("blocked/shot"), "");
    EXPECT_NE(get("debugfiles/error.txt").find("] = Could not save screenshot blocked/shot000.png"),
              std::string::npos);
}

}  // namespace
}  // namespace game

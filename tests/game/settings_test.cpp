// The settings file, detail presets, command-line switches and the graphics mode they choose.
#include "game/base/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/app/command_line.h"
#include "game/base/graphics_mode.h"
#include "game/base/session.h"
#include "game/app/program_end.h"
#include "platform/graphics.h"
#include "platform/program.h"
#include "platform/recording_backend.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

// Runs each test in a temporary current folder, where the relative file names resolve, and with
// the settings globals emptied, since they would otherwise keep the values of the test before.
class SettingsTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        std::filesystem::create_directory("data");
        settingsInts.fill(0);
        settingsTexts.fill("");
        debugMode = 0;
    }
};

// The file a first start writes, spelled out line by line.
std::string defaultFile() {
    // The 24 values given are followed by 26 zeros, as C++ fills the rest of the array. Index 16
    // is the resolution code and index 23 the flag for the fallback window.
    const int ints[50] = {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1};
    std::string file;
    for (int v : ints) file += std::to_string(v) + "\r\n";
    file += "-----------------------------\r\n";
    for (int i = 0; i < 50; ++i) {
        file += (i == 1 ? "0.8" : i == 2 ? "1.3" : i == 3 ? "1.5" : i == 4 ? "freeaudio" : "");
        file += "\r\n";
    }
    return file;
}

// Loading a missing file both writes it and leaves the defaults in memory. The default resolution
// code 1 names no size; it becomes 1024768 only when the mode is chosen.
TEST_F(SettingsTest, MissingFileIsCreatedWithTheDefaultsByteForByte) {
    loadSettings("data/settings.ovl");
    EXPECT_EQ(get("data/settings.ovl"), defaultFile());
    EXPECT_EQ(settingsInts[16], 1);
    EXPECT_EQ(settingsInts[23], 1);
    EXPECT_EQ(settingsTexts[4], "freeaudio");
    EXPECT_EQ(settingsTexts[5], "");
}

TEST_F(SettingsTest, SavedValuesReadBackIncludingEmptyTexts) {
    defaultSettings();
    settingsInts[16] = 1280720;
    settingsInts[49] = -7;
    settingsTexts[0] = "first";
    settingsTexts[4] = "";
    settingsTexts[49] = "last text";
    ASSERT_TRUE(saveSettings("data/settings.ovl"));

    settingsInts.fill(0);
    // Other values than those saved, so a match can only come from the file. An empty text has to
    // replace the "x" instead of being taken as absent.
    settingsTexts.fill("x");
    loadSettings("data/settings.ovl");
    EXPECT_EQ(settingsInts[16], 1280720);
    EXPECT_EQ(settingsInts[49], -7);
    EXPECT_EQ(settingsTexts[0], "first");
    EXPECT_EQ(settingsTexts[4], "");
    EXPECT_EQ(settingsTexts[5], "");
    EXPECT_EQ(settingsTexts[49], "last text");
}

TEST_F(SettingsTest, ShortFilesSetWhatTheyHoldAndTheRestKeepsMemorysValues) {
    // Three integers: taken; the other integers and the texts keep what memory held.
    settingsInts.fill(5);
    settingsTexts.fill("old");
    // The second line ends in a bare newline, the others in a carriage return and newline; the 9
    // landing at index 2 shows that both end a line.
    put("short.ovl", "7\r\n8\n9\r\n");
    loadSettings("short.ovl");
    EXPECT_EQ(settingsInts[0], 7);
    EXPECT_EQ(settingsInts[2], 9);
    EXPECT_EQ(settingsInts[3], 5);
    EXPECT_EQ(settingsInts[16], 5);
    EXPECT_EQ(settingsInts[49], 5);
    EXPECT_EQ(settingsTexts[0], "old");
    EXPECT_EQ(settingsTexts[4], "old");

    // All integers and two texts: the texts present are taken.
    std::string file;
    // The texts still hold "old" from the first part, which shows that the third text, absent from
    // this file, is left alone.
    for (int i = 0; i < 50; ++i) file += std::to_string(i) + "\r\n";
    file += "-----------------------------\r\nalpha\r\nbeta\r\n";
    put("texts.ovl", file);
    loadSettings("texts.ovl");
    EXPECT_EQ(settingsInts[49], 49);
    EXPECT_EQ(settingsTexts[0], "alpha");
    EXPECT_EQ(settingsTexts[1], "beta");
    EXPECT_EQ(settingsTexts[2], "old");
}

TEST_F(SettingsTest, IntegerLinesReadAsTheirLeadingWholeNumber) {
    struct Case {
        const char* line;
        int32_t value;
    };
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit. A line without a leading number gives 0, even an empty one: it counts as present and
    // replaces the 5, while index 1, which has no line, keeps it.
    const Case cases[] = {
        {"12abc", 12}, {"", 0}, {"-", 0}, {"1.5", 1}, {" -7x", -7}, {"+3", 3}, {"\x7f\x02garbage", 0},
    };
    for (const Case& c : cases) {
        settingsInts.fill(5);
        put("one.ovl", std::string(c.line) + "\r\n");
        loadSettings("one.ovl");
        EXPECT_EQ(settingsInts[0], c.value) << '"' << c.line << '"';
        EXPECT_EQ(settingsInts[1], 5) << '"' << c.line << '"';
    }
}

// An enormous line is cut as it is read, so neither memory nor the file written back holds it.
TEST_F(SettingsTest, OversizedLinesAreCut) {
    const std::string huge(2 * 1024 * 1024, '7');
    // Excess is put in every kind of place: after an integer, on the divider, in a text and as a
    // million empty lines after the last text.
    std::string file = "3" + std::string(2 * 1024 * 1024, 'x') + "\r\n";
    for (int i = 1; i < 50; ++i) file += "1\r\n";
    file += "-----------------------------" + huge + "\r\n";
    for (int i = 0; i < 50; ++i) file += (i == 5 ? huge : "t") + std::string("\r\n");
    file += std::string(1024 * 1024, '\n');
    put("data/settings.ovl", file);
    loadSettings("data/settings.ovl");
    EXPECT_EQ(settingsInts[0], 3);
    EXPECT_EQ(settingsTexts[4], "t");
    // The text keeps its first 1024 characters and the rest of the line is thrown away. Were the
    // rest read as further lines, text 6 would not be "t".
    EXPECT_EQ(settingsTexts[5], huge.substr(0, 1024));
    EXPECT_EQ(settingsTexts[6], "t");
    ASSERT_TRUE(saveSettings("data/settings.ovl"));
    // The 50 integers take 150 bytes, the 49 short texts 147 and the cut one 1026, which with the
    // divider stays well under 2048.
    EXPECT_LT(std::filesystem::file_size("data/settings.ovl"), 2048u);
}

TEST_F(SettingsTest, DetailPresets) {
    struct Column {
        const char* name;
        int values[10];  // indexes 0, 1, 2, 8, 9, 10, 14, 17, 18, 21
    };
    const int indexes[10] = {0, 1, 2, 8, 9, 10, 14, 17, 18, 21};
    // Medium adds indexes 1, 2 and 9 to low, and high adds 8, 14, 18 and 21 to medium. The three
    // names also show that capitals and a following "detail" are accepted.
    const Column columns[] = {
        {"low", {1, 0, 0, 0, 0, 1, 0, 1, 0, 0}},
        {"Medium detail", {1, 1, 1, 0, 1, 1, 0, 1, 0, 0}},
        {"HIGH", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Column& column : columns) {
        // No preset stores a 7, so a 7 afterwards means the value was not touched. The unknown
        // name below relies on this too.
        settingsInts.fill(7);
        applyDetailPreset(column.name);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(settingsInts[indexes[i]], column.values[i]) << column.name << " " << indexes[i];
        }
        EXPECT_EQ(settingsInts[4], 7) << "a preset leaves the sound switch alone";
    }
    settingsInts.fill(7);
    applyDetailPreset("ultra");
    for (int32_t v : settingsInts) EXPECT_EQ(v, 7);
}

TEST_F(SettingsTest, CommandLineSwitchesApplyInOrder) {
    struct Case {
        std::vector<std::string> arguments;
        int fullScreen, resolution, debug, skipIntro, trails;
    };
    // A 7 again means untouched. Of two opposing switches the later one wins, and "trails" (index
    // 8) shows which preset was applied last. In the last row "-lowres" must not be taken for
    // "-low", and "fullscreen" without its dash does nothing.
    const Case cases[] = {
        {{"./voidrend", "-fullscreen", "-window"}, 0, 1280720, 0, 0, 7},
        {{"./voidrend", "-window", "-FullScreen"}, 1, 1280720, 0, 0, 7},
        {{"./voidrend", "-low", "-high"}, 7, 1280720, 0, 0, 1},
        {{"./voidrend", "-high", "-low"}, 7, 1280720, 0, 0, 0},
        {{"./voidrend", "-lowres", "-debug", "-kenzdebug", "-unknown", "fullscreen"}, 7, 1024768, 1, 1, 7},
    };
    for (const Case& c : cases) {
        settingsInts.fill(7);
        settingsInts[16] = 1280720;
        debugMode = 0;
        int32_t skipIntro = 0;
        applyCommandLine(c.arguments, skipIntro);
        EXPECT_EQ(settingsInts[13], c.fullScreen) << c.arguments[1];
        EXPECT_EQ(settingsInts[16], c.resolution) << c.arguments[1];
        EXPECT_EQ(debugMode, c.debug) << c.arguments[1];
        EXPECT_EQ(skipIntro, c.skipIntro) << c.arguments[1];
        EXPECT_EQ(settingsInts[8], c.trails) << c.arguments[1];
    }
}

TEST_F(SettingsTest, ResolutionCodes) {
    struct Case {
        int32_t code;
        int width, height;
        int32_t storedCode;
    };
    // A code is the width followed by the height, so 1280720 is 1280 x 720. Codes outside the
    // list, such as the default 1, give 1024 x 768.
    const Case cases[] = {
        {1024768, 1024, 768, 1024768}, {1280720, 1280, 720, 1280720}, {1280800, 1280, 800, 1280800},
        {1280960, 1280, 960, 1280960}, {1440900, 1440, 900, 1440900}, {1, 1024, 768, 1024768},
        {1920108, 1024, 768, 1024768},
    };
    for (const Case& c : cases) {
        // A copy, because resolutionFromCode writes through its argument: an unknown code is
        // replaced by 1024768, so that the stored setting matches the mode used.
        int32_t code = c.code;
        const Resolution size = resolutionFromCode(code);
        EXPECT_EQ(size.width, c.width) << c.code;
        EXPECT_EQ(size.height, c.height) << c.code;
        EXPECT_EQ(code, c.storedCode) << c.code;
    }
}

// Opens modes on the recording driver, so size, depth, title and line smoothing can be read back
// without a real window.
class GraphicsModeTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
    }
    void TearDown() override {
        platform::closeGraphics();
        SettingsTest::TearDown();
    }
};

TEST_F(GraphicsModeTest, FirstStartOpensA1024x768WindowAndClearsTheFallbackFlag) {
    // There is no file yet, so this makes one with resolution code 1 and the fallback flag set.
    // Depth 0 below means a window, and both the flag and the full-screen switch must end up as 0.
    loadSettings("data/settings.ovl");
    settingsInts[13] = 1;  // a switch asked for full screen; the fallback flag of a new file wins
    applyResolutionSetting();
    EXPECT_EQ(platform::graphicsWidth(), 1024);
    EXPECT_EQ(platform::graphicsHeight(), 768);
    EXPECT_EQ(platform::graphicsDepth(), 0);
    EXPECT_EQ(platform::recordingBackend()->title(), "2961 Voidrend");
    EXPECT_EQ(settingsInts[16], 1024768);
    EXPECT_EQ(settingsInts[23], 0);
    EXPECT_EQ(settingsInts[13], 0);
}

TEST_F(GraphicsModeTest, FullScreenAtTheStoredResolutionWithLineSmoothing) {
    defaultSettings();
    // With the flag still at its default of 1, the fallback window would win over the full-screen
    // switch, as in the test above.
    settingsInts[23] = 0;
    settingsInts[13] = 1;
    settingsInts[16] = 1280720;
    applyResolutionSetting();
    EXPECT_EQ(platform::graphicsWidth(), 1280);
    EXPECT_EQ(platform::graphicsHeight(), 720);
    EXPECT_EQ(platform::graphicsDepth(), 32);
    EXPECT_TRUE(platform::recordingBackend()->lineSmoothing());
}

TEST_F(GraphicsModeTest, AModeThatCannotOpenEndsTheProgramAndStoresTheSafeMode) {
    // With the exit handler registered (a mode change from the options menu), the safe values are saved.
    // The program's end runs in a fresh process: in a forked copy, closing the audio could wait forever on a lock
    // the audio thread held at the fork. The fresh process runs this test again from its start in a folder of its
    // own, so it saves into this one, named in the environment it inherits (and keeps, as it is already set there).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr const char* kParentFolder = "VOIDREND_TEST_PARENT_FOLDER";
    setenv(kParentFolder, folder_.c_str(), 0);
    // The block runs in the child process only, so its changes to the settings never reach this
    // one; the file it saves is the only way to see them.
    EXPECT_EXIT(
        {
            std::filesystem::current_path(std::getenv(kParentFolder));
            defaultSettings();
            settingsInts[16] = 1440900;
            settingsInts[23] = 0;
            platform::addExitHandler(exitHandler);
            setGraphicsMode(0, 0);
        },
        ::testing::ExitedWithCode(1),
        "Your graphics card is unable to display 0 x 0 in either 16 Or 32 bit modes\\. Please restart the game\\.");
    unsetenv(kParentFolder);
    // Cleared first, so the values come from the file. Had the child saved nothing, loading would
    // create a default file with code 1 here, not 1024768.
    settingsInts.fill(0);
    loadSettings("data/settings.ovl");
    EXPECT_EQ(settingsInts[16], 1024768);
    EXPECT_EQ(settingsInts[23], 1);
}

}  // namespace
}  // namespace game

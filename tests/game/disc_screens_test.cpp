// The data disc pages for fixture discs written into a scratch game folder: the list with its names and shades,
// expunging with the question answered either way, the list drawn whole in the frame a question leaves, reading
// from the disc folder before the text folder, and the reader's title and scroll range.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/ui_kit/timed_texts.h"
#include "game/base/input_sampling.h"
#include "platform/recording_backend.h"
#include "tests/game/info_pages_fixture.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

class DiscScreens : public testing::InfoPagesTest {
protected:
    DiscScreens() : InfoPagesTest(kDiscListPage) {}
    static constexpr int32_t kFirstRow = kTop + 46;
    // Clicks a button of disc row k while the question that follows is answered by this key.
    void clickAnswering(int32_t x, int32_t k, int key) {
        clearKeyHits();
        mouseAt(x, kFirstRow + 17 * k + 8);
        queue(testing::keyHitsFrame({key}));
        mouseHit1 = 1;
        frame();
    }

    // The grey of the name box of row k.
    static int rowShade(int32_t k) {
        for (const auto& call : callsOf(platform::DrawKind::Rect))
            if (call.x == 10 && call.y == kFirstRow + 17 * k) return call.state.red;
        return -1;
    }

    const ScopedTempFolder folder_;
};

TEST_F(DiscScreens, DiscsAreListedByNameInTheShadeOfWhetherTheirFileExists) {
    put("data/text/datadiscs/notes/orders.txt", "Go north.");
    ship->record.ownedDataDiscs = {"notes/orders.txt", "lost.txt", "notes"};
    frame();
    EXPECT_EQ(textCall("::/ORDERS").y, kFirstRow + 4);
    EXPECT_EQ(textCall("::/LOST").y, kFirstRow + 21);
    EXPECT_EQ(rowShade(0), 120) << "the file exists";
    EXPECT_EQ(rowShade(1), 100) << "the file is missing";
    EXPECT_EQ(rowShade(2), 100) << "a folder is no disc";
}

TEST_F(DiscScreens, ExpungingAsksFirstAndNoKeepsTheDisc) {
    ship->record.ownedDataDiscs = {"a.txt", "b.txt", "c.txt"};
    discListScrollBar.emplace();
    discListScrollBar->Pos = 5;
    clickAnswering(220, 1, platform::key::kEscape);
    EXPECT_EQ(ship->record.ownedDataDiscs.size(), 3u);

    clickAnswering(220, 1, platform::key::kEnter);
    EXPECT_EQ(ship->record.ownedDataDiscs, (platform::TextList{"a.txt", "c.txt"}));
    EXPECT_EQ(discListScrollBar->Pos, 0);
    ASSERT_FALSE(informationList.empty());
    EXPECT_EQ(informationList.last()->txt, "B HAS BEEN REMOVED FROM YOUR STORAGE DEVICE ::/");
}

// A question the list asks (to expunge a disc, or that a disc's file cannot be found) clears the screen as it
// closes: the frame it leaves shows the page again with the whole list as the answer left it.
TEST_F(DiscScreens, TheFrameAQuestionLeavesShowsTheListWhole) {
    const struct {
        const char* what;
        int32_t x;  // the button clicked in the second row
        int answer;
        std::vector<std::string> listed;  // the rows drawn after the question, top to bottom
    } cases[] = {
        {"expunged", 220, platform::key::kEnter, {"::/A", "::/C"}},
        {"kept", 220, platform::key::kEscape, {"::/A", "::/LOST", "::/C"}},
        {"read but not found", 240, platform::key::kEnter, {"::/A", "::/LOST", "::/C"}},
    };
    platform::recordingBackend()->keepOnlyTheCurrentFrame(true);  // the question's frames are not recorded
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ship->record.ownedDataDiscs = {"a.txt", "lost.txt", "c.txt"};
        clickAnswering(c.x, 1, c.answer);
        EXPECT_TRUE(testing::drewRecordedText("DATA DISC FILENAME")) << "the page is drawn";
        std::vector<std::string> rows;
        for (const auto& call : callsOf(platform::DrawKind::Text)) {
            if (call.text.rfind("::/", 0) != 0) continue;
            EXPECT_EQ(call.y, kFirstRow + 4 + 17 * static_cast<int32_t>(rows.size())) << call.text;
            rows.push_back(call.text);
        }
        EXPECT_EQ(rows, c.listed);
        EXPECT_EQ(activeScreen, kDiscListPage);
    }
    platform::recordingBackend()->keepOnlyTheCurrentFrame(false);
}

TEST_F(DiscScreens, ReadPrefersTheDiscFolderAndBreaksEveryLine) {
    put("data/text/datadiscs/orders.txt", "Line one\r\nLine two\r\nLine three\r\n");
    put("data/text/orders.txt", "The other copy");
    ship->record.ownedDataDiscs = {"orders.txt"};
    clickAt(240, kFirstRow + 8);
    ASSERT_EQ(activeScreen, kDiscReaderPage);
    EXPECT_EQ(currentDiscPath, "data/text/datadiscs/orders.txt");
    EXPECT_EQ(discText, "Line one [br] Line two [br] Line three [br] ");

    frame();
    EXPECT_EQ(textAt(10, kTop + 36), "DATADISC::/ORDERS//");
    ASSERT_TRUE(discReaderScrollBar);
    EXPECT_EQ(discReaderScrollBar->scrollAmount, 8);

    clickAt(100, kTop + 15);
    EXPECT_EQ(activeScreen, kPersonalPage) << "the reader closes to the personal page";
}

TEST_F(DiscScreens, ReadingAMissingDiscReportsItAndStaysOnTheList) {
    ship->record.ownedDataDiscs = {"lost.txt"};
    clickAnswering(240, 0, platform::key::kEnter);
    EXPECT_EQ(activeScreen, kDiscListPage);
    std::string shown;
    for (const auto& text : texts()) shown += text + " ";
    EXPECT_NE(shown.find("CORRUPTED"), std::string::npos) << "the error question was asked";
    EXPECT_NE(shown.find("DATADISC: . IT MAY"), std::string::npos) << "the question names the path found: none";
}

// A disc's name comes from a script or a save: one that climbs out of the data folder, is absolute or goes
// through a link that leads out names no file, whatever exists there.
TEST_F(DiscScreens, DiscNamesStayInsideTheDataFolder) {
    put("secret.txt", "Secret");
    put("data/text/inside.txt", "Inside");
    std::filesystem::create_symlink(std::filesystem::absolute("secret.txt"), "data/text/link.txt");
    ship->record.ownedDataDiscs = {"../../secret.txt", "..\\..\\secret.txt", "link.txt",
                                   std::filesystem::absolute("secret.txt").string(), "INSIDE.TXT"};
    frame();
    for (int32_t row = 0; row < 4; ++row) EXPECT_EQ(rowShade(row), 100) << ship->record.ownedDataDiscs[row];
    EXPECT_EQ(rowShade(4), 120) << "a disc inside is found in any case";

    clickAnswering(240, 0, platform::key::kEnter);
    EXPECT_EQ(activeScreen, kDiscListPage) << "not found: the reader stays closed";
    clickAt(240, kFirstRow + 17 * 4 + 8);
    ASSERT_EQ(activeScreen, kDiscReaderPage);
    EXPECT_EQ(currentDiscPath, "data/text/inside.txt");
}

}  // namespace
}  // namespace game

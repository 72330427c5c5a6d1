// The page dispatch and the pages built so far: help, the two galaxy maps and the photographs.
#include "game/frontend/pages.h"
#include "game/base/input_sampling.h"

#include <gtest/gtest.h>

#include "game/base/save_game_file.h"
#include "game/frontend/chat_screen.h"
#include "game/frontend/save_load_screens.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "tests/game/info_pages_fixture.h"
#include "tests/game/scripted_input.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

class Pages : public testing::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        bigPanelImage = std::make_shared<platform::Image>(660, 480, 1, 0);
    }
    // Clicks the big page's "X" at (626, T + 7) with T = 60.
    void clickClose() {
        mouseAt(630, 70);
        mouseHit1 = 1;
        drawActiveScreen();
    }
};

TEST_F(Pages, TheHelpPageListsTheKeysAndItsCloseButtonEndsTheHelpLabels) {
    EXPECT_EQ(pageTop(480), 60);
    activeScreen = kHelpPage;
    helpLabelsOn = 1;
    drawActiveScreen();
    std::vector<platform::DrawCall> lines;
    for (const auto& call : callsOf(platform::DrawKind::Text))
        if (call.state.red == 255 && call.x == 12) lines.push_back(call);
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines.front().text, "BASICS:");
    EXPECT_EQ(lines.front().y, 80);
    EXPECT_EQ(lines[5].text, "COMBAT:");
    EXPECT_EQ(lines[5].y, 128) << "16 pixels before a group";
    EXPECT_EQ(lines.back().text, "SCREENSHOT - F12");
    EXPECT_EQ(lines.back().y, 328);
    EXPECT_EQ(drawsOf(helpBackImage).at(0).y, 68);

    clickClose();
    EXPECT_EQ(activeScreen, kNoPage);
    EXPECT_EQ(helpLabelsOn, 0);
}

TEST_F(Pages, TheMapPageShowsTheShipsPositionTruncatedTowardZero) {
    const std::pair<std::pair<double, double>, const char*> positions[] = {
        {{186000, -62000}, "3, -1"}, {{-61999, 62000}, "0, 1"}, {{-124000, 0}, "-2, 0"}};
    activeScreen = kMapPage;
    for (const auto& [at, label] : positions) {
        ship->x = at.first, ship->y = at.second;
        clearDrawing();
        drawActiveScreen();
        EXPECT_TRUE(drewText(label)) << label;
    }
}

TEST_F(Pages, ClosingTheMapForgetsTheMissionThatOpenedItButTheSecondMapDoesNot) {
    activeScreen = kMapPage;
    mapSelectionTime = 12345;
    clickClose();
    EXPECT_EQ(activeScreen, kNoPage);
    EXPECT_EQ(mapSelectionTime, 0);

    activeScreen = kSecondMapPage;
    mapSelectionTime = 12345;
    clickClose();
    EXPECT_EQ(activeScreen, kNoPage);
    EXPECT_EQ(mapSelectionTime, 12345);
}

TEST_F(Pages, OnThePhotographsPageBackReturnsToTheThumbnailsAndXKeepsTheSelection) {
    activeScreen = kPhotographsPage;
    drawActiveScreen();
    EXPECT_FALSE(drewText("BACK"));
    selectedPhoto = std::make_shared<photograph>();
    clearDrawing();
    mouseAt(570, 70);
    mouseHit1 = 1;
    drawActiveScreen();
    EXPECT_TRUE(drewText("BACK"));
    EXPECT_EQ(selectedPhoto, nullptr);
    EXPECT_EQ(activeScreen, kPhotographsPage);

    selectedPhoto = std::make_shared<photograph>();
    texty::Create("a label", 10, 10, -1, 255, 255, 255, 0, 0, 0);
    clickClose();
    EXPECT_EQ(activeScreen, kNoPage);
    EXPECT_NE(selectedPhoto, nullptr);
    EXPECT_EQ(texties.size(), 1u) << "closing the photographs leaves the timed texts";
}

TEST_F(Pages, EscapeClosesAnyPageAndTheHelpLabels) {
    activeScreen = kCargoPage;
    helpLabelsOn = 1;
    texty::Create("a label", 10, 10, -1, 255, 255, 255, 0, 0, 0);
    hitKeys({platform::key::kEscape});
    drawActiveScreen();
    EXPECT_EQ(activeScreen, kNoPage);
    EXPECT_EQ(helpLabelsOn, 0);
    EXPECT_TRUE(texties.empty());
}

// Every page number that a button or a key sets draws its own page when the dispatch runs: the save and load
// pages too when nothing but their number was set, as a station's SAVE GAME and LOAD GAME buttons do; they list
// the save folder themselves. Each text below is drawn by that page alone.
class EveryPage : public testing::InfoPagesTest {};

TEST_F(EveryPage, EachPageNumberThatCanBeSetDrawsItsPage) {
    const ScopedTempFolder folder;
    SaveGameData kept;
    kept.header.dockedAt = "Korva";
    platform::createFolder("save");
    const auto stream = platform::Stream::open("save/kept.2961", platform::OpenMode::Write);
    ASSERT_TRUE(stream && writeSaveGameData(*stream, kept));
    stream->close();
    onlineChatEnabled = 1;

    // The text each page shows of its own; the missions, news and disc reader pages, empty, show only their "X".
    const struct {
        int32_t page;
        const char* shows;
    } pages[] = {
        {kShipInfoPage, "GALACTIC ID:"},
        {kPersonalPage, "NAME:"},
        {kMapPage, "0, 0"},
        {kCargoPage, "CARGO HOLD IS EMPTY"},
        {kMissionsPage, "X"},
        {kUpgradesPage, "CARGO TAKEN UP BY UPGRADES: 0"},
        {kPhotographsPage, "YOU HAVE NO PHOTOGRAPHS"},
        {kSavePage, "KEPT"},
        {kLoadPage, "KEPT"},
        {kNewsPage, "X"},
        {kDiscListPage, "DATA DISC FILENAME"},
        {kDiscReaderPage, "X"},
        {kContactsPage, "YOU DON'T HAVE ANY CONTACTS."},
        {kMoneyHistoryPage, "CREDITS: $0"},
        {kHelpPage, "BASICS:"},
        {kChatPage, "WHAT IS YOUR HANDLE?"},
    };
    for (const auto& [page, shows] : pages) {
        SCOPED_TRACE(page);
        activeScreen = page;
        // The save and load pages run until Escape; the chat page first asks for a handle, which Escape refuses.
        if (page == kSavePage || page == kLoadPage || page == kChatPage)
            input_->addFrame(testing::keyHitsFrame({platform::key::kEscape}));
        frame();
        EXPECT_TRUE(drewText(shows)) << shows;
        EXPECT_FALSE(callsOf(platform::DrawKind::Image).empty()) << "its panel";
        activeScreen = kNoPage;
    }
    onlineChatEnabled = 0;
    chatPage = {};
    chatHandle.clear();
}

}  // namespace
}  // namespace game

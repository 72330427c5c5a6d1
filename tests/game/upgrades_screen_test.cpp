// The upgrades page drawn for a fixture ship: one row per fitted name with its count, long names cut, the rows
// rolling out a row a frame, and INFO's detail view with its picture loaded on the first frame.
#include <gtest/gtest.h>

#include <string>

#include "game/ships/upgrades.h"
#include "platform/pixmap.h"
#include "tests/game/info_pages_fixture.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

// These tests fit names to a fixture ship, draw the upgrades page with frame() and read the
// recorded texts back by position. The list grows over several frames and its progress is kept in
// upgradeRowsShown, so a test that wants the full list calls rollOut() first. Clicks move between
// list, details and ship page through selectedUpgrade and activeScreen.
class UpgradesScreen : public testing::InfoPagesTest {
protected:
    UpgradesScreen() : InfoPagesTest(kUpgradesPage) {}
    static constexpr int32_t kFirstRow = kTop + 30;
    // The names drawn at x 5 in the list's rows, in order.
    static std::vector<std::string> rowNames() {
        std::vector<std::string> names;
        // The counts stand further right than x 5 and so stay out of the result; the y limits keep
        // texts above and below the list out.
        for (const auto& call : callsOf(platform::DrawKind::Text))
            if (call.x == 5 && call.y >= kFirstRow && call.y < kTop + 300) names.push_back(call.text);
        return names;
    }
    // Frames until the list stops growing.
    void rollOut() {
        for (int i = 0; i < 40; ++i) frame();
    }
};

TEST_F(UpgradesScreen, OneRowPerNameWithItsCountUnlessFittedOnlyOnce) {
    fit("SHIELD BOOSTER", "SHIELD", 1);
    fit("AUTOPILOT", "AUTOPILOT", 1);
    // The flag belongs to the definition, so it can be set after the fitting and still hides the
    // count.
    findUpgradeDefinition("AUTOPILOT")->once = 1;
    fit("SHIELD BOOSTER");
    fit("SHIELD BOOSTER");
    rollOut();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"SHIELD BOOSTER", "AUTOPILOT"}));
    // Characters are 6 wide and rows 8 high. The 14 letters of the first name put its count at 5 +
    // 84 + 4 = 93.
    EXPECT_EQ(textAt(5 + 14 * 6 + 4, kFirstRow + 2), " x 3");
    EXPECT_EQ(textAt(5 + 9 * 6 + 4, kFirstRow + 10), "") << "a once-only upgrade has no count";
}

TEST_F(UpgradesScreen, NamesBeyondThirtyThreeCharactersAreCut) {
    const std::string longest(33, 'A'), tooLong(40, 'B');
    fit(longest);
    fit(tooLong);
    rollOut();
    // 33 characters still fit. The 40 become 30 and three dots, which is 33 again.
    EXPECT_EQ(rowNames(), (std::vector<std::string>{longest, std::string(30, 'B') + "..."}));
    EXPECT_EQ(textAt(5 + 40 * 6 + 4, kFirstRow + 10), " x 1") << "the count sits after the whole name";
}

TEST_F(UpgradesScreen, TheRowsRollOutAboutOneAFrame) {
    fit("SOLO");
    frame();
    EXPECT_EQ(rowNames().size(), 1u) << "a single row shows at once";

    unfitAll();
    for (char c = 'A'; c < 'A' + 10; ++c) fit(std::string("UPGRADE ") + c);
    // The frame drawn for SOLO has already advanced this counter, so it must go back to 0 for the
    // ten rows to start afresh.
    upgradeRowsShown = 0;
    for (int i = 0; i < 9; ++i) frame();
    EXPECT_EQ(rowNames().size(), 9u);
    frame();
    EXPECT_EQ(rowNames().size(), 10u);
    EXPECT_TRUE(drewText("CARGO TAKEN UP BY UPGRADES: 0"));
}

TEST_F(UpgradesScreen, InfoShowsTheDetailsAndLoadsThePictureForTheNextFrame) {
    const ScopedTempFolder folder;
    const auto picture = platform::createPixmap(30, 20);
    ASSERT_TRUE(platform::savePixmapPNG(*picture, "picture.png"));
    fit("CARGO EXPANDER", "CARGO EXPANDER", 1.5f);
    const auto definition = findUpgradeDefinition("CARGO EXPANDER");
    definition->cargoSpaceTaken = 4;
    definition->desc = "MORE ROOM";
    definition->upgradeImageFile = "picture.png";
    frame();

    // x 260 in the first row is its INFO spot, and the click selects the definition itself, not a
    // copy.
    clickAt(260, kFirstRow + 4);
    ASSERT_EQ(selectedUpgrade, definition);
    frame();
    EXPECT_EQ(textAt(10, kTop + 131), "CARGO USED: 4 T");
    EXPECT_EQ(textAt(10, kTop + 139), "DEPARTMENT: CARGO EXPANDER");
    ASSERT_NE(definition->image, nullptr) << "loaded in the first frame of the details";
    // The picture is loaded after its place in the drawing has passed, so it first appears one
    // frame later.
    EXPECT_TRUE(drawsOf(definition->image).empty());
    frame();
    ASSERT_EQ(drawsOf(definition->image).size(), 1u);
    EXPECT_EQ(drawsOf(definition->image)[0].y, kTop + 65);

    clickAt(100, kTop + 15);
    EXPECT_EQ(selectedUpgrade, nullptr) << "X leaves the details for the list";
    EXPECT_EQ(activeScreen, kUpgradesPage);
    // The same spot serves both views: with nothing selected any more, X now leaves the page.
    clickAt(100, kTop + 15);
    EXPECT_EQ(activeScreen, kShipInfoPage) << "X on the list returns to the ship page";
    EXPECT_EQ(reportReveal[0][0], clock_.now());
}

}  // namespace
}  // namespace game

// The ship, personal and upgrades pages drawn in the game's own fonts: their rows are drawn in the 10-pixel small
// font.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/ships/player_ship.h"
#include "tests/game/info_pages_fixture.h"

namespace game {
namespace {

class InfoPageRows : public testing::InfoPagesTest {
protected:
    void SetUp() override {
        InfoPagesTest::SetUp();
        testing::useGameFonts();
    }
};

// The rows of each page, 8 pixels apart, are texts of the small font (any other text is a title in the big font).
TEST_F(InfoPageRows, ThePagesDrawTheirRowsInTheSmallFont) {
    ASSERT_EQ(smallFont->pixelSize(), 10);
    struct Case {
        const char* page;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"ship", [] { activeScreen = kShipInfoPage; }},
        {"personal",
         [] {
             activeScreen = kPersonalPage;
             you->crim_record = {"failure to pay docking fee. fine: $250", "dumping cargo", "speeding"};
             you->poss = {"a gold watch", "a photograph of a planet"};
         }},
        {"personal statistics",
         [this] {
             activeScreen = kPersonalPage;
             personalStatsView = 1;
             ship->record.shipsYouveKilled = {"pirate gull", "pirate kestrel"};
         }},
        {"upgrades",
         [this] {
             activeScreen = kUpgradesPage;
             for (const char* name : {"BASIC SPLIT COLLAPSE ACCELERATOR", "SHOW MISSION IN MAP", "SHIELD BOOSTER",
                                      "AUTOPILOT"})
                 fit(name);
             for (int i = 0; i < 10; ++i) frame();  // the rows roll out
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        c.open();
        frame();
        int rows = 0;
        for (const auto& call : callsOf(platform::DrawKind::Text)) {
            EXPECT_TRUE(call.font == smallFont || call.font == bigFont) << call.text;
            rows += call.font == smallFont ? 1 : 0;
        }
        EXPECT_GE(rows, 12);
        personalStatsView = 0;
        unfitAll();
        upgradeRowsShown = 0;
    }
}

}  // namespace
}  // namespace game

// The ship, personal and upgrades pages drawn in the game's own fonts: their text rows stand 8 pixels apart, and
// the letters of one row never touch those of the row above or below (measured from the fonts' glyphs). The HUD's
// status row, laid out for the same 8-pixel lines, keeps its place above the shield box in these fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/base/graphics_mode.h"
#include "game/frontend/cockpit.h"
#include "game/ships/player_ship.h"
#include "tests/game/info_pages_fixture.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

// The pixel rows a drawn text's letters cover: [top, bottom) with everything, [top, baseline) without the parts
// below the baseline; and its columns [left, right).
struct Ink {
    std::string text;
    float left, right, top, baseline, bottom;
};

class InfoPageRows : public testing::InfoPagesTest {
protected:
    void SetUp() override {
        InfoPagesTest::SetUp();
        folder_.emplace();
        std::filesystem::create_directory("data");
        std::filesystem::copy(std::filesystem::path(std::getenv("GAME_DIR")) / "data/fonts", "data/fonts",
                              std::filesystem::copy_options::recursive);
        loadGameFonts();
    }
    void TearDown() override {
        compactFont.reset();
        InfoPagesTest::TearDown();
        folder_.reset();
    }

    // The ink of every text of the frame that has letters with pixels, from the glyphs of the font it was drawn in.
    static std::vector<Ink> inkOfTexts() {
        std::vector<Ink> found;
        for (const auto& call : callsOf(platform::DrawKind::Text)) {
            if (!call.font) continue;
            const float y = call.y + call.state.originY;
            const platform::Glyph& h = call.font->glyph('H');  // sits on the baseline
            const float baseline = y + static_cast<float>(h.top + h.image->height());
            float pen = call.x + call.state.originX;
            std::optional<Ink> ink;
            for (const unsigned char c : call.text) {
                const platform::Glyph& glyph = call.font->glyph(c);
                if (glyph.image) {
                    const float left = pen + static_cast<float>(glyph.left);
                    const float top = y + static_cast<float>(glyph.top);
                    const Ink letter{call.text, left, left + static_cast<float>(glyph.image->width()), top, baseline,
                                     top + static_cast<float>(glyph.image->height())};
                    if (!ink) ink = letter;
                    ink->left = std::min(ink->left, letter.left);
                    ink->right = std::max(ink->right, letter.right);
                    ink->top = std::min(ink->top, letter.top);
                    ink->bottom = std::max(ink->bottom, letter.bottom);
                }
                pen += static_cast<float>(glyph.advance);
            }
            if (ink) found.push_back(*ink);
        }
        return found;
    }

    std::optional<ScopedTempFolder> folder_;
};

// The letters' edges are smoothed, so the pixel rows at their top and foot are partly lit: with one empty row
// between the letters of two rows the lines read as touching; two keep them apart. What hangs below the baseline
// (J, $, /) may come down to the next row's letters but not into them.
TEST_F(InfoPageRows, TheLettersOfTwoRowsKeepTwoEmptyPixelRowsBetweenThem) {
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
        const std::vector<Ink> inks = inkOfTexts();
        EXPECT_GE(inks.size(), 12u);
        for (const Ink& a : inks)
            for (const Ink& b : inks) {
                if (&a == &b || a.top > b.top || a.right <= b.left || b.right <= a.left) continue;
                // b is the lower of two texts that share columns.
                EXPECT_GE(b.top - a.baseline, 2) << "\"" << a.text << "\" above \"" << b.text << "\"";
                EXPECT_LE(a.bottom, b.top) << "\"" << a.text << "\" hangs into \"" << b.text << "\"";
            }
        personalStatsView = 0;
        unfitAll();
        upgradeRowsShown = 0;
    }
}

// The row's boxes (money, name, temperature, cargo, date) are as high as two lines of the font they are drawn in;
// in the game's compact font, measured 8 pixels a line, they end at y 21, above the shield box at 25.
TEST_F(InfoPageRows, TheStatusRowInTheGameFontsEndsAboveTheShieldBox) {
    drawCargoGauge(drawStatusRow().x);
    drawStatusBoxes();
    float rowBottom = 0;
    for (const auto& call : callsOf(platform::DrawKind::Rect))
        if (call.state.red == 30 && call.state.green == 30 && call.y < 100)
            rowBottom = std::max(rowBottom, call.y + call.height);
    EXPECT_EQ(rowBottom, 21);
    EXPECT_EQ(platform::currentFont(), smallFont);
}

}  // namespace
}  // namespace game

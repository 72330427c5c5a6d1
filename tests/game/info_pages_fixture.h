// Test support for the information pages: the HUD screen (800 x 600, scripted input, fake clock, the player's
// ship) with a small font of 6 x 8 pixels a character, as narrow as the game's, so that the pages' captions fit
// their buttons; a medium panel of 294 x 350 (so T = 125) and a big one of 660 x 460 (T = 70); the player
// character; and every page global back at its start value afterwards.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/info_pages.h"
#include "game/base/input_sampling.h"
#include "game/stations/missions.h"
#include "game/ships/person.h"
#include "game/stations/story_director.h"
#include "game/universe/news.h"
#include "tests/game/hud_fixture.h"

namespace game::testing {

class InfoPagesTest : public HudTest {
protected:
    static constexpr int32_t kTop = 125;     // T of a medium page
    static constexpr int32_t kBigTop = 70;  // T of a big page

    // The page open from the start of each test.
    explicit InfoPagesTest(int32_t page = kNoPage) : page_(page) {}

    void SetUp() override {
        HudTest::SetUp();
        smallFont = monospacedFont(6, 8);
        platform::setFont(smallFont);
        mediumPanelImage = std::make_shared<platform::Image>(294, 350, 1, 0);
        you = std::make_shared<man>();
        you->name = "JOHN TAMBER";
        ship->actualCargoSize = 100;
        ship->cargoSize = 100;
        activeScreen = page_;
    }
    void TearDown() override {
        you.reset();
        playerMissions.clear();
        missionBoard.clear();
        currentNews.clear();
        storyVars = {};
        reportReveal = {};
        personalStatsView = 0;
        upgradeRowsShown = 0;
        selectedUpgrade = nullptr;
        currentDiscPath.clear();
        discText.clear();
        for (auto* bar : {&cargoScrollBar, &discListScrollBar, &discReaderScrollBar, &newsScrollBar,
                          &contactsScrollBar, &moneyScrollBar})
            bar->reset();
        onlineChatEnabled = 0;
        HudTest::TearDown();
    }

    // The open page draws one frame, recorded afresh.
    void frame() {
        clearDrawing();
        drawActiveScreen();
    }
    // A frame in which the mouse clicks at (x, y) and no key is hit.
    void clickAt(int x, int y) {
        clearKeyHits();
        mouseAt(x, y);
        mouseHit1 = 1;
        frame();
        mouseHit1 = 0;
    }
    // A frame in which these keys are hit.
    void keyFrame(std::vector<int> keys) {
        hitKeys(std::move(keys));
        frame();
    }

    // The text drawn at (x, y), or "" when none was.
    static std::string textAt(float x, float y) {
        for (const auto& call : callsOf(platform::DrawKind::Text))
            if (call.x == x && call.y == y) return call.text;
        return "";
    }
    // The last text call with this text (a shadowed text's own, after its shadow); its kind is Clear when there
    // is none.
    static platform::DrawCall textCall(const std::string& text) {
        platform::DrawCall found;
        for (const auto& call : callsOf(platform::DrawKind::Text))
            if (call.text == text) found = call;
        return found;
    }

private:
    int32_t page_;
};

}  // namespace game::testing

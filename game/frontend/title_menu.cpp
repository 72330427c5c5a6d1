// The title menu's frames: the universe and the planet behind the title, the four choices, the load page.
#include "game/frontend/title_menu.h"

#include <algorithm>

#include "game/base/hud_sounds.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ui_kit/widgets.h"
#include "game/base/diagnostics.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/input_sampling.h"
#include "game/base/session.h"
#include "game/base/music.h"
#include "game/base/resources.h"
#include "game/frontend/save_load_screens.h"
#include "game/base/screen_shake.h"
#include "game/base/screenshot.h"
#include "game/base/settings.h"
#include "game/stations/interior_figures.h"
#include "game/universe/lightning.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/sound.h"

namespace game {

// Runs the title menu as a loop of its own: titleMenu builds a TitleMenu, calls step until it
// returns false, then calls finish. Each step samples input, draws the backdrop, the button row
// and the open page, and flips. It ends either with titleMenuOpen at 0 or with a file name in
// pendingLoadFile, and finish looks at pendingLoadFile again to tell the two apart. On a screen
// 1024 wide the row starts at 512 - 243 = 269 and QUIT at 659.
int32_t TitleMenu::rowX() { return platform::graphicsWidth() / 2 - 243; }
int32_t TitleMenu::rowY() { return platform::graphicsHeight() / 2 + 30; }

TitleMenu::TitleMenu() {
    screenFadeAlpha = 1.0f;
    titleMenuOpen = 1;
    if (settingsInts[kSettingMusic] == 1) {
        gameMusic::startMusicFromFile("data/sounds/music/menu.ogg", 1.3f,
                                     "fade up and play then fade out and random", 100);
    }
    drawBlackOverScreen(1);
    platform::setColor(255, 255, 255);
}

bool TitleMenu::step() {
    platform::endProgramIfAsked();
    platform::sampleInput();
    platform::cls();
    fpsCounter.calc();
    // The hum swells from 0 by 0.00098 a frame and is capped at 0.3, which it reaches after about
    // 306 frames.
    humVolume = std::min(humVolume + 0.00098f, 0.3f);
    platform::soundMixer().setVolume(warpLoopChannels[1], humVolume);
    const int32_t x = rowX(), y = rowY();
    // Escape quits before the load page can see it, so it quits from there too.
    if (platform::keyHit(platform::key::kEscape) != 0) platform::endProgram(0);
    drawMenuBackground(backdrop, true);

    platform::setColor(120, 120, 120);
    platform::setAlpha(1);
    platform::setBlend(platform::kAlphaBlend);
    const auto chosen = [](int32_t over) { return over != 0 && mouseHit1 != 0; };
    if (chosen(qButton(x, y, 128, 16, "NEW GAME", 1, 0, -1, 0))) {
        // The rest of this frame is still drawn and flipped; the return at the end of step then
        // reports false.
        titleMenuOpen = 0;
        prepareNewCaptain();
    }
    if (chosen(qButton(x + 130, y, 128, 16, "LOAD GAME", 1, 0, -1, 0))) {
        playHudSound(-1);
        listSaveGamesForLoad();
    }
    if (chosen(qButton(x + 260, y, 128, 16, "OPTIONS", 1, 0, -1, 0))) {
        playHudSound(-1);
        optionsMenu(1);
        // Set again so that the return below keeps the menu running after the options page,
        // whatever value that page left behind.
        titleMenuOpen = 1;
    }
    platform::setColor(255, 0, 0);
    if (chosen(qButton(x + 390, y, 128, 16, "QUIT", 1, 0, -1, 0))) {
        playHudSound(-1);
        platform::endProgram(0);
    }

    // Drawn after the button row, so an open page lies over the buttons.
    backdrop.drawTitle(true);
    drawActiveScreen();
    // Tested after the active page has run, so a file name set during this frame ends the menu
    // before the flip.
    if (!pendingLoadFile.empty()) {
        // The frame loop loads it next; this frame is not shown.
        titleMenuOpen = 0;
        gameStartedFromMenu = 1;
        return false;
    }
    platform::setAlpha(0.8f);
    drawShadowText("v" + versionText, 4, static_cast<float>(platform::graphicsHeight() - 8));
    platform::setAlpha(1);
    updateInformation();
    if (keyHitThisFrame(platform::key::kF12) != 0) takeScreenshot("screenshots/menu");
    drawCursor();
    platform::flip(-1);
    platform::sleepMillisecs(1);
    return titleMenuOpen == 1;
}

void TitleMenu::finish() {
    lightningBolts.clear();
    if (pendingLoadFile.empty()) fadeScreenToBlack();
    platform::soundMixer().pause(warpLoopChannels[1]);
    debugLog("clearing console.");
}

void titleMenu() {
    TitleMenu menu;
    while (menu.step()) {
    }
    menu.finish();
}

}  // namespace game

// The options menu's frames: the button row, the pages and what each switch changes at once.
#include "game/frontend/options_menu.h"

#include <algorithm>

#include "game/frontend/credits.h"
#include "game/frontend/cut_scenes.h"
#include "game/ui_kit/dialogs.h"
#include "game/base/hud_sounds.h"
#include "game/ui_kit/notifications.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ui_kit/widgets.h"
#include "game/stations/countdown_timers.h"
#include "game/base/diagnostics.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/geometry.h"
#include "game/base/graphics_mode.h"
#include "game/base/input_sampling.h"
#include "game/base/session.h"
#include "game/base/settings.h"
#include "game/base/music.h"
#include "game/base/requests.h"
#include "game/base/resources.h"
#include "game/frontend/save_load_screens.h"
#include "game/base/screen_shake.h"
#include "game/base/screenshot.h"
#include "game/ships/ship_lists.h"
#include "game/ships/derelict.h"
#include "game/ships/player_ship.h"
#include "game/base/pick_random_file.h"
#include "game/ships/station.h"
#include "game/stations/station_interior.h"
#include "game/universe/lightning.h"
#include "game/universe/universe.h"
#include "platform/font.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace game {

namespace {

// Runs the options menu one frame at a time, from the button row to the open page, and applies
// each changed setting at once. The constructor halts timers, notifications and scrolling, and
// finish sets them going again, so the two belong together around the loop in optionsMenu. In each
// step the button row writes the name of a page into `page`, and drawPage then picks the drawing
// method by that name in the same frame. Switches flip their entry in settingsInts first, and the
// functions that carry out the effect read the new value from there.
struct GraphicsRow {
    const char* label;
    // Index into settingsInts; the graphics page reads and writes the setting through it.
    int32_t setting;
};
// The graphics list, top to bottom.
constexpr GraphicsRow kGraphicsRows[] = {
    {"PLANET CLOUDS", kSettingPlanetClouds}, {"SHIP TRAILS", kSettingShipTrails},
    {"RUNNING LIGHTS", kSettingRunningLights}, {"ANTI-ALIASING", kSettingLineSmoothing},
    {"FULLSCREEN", kSettingFullScreen}, {"RESOLUTION (REQUIRES RESTART)", kSettingResolution},
    {"CLOUDS", kSettingClouds}, {"SUN GLARE", kSettingSunGlare},
    {"BACKGROUND SHIPS", kSettingBackgroundShips},
};

struct ResolutionName {
    // Width * 1000 + height: 1280720 stands for 1280 by 720. Dividing by 1000 and taking the
    // remainder gets both back, which works only for heights below 1000.
    int32_t code;
    const char* caption;
    // Green part of the button's colour, with red and blue at 0.
    int32_t green;
};
// The first entry also supplies the caption when the stored code is not in the table.
constexpr ResolutionName kResolutionNames[] = {
    {1024768, "1024 x 768 (4:3)", 140},   {1280720, "1280 x 720 (16:9)", 160}, {1280800, "1280 x 800 (16:10)", 160},
    {1280960, "1280 x 960 (4:3)", 180},   {1440900, "1440 x 900 (16:10)", 200},
};

// The texts of the about page.
constexpr const char* kAboutLines[] = {
    "2961 VOIDREND",
    "COPYRIGHT THE VOIDREND TEAM. ALL RIGHTS RESERVED.",
    "WRITTEN IN C++ WITH THE TEAM'S OWN SCRIPT ENGINE.",
    "SOUND AND MUSIC PLAYED BY THE GAME'S OWN MIXER.",
    "WRITE TO THE TEAM THROUGH THE GAME'S HOME PAGE.",
};


// A switch of the sound and gameplay pages: one button carrying the label, green while on, blue while off.
bool colouredButton(int32_t x, int32_t y, const char* label, int32_t setting) {
    // The colour is chosen before the click is looked at, so a switched button changes colour in
    // the next frame.
    if (settingsInts[setting] != 0) platform::setColor(0, 200, 0);
    else platform::setColor(0, 0, 200);
    if (!clicked(qButton(x, y, 118, 16, label, 1, 0, -1, 1))) return false;
    // Flips between 0 and 1 and relies on the setting holding one of them; 2 would become -1.
    // Callers that get true already see the new value.
    settingsInts[setting] = 1 - settingsInts[setting];
    return true;
}

// During play, another random background track at the volume the music has now.
void nextTrackKeepingVolume() {
    if (!musicPlayer || titleMenuOpen != 0) return;
    // The copy makes sure the volume goes back to the player it was read from, whatever the call
    // does to musicPlayer.
    const auto player = musicPlayer;
    const float volume = player->vol;
    player->playSomeRandomMusic();
    player->setVolume(volume);
}

void switchSoundEffects() {
    auto& mixer = platform::soundMixer();
    // The setting has been flipped by now, so 0 means the effects were just switched off. The
    // channels are paused, not stopped, so that the branch for switching on can resume them.
    if (settingsInts[kSettingSoundEffects] == 0) {
        mixer.pause(backgroundSoundChannel);
        for (const auto channel : chatterChannels) mixer.pause(channel);
        for (const auto channel : warpLoopChannels) mixer.pause(channel);
        return;
    }
    // Sounded here and not by the sound page, so the click is heard when effects go on but not
    // when they go off.
    playHudSound(-1);
    nextTrackKeepingVolume();
    if (yourShip) {
        // The warp loops come back only if the ship is in warp now, whatever was playing when
        // effects were switched off.
        if (yourShip->warp != 0)
            for (const auto channel : warpLoopChannels) mixer.resume(channel);
        // The ship holds its nearest station weakly; lock gives null when there is none or it is
        // gone, and the chatter then stays paused.
        const auto near = yourShip->nearestStation.lock();
        if (yourShip->docked == 0 && near) {
            const float d = getDistance(globalX, globalY, near->x, near->y);
            // The distance loses its fraction before the comparison. Volume falls by 0.001 a unit:
            // 400 away gives 0.6, and from 1000 up to the limit of 1200 the channel runs at volume
            // 0.
            if (static_cast<int32_t>(d) < 1200) {
                const auto chatter = chatterChannels[static_cast<size_t>(near->chatterChannelIndex & 1)];
                mixer.setVolume(chatter, std::clamp(1 - 0.001f * d, 0.0f, 1.0f));
                mixer.resume(chatter);
            }
        }
    }
    mixer.resume(backgroundSoundChannel);
}

// MUSIC off silences the track, which then plays out without a successor; MUSIC on starts a background track
// during play, the menu music on the title menu (louder).
void switchMusic() {
    if (settingsInts[kSettingMusic] == 0) {
        // Without a player there is nothing to silence.
        if (!musicPlayer) return;
        musicPlayer->setVolume(0);
        musicPlayer->setFadeMode("normal", -1, -1);  // a fade-in under way would raise the volume again
        return;
    }
    if (titleMenuOpen == 0) {
        gameMusic::startMusicFromFile(pickRandomFile(kBackgroundMusicFolder), 2.0f, kMusicFadeUpAndRandom, 100);
        if (musicPlayer) musicPlayer->setVolume(100);
    } else {
        gameMusic::startMusicFromFile("data/sounds/music/menu.ogg", 1.3f, kMusicFadeUpAndRandom, 100);
        if (musicPlayer) musicPlayer->setVolume(130);
    }
}

// The graphics switches with an effect beyond the setting itself.
void applyGraphicsSwitch(int32_t setting) {
    const bool on = settingsInts[setting] != 0;
    // Only switching on acts at once, by lighting each light of the current ships; switching off
    // changes nothing but the setting here.
    if (setting == kSettingRunningLights && on) {
        for (const auto& ship : currentShips)
            for (const auto& light : ship->proximity_Lights) light->on = 1;
    } else if (setting == kSettingLineSmoothing) {
        platform::setLineSmoothing(on);
    } else if (setting == kSettingFullScreen) {
        // The size is read before the mode changes, so that going back uses the same one.
        const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
        setGraphicsMode(w, h);
        // The question comes only after switching fullscreen on. An answer other than "yes" clears
        // the setting before the mode is set a second time.
        if (on && askQuestion("Do you want to keep fullscreen mode on?", {"yes", "no"}, 1, 0) != "yes") {
            settingsInts[kSettingFullScreen] = 0;
            setGraphicsMode(w, h);
        }
        playHudSound(-1);
        scrollBarsNeedRebuild = 1;
    }
}

void drawPageTitle(const char* title, int32_t x, int32_t y) {
    platform::setColor(255, 255, 255);
    platform::setFont(bigFont);
    drawShadowText(title, static_cast<float>(x), static_cast<float>(y + 24));
    // Back to the small font, since the page's buttons and texts are drawn after the title without
    // choosing one.
    platform::setFont(smallFont);
}

}  // namespace

int32_t nextResolution(int32_t code, int32_t desktopW, int32_t desktopH, bool& refused) {
    refused = false;
    const auto at = std::find(kResolutionCycle.begin(), kResolutionCycle.end(), code);
    // An unknown code and the last entry both lead to the first, so the cycle closes and a strange
    // stored value recovers.
    const int32_t next = (at == kResolutionCycle.end() || at + 1 == kResolutionCycle.end()) ? kResolutionCycle[0]
                                                                                            : *(at + 1);
    // With a desktop of 1366 x 768, 1280720 fits, but 1280800 does not because 800 is more than
    // 768.
    if (desktopW >= next / 1000 && desktopH >= next % 1000) return next;
    // If the next size is too big the cycle starts over. Being at the first entry already means
    // there is nowhere to go, and only then is the change refused.
    if (code == kResolutionCycle[0]) {
        refused = true;
        return code;
    }
    return kResolutionCycle[0];
}

void setupOptionsScrollBar() {
    setupSaveListScrollBars();
    // The graphics page calls this every frame, so an existing bar is kept together with its
    // scroll position.
    if (optionsScrollBar) return;
    const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
    optionsScrollBar = std::make_shared<TScrollBar>();
    optionsScrollBar->SetShape(w / 2 - 29, h / 2 + 95, 17, 159);
    optionsScrollBar->setDownColour(120, 255, 120);
    optionsScrollBar->setViewP(w / 2 - 388, h / 2 + 95, 355, 161);
}

// Centres the button row, which is 650 + 128 = 778 wide: on a screen of 1024 it runs from 124 to
// 902.
int32_t OptionsMenu::columnX() { return platform::graphicsWidth() / 2 - 388; }
int32_t OptionsMenu::rowY() { return platform::graphicsHeight() / 2 + 30; }

OptionsMenu::OptionsMenu(int32_t openedFromTitle) : fromTitle(openedFromTitle) {
    activeScreen = kNoPage;
    // Scrolling is stopped while the menu is open, because the universe goes on being updated
    // behind it; finish puts these values back.
    savedScrollVX = scrollVX, savedScrollVY = scrollVY;
    scrollVX = scrollVY = 0;
    platform::cls();
    platform::setClsColor(0, 0, 0);
    gameTimer::pauseAllTimers();
    notification::pauseAllNotifications();
    // Starts fully black; drawMenuBackground then lowers the value frame by frame.
    screenFadeAlpha = 1.0f;
    drawBlackOverScreen(1);
    platform::setColor(255, 255, 255);
    debugLog("entering loop...");
    if (soundEffectsOn()) platform::soundMixer().play(notifySound);
}

OptionsMenu::Step OptionsMenu::step() {
    platform::endProgramIfAsked();
    platform::sampleInput();
    platform::cls();
    fpsCounter.calc();
    const int32_t x = columnX(), y = rowY();
    // Escape is asked for before drawMenuBackground takes this frame's keys. It closes at once,
    // without presenting another picture.
    if (platform::keyHit(platform::key::kEscape) != 0) return Step::Closed;
    drawMenuBackground(backdrop, false);

    platform::setColor(120, 120, 120);
    platform::setAlpha(1);
    platform::setBlend(platform::kAlphaBlend);
    // Within step this hides the general pageButton function. It only names the page, which
    // drawPage further down draws in the same frame.
    const auto pageButton = [&](int32_t at, const char* caption, const char* name) {
        if (!clicked(qButton(at, y, 128, 16, caption, 1, 0, -1, 1))) return;
        playHudSound(-1);
        page = name;
    };
    pageButton(x, "GRAPHICS", "graphics");
    pageButton(x + 130, "SOUND", "sound");
    pageButton(x + 260, "GAMEPLAY", "gameplay");
    pageButton(x + 390, "OTHER", "other");
    bool leaving = false;
    platform::setColor(0, 255, 0);
    if (clicked(qButton(x + 520, y, 128, 16, "BACK", 1, 0, -1, 1))) {
        playHudSound(-1);
        page.clear();
        // The click is used up because the frame goes on, and buttons drawn after BACK could
        // otherwise answer it too.
        takeClick();
        leaving = true;  // the frame is completed first
    }
    // LOAD and NEW GAME are hidden aboard a derelict, and wait while a cut scene runs.
    const bool offered = !(yourShip && dockedAtDerelict != 0);
    // This is tested last in the two conditions below, so the buttons are still drawn, dimmed to
    // 0.3, while their clicks come to nothing.
    const bool usable = cutSceneRunning == 0;
    platform::setColor(120, 120, 120);
    platform::setAlpha(usable ? 1.0f : 0.3f);
    if (offered && clicked(qButton(x + 520, y + 20, 128, 16, "LOAD", 1, 0, -1, 1)) && usable) {
        // drawPage has no branch for this name, so the page shown before simply disappears. A
        // chosen save is noticed further down through pendingLoadFile.
        page = "load";
        playHudSound(-1);
        listSaveGamesForLoad();
    }
    if (offered && fromTitle == 0 && clicked(qButton(x + 520, y + 40, 128, 16, "NEW GAME", 1, 0, -1, 1)) &&
        usable) {
        playHudSound(-1);
        playHudSound(-1);
        page = "newgame";
    }
    platform::setAlpha(1);
    platform::setColor(255, 0, 0);
    if (clicked(qButton(x + 650, y, 128, 16, "QUIT", 1, 0, -1, 1))) {
        playHudSound(-1);
        // Only opens the question; the program ends after YES there.
        page = "quit";
    }

    // The new game is already requested at this point, so the rest of the frame is dropped.
    if (drawPage(x, y) == Step::NewGame) return Step::NewGame;

    platform::setColor(255, 255, 255);
    backdrop.drawTitle(false);
    drawActiveScreen();
    // The menu closes as it does after BACK and optionsMenu returns 0; a caller can tell the two
    // apart by pendingLoadFile and gameStartedFromMenu.
    if (!pendingLoadFile.empty()) {
        gameStartedFromMenu = 1;
        return Step::Closed;
    }
    const int32_t h = platform::graphicsHeight();
    // The version shows only while the mouse is in the lowest rows: on a height of 768, from 759
    // down.
    if (platform::mouseY() > h - 10) {
        platform::setAlpha(0.24f);
        drawShadowText("DAZEVA: " + versionText, 4, static_cast<float>(h - 8));
        platform::setAlpha(1);
    }
    updateInformation();
    if (keyHitThisFrame(platform::key::kF12) != 0) takeScreenshot("screenshots/options");
    if (platform::keyDown('F')) {
        drawShadowText(platform::upper("FPS: " + std::to_string(fpsCounter.result) +
                                       "/LOWEST: " + std::to_string(fpsCounter.lowest)),
                       0, static_cast<float>(h - 20));
    }
    // Drawn last so that the cursor lies above all buttons and texts.
    drawCursor();
    platform::flip(-1);
    platform::sleepMillisecs(1);
    return leaving ? Step::Closed : Step::Running;
}

OptionsMenu::Step OptionsMenu::drawPage(int32_t x, int32_t y) {
    // One branch runs per frame, so a page named inside a branch, such as the credits, appears in
    // the next frame. An empty name draws nothing.
    if (page == "graphics") {
        graphicsPage(x, y);
    } else if (page == "sound") {
        soundPage(x, y);
    } else if (page == "gameplay") {
        gameplayPage(x, y);
    } else if (page == "other") {
        drawPageTitle("OTHER OPTIONS", x, y);
        platform::setColor(120, 120, 120);
        if (clicked(qButton(x, y + 47, 128, 16, "CREDITS", 1, 0, -1, 1))) {
            playHudSound(-1);
            page = "credits";
        }
        if (clicked(qButton(x, y + 67, 128, 16, "ABOUT", 1, 0, -1, 1))) {
            playHudSound(-1);
            page = "about";
        }
    } else if (page == "credits") {
        drawPageTitle("CREDITS", x, y);
        platform::setColor(255, 255, 255);
        scrollerCredit::updateScrollerCredits();
    } else if (page == "about") {
        drawPageTitle("ABOUT", x, y);
        float lineY = static_cast<float>(y + 47);
        for (const char* line : kAboutLines) {
            drawShadowText(line, static_cast<float>(x), lineY);
            lineY += 10;
        }
    } else if (page == "newgame") {
        if (confirmation("DO YOU WANT TO START A NEW GAME? YOUR CURRENT GAME WILL BE LOST.", x, y)) {
            debugLog("***********************************");
            debugLog("*********** NEW GAME **************");
            // A docked visit is still running around this menu, so the new game can only be noted;
            // in space it is begun right here, after a cleared screen has been presented.
            if (yourShip && yourShip->docked != 0) {
                newGameRequested = 1;  // the frame loop starts it once the station visit has ended
                autosaved = 0;
            } else {
                platform::cls();
                platform::flip(-1);
                gameRequests.runScene(RequestKind::NewGame);  // begun before the menu returns
            }
            return Step::NewGame;
        }
    } else if (page == "quit") {
        if (confirmation("DO YOU WANT TO QUIT THE GAME? YOUR CURRENT GAME WILL BE LOST.", x, y))
            platform::endProgram(0);
    }
    platform::setColor(255, 255, 255);
    return Step::Running;
}

bool OptionsMenu::confirmation(const std::string& question, int32_t x, int32_t y) {
    platform::setColor(255, 255, 255);
    drawShadowText(question, static_cast<float>(x), static_cast<float>(y + 24));
    platform::setColor(120, 120, 120);
    // True comes back only in the frame of the YES click. NO empties `page`, which takes the
    // question away from the next frame on.
    if (clicked(qButton(x, y + 40, 128, 16, "YES", 1, 0, -1, 1))) {
        playHudSound(-1);
        return true;
    }
    if (clicked(qButton(x, y + 60, 128, 16, "NO", 1, 0, -1, 1))) {
        playHudSound(-1);
        page.clear();
    }
    return false;
}

void OptionsMenu::graphicsPage(int32_t x, int32_t y) {
    setupOptionsScrollBar();
    drawPageTitle("GRAPHICS", x, y);
    platform::setColor(120, 120, 120);
    const char* presets[] = {"LOW", "MEDIUM", "HIGH"};
    for (int32_t i = 0; i < 3; ++i) {
        // Each button is 64 wide and 66 from the next, leaving 2 between them.
        if (!clicked(qButton(x + 155 + 66 * i, y + 29, 64, 16, presets[i], 1, 0, -1, 1))) continue;
        playHudSound(-1);
        applyDetailPreset(platform::lower(presets[i]));
    }
    TScrollBar& bar = *optionsScrollBar;
    bar.beginViewP();
    // The first row starts 4 below the top of the bar's view: on a height of 768, y is 414, the
    // row 483 and the view 479. Scrolling moves all rows up by Pos.
    int32_t rowY = y + 69 - bar.Pos;
    for (const auto& row : kGraphicsRows) {
        platform::setColor(120, 120, 120);
        drawTextBox(x + 5, rowY, 240, 16, row.label, 1, 0, -1, 1);
        // A reference, so that writing `value` changes the setting itself before
        // applyGraphicsSwitch reads it.
        int32_t& value = settingsInts[row.setting];
        if (row.setting == kSettingResolution) {
            const auto name = std::find_if(std::begin(kResolutionNames), std::end(kResolutionNames),
                                           [&](const ResolutionName& r) { return r.code == value; });
            const bool known = name != std::end(kResolutionNames);
            platform::setColor(0, known ? name->green : 140, 0);
            if (clicked(qButton(x + 247, rowY, 104, 16, known ? name->caption : kResolutionNames[0].caption, 1, 0,
                                -1, 1))) {
                playHudSound(-1);
                bool refused = false;
                // On refusal the same code comes back, so the setting stays as it was and only the
                // message appears.
                value = nextResolution(value, desktopWidth, desktopHeight, refused);
                if (refused) askQuestion("Cannot change resolution. [br] [br] Desktop resolution is too low. ", {"ok"}, 1, 0);
                else settingsInts[kSettingGraphicsFallback] = 1;  // the next start opens a window at that size
            }
        } else {
            if (value != 0) platform::setColor(0, 200, 0);
            else platform::setColor(0, 0, 200);
            if (clicked(qButton(x + 247, rowY, 104, 16, value != 0 ? "ON" : "OFF", 1, 0, -1, 1))) {
                playHudSound(-1);
                value = 1 - value;
                applyGraphicsSwitch(row.setting);
            }
        }
        rowY += 20;
    }
    // The range is a constant that does not follow kGraphicsRows, whose nine rows take 180 pixels;
    // look at it again when adding a row.
    bar.autoRange(168, 20, 17);
    bar.endViewP();
    // Drawn after endViewP, since the bar stands to the right of the area that holds the rows.
    bar.Render();
}

void OptionsMenu::soundPage(int32_t x, int32_t y) {
    drawPageTitle("SOUND OPTIONS", x, y);
    if (colouredButton(x, y + 47, "SOUND EFFECTS", kSettingSoundEffects)) switchSoundEffects();
    if (colouredButton(x + 120, y + 47, "STATION CHATTER", kSettingStationChatter)) playHudSound(-1);
    if (colouredButton(x + 240, y + 47, "STATION HUM", kSettingStationHum)) playHudSound(-1);
    if (colouredButton(x, y + 67, "MUSIC", kSettingMusic)) {
        playHudSound(-1);
        switchMusic();
    }
    // Checked after the MUSIC button, so switching music off removes the track row in the same
    // frame.
    if (settingsInts[kSettingMusic] == 0) return;
    platform::setColor(120, 120, 120);
    if (clicked(qButton(x + 20, y + 87, 96, 16, "NEXT TRACK", 1, 0, -1, 1))) {
        playHudSound(-1);
        nextTrackKeepingVolume();
    }
    if (musicPlayer) drawTextBox(x + 121, y + 87, 244, 16, platform::upper(currentMusicName), 1, 0, -1, 1);
}

void OptionsMenu::gameplayPage(int32_t x, int32_t y) {
    drawPageTitle("GAME OPTIONS", x, y);
    if (colouredButton(x, y + 47, "LIGHTNING", kSettingLightning)) {
        playHudSound(-1);
        // Bolts that already exist go as soon as lightning is switched off; switching it on needs
        // nothing more.
        if (settingsInts[kSettingLightning] == 0) lightningBolts.clear();
    }
    if (colouredButton(x, y + 67, "ANIMATE MONEY", kSettingAnimateMoney)) playHudSound(-1);
}

void OptionsMenu::finish() {
    debugLog("left loop.");
    debugLog("leaving function.");
    debugLog("");
    gameTimer::unPauseAllTimers();
    notification::unPauseAllNotifications();
    fadeOutTexties(1);
    scrollVX = savedScrollVX, scrollVY = savedScrollVY;
    // Drops keys pressed in the menu, so that the Escape which closed it does not reach the game
    // as well.
    platform::flushKeys();
    platform::setClsColor(clsRed, clsGreen, clsBlue);
}

int32_t optionsMenu(int32_t fromTitle) {
    OptionsMenu menu(fromTitle);
    OptionsMenu::Step step;
    while ((step = menu.step()) == OptionsMenu::Step::Running) {
    }
    // Runs for each way out of the loop, a new game included, because the timers, notifications
    // and scrolling would otherwise stay halted.
    menu.finish();
    return step == OptionsMenu::Step::NewGame ? -1 : 0;
}

}  // namespace game

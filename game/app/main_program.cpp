// The main program: start-up in the game's fixed order, then the endless frame loop.
#include "game/app/main_program.h"
#include "game/base/session.h"
#include "game/base/input_sampling.h"

#include <cstdlib>

#include "game/frontend/menus.h"
#include "game/base/camera.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_kinds.h"
#include "game/ships/upgrades.h"
#include "game/ships/weapons.h"
#include "game/app/command_line.h"
#include "game/app/developer_aids.h"
#include "game/base/diagnostics.h"
#include "game/app/frame_loop.h"
#include "game/base/graphics_mode.h"
#include "game/base/music.h"
#include "game/app/new_game.h"
#include "game/app/program_end.h"
#include "game/app/requests_acted_on.h"
#include "game/base/resources.h"
#include "game/app/startup.h"
#include "game/base/settings.h"
#include "game/base/pick_random_file.h"
#include "game/frontend/station_computer.h"
#include "game/stations/story_director.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "game/universe/wormholes.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/random.h"

namespace game {

// Takes the program from its command line to the endless frame loop, each stage resting on the
// ones before it. Handlers and scroll bars are set first, then settings and arguments are read,
// and only then does the window open. Loading is split around the logo: it fades in after the
// first resources, stays while the rest load, and fades out over the universe. The title menu then
// either leaves a game running or a new one is started here, before the frame loop takes over.
std::shared_ptr<memPointHolder> memoryGraph, fpsGraph;

namespace {

// The pages' scroll bars get their shape, pressed colour and viewport before start-up.
void shapeScrollBars() {
    goodsScrollBar.SetShape(600, 137, 17, 358);
    goodsScrollBar.setDownColour(120, 255, 120);
    // The view ends where the bar begins, 116 + 484 = 600, and shares its top and height; for the
    // shop it is 116 + 544 = 660.
    goodsScrollBar.setViewP(116, 137, 484, 358);
    shopScrollBar.SetShape(660, 137, 17, 358);
    shopScrollBar.setDownColour(120, 255, 120);
    shopScrollBar.setViewP(116, 137, 544, 358);
    jobScrollBar.SetShape(670, 108, 17, 379);
    jobScrollBar.setDownColour(120, 255, 120);
}

// The halving is done in whole numbers, so an odd width loses its half pixel: 1365 gives 682.
float screenCentreX() { return static_cast<float>(platform::graphicsWidth() / 2); }
float screenCentreY() { return static_cast<float>(platform::graphicsHeight() / 2); }

// The logo fades in over "LOADING, PLEASE WAIT..." while nothing else is drawn.
void fadeLogoIn(const platform::ImagePtr& logo) {
    float logoAlpha = 0;
    for (;;) {
        platform::endProgramIfAsked();
        platform::sampleInput();
        platform::cls();
        platform::setAlpha(logoAlpha);
        logoAlpha += 0.05f;
        platform::setScale(0.8f, 0.8f);
        platform::drawImage(logo, screenCentreX(), screenCentreY());
        platform::setBlend(platform::kAlphaBlend);
        // A second, barely visible copy, 0.25 percent larger, lies over the first. The screen is
        // cleared each frame, so it does not build up.
        platform::setAlpha(0.01f);
        platform::setScale(0.802f, 0.802f);
        platform::drawImage(logo, screenCentreX(), screenCentreY());
        platform::setBlend(platform::kAlphaBlend);
        platform::setAlpha(1);
        platform::setScale(1, 1);
        const std::string loading = "LOADING, PLEASE WAIT...";
        const int textX = platform::graphicsWidth() / 2 - platform::textWidth(loading) / 2;
        platform::drawText(loading, static_cast<float>(textX), static_cast<float>(platform::graphicsHeight() - 70));
        // Checked before the flip, so the frame on which the alpha passes 1 is drawn but not shown
        // from here.
        if (logoAlpha > 1) break;
        platform::flip(-1);
    }
}

// The logo fades out over the running universe.
void fadeLogoOut(const platform::ImagePtr& logo) {
    float logoAlpha = 1;
    platform::setRotation(0);
    platform::setBlend(platform::kAlphaBlend);
    for (;;) {
        platform::endProgramIfAsked();
        platform::sampleInput();
        platform::cls();
        if (universe) {
            universe->update(playerView());
            universe->Draw(playerView());
        }
        logoAlpha -= 0.028f;
        platform::setAlpha(logoAlpha);
        platform::setScale(0.8f, 0.8f);
        platform::setRotation(0);
        platform::drawImage(logo, screenCentreX(), screenCentreY());
        platform::setScale(1, 1);
        platform::setAlpha(1);
        // At 0.028 a frame the logo's alpha falls below zero on the 36th frame and below -0.1 on
        // the 40th, so the last few frames shown are of the universe alone.
        if (logoAlpha < -0.1f) break;
        platform::flip(-1);
    }
}

}  // namespace

void mainProgram(const std::vector<std::string>& arguments) {
    static bool started = false;
    if (started) return;
    started = true;
    // Zero plays both the logo fades and, through startNewGame, the intro.
    int32_t skipIntro = 0;
    platform::catchEndSignals();  // SIGTERM and SIGINT end the game as a quit entry does
    // Fatal errors show in a message box from the start, also before the window opens.
    platform::setWindowTitle(kWindowTitle);
    platform::enableFatalErrorBoxes();
    shapeScrollBars();
    // The handlers are in place before anything is loaded that could raise a request.
    answerUniverseRequests();
    answerStationRequests();
    answerSceneRequests();

    initCrcTable();
    const platform::ScreenSize desktop = platform::desktopSize();
    desktopWidth = desktop.width;
    desktopHeight = desktop.height;
    debugLog(platform::currentDate());
    debugLog(platform::currentTime());
    const char* os = std::getenv("os");
    // getenv gives null for an unset variable, which must not be made into a string.
    debugLog(os ? os : "");
    // The audio back-end names all select the one device Linux has, so there are no drivers to enable.
    debugLog("Init FMOD...");
    initFmod();

    // The file comes first, so that the command line has the last word, and both come before the
    // window is opened by them.
    loadSettings(kSettingsFile);
    applyCommandLine(arguments, skipIntro);
    applyResolutionSetting();  // opens the window and loads the fonts, smallFont current
    platform::setClsColor(clsRed, clsGreen, clsBlue);
    // Registered only after the settings are loaded, because the handler writes them back; an
    // earlier end leaves the file as it was.
    platform::addExitHandler(exitHandler);
    platform::setBlend(platform::kAlphaBlend);

    const platform::ImagePtr logo = platform::loadImage("data/images/logos/tolv.png");
    // The handle moves to the middle, so that drawing at the screen's centre centres the logo.
    if (logo) logo->midHandle();
    overlord->initalise();
    loadUpgradeDefinitions("data/upgrades", nullptr);
    sortUpgradeList();
    loadResources();
    if (!skipIntro) fadeLogoIn(logo);
    platform::flushKeys();
    platform::setScale(1, 1);
    loadResources2();

    std::string& audioDriver = settingsTexts[kSettingAudioDriver];
    // This is a reference into the settings, so the replaced name is also what the exit handler
    // saves.
    if (audioDriver.empty() || audioDriver == "openal") audioDriver = "freeaudio";
    platform::selectAudioBackend(audioDriver);

    debugLog("loading weapons...");
    loadAllWeapons("data/weapons");
    debugLog("loading ships..");
    loadAllShipKinds("data/ships");
    debugLog("loading wormholes...");
    createWormholes();
    if (!skipIntro) fadeLogoOut(logo);

    // Keys and clicks made during loading are dropped, or the title menu would take them as
    // choices.
    platform::flushKeys();
    takeClick(1);
    takeClick(2);
    platform::flushMouse();
    titleMenu();
    // startNewGame seeds the random numbers itself, so a game begun from the menu needs only the
    // seed here.
    if (gameStartedFromMenu == 0) startNewGame(skipIntro);
    else platform::seedRandom(platform::millisecs());

    debugLog("updating systems...");
    if (universe) {
        for (const auto& s : universe->systems.snapshot()) s->update();
    }
    titleImage = nullptr;
    memoryGraph = std::make_shared<memPointHolder>("Mem Alloced()");
    fpsGraph = std::make_shared<memPointHolder>("fps");
    targetZoom = 0.7;

    debugLog("about to load some music...");
    // Music that is already playing by now is left to play on.
    if (getCurrentMusicStream() == 0) {
        gameMusic::startMusicFromFile(pickRandomFile("data/sounds/music/background"), 2.0f,
                                     "fade up and play then fade out and random", 100);
    }
    if (settingsInts[kSettingSoundEffects] != 0) platform::soundMixer().resume(backgroundSoundChannel);
    runFrameLoop();
}

}  // namespace game

// The frame loop's steps, in the order the game runs them each frame.
#include "game/frontend/cockpit.h"
#include "game/base/session.h"
#include "game/frontend/developer_console.h"
#include "game/frontend/menus.h"
#include "game/frontend/pages.h"
#include "game/frontend/photographs.h"
#include "game/ui_kit/timed_texts.h"
#include "game/frontend/tutorial.h"
#include "game/frontend/warning_lamps.h"
#include "game/ui_kit/widgets.h"
#include "game/stations/countdown_timers.h"
#include "game/app/developer_aids.h"
#include "game/base/diagnostics.h"
#include "game/base/draw_helpers.h"
#include "game/app/frame_loop.h"
#include "game/base/input_sampling.h"
#include "game/app/main_program.h"
#include "game/base/music.h"
#include "game/app/new_game.h"
#include "game/app/requests_acted_on.h"
#include "game/base/resources.h"
#include "game/app/save_games.h"
#include "game/base/screen_shake.h"
#include "game/base/screenshot.h"
#include "game/ships/particle_pass.h"
#include "game/ships/ship_lists.h"
#include "game/ships/world_update.h"
#include "game/ships/background_ships.h"
#include "game/ships/bullets.h"
#include "game/ships/duty_tasks.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_kinds.h"
#include "game/ships/ship_load_queue.h"
#include "game/ships/space_battles.h"
#include "game/ships/upgrades.h"
#include "game/stations/conversations.h"
#include "game/stations/speech_bubbles.h"
#include "game/frontend/loading_screen.h"
#include "game/stations/missions.h"
#include "game/ships/station_lookup.h"
#include "game/stations/story_director.h"
#include "game/ships/split_gates.h"
#include "game/ships/asteroid_fields.h"
#include "game/universe/drifting_debris.h"
#include "game/universe/explosions.h"
#include "game/universe/junk.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/collision.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/text.h"

namespace game {

namespace {

// Runs one frame of the game as a table of steps: each row of kFrameSteps joins a name, an
// optional condition and a function, and frameLoopStep walks the rows from top to bottom. The
// order carries meaning: input is sampled before the rows that poll it, the screen is cleared
// before drawing starts, and the screenshot is taken before the cursor is drawn and the frame is
// presented. The functions are plain pointers and take no arguments, so steps share state through
// globals such as yourShip, universe and the two fade values.
struct FrameStep {
    const char* name;
    bool (*when)();  // null: every pass
    void (*run)();
};

// A red frame around the screen while a ship has the player as its target.
void drawThreatFrame() {
    platform::setBlend(platform::kAlphaBlend);
    platform::setAlpha(0.6f);
    platform::setColor(255, 0, 0);
    drawScreenBorder(2, 3);
    // Only alpha is put back here. The colour is left red until the "fade" row, which runs in
    // every pass, sets white again.
    platform::setAlpha(1);
}

// The black cover that fades out while the player is in space.
void fadeInSpace() {
    // The fade counts passes, not time. From 1 down to the row's threshold of 0.001 it takes about
    // 179 passes, roughly three seconds at 60 frames a second.
    screenFadeAlpha -= 0.0056f;
    drawBlackOverScreen(screenFadeAlpha);
    platform::setColor(255, 255, 255);
}

// The black cover that fades out in every state; it stays drawn once it stops fading.
void fadeAlways() {
    // From 1 this cover needs about 200 passes, a little longer than the one in space, and it also
    // runs down while the player is docked.
    if (screenFadeAlpha2 > 0.001f) screenFadeAlpha2 -= 0.005f;
    drawBlackOverScreen(screenFadeAlpha2);
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
}

// The pass, step by step. A step with a condition runs only in the passes where the condition holds.
const FrameStep kFrameSteps[] = {
    {"end on signal", nullptr, platform::endProgramIfAsked},
    {"sample input", nullptr, platform::sampleInput},
    // An open page or the developer console keeps its Escape hit: the key is polled only when neither is open.
    {"options menu",
     [] {
         return activeScreen == 0 && !developerConsoleOpen() && platform::keyHit(platform::key::kEscape) > 0;
     },
     [] { optionsMenu(0); }},
    {"ship load queue", nullptr, [] { shipToLoadFromPipe::updateLoadShipPipeline(); }},
    {"clear screen", nullptr, platform::cls},
    {"frame counter", nullptr, [] { fpsCounter.calc(); }},
    {"frame input", nullptr, updateFrameInput},
    {"developer console input", [] { return developerConsole != nullptr; }, updateDeveloperConsoleInput},
    {"screen shake", nullptr, [] { updateScreenShake(0); }},
    {"pending load", nullptr, processPendingLoad},
    {"loading screen", nullptr, rearmLoadingScreen},
    {"game music", nullptr, updateMusic},
    {"new game", [] { return newGameRequested != 0; },
     [] {
         // The request is cleared only after startNewGame returns, so code called from it still
         // sees the flag set, and a request raised meanwhile is dropped.
         startNewGame(0);
         newGameRequested = 0;
     }},
    {"pirate station", nullptr, markWmaStationAsPirate},
    {"mouse hits", nullptr, sampleClicks},
    {"universe update", [] { return universe != nullptr; }, [] { universe->update(playerView()); }},
    {"universe draw", [] { return universe != nullptr; }, [] { universe->Draw(playerView()); }},
    {"updateSmallShips", nullptr, updateShipsInPlayerSystem},
    {"drawSmallShips", nullptr, [] { drawShipsInPlayerSystem(0, 0); }},
    {"drawBackgroundShips", nullptr, [] { backgroundShip::updateAllBackgroundShips(); }},
    {"particles", nullptr,
     [] {
         // These come after the ship rows, so whatever they read from the ships is the state of
         // this pass and not of the last.
         updateSplitGates();
         updateAllExplosions();
         updateAndDrawAsteroids();
         updateAllSpaceShit(playerView());
         updateAllBullets();
         updateAllParticles();
     }},
    {"space battles", nullptr, [] { spaceBattle::updateAllSpaceBattles(); }},
    {"overlord.update", nullptr, [] { overlord->update(); }},
    {"missions", nullptr, updateAllMissions},
    {"junk", nullptr, [] { updateAllJunk(playerView()); }},
    // What the world step asked for is done before the HUD and the open page are drawn.
    {"draw hud", nullptr,
     [] {
         actOnGameRequests();
         drawHud();
         updateAllTasks();
         // Last in this step, so that an open page lies over the HUD.
         drawActiveScreen();
     }},
    {"memory graphs", [] { return showDebugInfo != 0 && memoryGraph && fpsGraph; },
     [] {
         // drawMemPoints writes its two labels 28 and 14 pixels above the box, so a top of 440
         // also takes up the screen from 412 down.
         memoryGraph->drawMemPoints(5, 440, 200, 50, allocatedMemoryBytes(), 40);
         fpsGraph->drawMemPoints(415, 440, 200, 50, fpsCounter.result, 40);
     }},
    {"developer panel", nullptr,
     [] {
         // The else branch covers every other pass, including those with debugMode at 0, so
         // reaching it does not mean that debugging is on.
         if (platform::keyDown(platform::key::kLeftShift) && debugMode != 0) overlord->drawPeopleAvailable();
         else drawUpgradeDebugMenu();
     }},
    {"profiles", [] { return showDebugInfo != 0; }, [] { profiler::outputProfiles(20, 50); }},
    {"conversations", nullptr, [] { updateConversations(0, 0, 350, 170); }},
    {"camera shutter", nullptr, releaseCameraShutterWhenStopped},
    {"tutorial", nullptr, updateTutorial},
    {"tooltip and screen frame", nullptr,
     [] {
         // All rows share one draw state, so alpha and colour are set afresh here instead of being
         // inherited from the rows above.
         platform::setAlpha(1);
         platform::setColor(255, 255, 255);
         drawPendingTooltip();
         drawScreenFrame();
     }},
    {"frame rate", [] { return showDebugInfo != 0; },
     [] {
         platform::drawText(platform::upper("FPS: " + platform::intToText(fpsCounter.result) +
                                            "/LOWEST: " + platform::intToText(fpsCounter.lowest)),
                            0, informationTopY);
     }},
    {"ship list", nullptr, [] { drawShipListPanel(18, 68, 650, 452); }},
    {"texties", nullptr,
     [] {
         updateTexties();
         updateInformation();
         drawCurrentSpeechBubble();
         debugCycleShipKind();
         // Timers are drawn before they are updated, so the screen shows the values they had when
         // this step began.
         gameTimer::drawAllTimers_Ex();
         gameTimer::updateAllTimers();
         updateWarningLights();
     }},
    {"load restarts fades", [] { return !pendingLoadFile.empty(); },
     [] {
         // While a file name is pending, both covers are put back to 1 in each pass. The fade rows
         // below still take one step, so the covers are drawn at 0.9944 and 0.995 and get no
         // lighter until the name is cleared.
         screenFadeAlpha = 1;
         screenFadeAlpha2 = 1;
     }},
    {"threat frame", [] { return yourShip && yourShip->anyShipsTargettingMe(); }, drawThreatFrame},
    // With no player ship yet (before the first game) the player counts as in space.
    {"fade in space", [] { return screenFadeAlpha > 0.001f && (!yourShip || yourShip->docked == 0); },
     fadeInSpace},
    {"fade", nullptr, fadeAlways},
    {"developer console", developerConsoleOpen, [] { developerConsole->Draw(); }},
    {"screenshot", [] { return keyHitThisFrame(platform::key::kF12) > 0; },
     [] { takeScreenshot("screenshots/ingame"); }},
    {"collision layers", nullptr, [] { platform::collisionLayers().clear(); }},
    {"cursor", nullptr, drawCursor},
    {"present", nullptr, [] { platform::flip(-1); }},
    {"ship update counts", nullptr,
     [] {
         // Zeroed after the frame is presented, once the steps above are finished with the counts,
         // so that the next pass starts from 0. Only ships still in currentShips are reached.
         for (const auto& ship : currentShips) ship->updatesPerCycle = 0;
     }},
    {"sleep", nullptr, [] { platform::sleepMillisecs(1); }},
};

}  // namespace

void frameLoopStep(const FrameStepObserver& observer) {
    for (const FrameStep& step : kFrameSteps) {
        // The condition is tested at the row's turn, not in advance, so changes made earlier in
        // the pass count: when "load restarts fades" sets screenFadeAlpha to 1, the "fade in
        // space" condition sees it at once.
        if (step.when && !step.when()) continue;
        // The default observer is an empty std::function, which would throw if it were called.
        if (observer) observer(step.name);
        step.run();
    }
}

void runFrameLoop() {
    // The header declares this function [[noreturn]], so leaving the loop with a break or a return
    // would be undefined behaviour.
    for (;;) frameLoopStep();
}

}  // namespace game

// Every game test ends with the game's state reset whole, as a new game and a load reset it, with what the
// start-up loaders filled released, and with what a new game keeps emptied: the galaxy-wide world a generated
// galaxy and the loaders leave (belts, stations, drifting debris, background traffic, storms, trade routes), the
// collision layers, the open page, the timed texts, the key hits not taken, the conversations with the hold and
// the flag they set, the story director with its plot script, the wanted board, the music player and the camera.
// No test leaves state to the tests after it, in any order.
#include <gtest/gtest.h>

#include "game/app/game_state.h"
#include "game/app/startup.h"
#include "game/base/camera.h"
#include "game/base/input_sampling.h"
#include "game/base/music.h"
#include "game/base/open_page.h"
#include "game/ships/background_ships.h"
#include "game/ships/ship_lists.h"
#include "game/ships/ship_load_queue.h"
#include "game/ships/wanted_list.h"
#include "game/stations/story_director.h"
#include "game/stations/trade_routes.h"
#include "game/ui_kit/timed_texts.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/drifting_debris.h"
#include "game/universe/explosions.h"
#include "game/universe/lightning.h"
#include "game/universe/nebulae.h"
#include "platform/collision.h"
#include "tests/game/conversation_fixture.h"

namespace game {
namespace {

// What outlives a new game in the program: it is made with the galaxy or by the start-up loaders, and drawn (into
// the collision layers too) by the frames of whatever test comes next.
void emptyTheWorld() {
    asteroidBelts.clear();
    asteroidPool.clear();
    spaceShitList.clear();
    spaceShitLimit = 0;  // as the loaders leave it: no piece shown until a system's entry shows some
    specialShips2.clear();
    backgroundShip::clearAllBackgroundShips();
    shipToLoadFromPipe::clearUp();
    lightningStormList.clear();
    lightningBolts.clear();
    nebulaCloudList.clear();
    explosionList.clear();
    hyperSpaceGateList.clear();
    clearTradeRoutes();
    platform::collisionLayers().clear();
    activeScreen = kNoPage;
    fadeOutTexties(1);  // a new game only makes them fade
    fadeOutHintTexties(1);
    clearKeyHits();  // a key hit a scene left untaken would be the next test's (an Escape closes its page)
    // A conversation's hold on the player's figure would keep the next test's station visit from ever ending.
    testing::resetConversations();
    // The story director as the program makes it, its plot script not started: a new game's plot would run on in
    // the frames of the next test, drawing from the random sequence and spawning ships.
    overlord = std::make_shared<overlord1>();
    wantedList = pirateWantedList{};  // its pirates would turn up in the systems the next test enters
    if (musicPlayer) musicPlayer->stop();  // no music yet: a track's fades would draw its next track at random
    musicPlayer.reset();
    currentMusicName.clear();
    zoom = 1;  // the camera as the program starts, still (a scroll left over drifts every screen layer)
    targetZoom = 0;
    globalX = globalY = 0;
    scrollVX = scrollVY = 0;
}

class ResetAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        resetGameState();
        releaseResources();
        emptyTheWorld();
    }
};

[[maybe_unused]] const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);
    return true;
}();

}  // namespace
}  // namespace game

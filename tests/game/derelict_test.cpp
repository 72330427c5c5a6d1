// Derelicts as the player meets them: the boarding check of a wreck's update, undocking in front of the wreck
// with the launch animation (or without it on Escape) and the pause before boarding again, and the interior on
// a fake clock with the built data set's pictures: the same scene on every visit, the door zone, the crate that
// gives what the hold can take once, and a whole boarding from space back to space within the wreck's update.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "game/app/requests_acted_on.h"
#include "game/base/requests.h"
#include "game/frontend/derelict_interior.h"
#include "game/ships/derelict.h"
#include "game/base/open_page.h"
#include "game/base/session.h"
#include "game/ships/person.h"
#include "game/stations/goods.h"
#include "game/stations/interior_figures.h"
#include "game/universe/star_system.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/text.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/interior_fixture.h"
#include "tests/game/scripted_input.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

using platform::key::kEnter;
using platform::key::kEscape;
using platform::key::kLeft;
using platform::key::kRight;

class DerelictTest : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        testing::copyInteriorData();
        std::filesystem::create_directories("data/images/animations");
        std::filesystem::copy(std::filesystem::path(std::getenv("GAME_DIR")) /
                                  "data/images/animations/launchA_200x160_17.png",
                              "data/images/animations/launchA_200x160_17.png");
        initGoods();
        platform::setInputSource(input_);
        // The scene runner notes each boarding asked for and runs none (a test that plays it sets the program's).
        gameRequests.setSceneRunner([](const Request& request) {
            if (request.kind == RequestKind::BoardDerelict) boardings().push_back(request.text);
        });
        home_ = system::New();
        home_->name = "Andinti";
        wreck_ = derelict::Create("wreck.png", "unknown object 3", 1000, 2000, home_);
        wreck_->angle = 90;
        player_ = makePlayer();
        player_->sys = home_;
        player_->docked = 0;
        you = std::make_shared<man>();
        you->name = "JOHN TAMBER";
    }
    void TearDown() override {
        clearStationScene();
        boardings().clear();
        insideDerelict = 0;
        platform::setInputSource(nullptr);
        you = nullptr;
        ShipTest::TearDown();
    }

    static std::vector<std::string>& boardings() {
        static std::vector<std::string> names;
        return names;
    }
    // The names of the derelicts whose boarding was asked for since the last call.
    static std::vector<std::string> boardingsAsked() { return std::exchange(boardings(), {}); }
    // The player's ship `distance` units from the wreck.
    void playerAt(double distance) {
        player_->x = wreck_->x + distance;
        player_->y = wreck_->y;
    }
    // One frame of the interior with these keys held (and hit).
    bool frame(DerelictInterior& inside, std::vector<int> held = {}, std::vector<int> hits = {}) {
        platform::ScriptedFrame f;
        f.held = std::move(held);
        f.hits = std::move(hits);
        input_->addFrame(std::move(f));
        platform::recordingBackend()->clearCalls();  // the recording grows with every frame otherwise
        return inside.step();
    }
    // Floats right until the crate is offered; false when it never is.
    bool floatToCrate(DerelictInterior& inside) {
        for (int i = 0; i < 2000; ++i) {
            if (inside.label() == "OPEN CRATE") return true;
            frame(inside, {kRight});
            if (inside.playerX() >= 485) frame(inside, {kLeft});
        }
        return false;
    }
    // The id that gives the wreck a crate, the first from 1 on.
    void giveTheWreckACrate() {
        for (wreck_->id = 1; wreck_->id < 200; ++wreck_->id) {
            DerelictInterior inside(wreck_);
            const bool crate = inside.crate() != nullptr;
            clearStationScene();
            if (crate) return;
        }
        FAIL() << "no id below 200 gives a crate";
    }

    std::shared_ptr<platform::ScriptedInputSource> input_ = std::make_shared<platform::ScriptedInputSource>();
    std::shared_ptr<system> home_;
    std::shared_ptr<derelict> wreck_;
    std::shared_ptr<playerControlled> player_;
};

TEST_F(DerelictTest, ThePlayerBoardsWithinRangeOutOfSplitDriveUndockedAndNotJustAfterLeaving) {
    const struct {
        const char* what;
        double distance;
        int32_t warp, docked, justDocked;
        bool boards;
    } cases[] = {{"within range", 74.9, 0, 0, 0, true},  {"at 75", 75.0, 0, 0, 0, false},
                 {"in split drive", 10, 1, 0, 0, false}, {"docked", 10, 0, 1, 0, false},
                 {"just left", 10, 0, 0, 2, false},      {"pause ends this update", 10, 0, 0, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        insideDerelict = 0;
        playerAt(c.distance);
        player_->warp = c.warp;
        player_->docked = c.docked;
        player_->dockedWith = "";
        wreck_->justDocked = c.justDocked;
        wreck_->update();
        EXPECT_EQ(boardingsAsked(), c.boards ? std::vector<std::string>{"unknown object 3"} : std::vector<std::string>{});
        EXPECT_EQ(insideDerelict, c.boards ? 1 : 0);
        if (c.boards) {
            EXPECT_EQ(player_->docked, 1);
            EXPECT_EQ(player_->dockedWith, "unknown object 3");
        }
    }
}

TEST_F(DerelictTest, AnotherShipDocksAndUndocksAtOnceInFrontOfTheWreck) {
    auto trader = smallShip::New<smallShip>();
    trader->docked = 0;
    wreck_->dock(trader);
    EXPECT_EQ(trader->docked, 0);
    EXPECT_EQ(insideDerelict, 0);
    EXPECT_TRUE(boardingsAsked().empty());
    EXPECT_NEAR(trader->x, 1000, 1e-6);
    EXPECT_NEAR(trader->y, 2400, 1e-6);
    EXPECT_EQ(wreck_->justDocked, 200);
}

TEST_F(DerelictTest, UndockingPlacesTheShipInFrontWithTheLaunchAnimationOrWithoutItOnEscape) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "the whole animation");
        wreck_->dock(player_);
        ASSERT_EQ(insideDerelict, 1);
        boardingsAsked();
        platform::recordingBackend()->clearCalls();
        if (escape) input_->addFrame(testing::keyHitsFrame({kEscape}));
        wreck_->unDock(player_, 1);
        EXPECT_EQ(player_->docked, 0);
        EXPECT_EQ(insideDerelict, 0);
        EXPECT_EQ(player_->dockedWith, "");
        EXPECT_EQ(player_->ok_to_dock, 0);
        EXPECT_FLOAT_EQ(player_->angle, 90);
        EXPECT_NEAR(player_->x, 1000, 1e-6);
        EXPECT_NEAR(player_->y, 2400, 1e-6);
        EXPECT_NEAR(player_->vx, 0, 1e-6);
        EXPECT_NEAR(player_->vy, 4, 1e-6);
        std::vector<int> frames;
        for (const auto& call : testing::recordedCallsOf(platform::DrawKind::Image))
            if (call.image && call.image->width() == 200 && call.image->height() == 160) frames.push_back(call.frame);
        if (escape) {
            EXPECT_TRUE(frames.empty());
        } else {
            // The counter grows by 0.14 from 0 and the animation ends once it exceeds 17: 122 frames, 0 to 16.
            EXPECT_EQ(frames.size(), 122u);
            EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
            EXPECT_EQ(frames.back(), 16);
        }

        // Still within range, the player cannot board again for 200 updates of the wreck.
        playerAt(10);
        for (int i = 0; i < 199; ++i) wreck_->update();
        EXPECT_TRUE(boardingsAsked().empty());
        wreck_->update();
        EXPECT_EQ(boardingsAsked().size(), 1u);
        player_->docked = 0;
    }
}

TEST_F(DerelictTest, EveryVisitToTheSameWreckBuildsTheSameScene) {
    struct Scene {
        std::string background;
        bool crate = false;
        std::vector<std::tuple<float, int32_t, int32_t>> floats;
    };
    const auto visit = [&] {
        DerelictInterior inside(wreck_);
        Scene scene;
        if (!stationLayers.empty()) scene.background = stationLayers.first()->image ? "image" : "big";
        scene.crate = inside.crate() != nullptr;
        for (const auto& thing : inside.floats()) scene.floats.emplace_back(thing.x, thing.y, thing.frame);
        EXPECT_EQ(stationLayers.size(), 1u);
        clearStationScene();
        return scene;
    };
    const Scene first = visit();
    platform::seedRandom(987);
    const Scene second = visit();
    EXPECT_EQ(first.crate, second.crate);
    EXPECT_EQ(first.floats, second.floats);
    EXPECT_GE(first.floats.size(), 6u);
    EXPECT_LE(first.floats.size(), 25u);
    wreck_->id += 1;
    EXPECT_NE(visit().floats, first.floats) << "another wreck builds another scene";
}

TEST_F(DerelictTest, TheDoorZoneOffersUndockAndEnterThereLeaves) {
    wreck_->dock(player_);
    DerelictInterior inside(wreck_);
    EXPECT_TRUE(frame(inside));
    EXPECT_EQ(inside.label(), "UNDOCK");  // the player starts at 130
    // Against the left wall the player bounces off 126 and the door stays offered only above it.
    for (int i = 0; i < 60; ++i) {
        const float at = inside.playerX();
        frame(inside, {kLeft});
        EXPECT_GE(inside.playerX(), 126 - 1.3f);
        if (at <= 126) {
            EXPECT_NE(inside.label(), "UNDOCK") << "at " << at;
        }
    }
    for (int i = 0; i < 200 && inside.playerX() < 150; ++i) frame(inside, {kRight});
    frame(inside, {}, {kEnter});
    EXPECT_NE(inside.label(), "UNDOCK");
    EXPECT_EQ(insideDerelict, 1) << "Enter away from the door does nothing";
    for (int i = 0; i < 200 && inside.playerX() > 140; ++i) frame(inside, {kLeft});
    EXPECT_FALSE(frame(inside, {}, {kEnter}));
    inside.leave();
    EXPECT_TRUE(stationLayers.empty());
    EXPECT_FALSE(playerPerson);
}

TEST_F(DerelictTest, EscapeClosesAnOpenPageOrElseOpensTheOptionsMenuAboard) {
    wreck_->dock(player_);
    DerelictInterior inside(wreck_);
    for (const bool pageOpen : {true, false}) {
        SCOPED_TRACE(pageOpen ? "a page open" : "no page open");
        activeScreen = pageOpen ? kCargoPage : kNoPage;
        input_ = std::make_shared<platform::ScriptedInputSource>();
        platform::setInputSource(input_);
        platform::ScriptedFrame escape;
        escape.hits = {kEscape};
        input_->addFrame(escape);                   // the interior's frame
        input_->addFrame(platform::ScriptedFrame{});  // the options menu's first frame, when it opens
        input_->addFrame(escape);                   // closes it
        platform::recordingBackend()->clearCalls();
        EXPECT_TRUE(inside.step());
        EXPECT_EQ(activeScreen, kNoPage);
        EXPECT_EQ(testing::drewRecordedText("BACK"), !pageOpen) << "the options menu, aboard without LOAD";
        EXPECT_FALSE(testing::drewRecordedText("LOAD"));
    }
}

TEST_F(DerelictTest, TheCrateGivesWhatTheHoldTakesOnceEvenNothingToAFullHold) {
    giveTheWreckACrate();
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full hold" : "empty hold");
        wreck_->entered = 0;
        player_->cargo = {};
        player_->actualCargoSize = 250;  // room for any crate
        DerelictInterior inside(wreck_);
        ASSERT_TRUE(inside.crate());
        const derelictCrate offered = *inside.crate();
        const auto good = static_cast<std::size_t>(offered.goodsIndex);
        if (full) player_->cargo[(good + 1) % kGoodCount] = 250;
        ASSERT_TRUE(floatToCrate(inside));
        frame(inside, {}, {kEnter});
        const int32_t given = full ? 0 : offered.amount;
        EXPECT_EQ(inside.crate()->empty, 1);
        EXPECT_EQ(wreck_->entered, 1);
        EXPECT_EQ(player_->cargo[good], given);
        EXPECT_EQ(testing::lastInformation(),
                  platform::upper("you found " + platform::intToText(given) + " T of " + goodName[good] +
                                  " in the crate."));
        frame(inside);
        EXPECT_NE(inside.label(), "OPEN CRATE");
        clearStationScene();
    }
    DerelictInterior again(wreck_);
    EXPECT_EQ(again.crate(), nullptr) << "an opened crate is not offered again";
}

// The boarding runs within the wreck's update, where the player's ship reached it: the fade, the interior and the
// launch back into space have all passed when the update returns.
TEST_F(DerelictTest, ABoardingRunsWithinTheWrecksUpdateFromTheFadeThroughTheInteriorBackToSpace) {
    answerSceneRequests();
    playerAt(10);
    platform::setInputSource(std::make_shared<testing::EnterEveryFrame>());  // leaves at once through the door
    const int32_t start = platform::millisecs();
    wreck_->update();
    EXPECT_GE(platform::millisecs() - start, 1100) << "the world goes on before the fade";
    EXPECT_EQ(player_->docked, 0);
    EXPECT_EQ(insideDerelict, 0);
    EXPECT_NEAR(player_->y, wreck_->y + 400, 1e-6);
    EXPECT_FLOAT_EQ(screenFadeAlpha, 1.0f) << "space fades in from black";
    EXPECT_TRUE(stationLayers.empty());
    EXPECT_EQ(you->lootedDerelicts, 1);
    EXPECT_EQ(wreck_->justDocked, 200);
}

}  // namespace
}  // namespace game

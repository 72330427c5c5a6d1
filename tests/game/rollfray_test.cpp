// The ball arena: games set up by mode and level, ball physics, chains and their scoring at the capture ring,
// computer cars, tile layouts through the editor's writer and reader, and betting through the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "drawing_fixture.h"
#include "game/minigames/rollfray_arena.h"
#include "game_data.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/random.h"
#include "scripted_input.h"
#include "tests/platform/temp_folder.h"

namespace game::rollfray {
namespace {

// Scripted input whose every frame also moves the fake clock on, so that the timed screens pass in a few frames.
class ClockedInput final : public platform::InputSource {
public:
    // The clock is held by reference and must outlive this source.
    ClockedInput(platform::FakeClock& clock, int32_t step) : clock_(clock), step_(step) {}
    void poll(platform::InputEvents& events) override {
        // The clock moves before the frame is handed over, so whoever polls already sees the later
        // time when it acts on the frame's keys.
        clock_.advance(step_);
        frames_.poll(events);
    }
    std::string clipboardText() override { return ""; }
    void addFrame(platform::ScriptedFrame frame) { frames_.addFrame(std::move(frame)); }

private:
    platform::FakeClock& clock_;
    int32_t step_;
    platform::ScriptedInputSource frames_;
};

// The common ground of the arena tests: a scratch folder, a fake clock that moves 100 with every
// polled frame, and a fixed random seed. Most tests build a bare arena, place a few objects and
// call update() on one of them, so that only its own rules act; the helpers below place balls,
// fill a car's chain and read back the texts shown.
class RollfrayTest : public testing::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        folder_.emplace();
        input = std::make_shared<ClockedInput>(clock, 100);
        platform::setInputSource(input);
        // A fixed seed makes random choices repeat from run to run, so a test that counts chance
        // events gives the same count each time.
        platform::seedRandom(7);
    }
    void TearDown() override {
        // The source refers to this fixture's clock, so the platform has to let go of it before
        // the fixture is destroyed.
        platform::setInputSource(nullptr);
        folder_.reset();
        DrawingTest::TearDown();
    }

    void escapeFrame() { input->addFrame(testing::keyHitsFrame({platform::key::kEscape})); }
    void keyFrame(int key) { input->addFrame(testing::keyHitsFrame({key})); }

    // An arena without walls, shooters or cars, in the given mode with the target colour and number.
    std::unique_ptr<rollfray_arena> emptyArena(const std::string& mode, const std::string& colour = "red",
                                               int32_t target = 150) {
        auto arena = std::make_unique<rollfray_arena>();
        arena->gameMode = mode;
        arena->gameModeSetting[0] = colour;
        arena->gameTarget = target;
        return arena;
    }
    // Adds a ball at rest. Its friction of 0.995 slows it a little, so tests that compare exact
    // speeds set the friction to 1 afterwards. The arena and the caller share the ball, which lets
    // a test inspect it after a delivery.
    static BallPtr ballOf(rollfray_arena& arena, const std::string& colour, double x, double y) {
        auto ball = std::make_shared<rollfray_ball>();
        ball->x = x, ball->y = y, ball->friction = 0.995f;
        ball->setColour(colour);
        arena.addObjectToArena(ball);
        return ball;
    }
    static BallPtr multiplierOf(rollfray_arena& arena) {
        auto ball = std::make_shared<rollfray_multiplier>();
        ball->setColour("multiply x 2");
        arena.addObjectToArena(ball);
        return ball;
    }
    // Puts balls straight into the chain, from slot 0 on, without driving over them. Marking them
    // collected keeps them in step with the cargo. The index is not checked, so callers pass no
    // more than the ten balls a chain holds.
    static void load(rollfray_car& car, const std::vector<BallPtr>& balls) {
        for (std::size_t i = 0; i < balls.size(); ++i) {
            balls[i]->collected = 1;
            car.cargo[i] = balls[i];
        }
    }
    static std::vector<std::string> textsIn(const rollfray_arena& arena) {
        std::vector<std::string> found;
        for (const auto& object : arena.objects)
            if (auto* t = dynamic_cast<rollfray_text*>(object.get())) found.push_back(t->txt);
        return found;
    }

    // Every glyph the arena's bitmap font drew this test, read back from the sheet cells its quads show, one after
    // another (spaces draw nothing, so they are missing).
    static std::string drawnText() {
        const auto font = FonText::Create("data/images/rollfray/font.png", 0);
        EXPECT_TRUE(font) << fonTextError();
        // EXPECT_TRUE reports a failure but goes on, so the missing font has to be caught here
        // before it is used.
        if (!font) return "";
        std::string all;
        for (const auto& call : platform::recordingBackend()->calls()) {
            if (call.kind != platform::DrawKind::Image) continue;
            // Works backward from a drawn cell to its character: the first code whose cell starts
            // at the same source point is taken. Should two codes share a cell, the lower one is
            // read back.
            for (int code = 0; code < FonText::kGlyphs; ++code) {
                const auto c = static_cast<unsigned char>(code);
                if (font->defines(c) && font->glyphX(c) == call.sourceX && font->glyphY(c) == call.sourceY) {
                    all += static_cast<char>(c);
                    break;
                }
            }
        }
        return all;
    }

    std::optional<ScopedTempFolder> folder_;
    platform::FakeClock clock;
    std::shared_ptr<ClockedInput> input;
};

// ---- Set-up ----

TEST_F(RollfrayTest, ModeAndLevelChooseComputerCarsTargetAndBalls) {
    struct Case {
        const char* mode;
        int32_t level, ai, target, balls;
        const char* colour;
    } cases[] = {
        {"normal", 0, 0, 300, 50, "red"},  {"normal", 4, 3, 150, 25, "red"},   {"normal", 7, 3, 150, 5, "red"},
        {"GetOnly", 4, 1, 4, 25, "green"}, {"collectx", 5, 3, 8, 12, "white"}, {"other", 1, 3, 150, 5, "red"},
    };
    // One arena serves all the cases, so each buildGame must also replace the cars and settings
    // that the case before it left.
    rollfray_arena arena;
    for (const Case& c : cases) {
        arena.buildGame(c.mode, c.level, 0, 0);
        const auto cars = arena.getPlayers();
        // The lambda returns the cast pointer itself; a player's car gives null, which counts as
        // no.
        const auto computers = std::count_if(cars.begin(), cars.end(),
                                             [](const CarPtr& car) { return dynamic_cast<rollfray_ai*>(car.get()); });
        EXPECT_EQ(computers, c.ai) << c.mode << c.level;
        EXPECT_EQ(arena.startScore, c.target) << c.mode << c.level;
        EXPECT_EQ(arena.minBalls, c.balls) << c.mode << c.level;
        EXPECT_EQ(arena.gameModeSetting[0], c.colour) << c.mode << c.level;
        EXPECT_EQ(arena.gameTarget, c.target) << c.mode << c.level;
    }
}

TEST_F(RollfrayTest, TwoPlayerCarsTakeTheFirstPlacesAndDoNotOutliveTheirGame) {
    rollfray_arena arena;
    arena.buildGame("twoplayer", 0, 2, 40);
    auto cars = arena.getPlayers();
    ASSERT_EQ(cars.size(), 4u);
    EXPECT_EQ(arena.startScore, 40);
    EXPECT_EQ(cars[0]->name, "P1");
    EXPECT_EQ(cars[1]->name, "P2");
    // Computer cars at start positions 3 and 4: above and below the centre.
    EXPECT_EQ(cars[2]->name, "AI 1");
    EXPECT_EQ(cars[2]->x, 400);
    EXPECT_EQ(cars[2]->y, 260);
    EXPECT_EQ(cars[3]->y, 340);
    // Each car heads away from the centre.
    EXPECT_NEAR(cars[0]->angle, -180, 1e-9);
    // Angles follow the screen, where y grows downward, so -90 points up: this car stands at y
    // 260, above the centre at 300.
    EXPECT_NEAR(cars[2]->angle, -90, 1e-9);

    arena.buildGame("normal", 0, 0, 0);
    cars = arena.getPlayers();
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0]->name, "VARK");
    EXPECT_TRUE(dynamic_cast<rollfray_player*>(cars[0].get()));
}

TEST_F(RollfrayTest, GeometryHelpers) {
    EXPECT_NEAR(FindAngle(10, 0, 0, 0), 0, 1e-9);   // towards +x
    EXPECT_NEAR(FindAngle(0, 10, 0, 0), 90, 1e-9);  // towards +y (down the screen)
    EXPECT_NEAR(FindAngle(-10, 0, 0, 0), 180, 1e-9);
    EXPECT_NEAR(FindAngle(0, -10, 0, 0), 270, 1e-9);
    // CalcAngle gives the signed short way from the first heading to the second, across 360 where
    // needed: 350 to 10 is +20, not -340.
    EXPECT_EQ(CalcAngle(350, 10), 20);
    EXPECT_EQ(CalcAngle(10, 350), -20);
    // The true distance is the root of 9 + 24.01, about 5.75; the result 5 shows that the fraction
    // is cut off, not rounded.
    EXPECT_EQ(findDistance(0, 0, 3, 4.9), 5);
    // A centre 9 from the line is inside the radius of 10 and hits, while one exactly 10 away only
    // touches and does not count.
    EXPECT_EQ(LineToCircle(0, 0, 100, 0, 50, 9, 10), 1);
    EXPECT_EQ(LineToCircle(0, 0, 100, 0, 50, 10, 10), 0);
    EXPECT_EQ(LineToCircle(0, 0, 100, 0, 115, 0, 10), 0);  // beyond the end of the segment
}

TEST_F(RollfrayTest, TheArenaKeepsItsObjectsInDrawingOrderWithEqualDepthsInTheOrderAdded) {
    auto arena = emptyArena("normal");
    std::vector<ObjectPtr> added;
    for (const int32_t z : {2, 0, 1, 0, 2, -1}) {
        auto object = std::make_shared<rollfray_object>();
        object->z = z;
        arena->addObjectToArena(object);
        added.push_back(object);
    }
    // By depth: -1 is number 5, the two 0s are 1 and 3, the 1 is 2, and the two 2s are 0 and 4.
    // Within a depth the lower number, added earlier, stays first.
    const std::vector<ObjectPtr> expected = {added[5], added[1], added[3], added[2], added[0], added[4]};
    EXPECT_EQ(arena->objects, expected);
}

// ---- Balls ----

TEST_F(RollfrayTest, OverlappingBallsPartAtTheFirstBallsSpeedAndBallsBounceOffWalls) {
    auto arena = emptyArena("normal");
    auto a = ballOf(*arena, "red", 100, 100);
    auto b = ballOf(*arena, "red", 110, 100);
    // Friction 1 takes nothing off the speeds, so the results can be compared with the exact
    // starting values.
    a->friction = b->friction = 1;
    a->vx = 3;
    // Only the first ball is updated, yet both speeds change: the balls are 10 apart and overlap,
    // so its update turns its own 3 into -3 and gives the resting ball 3.
    a->update();
    EXPECT_NEAR(a->vx, -3, 1e-5);
    EXPECT_NEAR(b->vx, 3, 1e-5);
    EXPECT_NEAR(a->vy, 0, 1e-9);

    // A wall along y = 200: a ball moving down into it comes back up with its sideways speed kept.
    arena->addLineAt(0, 200, 400, 200);
    // At x 300 the ball is far from the two at 100 and 110, so only the wall can change its
    // course.
    auto c = ballOf(*arena, "red", 300, 190);
    c->friction = 1;
    c->vx = 1, c->vy = 2;
    c->update();
    EXPECT_NEAR(c->vy, -2, 1e-9);
    EXPECT_NEAR(c->vx, 1, 1e-9);
}

TEST_F(RollfrayTest, ASlowBallOnlySometimesTestsForCollisions) {
    auto arena = emptyArena("normal");
    auto a = ballOf(*arena, "red", 100, 100);
    auto b = ballOf(*arena, "red", 105, 100);
    a->friction = 1;
    int bumps = 0;
    // Each round restores the speeds and the place, which makes it a separate trial. The balls
    // overlap throughout, so a speed on the second ball means that this update did test for
    // collisions. At one in 40, 400 rounds give about 10; the limits leave wide room for chance.
    for (int i = 0; i < 400; ++i) {
        a->vx = 0.1, a->vy = 0, b->vx = 0;
        a->x = 100;
        a->update();
        if (b->vx != 0) ++bumps;
    }
    // About one update in 40.
    EXPECT_GT(bumps, 2);
    EXPECT_LT(bumps, 30);
}

TEST_F(RollfrayTest, ABallInsideTheRingDriftsOutAndAnEmptyCarCrossesItWithoutEffect) {
    auto arena = emptyArena("normal");
    auto ring = arena->addCaptureAt(400, 300, 43);
    auto ball = ballOf(*arena, "red", 420, 300);
    auto car = arena->addCarAt("x", 400, 300, "ai");
    car->score = 50;
    ring->update();
    // The ball lies 20 to the right of the ring's centre, so the push away from the centre is
    // along +x only. The car stands on the centre with no chain, and so neither moves nor scores.
    EXPECT_NEAR(ball->vx, 0.1, 1e-9);
    EXPECT_NEAR(ball->vy, 0, 1e-9);
    EXPECT_EQ(car->vx, 0);
    EXPECT_EQ(car->score, 50);
    EXPECT_TRUE(textsIn(*arena).empty());
}

// ---- Chains and scoring ----

TEST_F(RollfrayTest, MultipliersMultiplyTheChain) {
    auto arena = emptyArena("normal");
    // Red counts 1. Three reds give 3, and a multiplier alone gives 0 but still reports its 2. The
    // first two cases are full chains of ten and come out higher than the plain product: 9 x 2 is
    // 18 and 27 is expected, 8 x 4 is 32 and 40 is expected, in both cases the sum of the reds
    // once more.
    struct Case {
        int reds, multipliers, value, m;
    } cases[] = {{9, 1, 27, 2}, {8, 2, 40, 4}, {3, 0, 3, 0}, {0, 1, 0, 2}};
    for (const Case& c : cases) {
        rollfray_car car;
        std::vector<BallPtr> balls;
        for (int i = 0; i < c.reds; ++i) balls.push_back(ballOf(*arena, "red", 0, 0));
        for (int i = 0; i < c.multipliers; ++i) balls.push_back(multiplierOf(*arena));
        load(car, balls);
        int32_t m = 0;
        EXPECT_EQ(car.countCargoPoints(m), c.value) << c.reds << "+" << c.multipliers;
        EXPECT_EQ(m, c.m) << c.reds << "+" << c.multipliers;
    }
}

TEST_F(RollfrayTest, CarsCollectUpToTenBallsThatThenFlash) {
    auto arena = emptyArena("normal");
    auto car = arena->addCarAt("x", 200, 200, "player 1");
    std::vector<BallPtr> aboard;
    for (int i = 0; i < 9; ++i) aboard.push_back(ballOf(*arena, "red", 0, 0));
    load(*car, aboard);
    // The ball lies 5 from the car, near enough for one update to collect it. The text "2" that
    // appears is the worth of this green ball, not of the chain.
    auto tenth = ballOf(*arena, "green", 205, 200);
    car->update();
    EXPECT_EQ(car->countCargo(), 10);
    EXPECT_EQ(tenth->collected, 1);
    EXPECT_EQ(tenth->collidable, 0);
    EXPECT_EQ(aboard[0]->flashy, 1);
    EXPECT_EQ(textsIn(*arena), std::vector<std::string>({"2"}));

    // Placed at the car's present position, in case the update moved it, so that a full chain is
    // the only reason for leaving the ball.
    auto eleventh = ballOf(*arena, "red", car->x, car->y);
    car->update();
    EXPECT_EQ(eleventh->collected, 0);
    EXPECT_EQ(car->countCargo(), 10);
}

TEST_F(RollfrayTest, ADeliveryReachingOrPassingZeroWinsWithTheScoreShownAsZero) {
    // Five reds are worth 5. From 5 the score lands on 0 exactly; from 3 it would pass to -2, and
    // 0 is expected there too.
    for (int32_t startScore : {5, 3}) {
        auto arena = emptyArena("normal");
        auto ring = arena->addCaptureAt(400, 300, 43);
        auto car = arena->addCarAt("vark", 400, 300, "player 1");
        car->score = startScore;
        std::vector<BallPtr> chain;
        for (int i = 0; i < 5; ++i) chain.push_back(ballOf(*arena, "red", 0, 0));
        load(*car, chain);
        escapeFrame();  // ends the winner screen
        ring->update();
        EXPECT_EQ(car->score, 0) << startScore;
        EXPECT_EQ(car->countCargo(), 0);
        EXPECT_EQ(chain[0]->disabled, 1);
        EXPECT_EQ(arena->highestChain, 5);
        // The car was added as "vark"; the winner's name comes back in capitals. The update hands
        // it over and clears it, so a second call does not report the same win again.
        EXPECT_EQ(arena->update(), "VARK");
        EXPECT_EQ(arena->update(), "");  // handed out once
    }
}

TEST_F(RollfrayTest, AComputerCarsWinIsReportedAsAI) {
    auto arena = emptyArena("normal");
    auto ring = arena->addCaptureAt(400, 300, 43);
    auto car = arena->addCarAt("AI 1", 400, 300, "ai");
    car->score = 1;
    load(*car, {ballOf(*arena, "white", 0, 0)});
    escapeFrame();
    ring->update();
    // The car's number is dropped: "AI 1" wins as plain "AI", so the caller need not know how many
    // computer cars there were.
    EXPECT_EQ(arena->update(), "AI");
}

TEST_F(RollfrayTest, ADeliveryShortOfTheTargetScoresAndShowsItsValue) {
    auto arena = emptyArena("normal");
    auto ring = arena->addCaptureAt(400, 300, 43);
    auto car = arena->addCarAt("vark", 400, 300, "player 1");
    car->score = 100;
    const auto blue = ballOf(*arena, "blue", 0, 0), multiplier = multiplierOf(*arena);
    // Blue is worth 6 and the multiplier doubles it: 100 - 12 leaves 88. As the first delivery in
    // this arena it is also the highest chain so far, hence the extra text.
    load(*car, {blue, multiplier});
    ring->update();
    EXPECT_EQ(car->score, 88);
    EXPECT_EQ(car->countCargo(), 0);
    // The delivered balls stay in the arena's list, disabled, until the game ends.
    for (const auto& ball : {blue, multiplier}) {
        EXPECT_TRUE(ball->disabled);
        EXPECT_NE(std::find(arena->objects.begin(), arena->objects.end(), ball), arena->objects.end());
    }
    const auto shown = textsIn(*arena);
    for (const char* text : {"NEW HIGH CHAIN", "12", "X2"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;
    EXPECT_NE(car->scoreDip, 0);
}

TEST_F(RollfrayTest, ADeliveredBallUnderACarIsNotCollectedAgain) {
    auto arena = emptyArena("normal");
    auto car = arena->addCarAt("vark", 200, 200, "player 1");
    auto delivered = ballOf(*arena, "red", 200, 200);
    // A delivered ball stays in the arena's list, so being disabled is what must keep a car
    // standing right on it from picking it up.
    delivered->disable();
    car->update();
    EXPECT_EQ(car->countCargo(), 0);
    EXPECT_EQ(delivered->collected, 0);
}

TEST_F(RollfrayTest, InGetOnlyAMixedChainIsDestroyedWithoutScoring) {
    auto arena = emptyArena("getonly", "red", 4);
    auto ring = arena->addCaptureAt(400, 300, 43);
    auto car = arena->addCarAt("vark", 400, 300, "player 1");
    car->score = 4;
    std::vector<BallPtr> chain;
    for (int i = 0; i < 4; ++i) chain.push_back(ballOf(*arena, "red", 0, 0));
    chain.push_back(ballOf(*arena, "green", 0, 0));
    load(*car, chain);
    // Four reds and a green: the strict count refuses the chain with -1 because of the green ball,
    // while the NotOnly form accepts it with 1. The colour may be given in either case.
    EXPECT_EQ(car->StringContainsColourTimes("RED", 4), -1);
    EXPECT_EQ(car->StringContainsColourTimesNotOnly("red", 4), 1);
    ring->update();
    // The score stays at 4 and the chain is still lost: a wrong chain costs its balls but no
    // points.
    EXPECT_EQ(car->score, 4);
    EXPECT_EQ(car->countCargo(), 0);
    EXPECT_EQ(chain[4]->disabled, 1);
    const auto shown = textsIn(*arena);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "NO!!!"), shown.end());
    EXPECT_EQ(arena->update(), "");
}

// ---- Computer cars ----

TEST_F(RollfrayTest, DifficultyLevelsOutsideOneToSixTakeTheNearestTuning) {
    struct Case {
        int32_t level;
        float turnSpeed, powerAdd, maxPower;
    } cases[] = {{0, 1.8f, 0.006f, 0.1f}, {-3, 1.8f, 0.006f, 0.1f}, {3, 2.2f, 0.007f, 0.14f}, {9, 3.0f, 0.0081f, 0.2f}};
    // Level 0 and level -3 share the lowest tuning and level 9 gets the highest, so a caller may
    // pass an unchecked level. Only powerDec is the same in every case.
    for (const Case& c : cases) {
        rollfray_ai car;
        car.setDifficulty(c.level);
        EXPECT_EQ(car.turnSpeed, c.turnSpeed) << c.level;
        EXPECT_EQ(car.powerAdd, c.powerAdd) << c.level;
        EXPECT_EQ(car.maxPower, c.maxPower) << c.level;
        EXPECT_EQ(car.powerDec, 0.0106f);
    }
}

TEST_F(RollfrayTest, AComputerCarDrivesToABallAndCollectsIt) {
    auto arena = emptyArena("normal");
    arena->addCaptureAt(700, 500, 43);
    auto car = std::static_pointer_cast<rollfray_ai>(arena->addCarAt("AI 1", 200, 300, "ai"));
    car->setDifficulty(3);
    // A score far above the worth of one red keeps the car hunting; with a low score it would turn
    // for the ring once its chain was worth enough.
    car->score = 100;
    car->angle = 90;  // facing away from the ball at first
    auto ball = ballOf(*arena, "red", 400, 150);
    int frames = 0;
    // The limit ends the test with a failure, rather than a hang, if the car circles the ball
    // without reaching it.
    while (!ball->collected && frames < 2000) {
        arena->update();
        ++frames;
    }
    EXPECT_TRUE(car->cargoContains(*ball)) << "after " << frames << " frames";
    EXPECT_EQ(car->AIdata[rollfray_ai::AI_BALL], ball);
}

TEST_F(RollfrayTest, AComputerCarHeadsHomeOnceItsChainIsWorthItsScore) {
    auto arena = emptyArena("normal");
    arena->addCaptureAt(700, 500, 43);
    auto car = std::static_pointer_cast<rollfray_ai>(arena->addCarAt("AI 1", 200, 300, "ai"));
    car->score = 5;
    car->state = "idle";
    // White is worth 5. With a score of 5 the chain is enough to win and the car goes home; with 6
    // it falls one short and the car looks for another ball. The state is set to idle before each
    // update to make the car decide afresh.
    load(*car, {ballOf(*arena, "white", 0, 0)});
    car->update();
    EXPECT_EQ(car->state, "home");
    car->score = 6;
    car->state = "idle";
    car->update();
    EXPECT_EQ(car->state, "ball");
}

// A computer car's bank follows the change of heading this frame: a turn to lower headings (more than 0.1) banks
// one way, anything else, driving straight included, the other.
TEST_F(RollfrayTest, AComputerCarBanksOneWayTurningDownAndTheOtherWayOtherwise) {
    auto arena = emptyArena("normal");
    arena->addCaptureAt(700, 500, 43);
    auto car = std::static_pointer_cast<rollfray_ai>(arena->addCarAt("AI 1", 200, 300, "ai"));
    car->angle = 90;
    car->frame = 0;
    car->state = "idle";  // decides where to go, without steering yet
    car->update();
    EXPECT_EQ(car->angle, 90);
    // The heading did not change, which counts as not turning down, so the bank moves one step up
    // from 0.
    EXPECT_EQ(car->frame, car->frameChangeSpeed);
}

TEST_F(RollfrayTest, RankingPrefersPointsThenNearnessAndSeesANearerComputerCar) {
    auto arena = emptyArena("normal");
    auto near = arena->addCarAt("AI 1", 100, 100, "ai");
    auto far = std::static_pointer_cast<rollfray_ai>(arena->addCarAt("AI 2", 600, 100, "ai"));
    auto red = ballOf(*arena, "red", 150, 100);
    auto blue = ballOf(*arena, "blue", 500, 100);
    auto redFar = ballOf(*arena, "red", 300, 100);
    rollfray_bestball ranking;
    const auto best = ranking.getBestBall(*arena, *near);
    ASSERT_EQ(best.size(), 3u);
    // Points come before distance: blue is 400 from this car and the nearer red only 50, yet blue
    // leads the ranking.
    EXPECT_EQ(best[0], blue);
    EXPECT_EQ(best[1], red);  // equal points keep their order
    // Despite the method's name the answer here is the blue ball, 100 from the car, while the
    // nearest red is 300 away. Asking by colour gives that red one.
    EXPECT_EQ(ranking.getClosestRed(*arena, *far), blue);
    EXPECT_EQ(ranking.getClosestColour(*arena, *far, "RED"), redFar);

    std::static_pointer_cast<rollfray_ai>(near)->AIdata[rollfray_ai::AI_BALL] = red;
    far->AIdata[rollfray_ai::AI_BALL] = red;
    // Both cars aim at the same ball, 50 from one and 450 from the other. Only the farther car is
    // told that another is likely to get it.
    EXPECT_EQ(ranking.anotherCarLikelyToGetIt(*arena, *far, red), 1);
    EXPECT_EQ(ranking.anotherCarLikelyToGetIt(*arena, *near, red), 0);
    EXPECT_EQ(far->isSomeoneOnMyBall(), 1);
}

// ---- Tile layouts ----

TEST_F(RollfrayTest, ALayoutSavedByTheEditorIsReadBackByTheNextArena) {
    std::filesystem::create_directories("data/text/rollfray");
    rollfray_arena editor;
    // The pattern differs along columns and rows (column 1 of row 0 holds 7, row 1 of column 0
    // holds 3), so a layout read back with the two swapped would not match.
    for (int c = 0; c < kTileGrid; ++c)
        for (int r = 0; r < kTileGrid; ++r) editor.tiles[c][r] = (c * 7 + r * 3) % 50;
    const auto painted = editor.tiles;
    ASSERT_TRUE(editor.saveTiles());
    const std::string first = editor.defaultLevel;
    EXPECT_EQ(first.substr(0, 8), " 0 7 14 ");  // row 0, columns 0, 1, 2

    rollfray_arena next;
    // A new arena takes its default layout from the saved file when it is constructed; the tiles
    // themselves are filled only by loadTiles.
    EXPECT_EQ(next.defaultLevel, first);
    next.loadTiles(next.defaultLevel);
    EXPECT_EQ(next.tiles, painted);

    // A second save keeps the first layout in the backup; both files end their line with CR LF.
    next.tiles[0][0] = 42;
    ASSERT_TRUE(next.saveTiles());
    EXPECT_EQ(get(kLayoutBackupFile), first + "\r\n");
    EXPECT_EQ(get(kLayoutFile).substr(0, 4), " 42 ");
}

TEST_F(RollfrayTest, AShortOrDamagedLayoutLoadsZerosWhereFieldsAreMissing) {
    rollfray_arena arena;
    arena.loadTiles(" 5 x 7");
    EXPECT_EQ(arena.tiles[0][0], 5);
    // A field that is not a number still takes its place: "x" gives 0 in column 1, and the 7 after
    // it lands in column 2, not column 1. Beyond the end of the text the tiles are 0.
    EXPECT_EQ(arena.tiles[1][0], 0);
    EXPECT_EQ(arena.tiles[2][0], 7);
    EXPECT_EQ(arena.tiles[3][0], 0);
    EXPECT_EQ(arena.tiles[30][30], 0);
}

TEST_F(RollfrayTest, ScreenshotsNeverOverwriteAnEarlierOne) {
    std::ofstream("rollfray_000.png") << "taken";
    // The number after the prefix goes up until a free name is found: 000 is taken, so 001 is
    // written.
    ScreenshotPNG("rollfray_");
    EXPECT_TRUE(std::filesystem::exists("rollfray_001.png"));
    EXPECT_EQ(get("rollfray_000.png"), "taken");
}

// ---- Entry points and betting ----

TEST(RollfrayBetting, RewardsAndLevelsGrowWithTheBet) {
    struct Case {
        int32_t bet, level, reward;
    } cases[] = {{100, 1, 100}, {900, 1, 900}, {1000, 2, 2000}, {1900, 2, 3800}, {5000, 6, 30000}};
    // The level is 1 plus the whole thousands of the bet, and the reward is the bet times the
    // level: 1900 gives level 2 and 3800, 5000 gives level 6 and 30000.
    for (const Case& c : cases) {
        int32_t level = 0;
        EXPECT_EQ(rollfray_arena::getDifficulty("Normal", c.bet, level), c.reward) << c.bet;
        EXPECT_EQ(level, c.level) << c.bet;
    }
    int32_t level = 0;
    // In this mode the bet has no influence: 3000 would be level 4 in the normal mode.
    EXPECT_EQ(rollfray_arena::getDifficulty("getonly", 3000, level), 100);
    EXPECT_EQ(level, 1);
}

class RollfrayMenuTest : public RollfrayTest {
protected:
    void SetUp() override {
        RollfrayTest::SetUp();
        // The menus draw with the real font and pictures. They are copied after the base set-up,
        // which creates the scratch folder that receives them.
        testing::copyGameData("data/fonts");
        testing::copyGameData("data/images/rollfray");
    }
    // A frame in which the key is down but not newly hit, for controls that react to holding.
    void heldFrame(int key) {
        platform::ScriptedFrame frame;
        frame.held = {key};
        input->addFrame(frame);
    }
};

TEST_F(RollfrayMenuTest, TheEditorDrawsItsTilesTakesItsOwnScreenshotsAndQEndsTheProgram) {
    rollfray_arena editor;
    ASSERT_FALSE(editor.images[rollfray_arena::IMAGE_TILES]) << "no assets loaded";
    int32_t tile = 1;
    keyFrame(platform::key::kF12);
    // Forgets earlier drawing, so that the count below covers this one step: at least one draw for
    // each tile of the grid.
    platform::recordingBackend()->clearCalls();
    EXPECT_TRUE(editor.createModeStep(tile));
    const auto sheet = editor.images[rollfray_arena::IMAGE_TILES];
    ASSERT_TRUE(sheet) << "the tile sheet loads for its first drawing";
    EXPECT_GE(drawsOf(sheet).size(), static_cast<std::size_t>(kTileGrid * kTileGrid));
    EXPECT_TRUE(std::filesystem::exists("rollfray.png000.png"));

    // In this style the death test starts the program anew and runs this test up to the statement
    // in a child process. Q is queued inside the statement, so only the child ends, with exit code
    // 0.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            keyFrame('Q');
            editor.createModeStep(tile);
        },
        ::testing::ExitedWithCode(0), "");
}

// The menus draw their sine-size texts with the amplitude 20, a share in percent of the glyph's size: glyphs grow
// and shrink by a fifth at most (read as a factor, they would swing to 21 times their size).
TEST_F(RollfrayMenuTest, SineSizeTextsGrowAndShrinkTheirGlyphsByAFifthAtMost) {
    rollfray_arena arena;
    ASSERT_TRUE(arena.loadAssets());
    int32_t money = 1000;
    std::string screen = "main", item = "bet";
    input->addFrame({});
    platform::recordingBackend()->clearCalls();
    EXPECT_TRUE(arena.menuStep(money, screen, item));
    const auto glyphs = drawsOf(arena.FT->sheet());
    // Enough glyphs must have been drawn, or the loop below would pass with nothing to check.
    ASSERT_GT(glyphs.size(), 20u);
    const auto block = static_cast<float>(arena.FT->blockHeight());
    for (const auto& glyph : glyphs) {
        EXPECT_GE(glyph.height, 0.8f * block - 0.01f);
        EXPECT_LE(glyph.height, 1.2f * block + 0.01f);
    }
    arena.releaseAssets();
}

TEST_F(RollfrayMenuTest, EscapeDuringAGameCountsAsAComputerWin) {
    rollfray_arena arena;
    escapeFrame();  // the wait screen's first phase cannot be skipped
    // At 100 a frame these move the clock on by 8000, past the wait screen, so that the second
    // Escape reaches the game itself.
    for (int i = 0; i < 80; ++i) input->addFrame({});
    escapeFrame();
    EXPECT_EQ(arena.miniGame(1), "ai");
    EXPECT_TRUE(arena.objects.empty());
    EXPECT_EQ(arena.FT, nullptr);
}

TEST_F(RollfrayMenuTest, ALostBetTakesTheStakeAndABetCannotExceedTheMoney) {
    rollfray_arena arena;
    keyFrame(platform::key::kEnter);  // BET & PLAY
    input->addFrame({});
    heldFrame(platform::key::kRight);  // $150 - $100 is not more than $100: the bet stays $100
    heldFrame(platform::key::kRight);
    input->addFrame({});
    keyFrame(platform::key::kDown);  // GO!
    keyFrame(platform::key::kEnter);
    for (int i = 0; i < 80; ++i) input->addFrame({});  // the wait screen, then the game
    escapeFrame();                                     // give up the game
    input->addFrame({});                               // the loss screen shows
    keyFrame(platform::key::kEnter);                   // leave the loss screen
    keyFrame(platform::key::kUp);                      // QUIT
    keyFrame(platform::key::kEnter);
    // enterMenu returns only when the menu is left, so every key has to be queued before this
    // call. The lost stake of 100 leaves 50 of 150.
    EXPECT_EQ(arena.enterMenu(150), 50);
    const std::string shown = drawnText();
    // The texts are searched without spaces, because the font draws nothing for them.
    EXPECT_NE(shown.find("BET:<$100>"), std::string::npos);
    EXPECT_EQ(shown.find("BET:<$200>"), std::string::npos);
    EXPECT_NE(shown.find("Youlost$100"), std::string::npos);
}

TEST_F(RollfrayMenuTest, TheEditorIsOfferedOnlyAboveTwentyFiveThousand) {
    for (int32_t money : {25000, 25001}) {
        rollfray_arena arena;
        keyFrame(platform::key::kUp);    // from BET & PLAY up to QUIT
        keyFrame(platform::key::kUp);    // to EDIT ARENA, or to TWO PLAYER without it
        // One step back down lands on QUIT whichever entry lies above it, so the same keys leave
        // the menu with and without the editor.
        keyFrame(platform::key::kDown);  // back to QUIT either way
        keyFrame(platform::key::kEnter);
        // Drops what the round before drew, or its menu texts would be found again in this one.
        platform::recordingBackend()->clearCalls();
        EXPECT_EQ(arena.enterMenu(money), money);
        EXPECT_EQ(drawnText().find("EDITARENA") != std::string::npos, money > 25000) << money;
    }
}

}  // namespace
}  // namespace game::rollfray

// The line puzzle: the crossing test, the closed chain it builds, solving it by dragging a point, and the
// results of its modal loop.
#include "game/minigames/line_puzzle.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "drawing_fixture.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "scripted_input.h"

namespace game::task_linegame {
namespace {

TEST(LinePuzzleCrossing, OnlySegmentsThatCrossInsideBothCount) {
    struct Case {
        float x1, y1, x2, y2, x3, y3, x4, y4;
        bool cross;
        const char* what;
    } cases[] = {
        {0, 0, 10, 10, 0, 10, 10, 0, true, "an X"},
        {0, 0, 10, 10, 10, 10, 20, 0, false, "a shared end point"},
        {0, 0, 10, 0, 0, 5, 10, 5, false, "parallel"},
        {0, 0, 10, 0, 5, 0, 15, 0, false, "overlapping on one line"},
        {0, 0, 10, 0, 5, 0, 5, 10, false, "one end touching the other segment"},
        {0, 0, 4, 4, 6, 0, 10, -4, false, "apart"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinesCross(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.cross) << c.what;
}

class LinePuzzleTest : public testing::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        input = std::make_shared<platform::ScriptedInputSource>();
        platform::setInputSource(input);
    }
    void TearDown() override {
        platform::setInputSource(nullptr);
        DrawingTest::TearDown();
    }
    // A puzzle of four points joined in order and back to the first.
    static Puzzle chainThrough(std::initializer_list<std::pair<int, int>> at) {
        Puzzle puzzle;
        std::vector<PointPtr> points;
        for (auto [x, y] : at) {
            auto p = std::make_shared<task_linegame_point>();
            p->x = x, p->y = y, p->radius = 10;
            points.push_back(p);
        }
        for (std::size_t i = 0; i < points.size(); ++i)
            puzzle.lines.push_back({points[i], points[(i + 1) % points.size()]});
        puzzle.active = 1;
        return puzzle;
    }
    static platform::ScriptedFrame mouseFrame(int x, int y, bool held) {
        platform::ScriptedFrame frame = testing::mouseAtFrame(x, y);
        if (held) frame.mouseHeld = {1};
        return frame;
    }

    platform::FakeClock clock;
    std::shared_ptr<platform::ScriptedInputSource> input;
};

TEST_F(LinePuzzleTest, ASprayOfFiveIsAClosedChainOfFourPointsOnScreen) {
    Puzzle puzzle;
    puzzle.createRandomSpray(5);
    ASSERT_EQ(puzzle.lines.size(), 4u);
    std::map<task_linegame_point*, int> ends;
    for (const auto& line : puzzle.lines) {
        ++ends[line.p1.get()];
        ++ends[line.p2.get()];
    }
    EXPECT_EQ(ends.size(), 4u);
    for (auto [point, count] : ends) {
        EXPECT_EQ(count, 2);
        EXPECT_EQ(point->radius, 10.0f);
        EXPECT_TRUE(point->x >= 30 && point->x <= 770 && point->y >= 30 && point->y <= 570);
    }
    EXPECT_EQ(puzzle.lines.back().p1, puzzle.firstPoint);
    EXPECT_EQ(puzzle.active, 1);
}

TEST_F(LinePuzzleTest, DraggingAPointOutOfTheTangleWinsAfterOneMove) {
    // The diagonals of this chain cross; moving the last point above the top edge untangles it.
    Puzzle puzzle = chainThrough({{100, 100}, {300, 300}, {300, 100}, {100, 300}});
    input->addFrame(mouseFrame(100, 300, false));
    input->addFrame(mouseFrame(100, 300, true));
    input->addFrame(mouseFrame(200, 40, true));
    input->addFrame(mouseFrame(200, 40, false));
    EXPECT_EQ(puzzle.step(), std::nullopt);
    EXPECT_GT(puzzle.countOverlapping(), 0);
    const auto tangled = callsOf(platform::DrawKind::Line);
    EXPECT_EQ(tangled[0].state.red, 255);  // the first line crosses the third: red
    EXPECT_EQ(tangled[0].state.green, 0);
    platform::recordingBackend()->clearCalls();
    EXPECT_EQ(puzzle.step(), std::nullopt);  // grabbed: no win test while the button is held
    EXPECT_EQ(puzzle.step(), std::nullopt);
    EXPECT_EQ(puzzle.step(), std::optional<std::string>("win"));
    EXPECT_EQ(puzzle.moves, 1);
    EXPECT_EQ(puzzle.lines[2].p2->x, 200);
    EXPECT_EQ(puzzle.lines[2].p2->y, 40);
    EXPECT_EQ(texts().back(), "MOVES: 1");
    const auto lines = callsOf(platform::DrawKind::Line);
    ASSERT_GE(lines.size(), 8u);
    for (std::size_t i = lines.size() - 8; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].state.red, 0) << i;
        EXPECT_EQ(lines[i].state.green, 255) << i;
    }
}

TEST_F(LinePuzzleTest, EscapeLosesAndLeavesTheOutTextAlone) {
    // While the button is held the puzzle is not tested for a win, so only Escape ends it.
    platform::ScriptedFrame escape = mouseFrame(0, 0, true);
    escape.hits = {platform::key::kEscape};
    input->addFrame(escape);
    std::string out = "unchanged";
    EXPECT_EQ(createNewLineGame(1, 5, out), "lose");
    EXPECT_EQ(out, "unchanged");
    EXPECT_EQ(platform::currentDrawState().lineWidth, 1.0f);
}

TEST_F(LinePuzzleTest, ALargeCountBuildsThatManyPointsLessOne) {
    input->addFrame(testing::keyHitsFrame({platform::key::kEscape}));
    std::string out;
    EXPECT_EQ(createNewLineGame(1, 100, out), "lose");
    EXPECT_EQ(callsOf(platform::DrawKind::Line).size(), 2u * 99u);  // 99 lines in the chain, each drawn twice
}

TEST_F(LinePuzzleTest, ATriangleCannotTangleSoItIsWonOnTheFirstFrame) {
    std::string out;
    EXPECT_EQ(createNewLineGame(1, 4, out), "win");
    EXPECT_EQ(out, "quit");  // a single game shows no closing screen

    input->addFrame({});
    input->addFrame(testing::keyHitsFrame({platform::key::kEnter}));
    EXPECT_EQ(createNewLineGame(0, 4, out), "win");
    EXPECT_EQ(out, "another");
    const auto shown = texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Well done, you completed the circuit in 0 moves."), shown.end());
}

TEST_F(LinePuzzleTest, ACountTooSmallForALineStillMakesAPuzzleThatCanBeWon) {
    for (const int32_t difficulty : {2, 0, -7}) {
        input->addFrame(testing::keyHitsFrame({platform::key::kEscape}));  // ends a puzzle that cannot be won
        std::string out;
        EXPECT_EQ(createNewLineGame(1, difficulty, out), "win") << difficulty;
    }
}

}  // namespace
}  // namespace game::task_linegame

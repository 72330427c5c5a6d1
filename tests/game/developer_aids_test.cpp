// The developer aids: the rolling graphs sample on their schedule, keep their newest samples, track the change
// over 3000 ms and draw inside their box; the ship list shows both ship lists while it is switched on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/developer_aids.h"
#include "game/base/session.h"
#include "game/ships/pirate.h"
#include "game/ships/station.h"
#include "game/universe/star_system.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

using platform::DrawKind;
using testing::recordedCallsOf;

// Drives the graph and the ship panel frame by frame against the fixture's clock and reads back
// what the recording backend stored. The graph tests go through graphFrame, which empties the
// record before drawing, so their checks on texts and lines see the last frame alone. Sampling and
// the change figure depend on elapsed time, so the order and the length of the frames are part of
// each graph test. The ship list test needs no clock steps: it builds a small world and draws the
// panel with its switch off, then on.
class DeveloperAidsTest : public testing::ShipTest {
protected:
    void TearDown() override {
        // The switch is a global, so a test that leaves it on would make the panel draw in later
        // tests too.
        showShipList = 0;
        ShipTest::TearDown();
    }

    // One frame of the graph in the box (100, 200, 200, 50), `ms` after the last.
    void graphFrame(memPointHolder& graph, double value, int32_t ms = 100, int32_t points = 40) {
        clock_.advance(ms);
        platform::recordingBackend()->clearCalls();
        graph.drawMemPoints(100, 200, 200, 50, value, points);
    }
};

TEST_F(DeveloperAidsTest, AGraphSamplesEveryHalfSecondAndKeepsItsNewestSamples) {
    memPointHolder graph("fps");
    graphFrame(graph, 60.7);
    EXPECT_EQ(graph.memPoints, (std::deque<int64_t>{60})) << "the first frame samples at once, truncated";
    // These five frames bring the clock to exactly 500 ms after the first sample, which is not
    // enough; the sixth, at 600 ms, samples. The 61 never shows up, so a sample is the value of
    // its own frame, not an average over the wait.
    for (int i = 0; i < 5; ++i) graphFrame(graph, 61);
    EXPECT_EQ(graph.memPoints.size(), 1u) << "500 ms have not passed yet";
    graphFrame(graph, 62);
    EXPECT_EQ(graph.memPoints, (std::deque<int64_t>{60, 62}));

    // Each step of 501 ms takes one sample, and the limit of 3 points drops the oldest: 60, 62, 1
    // and 2 leave at the front.
    for (int value = 1; value <= 5; ++value) graphFrame(graph, value, 501, 3);
    EXPECT_EQ(graph.memPoints, (std::deque<int64_t>{3, 4, 5}));
}

// The change over the window is the window's start value minus the value: falling counts positive (green),
// rising negative (red).
TEST_F(DeveloperAidsTest, TheDeltaComparesTheValueWithTheStartOfItsThreeSecondWindow) {
    memPointHolder graph("Mem Alloced()");
    graphFrame(graph, 5000);  // the first window ends at once
    EXPECT_EQ(graph.memPointsDeltaInLastSecondD, 5000);
    // The figure still holds the first window's result, 0 - 5000 = -5000, because only 2000 ms
    // have passed.
    graphFrame(graph, 4000, 2000);
    EXPECT_EQ(graph.memPointsDeltaInLastSecond, -5000) << "the window is still open";
    // 2000 + 1001 = 3001 ms closes the window, giving 5000 - 3000 = 2000. The 4000 in between has
    // no influence, and 3000 becomes the start of the next window.
    graphFrame(graph, 3000, 1001);
    EXPECT_EQ(graph.memPointsDeltaInLastSecond, 2000);
    // One more frame inside the new window, so the check on the drawn label does not depend on
    // whether the closing frame already shows the new figure.
    graphFrame(graph, 3000);
    auto texts = recordedCallsOf(DrawKind::Text);
    ASSERT_EQ(texts.size(), 4u);  // value and delta, each with its shadow
    EXPECT_EQ(texts[3].text, "DELTA: 2000");
    EXPECT_EQ(texts[3].state.green, 255);
    EXPECT_EQ(texts[3].state.red, 0);

    graphFrame(graph, 9000, 3001);
    EXPECT_EQ(graph.memPointsDeltaInLastSecond, -6000);
    graphFrame(graph, 9000);
    texts = recordedCallsOf(DrawKind::Text);
    EXPECT_EQ(texts[3].state.red, 255) << "a rising value is red";
}

TEST_F(DeveloperAidsTest, AGraphDrawsItsLineInsideItsBoxAndItsLabelsAboveIt) {
    memPointHolder memory("Mem Alloced()");
    // Steps of 501 ms make every frame a sample, so the last frame draws a graph of three points.
    for (const double bytes : {100.0 * 1048576, 400.0 * 1048576, 123456789.0}) graphFrame(memory, bytes, 501);
    EXPECT_FLOAT_EQ(memory.memPointsUpdateMax, 800.0f * 1048576) << "twice the highest sample";

    const auto texts = recordedCallsOf(DrawKind::Text);
    ASSERT_FALSE(texts.empty());
    // 123456789 / 1048576 = 117.737..., of which five characters remain. Index 1 is the text on
    // top of its shadow at index 0.
    EXPECT_EQ(texts[1].text, "117.7") << "the value in MB, cut to five characters";
    for (const auto& text : texts) EXPECT_LT(text.y, 200) << text.text;

    const auto lines = recordedCallsOf(DrawKind::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].x, 100);
    EXPECT_EQ(lines[0].y, 200) << "the line starts at the box's top-left corner";
    for (const auto& line : lines) {
        EXPECT_GE(line.x2, 100);
        EXPECT_LE(line.x2, 300);
        EXPECT_GE(line.y2, 200);
        EXPECT_LE(line.y2, 250);
    }
    // The step across is the width divided by the three samples held, not by the limit of 40
    // points, so the second line ends 66.7 pixels into the box.
    EXPECT_FLOAT_EQ(lines[1].x2, 100 + 200.0f / 3);
    // 400 MB on a scale of 800 MB is 0.5, and 0.5 x 50 = 25 pixels up from the bottom edge at 250.
    EXPECT_FLOAT_EQ(lines[1].y2, 250 - 25) << "half the scale reaches half the box's height";
    EXPECT_GT(lines[1].state.red, lines[0].state.red) << "higher samples are redder";
    EXPECT_LT(lines[1].state.green, lines[0].state.green);
    EXPECT_EQ(lines[1].state.red, 127) << "255 x 0.5, truncated";
    // The cut comes after the subtraction: 127.5 becomes 127, while 255 less an already cut 127
    // would give 128.
    EXPECT_EQ(lines[1].state.green, 127) << "255 - 255 x 0.5, truncated";

    // Samples of 0 give the graph no scale yet: the line runs along the bottom.
    memPointHolder idle("fps");
    graphFrame(idle, 0);
    graphFrame(idle, 0, 501);
    // The highest sample is 0 here, so a plain division by the scale would give no number, and
    // that would fail this comparison.
    for (const auto& line : recordedCallsOf(DrawKind::Line)) EXPECT_EQ(line.y2, 250);
}

TEST_F(DeveloperAidsTest, TheShipListShowsBothListsOnlyWhileSwitchedOn) {
    const auto home = system::New();
    const auto elsewhere = system::New();
    const auto player = makePlayer();
    player->sys = home;
    const auto base = smallShip::New<station>();
    base->name = "Base";
    base->sys = home;
    const auto far = smallShip::New<station>();
    far->name = "Far";
    far->sys = elsewhere;
    // The raider stays out of specialShips2, so it can be found through the CurrentShips half
    // alone.
    const auto raider = smallShip::New<pirate>();
    raider->name = "Raider";
    raider->distanceToPlayer = 1234;
    addToSpecialShips2(base);
    addToSpecialShips2(far);

    platform::recordingBackend()->clearCalls();
    drawShipListPanel(18, 68, 650, 452);
    EXPECT_TRUE(platform::recordingBackend()->calls().empty());

    showShipList = 1;
    drawShipListPanel(18, 68, 650, 452);
    const auto texts = recordedCallsOf(DrawKind::Text);
    // Returns the first match in drawing order, with x telling apart the same text in different
    // columns. A miss is reported and yields an empty call, so the remaining checks still run.
    const auto find = [&](const std::string& text, float x) {
        for (const auto& call : texts)
            if (call.text == text && call.x == x) return call;
        ADD_FAILURE() << text << " at x " << x;
        return platform::DrawCall{};
    };
    EXPECT_EQ(find("List -> CurrentShips:", 18).y, 68);
    EXPECT_EQ(find("DISTANCE:", 218).y, 80);
    // Both stations have this kind; the first match belongs to the base, which was created right
    // after the player.
    const platform::DrawCall baseKind = find("STATION", 118);
    EXPECT_EQ(baseKind.state.red, 0) << "stations in green";
    const platform::DrawCall raiderKind = find("PIRATE", 118);
    EXPECT_EQ(raiderKind.state.red, 255);
    EXPECT_EQ(find("1234", 218).y, raiderKind.y);
    EXPECT_EQ(find("PLAYER", 118).y + 27, baseKind.y) << "rows 27 pixels apart in list order";

    EXPECT_EQ(find("List -> specialShips2: (2)", 418).y, 68);
    const platform::DrawCall farName = find("Far", 418);
    EXPECT_EQ(farName.state.red, 255) << "a station of another system in red";
    EXPECT_EQ(farName.state.green, 0);
    EXPECT_FLOAT_EQ(farName.state.scaleX, 0.6f);
    // The right-hand list is drawn at a scale of 0.6 with rows only 5 pixels apart, against 27 on
    // the left.
    EXPECT_EQ(find("Base", 418).y + 5, farName.y);
    EXPECT_EQ(find("2", 398).y, farName.y) << "the running number";
    // The panel has to put the scale back, or whatever is drawn next would come out shrunken.
    EXPECT_EQ(platform::currentDrawState().scaleX, 1);
}

}  // namespace
}  // namespace game

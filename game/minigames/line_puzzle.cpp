// The line puzzle: building the chain, the crossing test, dragging points, and its two modal screens.
#include "game/minigames/line_puzzle.h"

#include <algorithm>
#include <cmath>

#include "game/base/draw_helpers.h"
#include "game/base/session.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/random.h"

namespace game::task_linegame {

namespace {

// Points stay this far inside the screen edges.
constexpr int32_t kEdge = 10;
// Deeper than kEdge, so a point that was put back passes the test on the next frame: at width 800,
// 795 is beyond 790 and becomes 788, which then stays.
constexpr int32_t kEdgeSetBack = 12;

// Works on one axis at a time, with `size` the screen's extent on that axis. A value exactly on
// either limit is kept, since both tests are strict.
int32_t keptOnScreen(int32_t value, int32_t size) {
    if (value > size - kEdge) return size - kEdgeSetBack;
    if (value < kEdge) return kEdgeSetBack;
    return value;
}

// A filled oval of `size` centred on (x, y).
void centredPointOval(int32_t x, int32_t y, int32_t half) {
    // drawOval takes the top left corner and the full extents: half 5 at (100, 100) gives a 10 by
    // 10 oval from (95, 95).
    platform::drawOval(static_cast<float>(x - half), static_cast<float>(y - half), static_cast<float>(2 * half),
                       static_cast<float>(2 * half));
}

}  // namespace

// Solves for where the two infinite lines meet, as the fractions ua along 1-2 and ub along 3-4.
// For (0,0)-(10,10) and (0,10)-(10,0), d is -200 and both fractions are 0.5, so they cross.
bool LinesCross(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    const float d = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
    // Near zero means parallel, collinear or of zero length, and the divisions below would fail.
    // Two segments lying on top of each other therefore count as not crossing.
    if (std::fabs(d) < 0.0001f) return false;
    const float ua = ((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)) / d;
    const float ub = ((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)) / d;
    // The strict limits keep neighbours in the chain from counting: a shared end point puts the
    // fractions at exactly 0 or 1. With >= here no puzzle could be solved.
    return ua > 0 && ua < 1 && ub > 0 && ub < 1;
}

float findDistance(float x1, float y1, float x2, float y2) { return std::hypot(x2 - x1, y2 - y1); }

// Runs twice a frame for a point that belongs to two lines, so whatever it does must bear
// repeating.
void task_linegame_point::update(Puzzle& puzzle, const PointPtr& self) {
    over = findDistance(static_cast<float>(x), static_cast<float>(y), static_cast<float>(platform::mouseX()),
                        static_cast<float>(platform::mouseY())) < 2 * radius
               ? 1
               : 0;
    if (platform::mouseDown(1)) {
        // The first point to claim the drag keeps it until the button is up, even if the mouse
        // passes over others. The test is for a held button, not a fresh click, so moving onto a
        // point with the button already down picks it up too.
        if (over && !puzzle.movement) puzzle.movement = self;
    } else {
        // The reset that follows makes this count a drag once, though other points also come
        // through here in the same frame.
        if (puzzle.movement) ++puzzle.moves;
        puzzle.movement.reset();
        // Raised on every frame without a button held, so Puzzle::update judges the board only
        // while nothing is being dragged.
        puzzle.checkNow = 1;
    }
}

// The dot is half the radius and the halo 1.3 times it: with the spray's radius of 10 that is 5
// and 13 pixels from the centre. The halo shows only while `over` is set.
void task_linegame_point::Draw() const {
    platform::setColor(255, 255, 255);
    centredPointOval(x, y, static_cast<int32_t>(radius / 2));
    if (over) {
        platform::setAlpha(0.4f);
        platform::setBlend(platform::kAlphaBlend);
        centredPointOval(x, y, static_cast<int32_t>(radius * 1.3f));
        platform::setAlpha(1.0f);
    }
    platform::setColor(255, 255, 255);
}

// Tests, draws and then updates the end points, in that order. The line must be an element of
// puzzle.lines, because its index comes from its address; a copy of a line would give a
// meaningless index.
void task_linegame_line::update(Puzzle& puzzle) {
    // Each pair is tested once, by its earlier line, which marks both.
    const std::size_t self = static_cast<std::size_t>(this - puzzle.lines.data());
    for (std::size_t i = self + 1; i < puzzle.lines.size(); ++i) {
        task_linegame_line& other = puzzle.lines[i];
        if (LinesCross(static_cast<float>(p1->x), static_cast<float>(p1->y), static_cast<float>(p2->x),
                       static_cast<float>(p2->y), static_cast<float>(other.p1->x), static_cast<float>(other.p1->y),
                       static_cast<float>(other.p2->x), static_cast<float>(other.p2->y))) {
            overlapping = 1;
            other.overlapping = 1;
        }
    }
    // The flag is final at this point: earlier lines have marked this one in their own updates and
    // the loop above covered the later ones. The colour is thus right although later lines have
    // not run yet.
    if (overlapping)
        platform::setColor(255, 0, 0);
    else
        platform::setColor(0, 255, 0);
    platform::setBlend(platform::kAlphaBlend);
    // Millisecs / 6 read as degrees makes the wide underlay pulse with a cycle of 2160 ms, peaking
    // at alpha 0.4. The thin line drawn after it is opaque.
    platform::setAlpha(0.4f * static_cast<float>(platform::sinDeg(platform::millisecs() / 6)));
    const auto fx = [](int32_t v) { return static_cast<float>(v); };
    platform::setLineWidth(12);
    platform::drawLine(fx(p1->x), fx(p1->y), fx(p2->x), fx(p2->y));
    platform::setLineWidth(3);
    platform::setAlpha(1.0f);
    platform::drawLine(fx(p1->x), fx(p1->y), fx(p2->x), fx(p2->y));
    p1->Draw();
    p2->Draw();
    // The shared pointer goes along so that the puzzle can hold on to the very point that is
    // dragged.
    p1->update(puzzle, p1);
    p2->update(puzzle, p2);
    platform::setColor(255, 255, 255);
    // Puzzle::update copies the raw mouse position into the dragged point, so this is where a
    // point taken to the screen edge is brought back.
    for (const PointPtr& p : {p1, p2}) {
        p->x = keptOnScreen(p->x, platform::graphicsWidth());
        p->y = keptOnScreen(p->y, platform::graphicsHeight());
    }
}

// Leaves `active` and `singleGame` alone; the caller's choice of a single game survives a new
// spray.
void Puzzle::clearAll() {
    lastCreated.reset();
    firstPoint.reset();
    lines.clear();
    movement.reset();
    checkNow = 0;
    moves = 0;
}

// The loop starts at 1, hence count - 1 points. A count of 5 makes 4 points: three lines join each
// to the one before and a fourth closes the ring, so each point has two lines.
void Puzzle::createRandomSpray(int32_t count) {
    clearAll();
    const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
    for (int32_t i = 1; i < count; ++i) {
        auto point = std::make_shared<task_linegame_point>();
        point->x = platform::Rand(30, w - 30);
        point->y = platform::Rand(30, h - 30);
        point->radius = 10.0f;
        if (!firstPoint)
            firstPoint = point;
        else
            lines.push_back({lastCreated, point});
        lastCreated = point;
    }
    // Skipped when there is no point or just one, where the closing line would have no second end.
    if (firstPoint && lastCreated != firstPoint) lines.push_back({firstPoint, lastCreated});
    active = 1;
}

// All flags are cleared in a pass of their own before any line is tested. Clearing each one inside
// the second loop would wipe marks that earlier lines had just set on later ones.
std::string Puzzle::update() {
    for (auto& line : lines) line.overlapping = 0;
    for (auto& line : lines) line.update(*this);
    std::string result;
    // The point updates above raise checkNow, so the verdict uses the crossings found in this same
    // frame.
    if (checkNow && active) {
        checkNow = 0;
        result = checkWin();
    }
    // Moved after the lines are drawn and tested, so the new position is first seen on the next
    // frame.
    if (movement) {
        movement->x = platform::mouseX();
        movement->y = platform::mouseY();
    }
    const std::string text = "MOVES: " + std::to_string(moves);
    platform::setColor(255, 255, 255);
    platform::drawText(text, static_cast<float>(platform::graphicsWidth() / 2 - platform::textWidth(text) / 2), 20);
    return result;
}

int32_t Puzzle::countOverlapping() const {
    // In debug mode, holding left Shift and F1 reports no crossings, which checkWin takes as a
    // solved puzzle.
    if (debugMode && platform::keyDown(platform::key::kLeftShift) && platform::keyDown(platform::key::kF1)) return 0;
    int32_t count = 0;
    for (const auto& line : lines) count += line.overlapping ? 1 : 0;
    return count;
}

std::string Puzzle::checkWin() const { return countOverlapping() == 0 ? "win" : ""; }

// A choice returns before the flip, so the last frame drawn is not shown. An empty optional tells
// showWon to go on with another frame.
std::optional<std::string> Puzzle::showWonStep() const {
    platform::endProgramIfAsked();
    platform::sampleInput();
    platform::cls();
    const float x = static_cast<float>(platform::graphicsWidth() / 2 - 200);
    const float y = static_cast<float>(platform::graphicsHeight() / 2 - 100);
    platform::setColor(255, 255, 255);
    platform::drawText("Well done, you completed the circuit in " + std::to_string(moves) + " moves.", x, y);
    platform::drawText("Press Enter (or left click) to try another game.", x, y + 50);
    platform::drawText("Or", x, y + 70);
    platform::drawText("Press Escape to quit.", x, y + 90);
    if (platform::keyHit(platform::key::kEscape)) return "quit";
    if (platform::keyHit(platform::key::kEnter) || platform::mouseHit(1)) return "another";
    platform::sleepMillisecs(1);
    platform::flip();
    return std::nullopt;
}

std::string Puzzle::showWon() const {
    if (singleGame) return "quit";
    // Clears the input left from the puzzle, so that an earlier click or key does not answer this
    // screen at once.
    platform::flushKeys();
    platform::flushMouse();
    for (;;)
        if (auto choice = showWonStep()) return *choice;
}

// A win is looked at before Escape, so when both fall in one frame the result is "win". Either
// result leaves before the flip.
std::optional<std::string> Puzzle::step() {
    platform::endProgramIfAsked();
    platform::sampleInput();
    platform::cls();
    if (update() == "win") return "win";
    if (platform::keyHit(platform::key::kEscape)) return "lose";
    drawCursor();
    platform::flip();
    platform::sleepMillisecs(1);
    return std::nullopt;
}

std::string createNewLineGame(int32_t singleGame, int32_t difficulty, std::string& outText) {
    Puzzle puzzle;
    puzzle.singleGame = singleGame;
    // Below 3 the spray has fewer than two points: no line to close the chain, and a puzzle that could never be won.
    puzzle.createRandomSpray(std::max(difficulty, 3));
    std::string result;
    for (;;) {
        if (auto end = puzzle.step()) {
            result = *end;
            break;
        }
    }
    // Only a win writes outText. In a single game showWon answers "quit" without drawing anything.
    if (result == "win") outText = puzzle.showWon();
    // The lines leave the width at 3, which would otherwise carry over into whatever is drawn
    // after the puzzle.
    platform::setLineWidth(1.0f);
    puzzle.clearAll();
    return result;
}

}  // namespace game::task_linegame

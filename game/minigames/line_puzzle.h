// The line-untangling puzzle that missions run in its own modal loop: a closed chain of points joined by lines
// is scattered over the screen, and the player drags points until no two lines cross.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::task_linegame {

class Puzzle;

struct task_linegame_point;
using PointPtr = std::shared_ptr<task_linegame_point>;

struct task_linegame_point {
    int32_t x = 0, y = 0;
    float radius = 5.0f;
    int32_t over = 0;  // the mouse is within twice the radius

    // Marks the point under the mouse and starts or ends a drag of it (`self` is this point).
    void update(Puzzle& puzzle, const PointPtr& self);
    void Draw() const;
};

struct task_linegame_line {
    PointPtr p1, p2;
    int32_t overlapping = 0;  // crosses another line

    void update(Puzzle& puzzle);
};

// One puzzle; the modal loop of createNewLineGame plays it frame by frame.
class Puzzle {
public:
    // count - 1 points at random on screen, joined in a closed chain.
    void createRandomSpray(int32_t count);
    void clearAll();
    // One frame: tests and draws every line, moves the dragged point; "win" on a frame that finds no crossing
    // line while no button is held, else "".
    std::string update();
    int32_t countOverlapping() const;
    std::string checkWin() const;

    // One frame of the game's loop: clears, updates and draws. The result once it ends: "win" or "lose".
    std::optional<std::string> step();
    // One frame of the congratulation screen: "quit" (Escape) or "another" (Enter or a left click) once chosen.
    std::optional<std::string> showWonStep() const;
    // The congratulation screen: "quit" at once for a single game, else the player's choice.
    std::string showWon() const;

    std::vector<task_linegame_line> lines;
    PointPtr movement;  // the point being dragged
    PointPtr lastCreated, firstPoint;
    int32_t checkNow = 0;
    int32_t active = 0;
    int32_t singleGame = 1;
    int32_t moves = 0;  // completed drags
};

// Whether segments 1-2 and 3-4 cross; segments that only share an end point, or are parallel, do not.
bool LinesCross(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
float findDistance(float x1, float y1, float x2, float y2);

// Runs the puzzle with `difficulty` - 1 points (at most 63) until it is solved ("win", and `outText` receives the
// closing screen's answer: "quit" or "another") or Escape is pressed ("lose", `outText` unchanged). `singleGame` is
// 1 for one puzzle without the closing screen.
std::string createNewLineGame(int32_t singleGame, int32_t difficulty, std::string& outText);

}  // namespace game::task_linegame

// Timed duty tasks: chores the player character performs in flight, each with a name, a time limit and a value
// the captain's liking drops by when it runs out. Tasks wait in a queue and the first one runs: it shows a panel
// of its own and a labelled progress bar along the bottom of the screen, and ends when it is done, when the
// player docks or when its time is up. Two chores exist: repairing the engines by tapping keys, and clicking a
// marked rectangle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/object_list.h"

namespace game {

class task {
public:
    virtual ~task() = default;

    // 1 when the running task has ended (the player docked or the chore is done), after its runEnd; else 0.
    int32_t genericUpdate();
    // What the chore does when it ends.
    virtual void runEnd() = 0;
    // The chore's own step and panel, while it runs and is shown.
    virtual void update() = 0;
    virtual void draw() = 0;
    void setDisappointment(float value) { disappointmentValue = value; }
    void setRunningTime(int32_t milliseconds) { time_to_complete = milliseconds; }
    // Starts the clock; the panel stays hidden.
    virtual void start();
    void setName(const std::string& name) { friendlyName = name; }
    // A text button "X" at (x, y) that hides the panel when clicked.
    void drawCloseButton(float x, float y);

    int32_t running = 0;   // 1 once started
    int32_t complete = 0;  // set by the chore when it is done
    std::string friendlyName = "unknown task";  // the bar's label, and the key for lookups (case ignored)
    int32_t time_to_complete = 0;  // milliseconds
    int32_t startTime = 0;         // millisecond clock at start
    float disappointmentValue = 0;  // taken from the captain's liking when the time runs out
    int32_t minimised = 1;          // 1 hides the chore's own panel
};

// Repairing the engines: tap "," or "." until the count runs out.
class task_repair_engine : public task {
public:
    // A repair needing n taps and one more, with 25 seconds to go.
    static std::shared_ptr<task_repair_engine> create(int32_t n);
    void runEnd() override {}
    void update() override;
    void draw() override;

    int32_t amount = 0, amount2 = 0;  // taps still needed, taps at the start
};

// Clicking a marked rectangle of the screen.
class task_touchRect : public task {
public:
    static std::shared_ptr<task_touchRect> create(int32_t x, int32_t y, int32_t w, int32_t h);
    void runEnd() override {}
    void update() override;
    void draw() override;

    int32_t x = 0, y = 0, w = 0, h = 0;  // the rectangle
};

// The queue; its first task is the one that runs.
inline platform::ObjectList<task> taskList;

// Appends the task; when the first task of the queue is not running it starts and shows its panel.
void addTask(const std::shared_ptr<task>& t);
// 1 when a queued task has that name (case ignored).
int32_t taskExists(const std::string& name);
// Removes the first task of that name (case ignored).
void removeTaskByName(const std::string& name);
// Every frame: the running task's step, its time limit and the bars of all queued tasks.
void updateAllTasks();

}  // namespace game

// Timed duty tasks: the queue, its bars along the bottom of the screen, and the two chores.
#include "game/ships/duty_tasks.h"

#include <algorithm>

#include "game/ui_kit/timed_texts.h"
#include "game/base/diagnostics.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/input_sampling.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/person.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

namespace {

// Both chores are created with this limit, and the clock keeps counting while their panel is
// hidden.
constexpr int32_t kChoreMillisecs = 25000;
constexpr float kChoreDisappointment = 0.2f;
constexpr int32_t kCommaKey = 188, kFullStopKey = 190;
constexpr float kBarHeight = 20, kBarMaxWidth = 80, kBarPadding = 15, kFirstBarX = 10;
constexpr float kShownBarRise = 30, kHiddenBarRise = 20;
constexpr float kCloseButtonWidth = 17;

// The task that now heads the queue starts and shows its panel, unless it already runs.
void startFirstTask() {
    // Callers run this right after a removal, which may have emptied the queue.
    if (taskList.empty()) return;
    const auto& first = taskList.first();
    // Starting a running task again would reset its startTime and hand it a fresh time limit.
    if (first->running != 0) return;
    first->start();
    // Must follow start(), which sets minimised to 1 and would hide the panel again.
    first->minimised = 0;
}

// The time limit ran out: the chore ends, and a first mate is told off and liked less by the captain.
void timeUp(task& t) {
    t.runEnd();
    // Without a player, or when the player is the captain, the chore just ends: no message and no
    // loss of liking.
    if (!you || you->job == "captain") return;
    debugLog("You could not cmplete the task in the alloted time.");
    postInformation("You could not complete your task in the alloted time. Captain is displeased with you.", 0, 0);
    you->captainLike -= t.disappointmentValue;
}

}  // namespace

int32_t task::genericUpdate() {
    if (running == 0) return 0;
    // Docking ends the task just as finishing it does, with no loss of liking. The caller takes it
    // off the queue when this returns 1.
    if ((yourShip && yourShip->docked != 0) || complete != 0) {
        runEnd();
        return 1;
    }
    return 0;
}

void task::start() {
    startTime = platform::millisecs();
    running = 1;
    minimised = 1;
}

void task::drawCloseButton(float atX, float atY) {
    // Hides the panel only: the task stays in the queue with its clock running, and a click on its
    // bar brings the panel back.
    if (drawButton(atX, atY, "X", kCloseButtonWidth, -1, -1, "") != 0 && mouseHit1 != 0) minimised = 1;
}

std::shared_ptr<task_repair_engine> task_repair_engine::create(int32_t n) {
    auto t = std::make_shared<task_repair_engine>();
    // amount counts down while amount2 keeps the starting value for the percentage and the label.
    t->amount = t->amount2 = n;
    t->setRunningTime(kChoreMillisecs);
    t->setDisappointment(kChoreDisappointment);
    t->setName("REPAIR ENGINE");
    return t;
}

void task_repair_engine::update() {
    // Both keys in one frame still count as one tap. With n = 3 the count goes 2, 1, 0, -1, so the
    // fourth tap finishes the repair.
    if (keyHitThisFrame(kCommaKey) > 0 || keyHitThisFrame(kFullStopKey) > 0) --amount;
    if (amount >= 0) return;
    // Only marks the chore as done; genericUpdate sees the mark on a later frame and ends the
    // task.
    complete = 1;
    if (yourShip) yourShip->setDamage("engines", 100);
}

void task_repair_engine::draw() {
    const int32_t half = platform::graphicsWidth() / 2;
    platform::setColor(255, 0, 0);
    platform::setAlpha(1);
    // The double 100.0 keeps the fraction: 6 of 8 left gives 12.5 * 6 = 75. A start count of zero
    // would otherwise divide by zero.
    const int32_t percent = amount2 > 0 ? platform::toInt(100.0 / amount2 * amount) : 0;
    drawRoundedBoxTinted(static_cast<float>(half - 50), 100, 100, 17, static_cast<float>(percent));
    platform::setColor(255, 255, 255);
    drawShadowText(platform::intToText(amount) + "/" + platform::intToText(amount2), static_cast<float>(half - 100),
                   92);
    drawCloseButton(static_cast<float>(half + 30), 80);
}

std::shared_ptr<task_touchRect> task_touchRect::create(int32_t x, int32_t y, int32_t w, int32_t h) {
    auto t = std::make_shared<task_touchRect>();
    t->x = x;
    t->y = y;
    t->w = w;
    t->h = h;
    t->setRunningTime(kChoreMillisecs);
    t->setDisappointment(kChoreDisappointment);
    t->setName("Touch Rect");
    return t;
}

void task_touchRect::update() {
    if (mouseHit1 != 0 && mouseInRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                      static_cast<float>(h)) != 0)
        complete = 1;
    drawCloseButton(static_cast<float>(x + w + 2), static_cast<float>(y));
}

void task_touchRect::draw() {
    platform::setColor(255, 0, 0);
    platform::setAlpha(0.3f);
    platform::drawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    platform::setColor(255, 255, 255);
    // Back to opaque, because the bars drawn next set a colour but no alpha.
    platform::setAlpha(1);
}

void addTask(const std::shared_ptr<task>& t) {
    if (!t) return;
    taskList.add(t);
    // Does nothing while the head of the queue is running, so the new task then waits its turn.
    startFirstTask();
}

int32_t taskExists(const std::string& name) {
    return std::any_of(taskList.begin(), taskList.end(),
                       [&](const auto& t) { return equalsIgnoreCase(t->friendlyName, name); })
               ? 1
               : 0;
}

void removeTaskByName(const std::string& name) {
    const auto found = std::find_if(taskList.begin(), taskList.end(),
                                    [&](const auto& t) { return equalsIgnoreCase(t->friendlyName, name); });
    if (found == taskList.end()) return;
    // Taken out without runEnd or any loss of liking, even if it was running.
    taskList.remove(found->get());
    // The task behind a removed running one takes its turn.
    startFirstTask();
}

void updateAllTasks() {
    const int32_t now = platform::millisecs();
    const auto height = static_cast<float>(platform::graphicsHeight());
    float bx = kFirstBarX;
    // The loop removes tasks from taskList, so it walks a copy; the check below skips those that
    // have left the queue meanwhile.
    for (const auto& t : taskList.snapshot()) {
        if (!taskList.contains(t)) continue;
        if (t->running != 0) {
            // The wrapping difference stays right when the millisecond clock overflows. A task
            // started earlier in this loop may have a startTime just after now, which gives a
            // small negative value and no timeout.
            if (platform::wrapSub(now, t->startTime) >= t->time_to_complete) {
                timeUp(*t);
                taskList.remove(t);
                startFirstTask();
                // Skips the bar and leaves bx alone, so the next task's bar takes this place.
                continue;
            }
            if (t->genericUpdate() != 0) {
                taskList.remove(t);  // its bar is still drawn this frame
                // The successor is started here and reached later in this same pass, so it gets
                // its first step this frame.
                startFirstTask();
            } else if (t->minimised == 0) {
                // A hidden chore gets no step, so its keys and clicks do nothing until the panel
                // is shown.
                t->update();
                t->draw();
            }
            platform::setColor(120, 120, 120);
        } else {
            platform::setColor(25, 100, 25);
        }
        // A 50 wide label gives a bar of 65; from 65 upward the width stays at 80.
        const float w = std::min(static_cast<float>(platform::textWidth(t->friendlyName)) + kBarPadding, kBarMaxWidth);
        const float y = height - (t->minimised == 0 ? kShownBarRise : kHiddenBarRise);
        const auto barY = static_cast<float>(platform::toInt(y));
        // A queued task's bar stays empty until it starts.
        const int32_t elapsed = t->running != 0 ? platform::wrapSub(now, t->startTime) : 0;
        drawValueBar(bx, barY, w, kBarHeight, 0, 255, 0, static_cast<float>(elapsed),
                     static_cast<float>(t->time_to_complete));
        platform::setColor(0, 0, 0);
        platform::drawText(t->friendlyName, bx + 10, y + 4);
        // Only the running task's bar reacts to a click; waiting tasks stay minimised.
        if (t->running != 0 && mouseHit1 != 0 && mouseInRect(bx, barY, w, kBarHeight) != 0)
            t->minimised = t->minimised == 0 ? 1 : 0;
        bx += w;
    }
}

}  // namespace game

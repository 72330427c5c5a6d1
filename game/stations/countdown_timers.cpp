// Countdown timers: counting, pausing with the ships' timed orders, and the timer panel.
#include "game/stations/countdown_timers.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/base/open_page.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_text.h"
#include "game/base/input_sampling.h"
#include "game/ships/ship_lists.h"
#include "game/base/text_helpers.h"
#include "game/ships/ship_orders.h"
#include "game/ships/small_ship.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

platform::ObjectList<gameTimer> gameTimer::timers;

namespace {

constexpr int32_t kButtonWidth = 38, kButtonHeight = 16, kButtonTop = 3, kButtonSpacing = 43;

// The ships' orders that wait for a time or mine for one, and so pause with the timers.
template <class Visit>
void forEachTimedOrder(Visit visit) {
    for (const auto& ship : currentShips) {
        const auto task = ship->getCurrentTask();
        if (task && (equalsIgnoreCase(task->mode, "mine") || equalsIgnoreCase(task->mode, "wait"))) visit(*task);
    }
}

struct PanelColour {
    float below;  // the colour of a timer with less than this part (percent) of its time left
    int32_t r, g, b;
};
constexpr PanelColour kPanelColours[] = {
    {20, 237, 28, 36}, {50, 247, 148, 29}, {80, 255, 244, 0}, {std::numeric_limits<float>::infinity(), 0, 166, 80}};

// The description in white with a shadow, centred under the button.
void drawDescription(const gameTimer& timer, int32_t x) {
    platform::setColor(255, 255, 255);
    const float width = static_cast<float>(platform::textWidth(timer.desc));
    drawShadowText(timer.desc, static_cast<float>(x) + kButtonWidth / 2.0f - width / 2.0f,
                   static_cast<float>(kButtonTop + 20));
}

}  // namespace

std::shared_ptr<gameTimer> gameTimer::Create(std::string_view timerName, std::string_view description,
                                             int32_t milliseconds) {
    auto timer = std::make_shared<gameTimer>();
    timers.add(timer);
    timer->desc = platform::upper(description);
    timer->nameTimer(timerName);
    // Started before its countdown is set, so that the first computed texts are those of the full time.
    timer->start();
    timer->setCountDown(milliseconds);
    return timer;
}

void gameTimer::nameTimer(std::string_view timerName) { name = platform::lower(timerName); }

void gameTimer::setCountDownFromString(std::string_view text) {
    const int64_t minutes = platform::textToInt(getStringField(text, ":", 0));
    const int64_t seconds = platform::textToInt(getStringField(text, ":", 1));
    // Any text gives a countdown from 0 (already over) to the longest one the millisecond count holds.
    setCountDown(static_cast<int32_t>(std::clamp<int64_t>(minutes * 60000 + seconds * 1000, 0, INT32_MAX)));
}

void gameTimer::setCountDown(int32_t milliseconds) {
    countdown = milliseconds;
    update();
}

void gameTimer::start() {
    active = 1;
    m = platform::millisecs();
}

void gameTimer::pause() {
    temp = platform::millisecs();
    active = 0;
}

void gameTimer::unpause() {
    if (temp == 0) return;  // never paused: there is no paused time to skip
    m += platform::wrapSub(platform::millisecs(), temp);
    temp = 0;
    active = 1;
}

void gameTimer::Draw(float x, float y) const { platform::drawText(timeString, x, y); }

void gameTimer::update() {
    if (active == 0) return;
    if (timeLeft < 0) {
        active = 0;
        timeLeft = 0;
    }
    const int32_t left = static_cast<int32_t>(std::clamp<int64_t>(
        int64_t{countdown} - platform::wrapSub(platform::millisecs(), m), INT32_MIN, INT32_MAX));
    // A timer seen well past its end shows 0:00, not a negative time.
    const int32_t shown = left < 0 ? 0 : left;
    const int32_t minutes = shown / 60000;
    const int32_t seconds = (shown - minutes * 60000) / 1000;
    timeString = platform::intToText(minutes) + (seconds >= 10 ? ":" : ":0") + platform::intToText(seconds);
    timeLeft = left;
}

void gameTimer::removeTimer() { timers.remove(this); }

void gameTimer::pauseAllTimers() {
    for (const auto& timer : timers) timer->pause();
    const int32_t now = platform::millisecs();
    forEachTimedOrder([now](taskThing& task) { task.pauseM = now; });
}

void gameTimer::unPauseAllTimers() {
    for (const auto& timer : timers) timer->unpause();
    const int32_t now = platform::millisecs();
    forEachTimedOrder([now](taskThing& task) { task.m1 += platform::wrapSub(now, task.pauseM); });
}

void gameTimer::removeAllTimers() {
    for (const auto& timer : timers.snapshot()) timer->removeTimer();
}

void gameTimer::clearAllTimers() { timers.clear(); }

void gameTimer::updateAllTimers() {
    for (const auto& timer : timers.snapshot()) timer->update();
}

std::shared_ptr<gameTimer> gameTimer::getTimerFromName(std::string_view timerName) {
    const std::string wanted = platform::lower(timerName);
    for (const auto& timer : timers)
        if (timer->name == wanted) return timer;
    return nullptr;
}

void gameTimer::drawAllTimers(float x, float y) {
    for (const auto& timer : timers) {
        timer->Draw(x, y);
        y += 23;
    }
}

void gameTimer::drawAllTimers_Ex() {
    platform::setAlpha(1);
    int32_t x = platform::graphicsWidth() - 120 - kButtonWidth;
    for (const auto& timer : timers.snapshot()) {
        if (timer->name.find("[hidden]") != std::string::npos) continue;
        const float part = timer->countdown > 0 ? 100.0f / static_cast<float>(timer->countdown) *
                                                      static_cast<float>(timer->timeLeft)
                                                : 0.0f;
        for (const PanelColour& colour : kPanelColours) {
            if (part < colour.below) {
                platform::setColor(colour.r, colour.g, colour.b);
                break;
            }
        }
        const int32_t over =
            qButton(x, kButtonTop, kButtonWidth, kButtonHeight, timer->timeString, 1, 0, 0, 1);
        if (over != 0) {
            drawDescription(*timer, x);
            if (takeClick()) activeScreen = kMissionsPage;
        }
        if (timer->descOn == 1) drawDescription(*timer, x);
        x -= kButtonSpacing;
    }
    platform::setColor(255, 255, 255);
}

}  // namespace game

// Countdown timers (`gameTimer`): named countdowns that missions and the plot set through their scripts. Each
// counts wall-clock milliseconds down from its start, shows its remaining time as a coloured button at the top
// right of the screen and stops by itself when it runs out, staying listed until a script removes it. All timers
// pause together (with the waiting and mining orders of ships) during the docking approach, while the options
// menu is open and during cut-scenes; inside a station they keep counting.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/object_list.h"

namespace game {

class gameTimer {
public:
    // A new timer appended to the list: its countdown set to `milliseconds` (which computes its texts once), the
    // description upper-cased, the name lower-cased, and started.
    static std::shared_ptr<gameTimer> Create(std::string_view timerName, std::string_view description,
                                             int32_t milliseconds);

    void nameTimer(std::string_view timerName);
    // 1 once the remaining time is 0 or less.
    int32_t isFinished() const { return timeLeft <= 0 ? 1 : 0; }
    int32_t getTimeLeft() const { return timeLeft; }
    void toggleDescOn() { descOn = 1 - descOn; }
    // "minutes:seconds": the countdown becomes minutes x 60000 + seconds x 1000 ms.
    void setCountDownFromString(std::string_view text);
    // Sets the countdown and updates once.
    void setCountDown(int32_t milliseconds);
    void start();
    void stop() { active = 0; }
    // Resumes counting: the time spent paused does not count.
    void unpause();
    void pause();
    // Draws timeString at (x, y) in the current font and colour.
    void Draw(float x, float y) const;
    // Recomputes the remaining time and its text while counting; a timer found run out stops.
    void update();
    void removeTimer();

    // Pause or resume every timer, and with them the "mine" and "wait" orders of the ships in the world.
    static void pauseAllTimers();
    static void unPauseAllTimers();
    // Remove every timer (a new game calls both).
    static void removeAllTimers();
    static void clearAllTimers();
    // update on every timer; once per frame.
    static void updateAllTimers();
    // The first timer named `timerName` in lower case; null when there is none.
    static std::shared_ptr<gameTimer> getTimerFromName(std::string_view timerName);
    // Every timer's text under each other from (x, y), 23 pixels apart.
    static void drawAllTimers(float x, float y);
    // The timer panel at the top right: a button per timer not named "[hidden]", coloured by the part left; the
    // description shows while hovered (or always with descOn) and a click opens the missions page.
    static void drawAllTimers_Ex();

    // Every timer in creation order, which is also the drawing order.
    static platform::ObjectList<gameTimer> timers;

    std::string name;        // lower case; a name holding "[hidden]" keeps the timer off the screen
    int32_t m = 0;           // clock at the start, moved on by pauses
    int32_t countdown = 0;   // total length, ms
    int32_t temp = 0;        // clock when last paused
    int32_t active = 0;      // 1 while counting
    std::string timeString;  // remaining minutes ":" two-digit seconds, as last computed
    int32_t timeLeft = 0;    // remaining ms as last computed; negative once run out
    std::string desc;        // upper case, shown under the button
    int32_t descOn = 0;      // 1 shows the description permanently
};

}  // namespace game

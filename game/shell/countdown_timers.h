// Countdown timers. None exist yet, so there is nothing to draw or update.
#pragma once

namespace game {

class gameTimer {
public:
    static void drawAllTimers_Ex() {}
    static void updateAllTimers() {}
};

}  // namespace game

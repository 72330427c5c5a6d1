// The options menu: pages that switch the integer settings (graphics, sound, gameplay), the credits and about
// pages, and LOAD, NEW GAME and QUIT with their confirmations.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/frontend/menus.h"
#include "game/ui_kit/scroll_bar.h"

namespace game {

// Scrolls the graphics list; made once by setupOptionsScrollBar and kept, so the list keeps its position.
inline std::shared_ptr<TScrollBar> optionsScrollBar;
// The save-list bars, then optionsScrollBar when it does not exist yet.
void setupOptionsScrollBar();

// The resolution codes (width x 1000 + height) the RESOLUTION row cycles through, in order.
inline constexpr std::array<int32_t, 5> kResolutionCycle = {1024768, 1280720, 1280800, 1280960, 1440900};
// The code after `code` on a desktop of that size: a step the desktop cannot show falls back to 1024768; the
// first step (from 1024768) is refused instead, and `refused` is then set.
int32_t nextResolution(int32_t code, int32_t desktopW, int32_t desktopH, bool& refused);

// One run of the options menu, a frame at a time (optionsMenu is the thin loop around it).
class OptionsMenu {
public:
    enum class Step { Running, Closed, NewGame };

    // The entry work: pages closed, scrolling stopped, timers and notifications paused, the planet set up.
    explicit OptionsMenu(int32_t fromTitle);
    // One frame.
    Step step();
    // The closing work: timers and notifications run again, the texties go, scrolling comes back. The settings
    // changed stay in memory; the program's end writes them.
    void finish();

    // Where the button row and the pages start on this screen.
    static int32_t columnX();
    static int32_t rowY();

    int32_t fromTitle = 0;
    std::string page = "none";
    float savedScrollVX = 0, savedScrollVY = 0;
    MenuBackdrop backdrop;

private:
    Step drawPage(int32_t x, int32_t y);
    void graphicsPage(int32_t x, int32_t y);
    void soundPage(int32_t x, int32_t y);
    void gameplayPage(int32_t x, int32_t y);
    // The YES and NO of a confirmation; true once YES was chosen.
    bool confirmation(const std::string& question, int32_t x, int32_t y);
};

}  // namespace game

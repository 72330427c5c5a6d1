// The menus: the title menu, the options menu and what they share, the turning planet drawn behind both over
// the running universe. Each menu is a step function (one frame) plus a thin loop, so tests drive it frame by
// frame.
#pragma once

#include <cstdint>
#include <string>

#include "platform/image.h"

namespace game {

// 1 when a menu has started or loaded a game itself.
inline int32_t gameStartedFromMenu = 0;
// 1 while the title menu runs (the options menu then picks the menu music).
inline int32_t titleMenuOpen = 0;
// The game's version, shown at the bottom left of the menus.
inline const std::string versionText = "1.0";

// The giant planet turning in the lower left corner of the menus, with its cloud layer and, one time in seven,
// its ring; and the title picture over the middle.
class MenuBackdrop {
public:
    // A random planet (one of the universe's planet pictures 1, 2, 6, 7, 9, 10 and 14), random angles, and the
    // title picture loaded.
    MenuBackdrop();
    // One frame of the turning; with `arrowsTurnRing` the Right and Left arrow keys speed the ring up and down.
    void turn(bool arrowsTurnRing);
    // The planet, its glow, its clouds and its ring at (-120, screen height - 40).
    void drawPlanet() const;
    // The title picture at scale 1.4 over the screen centre, with a faint shadow when asked.
    void drawTitle(bool shadow) const;

    platform::ImagePtr title, planet;
    float planetAngle = 0, ringAngle = 0, ringSpeed = kSlowestRing;
    bool ringShown = false;

    static constexpr float kSlowestRing = 0.026f, kFastestRing = 5.2f;
};

// The part of a menu frame behind its buttons: this frame's keys and mouse hits taken, the universe updated and
// drawn, the planet turned and drawn, the tooltip, the screen frame and the fade-in (screenFadeAlpha falls by
// 0.087 a frame while above 0.001).
void drawMenuBackground(MenuBackdrop& backdrop, bool arrowsTurnRing);

// The player character as a new game starts it: "JOHN TAMBER", 26, a captain with 250 credits.
void prepareNewCaptain();

// The modal title menu, run once at start-up; returns when the player starts a new game (`you` then holds a
// freshly prepared captain) or chooses a save (`pendingLoadFile` names it and gameStartedFromMenu is 1). QUIT
// and Escape end the program.
void titleMenu();

// The modal options and pause menu; fromTitle is 1 when the title menu opened it (NEW GAME is then hidden).
// Returns -1 once a new game was asked for, else 0: in space as a NewGame request, which the program acts on
// within the pass; while docked through newGameRequested, which the frame loop acts on once the visit has ended.
int32_t optionsMenu(int32_t fromTitle);

}  // namespace game

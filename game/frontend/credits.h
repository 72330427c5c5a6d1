// The credits of the options menu: the lines of the credits file rising slowly through a clipped area below the
// menu's buttons, each in its own colour, starting again from the file once the last line has passed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/object_list.h"

namespace game {

inline constexpr const char* kCreditsFile = "data/text/credits.ovl";

// One line of the credits.
class scrollerCredit {
public:
    // Rebuilds the list from the credits file: the title line, one row of 8 pixels per file line from the
    // fourth row on, and the closing line one row after the file's last.
    static void loadScrollerCreditsUp();
    // One frame of the credits: every line drawn (clipped) and moved up; the file is read again once the list
    // has run empty.
    static void updateScrollerCredits();
    // Draws this line upper-cased in its colour and moves it up 0.18 pixels; false once it is below y 50, when
    // it leaves the list.
    bool update();

    int32_t r = 255, g = 255, b = 255;
    std::string txt;
    float x = 0, y = 0;
    int32_t huge = 0;  // 1: the big font
};

// The lines now scrolling, in file order; kept between openings of the page.
extern platform::ObjectList<scrollerCredit> scrollerCreditList;

}  // namespace game

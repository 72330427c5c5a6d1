// Timed texts and the information ticker, drawn over everything else.
//
// A texty is a short text at a screen position that types itself out a character at a time (a random letter
// flickers where the next one will come), stays for its time or until faded out, then fades. Plain texties label
// things; boxed ones (on a white box) are hints, kept in their own list.
//
// The ticker shows one message at a time at the bottom of the screen: postInformation queues a text; the first
// queued message slides up on a panel as wide as the screen, plays the notification sound once, stays for a
// time that grows with its length (or until clicked), and slides back down; then the next one shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/font.h"
#include "platform/object_list.h"
#include "platform/sound.h"

namespace game {

class texty {
public:
    // A texty at (x, y) appended to its list (hintTexties when `background` is 1, else texties). stayTime -1
    // keeps it until a fade-out call. `bigfont` 1 draws it in the big font, anything else in the small font. A text
    // that names one of the galaxy regions 1 to 5 (any case) takes that region's colour and a shadow.
    static std::shared_ptr<texty> Create(std::string_view text, int32_t x, int32_t y, int32_t stayTime, int32_t r,
                                         int32_t g, int32_t b, int32_t bigfont, int32_t shadowed,
                                         int32_t background);
    // The white box behind a boxed texty, as wide as the part shown so far.
    void DrawBackground(std::string_view shown) const;
    // One frame: the box of a boxed texty, then the text, which types, stays or fades.
    void update() {
        drawBox();
        updateText();
    }

    std::string txt;
    int32_t x = 0, y = 0;
    int32_t r = 255, g = 255, b = 255;
    int32_t bigfont = 0;
    int32_t currentIndex = 1;  // 1 + the characters typed so far
    float currentAlpha = 0;    // the flickering letter's alpha while typing; the fade's alpha while fading
    std::string state = "ongoing";  // "ongoing" (typing), "stay" or "fade"
    int32_t timePerChar = 23;       // ms per character
    int32_t timer = 0;              // clock of the last typed character, then of the start of "stay"
    int32_t stayTime = 0;           // ms to stay once typed; -1 until faded out
    int32_t shadowed = 0;
    int32_t background = 0;

private:
    // The box behind the part shown now (nothing for a plain texty), in the texty's font.
    void drawBox() const;
    // One frame of the text alone: types, stays or fades, and draws.
    void updateText();
    platform::FontPtr font() const;                // the font `bigfont` chooses
    std::string shownText() const;                 // the part typed so far, upper-cased
    void drawShown(std::string_view shown) const;  // the shadow (when shadowed) and the text at (x, y)
};

extern platform::ObjectList<texty> texties;
extern platform::ObjectList<texty> hintTexties;

// 1 once the galaxy map has typed out the description of its selected system; fading or removing the typed
// texts clears it, so that the map types it again.
inline int32_t mapInfoTyped = 0;

// Once per frame: update on every plain texty, then on every boxed one.
void updateTexties();
// 1 empties the plain texties at once; 0 makes each fade (alpha 1, stay time 1000). Either way the galaxy map
// posts its texts again.
void fadeOutTexties(int32_t now);
// The same for the boxed texties.
void fadeOutHintTexties(int32_t now);

class information {
public:
    // Only the first queued message updates: the sound once, rise, stay, fall, leave the queue; a click sends
    // it away at once.
    void update();

    std::string txt;  // upper case
    int32_t life = 0;     // frames left to stay; -1 after a click
    int32_t maxLife = 0;
    float a = 0, a2 = 1;
    int32_t yy = 0;       // how far the panel has risen
    int32_t h = 0;        // panel height, 16 per line + 6
    int32_t important = 0;  // 0 normal, 1 cleared the queue when posted, 2 stays until clicked or cleared
    int32_t middle = 0;
    int32_t soundPlayed = 0;
};

extern platform::ObjectList<information> informationList;
// The top of the shown message's text, or 12 pixels above the bottom of the screen when none is shown (the
// frame loop draws its frame-rate text there).
extern float informationTopY;
// The channel the notification sound last played on.
extern platform::ChannelId notifyChannel;

// Queues a message; an important one (1 or 2) first empties the queue, the message shown included.
void postInformation(std::string_view text, int32_t important, int32_t middle);
void clearInformation();
// Once per frame: resets informationTopY, then updates the first queued message.
void updateInformation();

}  // namespace game

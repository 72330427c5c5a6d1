// The intro of a new game: to music, a dated history of the galaxy told in lines that fade in and out one after
// another at the lower left, over a black screen and then three slowly moving large pictures. Escape skips it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/object_list.h"

namespace game {

class BigImage;

// One line of the intro: it fades in, holds, fades out and leaves the list.
class slowIntroText {
public:
    // A line (upper-cased) at (x, y) held `hold` ms once faded in, appended to slowIntroTextList.
    static std::shared_ptr<slowIntroText> Create(int32_t x, int32_t y, const std::string& text, int32_t hold);
    // Advances and draws the line; false once it has died (it then leaves the list).
    bool update();

    std::string state = "up";  // "up", "wait", "down", "die"
    float a = 0, a2 = 1;       // alpha and the alpha it eases toward
    std::string txt;
    int32_t x = 0, y = 0;
    int32_t s = 0;     // when the hold began
    int32_t hold = 0;  // ms
};

// The queued lines; only the first is on screen.
extern platform::ObjectList<slowIntroText> slowIntroTextList;
// Updates the first queued line.
void updateIntroTexts();

// The intro a frame at a time (playIntroSequence is the thin loop around it).
class IntroSequence {
public:
    // Hides the pointer, starts the music and the first phase.
    IntroSequence();
    ~IntroSequence();
    // One frame; false once the intro has ended (finish has then run) or was skipped with Escape.
    bool step();

    int32_t phase = 1;  // 1 to 4; 5 once ended
    bool skipped = false;
    float fade = 0;          // the phase's fade value (alpha of its picture)
    float fadeStep = 0;      // added to fade each frame
    bool falling = false;    // the fade value has begun to fall
    int32_t phaseStart = 0;  // ms
    std::shared_ptr<BigImage> picture, flicker;
    float px = 0, py = 0, vx = 0, vy = 0;

private:
    void startPhase(int32_t number);
    void releasePictures();
    void finish();
};

// The modal intro; returns 0 when it has ended or was skipped.
int32_t playIntroSequence();

}  // namespace game

// The intro's phases: their lines, pictures, motions and fade values.
#include "game/frontend/intro.h"

#include <vector>

#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/geometry.h"
#include "game/base/graphics_mode.h"
#include "game/base/session.h"
#include "game/base/music.h"
#include "game/base/resources.h"
#include "game/stations/interior_figures.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

// Runs the intro one frame per step call, pairing a fading picture with a queue of text lines.
// startPhase loads a phase's picture, resets its fade and appends its lines to the shared list,
// where updateIntroTexts advances the first line until it dies and the next takes over. The fade
// value, not the text, ends a phase, so lines still waiting carry on into the next one. After
// phase 4 step calls finish, while Escape ends the intro directly; both leave phase at 5, and step
// then returns false.
platform::ObjectList<slowIntroText> slowIntroTextList;

namespace {

struct IntroLine {
    const char* text;
    int32_t hold;
};

// The lines each phase queues when it starts; the double blanks between words are the intro's own spacing.
const std::vector<IntroLine> kPhaseLines[4] = {
    {{"2130 - Humanity  establishes  self  sufficient  colonies  in  the  surrounding  systems", 3000}},
    {{"2175 - First  contact.  Mankind  learns  of  the  long  established  Council  governing  thousands  of  "
      "interstellar  species",
      6000},
     {"2222 - Earth's  United  nations  joins  the  Council  and  learns  of  the  spreading  menace", 6000},
     {"2226 - Unknown  phenomena  destroy  ships  without  a  trace  and  spread  quickly  across  the  galactic  "
      "plane",
      6000}},
    {{"2645 - Planets  are  left  decimated  and  uninhabitable  by  untraceable  nano  technology", 5000},
     {"2780 - Mankind  joins  the  great  migration  and  leaves  its  home,  integrating  with  friendship  and  "
      "trade",
      6000},
     {"2810 - The  galaxy's  remaining  life  flees  but  finally  reaches  the  edge", 6000},
     {"2825 - All  planets  in  the  safe  systems  are  decimated  by  more  unknown  attacks", 5000}},
    {{"2960 - Present  Day", 4000},
     {"There  has  been  no  contact  with  the  cleaners  for  years", 4000},
     {"Trapped together,  eking  out  a living,  the last of the galaxy's life", 6000},
     {"Continues  hoping  the  menace  will  not  re-emerge  to  start  the  final...", 6000},
     {"Voidrend", 5000}},
};

std::shared_ptr<BigImage> introPicture(const std::string& name) {
    return BigImage::Create(loadImageOrQuit("data/images/introduction/" + name));
}

}  // namespace

std::shared_ptr<slowIntroText> slowIntroText::Create(int32_t x, int32_t y, const std::string& text, int32_t hold) {
    auto line = std::make_shared<slowIntroText>();
    line->txt = platform::upper(text);
    line->x = x, line->y = y;
    line->hold = hold;
    slowIntroTextList.add(line);
    return line;
}

// The limits 0.99 and 0.001 end each ease just short of its target. The call that sets "die" still
// draws and returns true, so the line leaves the list one frame later and its successor starts on
// the frame after that.
bool slowIntroText::update() {
    if (state == "die") return false;
    const KeepDrawState kept;
    platform::setRotation(0);
    platform::setScale(1, 1);
    // The line draws at the alpha it had when the frame began; the ease below shows from the next frame.
    platform::setAlpha(a);
    platform::setColor(255, 255, 255);
    platform::setFont(bigFont);
    const auto draw = [&] { drawWrappedText(txt, x, y, 700, 0); };
    if (state == "up") {
        a2 = 1;
        a = easeValue(a, a2, 16, -1);
        draw();
        // The hold is counted from here, with the line fully up, so the fades come on top of
        // `hold`.
        if (a > 0.99f) state = "wait", s = platform::millisecs();
    } else if (state == "wait") {
        a = 1;
        draw();
        if (platform::wrapSub(platform::millisecs(), s) > hold) state = "down";
    } else if (state == "down") {
        a2 = 0;
        a = easeValue(a, a2, 16, -1);
        draw();
        if (a < 0.001f) state = "die";
    }
    platform::setFont(smallFont);
    return true;
}

void updateIntroTexts() {
    if (slowIntroTextList.empty()) return;
    const auto first = slowIntroTextList.first();
    if (!first->update()) slowIntroTextList.remove(first);
}

IntroSequence::IntroSequence() {
    platform::hideMouse();
    gameMusic::startMusicFromFile("data/sounds/music/background/genetik.ogg", 1.5f,
                                 "fade up and play then fade out and random", 100);
    startPhase(1);
}

IntroSequence::~IntroSequence() { releasePictures(); }

// Also called with 5 after the last phase. It then only frees the pictures and resets the
// counters, since kPhaseLines has entries for phases 1 to 4 alone.
void IntroSequence::startPhase(int32_t number) {
    releasePictures();
    phase = number;
    fade = 0;
    falling = false;
    phaseStart = platform::millisecs();
    if (number > 4) return;
    const int32_t lineY = platform::graphicsHeight() - 140;
    for (const auto& line : kPhaseLines[number - 1]) slowIntroText::Create(50, lineY, line.text, line.hold);
    switch (number) {
        case 1:
            fadeStep = 0.01f;
            break;
        case 2:
            fadeStep = 0.002f;
            picture = introPicture("1.png");
            px = 590, py = 240;
            if (picture) picture->scale = 5.0f, picture->rotation = 45;
            break;
        case 3:
            fadeStep = 0.002f;
            picture = introPicture("2.png");
            flicker = introPicture("2b.png");
            px = 300, py = -160, vx = vy = 0;
            for (const auto& p : {picture, flicker})
                if (p) p->scale = 1.9f;
            break;
        default:
            fadeStep = 0.002f;
            picture = introPicture("3.png");
            px = 0, py = -150;
            break;
    }
}

void IntroSequence::releasePictures() {
    // Null pointers are skipped, so startPhase, finish and the destructor can each call this
    // without knowing whether the pictures have already gone.
    for (auto* p : {&picture, &flicker}) {
        if (*p) (*p)->clear();
        p->reset();
    }
}

bool IntroSequence::step() {
    if (phase > 4) return false;
    platform::endProgramIfAsked();
    platform::sampleInput();
    platform::cls();
    const int32_t elapsed = platform::wrapSub(platform::millisecs(), phaseStart);
    // The fade value: its rise, the change of pace above 1, and the fall after the phase's time.
    fade += fadeStep;
    bool endAfterDrawing = false;
    switch (phase) {
        case 1:
            // Phase 1 has no picture, so its fade is only a timer: about 100 frames up and 250
            // down.
            if (!falling && fade > 1) falling = true, fadeStep = -0.004f;
            break;
        case 2:
            // Past 1 the value goes on rising until the time is up, and must come back down before
            // the picture dims. At 60 frames a second it reaches 1 after 500 frames, gains 4 more
            // in the 1000 left of the 25 seconds, then needs 1000 frames to return to 1 and 250 to
            // reach 0.
            if (!falling && fade > 1) fadeStep = 0.004f;
            // Has to follow the line above, which would otherwise overwrite the negative step in
            // this frame; from then on `falling` blocks it.
            if (!falling && elapsed > 25000) falling = true, fadeStep = -0.004f;
            break;
        case 3:
            if (!falling && elapsed > 24000) falling = true, fadeStep = -0.002f;
            // Phase 3 still draws and flips its last frame before phase 4 starts; the other phases
            // change over at once, without a flip in that step.
            endAfterDrawing = fade < 0;
            break;
        default:
            if (!falling && fade > 1) fadeStep = 0.02f;
            if (!falling && elapsed > 40000) falling = true, fadeStep = -0.02f;
            break;
    }
    if (fade < 0 && !endAfterDrawing) {
        startPhase(phase + 1);
        if (phase > 4) finish();
        return phase <= 4;
    }

    platform::setBlend(platform::kAlphaBlend);
    platform::setColor(255, 255, 255);
    platform::setAlpha(fade);
    if (phase == 2 && picture) {
        picture->scale -= 0.00044f;
        picture->rotation += 0.004f;
    } else if (phase == 3) {
        // The damped speed moves the picture: 0.4 * 0.95 = 0.38 pixels left per frame for 18
        // seconds, then 0.3 * 0.95 = 0.285 down per frame while the leftward drift shrinks by 5 %
        // a frame.
        if (elapsed <= 18000) vx = 0.4f;
        else vy = -0.3f;
        vx *= 0.95f, vy *= 0.95f;
        px -= vx, py -= vy;
    } else if (phase == 4) {
        py += 0.2f;
    }
    if (picture) {
        picture->setPosition(px, py);
        picture->render();
    }
    if (phase == 3 && flicker && platform::Rand(1, 340) == 1) {
        flicker->setPosition(px, py);
        flicker->render();
    }
    platform::setAlpha(1);
    updateIntroTexts();
    // Leaves without calling finish, so no fade to black follows a skip.
    if (platform::keyHit(platform::key::kEscape) != 0) {
        releasePictures();
        slowIntroTextList.clear();
        platform::showMouse();
        skipped = true;
        phase = 5;
        return false;
    }
    platform::flip(-1);
    if (endAfterDrawing) {
        startPhase(phase + 1);
        if (phase > 4) finish();
    }
    return phase <= 4;
}

void IntroSequence::finish() {
    releasePictures();
    platform::showMouse();
    screenFadeAlpha2 = 1.0f;
    // The list is global, so lines still queued would otherwise outlive the intro.
    slowIntroTextList.clear();
    fadeScreenToBlack();
}

int32_t playIntroSequence() {
    IntroSequence intro;
    while (intro.step()) {
    }
    return 0;
}

}  // namespace game

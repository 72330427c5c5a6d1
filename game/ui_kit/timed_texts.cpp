// Timed texts and the information ticker.
#include "game/ui_kit/timed_texts.h"

#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/geometry.h"
#include "game/base/graphics_mode.h"
#include "game/base/input_sampling.h"
#include "game/base/regions.h"
#include "game/base/resources.h"
#include "game/base/settings.h"
#include "game/base/text_helpers.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

// Steps and draws two kinds of screen text once per frame. Create puts a texty in one of two lists
// by its background flag, and updateText takes it through typing, staying and fading, then off its
// list. Messages wait in informationList, where only the first advances, so the next one shows
// once that one has gone. Typing and staying go by the millisecond clock, while fades and a
// message's life are counted in frames.
platform::ObjectList<texty> texties;
platform::ObjectList<texty> hintTexties;
platform::ObjectList<information> informationList;
float informationTopY = 0;
platform::ChannelId notifyChannel = 0;

namespace {

// Adding and removing both go through this choice, so background must not change while the texty
// is listed, or remove would search the wrong list.
platform::ObjectList<texty>& listOf(const texty& t) { return t.background != 0 ? hintTexties : texties; }

// Any value of now other than 1 fades. A text caught while typing keeps its currentIndex, so just
// the part typed so far fades out.
void fadeOutAll(platform::ObjectList<texty>& list, int32_t now) {
    if (now == 1) {
        list.clear();
    } else {
        for (const auto& t : list) {
            t->state = "fade";
            t->currentAlpha = 1;
            t->stayTime = 1000;
        }
    }
    mapInfoTyped = 0;
}

}  // namespace

std::shared_ptr<texty> texty::Create(std::string_view text, int32_t x, int32_t y, int32_t stayTime, int32_t r,
                                     int32_t g, int32_t b, int32_t bigfont, int32_t shadowed, int32_t background) {
    auto made = std::make_shared<texty>();
    made->txt = std::string(text);
    made->x = x, made->y = y;
    made->stayTime = stayTime;
    made->r = r, made->g = g, made->b = b;
    made->bigfont = bigfont;
    made->shadowed = shadowed;
    made->background = background;
    made->timer = platform::millisecs();
    for (int32_t i = kFirstRegion; i <= kLastRegion; ++i) {
        // Without the empty test, an empty text would match an unnamed region and take its colour.
        if (regionNames[i].empty() || !equalsIgnoreCase(text, regionNames[i])) continue;
        made->r = getRed(regionColours[i]);
        made->g = getGreen(regionColours[i]);
        made->b = getBlue(regionColours[i]);
        made->shadowed = 1;
        break;
    }
    listOf(*made).add(made);
    return made;
}

// Measures with the font in force, so the caller selects the texty's font first. A part 60 pixels
// wide gets a box of 64 starting 2 left of the text, or 74 in the big font.
void texty::DrawBackground(std::string_view shown) const {
    if (background == 0) return;
    const KeepDrawState kept;
    const auto w = static_cast<float>(platform::textWidth(shown) + 4 + (bigfont == 1 ? 10 : 0));
    const auto h = static_cast<float>(platform::textHeight(shown) + 6);
    const auto fx = static_cast<float>(x), top = static_cast<float>(y - 3);
    platform::setColor(255, 255, 255);
    platform::setAlpha(0.98f);
    platform::drawRect(fx - 2, top, w, h);
    platform::setColor(190, 190, 194);
    const float edgeAlpha[3] = {0.8f, 0.6f, 0.4f};
    for (int i = 0; i < 3; ++i) {
        platform::setAlpha(edgeAlpha[i]);
        platform::drawRect(fx - 3 - 2 * static_cast<float>(i), top, 1, h);
    }
}

void texty::drawShown(std::string_view shown) const {
    if (shadowed != 0) {
        platform::setColor(0, 0, 0);
        platform::drawText(shown, static_cast<float>(x + 1), static_cast<float>(y + 1));
    }
    platform::setColor(r, g, b);
    platform::drawText(shown, static_cast<float>(x), static_cast<float>(y));
}

platform::FontPtr texty::font() const { return bigfont == 1 ? bigFont : smallFont; }

// currentIndex counts from 1: for "abc", 1 gives an empty string and 4 gives "ABC".
std::string texty::shownText() const { return platform::upper(platform::left(txt, currentIndex - 1)); }

void texty::drawBox() const {
    if (background == 0) return;
    platform::setFont(font());
    platform::setRotation(0);
    platform::setScale(1, 1);
    DrawBackground(shownText());
    platform::setFont(smallFont);
}

// The shown part is taken before the state advances, so a character typed now appears in the next
// frame. At most one character is typed per frame, however long the frame took; an empty text goes
// straight to "stay".
void texty::updateText() {
    platform::setFont(font());
    platform::setRotation(0);
    platform::setScale(1, 1);
    const std::string shown = shownText();
    const int32_t now = platform::millisecs();

    if (state == "ongoing") {
        if (currentIndex > static_cast<int32_t>(txt.size())) {
            timer = now;
            state = "stay";
        } else if (platform::wrapSub(now, timer) > timePerChar) {
            platform::setColor(r, g, b);
            platform::setAlpha(1);
            platform::drawText(shown, static_cast<float>(x), static_cast<float>(y));
            ++currentIndex;
            timer = now;
            currentAlpha = 0;
        } else {
            // A space is typed in the next frame, without waiting.
            if (platform::mid(txt, currentIndex, 1) == " ") timer = now - timePerChar - 1;
            platform::setAlpha(1);
            drawShown(shown);
            currentAlpha += 0.09f;
            platform::setAlpha(currentAlpha);
            // In about one frame of four a random letter A to Z is drawn just after the typed
            // part, in the alpha that grows each frame.
            if (platform::Rand(1, 4) == 1) {
                const std::string letter(1, static_cast<char>(platform::Rand(65, 90)));
                platform::drawText(letter, static_cast<float>(x + platform::textWidth(shown)), static_cast<float>(y));
            }
        }
    } else if (state == "stay") {
        platform::setAlpha(1);
        // The timer was reset on entering "stay", so typing time does not count. The frame that
        // switches to "fade" still draws at full alpha.
        if (stayTime != -1 && platform::wrapSub(now, timer) > stayTime) {
            state = "fade";
            currentAlpha = 1;
        }
        drawShown(shown);
    } else if (state == "fade") {
        // From alpha 1, steps of 0.02 make the fade last about fifty frames. The small font is put
        // back on this early exit too.
        if (currentAlpha < 0) {
            listOf(*this).remove(this);
            platform::setFont(smallFont);
            return;
        }
        currentAlpha -= 0.02f;
        platform::setAlpha(currentAlpha);
        drawShown(shown);
    }
    platform::setFont(smallFont);
}

// Walks snapshots because update may remove a texty from its list. Boxed texties come second and
// so cover plain ones.
void updateTexties() {
    for (const auto& t : texties.snapshot()) t->update();
    for (const auto& t : hintTexties.snapshot()) t->update();
}

void fadeOutTexties(int32_t now) { fadeOutAll(texties, now); }
void fadeOutHintTexties(int32_t now) { fadeOutAll(hintTexties, now); }

void postInformation(std::string_view text, int32_t important, int32_t middle) {
    if (important != 0) clearInformation();
    auto message = std::make_shared<information>();
    message->txt = platform::upper(text);
    message->important = important;
    message->middle = middle;
    const int32_t screenWidth = platform::graphicsWidth();
    // A text 1500 wide on a screen of 800 gives 1500 / 800 + 1 = 2 lines, so h is 38 and life 608
    // frames; one line gives 22 and 352. A zero screen width counts as one line.
    const int32_t lines = screenWidth > 0 ? platform::textWidth(text) / screenWidth + 1 : 1;
    message->h = 16 * lines + 6;
    message->life = message->maxLife = 16 * message->h;
    informationList.add(message);
}

void clearInformation() { informationList.clear(); }

void information::update() {
    // Marked as played before the setting is checked, so turning sound on later does not play it
    // for a message already showing.
    if (soundPlayed == 0) {
        soundPlayed = 1;
        if (settingsInts[kSettingSoundEffects] != 0 && notifySound)
            notifyChannel = platform::soundMixer().play(notifySound);
    }
    if (life > 0) {
        a = easeValue(a, a2, 5, -1);
        yy = platform::toInt(easeValue(static_cast<float>(yy), static_cast<float>(h), 10, -1));
        --life;
        // Refilling life after the decrement keeps the message up without end. The click test
        // further down runs later in the frame, so its -1 survives and starts the fall.
        if (important == 2) life = 1;
    } else if (a < 0.1f) {
        // The fading alpha, not the panel's position, decides when the message leaves the queue.
        informationList.remove(this);
        return;
    } else {
        a = easeValue(a, 0, 20, -1);
        yy = platform::toInt(easeValue(static_cast<float>(yy), 0, 10, -1));
    }

    const int32_t screenWidth = platform::graphicsWidth(), screenHeight = platform::graphicsHeight();
    const auto right = static_cast<float>(screenWidth);
    const int32_t panelHeight = hudPieceImage ? hudPieceImage->height() : 0;
    platform::setAlpha(a);
    platform::setBlend(platform::kAlphaBlend);
    platform::setColor(255, 255, 255);
    platform::setRotation(180);
    platform::setScale(right / 800.0f, 1);
    platform::drawImage(hudPieceImage, right, static_cast<float>(screenHeight - yy + panelHeight - 6));
    // One line (h 22) needs no extension; two lines (h 38) get 38 / 13 + 1 = 3 strips, 13 pixels
    // apart.
    if (h > 23) {
        for (int32_t i = 1; i <= h / 13 + 1; ++i)
            platform::drawImage(hudPieceExtImage, right,
                                static_cast<float>(screenHeight - yy + panelHeight + 13 * i - 12));
    }
    // The clickable area is the panel's full height at the screen bottom, even while the panel is
    // still rising or already falling.
    if (mouseHit1 != 0 && mouseInRect(0, static_cast<float>(screenHeight - h), right, static_cast<float>(h)) != 0)
        life = -1;
    platform::setRotation(0);
    platform::setAlpha(1);
    platform::setScale(1, 1);
    drawWrappedText(txt, 5, screenHeight - yy + 2, screenWidth - 20, 0);
    informationTopY = static_cast<float>(screenHeight - yy + 2);
}

// The default is set first because update overwrites informationTopY only when it draws; in the
// frame a message removes itself, the default stands.
void updateInformation() {
    informationTopY = static_cast<float>(platform::graphicsHeight() - 12);
    if (informationList.empty()) return;
    const auto shown = informationList.first();  // held: the message may leave the list while it updates
    shown->update();
}

}  // namespace game

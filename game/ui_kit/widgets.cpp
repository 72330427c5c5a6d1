// The widget toolkit: text buttons, caption boxes, hot-key buttons, HUD icon buttons, the frame's tooltip, the
// flashing button and the retained button.
#include "game/ui_kit/widgets.h"

#include <algorithm>

#include "game/base/open_page.h"
#include "game/ui_kit/notifications.h"
#include "game/base/draw_helpers.h"
#include "game/base/input_sampling.h"
#include "game/base/player_readout.h"
#include "game/base/resources.h"
#include "game/base/conversation_active.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

// Draws the controls of a screen and reports the mouse over them. The immediate widgets save the
// draw state on entry, work in their own colours and alphas, and put the caller's colour back, so
// the fill colour is in effect a parameter. They share helpers for the box, the caption and its
// contrast colour. A button with a cut caption leaves its text in the pendingTooltip variables,
// which drawPendingTooltip shows and empties after the rest of the frame. Flashers and retained
// buttons live in lists that are walked once per frame.
bool clicked(int32_t over) { return over != 0 && mouseHit1 != 0; }

void grey(int32_t level) { platform::setColor(level, level, level); }
void white() { platform::setColor(255, 255, 255); }

bool hudShortcut(int32_t key) { return activeScreen != kChatPage && keyHitThisFrame(key) > 0; }

// There is one slot for the whole frame: when several cut buttons are hovered, the last one drawn
// replaces the others.
std::string pendingTooltip;
int32_t pendingTooltipX = 0, pendingTooltipY = 0, pendingTooltipHeight = 0;
int32_t helpLabelsOn = 0;
platform::ObjectList<ButtonFlasher> buttonFlasherList;
platform::ObjectList<button> buttonList;

namespace {

// The online chat page, while which hot keys never fire.
constexpr int32_t kOnlineChatScreen = 21;

// Only the value 1 of conversationActive hides widgets, and any non-zero usableInConversation
// exempts a widget.
bool hiddenByConversation(int32_t usableInConversation) {
    return conversationActive == 1 && usableInConversation == 0;
}

bool mouseOver(int32_t x, int32_t y, int32_t w, int32_t h) {
    return mouseInRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                       static_cast<float>(h)) != 0;
}

// Captions are black on a fill whose average channel is above 128, else white.
void setCaptionColour(const platform::DrawState& fill) {
    // Integer division: (255, 130, 0) averages 128, which is not above 128, so its caption is
    // white; (200, 200, 0) averages 133 and gets black. Callers pass the state saved on entry,
    // since the current colour may have changed since.
    const int32_t c = (fill.red + fill.green + fill.blue) / 3 > 128 ? 0 : 255;
    platform::setColor(c, c, c);
}

// The box of a button in the current colour; `rounded` cuts one pixel off each corner.
void drawButtonBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t rounded) {
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Two overlapping rectangles, one short by a row at top and bottom, the other by a column at
    // each side, leave just the corner pixels out. With alpha below 1 the overlap is blended
    // twice, so the inside is denser than the rim.
    if (rounded != 0) {
        platform::drawRect(fx, fy + 1, static_cast<float>(w), static_cast<float>(h - 2));
        platform::drawRect(fx + 1, fy, static_cast<float>(w - 2), static_cast<float>(h));
    } else {
        platform::drawRect(fx, fy, static_cast<float>(w), static_cast<float>(h));
    }
}

// The first `count` characters and "..." (nothing but "..." for a count below 1).
std::string cutCaption(const std::string& caption, int32_t count) {
    // The clamp matters for narrow boxes, where charactersThatFit can return -1 or -2.
    return platform::left(caption, std::max(0, count)) + "...";
}

// How many characters of width `glyphWidth` fit in `w` pixels, less two for the "..."; 0 without a font.
int32_t charactersThatFit(int32_t w, int32_t glyphWidth) { return glyphWidth > 0 ? w / glyphWidth - 2 : 0; }

// The caption vertically centred in (x, y, w, h): at x + 5 (align -1), centred (0) or 5 from the right (1);
// nothing for any other align, nor for a caption that was cut down to "..." alone.
void drawCaption(const std::string& caption, int32_t x, int32_t y, int32_t w, int32_t h, int32_t align) {
    if (caption == "...") return;
    const int32_t width = platform::textWidth(caption);
    // Measured in the current font. For y 100, h 30 and a text 12 high, top is 100 + 15 - 6 = 109.
    const int32_t top = y + h / 2 - platform::textHeight(caption) / 2;
    int32_t left;
    switch (align) {
        case -1: left = x + 5; break;
        case 0: left = x + w / 2 - width / 2; break;
        case 1: left = x + w - width - 5; break;
        default: return;
    }
    platform::drawText(caption, static_cast<float>(left), static_cast<float>(top));
}

// Ends a widget: the caller's colour, alpha 1, alpha blending.
void endWidget(const platform::DrawState& caller) {
    platform::setColor(caller.red, caller.green, caller.blue);
    platform::setAlpha(1);
    platform::setBlend(platform::kAlphaBlend);
}

// What drawImageButton and drawImageButtonFrame share once the notification (if any) is drawn: the caption
// when hovered, the shadow away from the sun, the frame and the icon, each at `opacity` times its alpha.
int32_t drawIconButton(const platform::ImagePtr& image, int32_t x, int32_t y, int32_t frame,
                       std::string_view caption, float opacity = 1) {
    const int32_t bw = buttonBackImage ? buttonBackImage->width() : 0;
    const int32_t bh = buttonBackImage ? buttonBackImage->height() : 0;
    const bool hover = mouseOver(x, y, bw, bh) || helpLabelsOn == 1;
    const platform::DrawState caller = platform::currentDrawState();

    if (hover && !caption.empty()) {
        platform::setColor(255, 255, 255);
        platform::setAlpha(1);
        // Buttons in the right half of the screen put the caption on their left, so that it stays
        // on screen: with x 1200 and a caption 90 wide it starts at 1100.
        const int32_t captionX = x > platform::graphicsWidth() / 2 ? x - platform::textWidth(caption) - 10 : x + bw + 2;
        drawButton(static_cast<float>(captionX), static_cast<float>(y + 21), caption, -1, -1, -1, "");
        platform::setColor(caller.red, caller.green, caller.blue);
        platform::setAlpha(caller.alpha);
    }

    // The shadow falls one pixel away from the player's sun, fainter the nearer the sun is.
    float shadowAlpha = 1.18f, shadowAngle = 0;
    // With no known sun the shadow falls one pixel to the right at the default alpha. Otherwise a
    // distance of 10000 gives alpha 0.18 + 0.25 = 0.43, and a sun angle of 270 turns into 90, one
    // pixel down.
    if (playerReadout.sunKnown) {
        shadowAlpha = 0.18f + 0.000025f * static_cast<float>(playerReadout.sunDistance);
        shadowAngle = playerReadout.sunAngle - 180.0f;
    }
    platform::setColor(0, 0, 0);
    platform::setAlpha(shadowAlpha * opacity);
    platform::drawImage(buttonBackImage, static_cast<float>(x + platform::cosDeg(shadowAngle)),
                        static_cast<float>(y + platform::sinDeg(shadowAngle)));
    platform::setScale(1, 1);
    // The shadow was drawn in black, so the caller's colour has to return before the frame is
    // drawn in it.
    platform::setColor(caller.red, caller.green, caller.blue);

    platform::setAlpha((hover ? 0.9f : 0.6f) * opacity);
    platform::drawImage(buttonBackImage, static_cast<float>(x), static_cast<float>(y));

    platform::setColor(255, 255, 255);
    platform::setAlpha(0.99f * opacity);
    platform::drawImage(image, static_cast<float>(x + bw / 2), static_cast<float>(y + bh / 2), frame);
    endWidget(caller);
    return hover ? 1 : 0;
}

}  // namespace

// Draws in layers: box, optional fill bar, hover overlays, then the caption on top. The box
// ignores the caller's alpha and picks its own from hover and fill; the caller's alpha reaches the
// caption of a button that is neither hovered nor filled. The return value is the hover state, not
// a click.
int32_t qButton(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view caption, int32_t rounded, int32_t fill,
                int32_t align, int32_t usableInConversation) {
    if (hiddenByConversation(usableInConversation)) return 0;
    const bool hover = mouseOver(x, y, w, h);
    const platform::DrawState caller = platform::currentDrawState();

    platform::setAlpha(hover ? 1.0f : fill != 0 ? 0.3f : 0.4f);
    drawButtonBox(x, y, w, h, rounded);
    platform::setAlpha(caller.alpha);
    if (fill != 0) {
        // The factor is a single-precision 2.55 multiplied in higher precision: fill 100 gives green 254.
        const double green = static_cast<double>(2.55f) * fill;
        platform::setAlpha(0.4f);
        // Red falls as green rises: fill 50 gives (127, 127, 0), a dark yellow.
        platform::setColor(platform::toInt(255 - green), platform::toInt(green), 0);
        // The bar is a nested button with an empty caption and fill 0, which ends the recursion.
        // For w 200 and fill 50 it is 100 wide. It tests the mouse against its own narrower
        // rectangle, and its result is dropped.
        qButton(x, y, platform::toInt(static_cast<double>(w) / 100 * fill), h, "", rounded, 0, 0, 0);
    }

    std::string text = platform::upper(caption);
    const int32_t fullWidth = platform::textWidth(text);
    const bool cut = fullWidth > w;
    // The width of "A" stands for every letter, so the cut is an estimate: w 80 with an "A" of 10
    // keeps 80 / 10 - 2 = 6 characters. At w 25 none are kept, and drawCaption then draws nothing,
    // though the tooltip is still offered.
    if (cut) text = cutCaption(text, charactersThatFit(w, platform::textWidth("A")));

    if (hover) {
        // The first overlay is tinted in the caption colour, so it darkens a light button and
        // lightens a dark one. The second is white and reaches 8 pixels beyond each side.
        setCaptionColour(caller);
        platform::setAlpha(0.22f);
        platform::drawImageRect(buttonOverlayImage, static_cast<float>(x), static_cast<float>(y),
                                static_cast<float>(w), static_cast<float>(h));
        platform::setColor(255, 255, 255);
        platform::setAlpha(0.19f);
        platform::drawImageRect(buttonBackOverlayImage, static_cast<float>(x - 8), static_cast<float>(y - 8),
                                static_cast<float>(w + 16), static_cast<float>(h + 16));
        platform::setScale(1, 1);
        platform::setAlpha(1);
    }
    // Set again because the fill bar and the hover overlays have changed the colour by now.
    setCaptionColour(caller);
    drawCaption(text, x, y, w, h, align);

    // Keeps the caption as the caller passed it, neither cut nor upper-cased, since text holds the
    // shortened form.
    if (cut && hover) {
        pendingTooltip = std::string(caption);
        pendingTooltipX = x + 1;
        pendingTooltipY = y + 16;
        pendingTooltipHeight = h;
    }
    endWidget(caller);
    return hover ? 1 : 0;
}

// Unlike qButton, this draws the box at the caller's own alpha, has no hover effect and registers
// no tooltip for a cut caption.
int32_t drawTextBox(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view caption, int32_t /*rounded*/,
                    int32_t /*fill*/, int32_t align, int32_t usableInConversation) {
    if (hiddenByConversation(usableInConversation)) return 0;
    const platform::DrawState caller = platform::currentDrawState();
    platform::drawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    setCaptionColour(caller);
    std::string text = platform::upper(caption);
    const int32_t glyphWidth = platform::textWidth("X");
    // Cuts one "X" width earlier than the box edge, to leave a margin: with w 80 and an "X" of 10,
    // a text wider than 70 keeps 6 characters.
    if (platform::textWidth(text) > w - glyphWidth) text = cutCaption(text, charactersThatFit(w, glyphWidth));
    drawCaption(text, x, y, w, h, align);
    endWidget(caller);
    return mouseOver(x, y, w, h) ? 1 : 0;
}

// The button is drawn by qButton, and the underline is laid over it afterwards. A click counts
// only with the mouse over the button; the key counts wherever the mouse is.
int32_t hotkeyButton(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view caption, std::string_view letter,
                     int32_t keyCode) {
    const platform::DrawState caller = platform::currentDrawState();
    const bool over = qButton(x, y, w, h, caption, 1, 0, 0, 0) != 0;
    bool pressed = (over && mouseHit1 != 0) || keyHitThisFrame(keyCode) != 0;
    if (activeScreen == kOnlineChatScreen) pressed = false;

    // qButton ended with alpha 1, so the caller's alpha is put back for the underline.
    platform::setAlpha(caller.alpha);
    setCaptionColour(caller);
    const std::string hot = platform::lower(letter);
    const int32_t length = static_cast<int32_t>(caption.size());
    // Finds the first occurrence of the letter, ignoring case. For "Save" and "v" it stops at i =
    // 3, and the line starts after the width of "Sa" from the centred caption's left edge. An
    // empty letter underlines nothing.
    for (int32_t i = 1; i <= length && !hot.empty(); ++i) {
        if (platform::lower(platform::mid(caption, i, 1)) != hot) continue;
        const int32_t underlineX = x + w / 2 - platform::textWidth(caption) / 2 + platform::textWidth(platform::left(caption, i - 1));
        platform::drawRect(static_cast<float>(underlineX), static_cast<float>(y + platform::textHeight(caption) + 4),
                           static_cast<float>(platform::textWidth(letter)), 1);
        break;
    }
    platform::setColor(caller.red, caller.green, caller.blue);
    platform::setAlpha(1);
    return pressed ? 1 : 0;
}

int32_t drawImageButton(const platform::ImagePtr& image, int32_t x, int32_t y, int32_t usableInConversation,
                        std::string_view caption, float opacity) {
    if (hiddenByConversation(usableInConversation)) return 0;
    // Drawn before the button so that the pulse lies behind it. A missing back image gives it a
    // size of 0 by 0.
    if (const auto pulse = findActiveNotification(image)) {
        const int32_t bw = buttonBackImage ? buttonBackImage->width() : 0;
        const int32_t bh = buttonBackImage ? buttonBackImage->height() : 0;
        pulse->Draw(x, y, bw, bh);
    }
    return drawIconButton(image, x, y, 0, caption, opacity);
}

int32_t drawImageButtonFrame(const platform::ImagePtr& image, int32_t x, int32_t y, int32_t frame,
                             std::string_view caption) {
    return drawIconButton(image, x, y, frame, caption);
}

void drawPendingTooltip() {
    if (pendingTooltip.empty()) return;
    // Whatever was drawn earlier may have left another alpha, rotation, scale or blend in force,
    // so all four are set here.
    platform::setAlpha(1);
    platform::setRotation(0);
    platform::setScale(1, 1);
    platform::setBlend(platform::kAlphaBlend);
    drawButton(static_cast<float>(pendingTooltipX), static_cast<float>(pendingTooltipY), pendingTooltip,
               static_cast<float>(platform::textWidth(pendingTooltip) + 25), static_cast<float>(pendingTooltipHeight),
               -1, "");
    // Emptied so that it lasts one frame; a button still hovered registers it again in the next.
    pendingTooltip.clear();
}

std::shared_ptr<ButtonFlasher> ButtonFlasher::flashButton(int32_t x, int32_t y, int32_t w, int32_t h,
                                                          std::string_view caption, int32_t rounded, int32_t fill,
                                                          int32_t align) {
    // Callers that use the result must allow for null here.
    if (playerReadout.docked) return nullptr;
    auto flasher = std::make_shared<ButtonFlasher>();
    flasher->x = x, flasher->y = y, flasher->w = w, flasher->h = h;
    flasher->txt = std::string(caption);
    flasher->r = rounded, flasher->p = fill, flasher->align = align;
    flasher->start = platform::millisecs();
    buttonFlasherList.add(flasher);
    return flasher;
}

// Each flash lasts until more than 1000 ms have passed since start. The frame that counts it down
// draws nothing, which separates it from the next. Once flashes reaches 0, the following update
// removes the flasher.
void ButtonFlasher::update() {
    if (flashes <= 0) {
        buttonFlasherList.remove(this);
        return;
    }
    const int32_t now = platform::millisecs();
    if (platform::wrapSub(now, start) <= 1000) {
        // qButton chooses its own alpha for the box, so this one shows in the caption, and only
        // while the button is neither hovered nor filled.
        platform::setAlpha(static_cast<float>(0.9 * platform::sinDeg(now / 10)));
        qButton(x, y, w, h, txt, r, p, align, 0);
        platform::setAlpha(1);
    } else {
        --flashes;
        start = now;
    }
}

void updateButtonFlashers() {
    // A snapshot, because a finished flasher removes itself from the list during update.
    for (const auto& flasher : buttonFlasherList.snapshot()) flasher->update();
}

void clearButtonFlashers() { buttonFlasherList.clear(); }

// A button created with visible 0 is listed all the same, so setVisible can show it later without
// adding it again.
std::shared_ptr<button> button::Create(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view caption,
                                       int32_t visible) {
    auto made = std::make_shared<button>();
    made->x = x, made->y = y, made->w = w, made->h = h;
    made->txt = std::string(caption);
    made->visible = visible;
    made->setColour(255, 255, 255);
    buttonList.add(made);
    return made;
}

void button::update() {
    // A hidden button is not tested, so over keeps the value from its last visible frame.
    if (visible != 0) over = mouseOver(x, y, w, h) ? 1 : 0;
}

// Unlike the immediate widgets, this uses the alpha in force and leaves white as the drawing
// colour.
void button::Draw() {
    if (visible == 0) return;
    platform::setColor(r, g, b);
    drawButtonBox(x, y, w, h, rounded);
    platform::setColor(255, 255, 255);
    platform::drawText(txt, static_cast<float>(x + w / 2 - platform::textWidth(txt) / 2),
                       static_cast<float>(y + h / 2 - platform::textHeight(txt) / 2));
}

void updateButtons() {
    // update comes before Draw, so over is current by the time the button is drawn; later buttons
    // cover earlier ones.
    for (const auto& b : buttonList.snapshot()) {
        b->update();
        b->Draw();
    }
}

}  // namespace game

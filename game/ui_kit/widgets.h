// The widget toolkit. Controls are drawn in immediate mode: a screen calls a widget every frame with its
// rectangle and caption; the widget draws itself and returns 1 while the mouse is over it, and the caller tests
// mouseHit1 in the same frame to see a click. Here are the text button, the caption box, the hot-key button, the
// HUD's icon buttons, the one tooltip of a frame (drawn last), the flashing button and the retained button.
//
// Shared conventions: the caller sets the fill colour before the call; captions are black on a fill whose
// average channel is above 128, else white; a widget leaves the caller's colour in place and ends with alpha 1
// and alpha blending. While a conversation runs, a widget whose usable-in-conversation argument is 0 draws
// nothing and returns 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

// The tooltip of this frame ("" = none): registered by a button whose caption had to be cut, drawn and emptied
// by drawPendingTooltip.
extern std::string pendingTooltip;
extern int32_t pendingTooltipX, pendingTooltipY, pendingTooltipHeight;

// 1 while the help screen is open: every image button then shows its caption and reports the mouse over it.
extern int32_t helpLabelsOn;

// A text button in the caller's colour. rounded: one pixel cut off each corner; fill: a red-to-green bar over
// that percentage of the width (0 = none); align: -1 left, 0 centre, 1 right (any other value: no caption). A
// caption too wide for the button is cut to fit with "..." and offered whole as the frame's tooltip.
int32_t qButton(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view caption, int32_t rounded, int32_t fill,
                int32_t align, int32_t usableInConversation);

// A plain box in the caller's colour and alpha with its caption cut to fit; rounded and fill are ignored.
int32_t drawTextBox(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view caption, int32_t rounded,
                    int32_t fill, int32_t align, int32_t usableInConversation);

// A rounded button with the hot letter underlined; 1 in the frame it is clicked or its key is hit (never while
// the online chat page is open).
int32_t hotkeyButton(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view caption, std::string_view letter,
                     int32_t keyCode);

// A HUD icon button of buttonBackImage's size with `image` at its centre and a shadow cast away from the sun; a
// notification of the same image pulses behind it. Returns 1 while the mouse is over it or help labels are on,
// and then shows a non-empty caption beside it. An opacity below 1 fades the shadow, frame and icon (the caption
// stays whole).
int32_t drawImageButton(const platform::ImagePtr& image, int32_t x, int32_t y, int32_t usableInConversation,
                        std::string_view caption, float opacity = 1);
// The same, drawing the icon's animation frame `frame`, with no conversation rule and no notification.
int32_t drawImageButtonFrame(const platform::ImagePtr& image, int32_t x, int32_t y, int32_t frame,
                             std::string_view caption);

// Draws the frame's tooltip, if any, and empties it. Called once per frame after everything else.
void drawPendingTooltip();

// Whether the widget that returned `over` this frame was clicked: the mouse is over it and button 1 was hit.
bool clicked(int32_t over);
// Sets the drawing colour to the grey `level` (0-255), or to white.
void grey(int32_t level);
void white();
// Whether the HUD's shortcut `key` was hit this frame; the shortcuts are off while the online chat page is open.
bool hudShortcut(int32_t key);

// A button that flashes five times, once a second, drawn by updateButtonFlashers.
class ButtonFlasher {
public:
    // A new flasher in buttonFlasherList; null, creating nothing, while the player's ship is docked.
    static std::shared_ptr<ButtonFlasher> flashButton(int32_t x, int32_t y, int32_t w, int32_t h,
                                                      std::string_view caption, int32_t rounded, int32_t fill,
                                                      int32_t align);
    // Draws the current flash; a second after its start the next one begins; after the last it leaves the list.
    void update();

    int32_t x = 0, y = 0, w = 0, h = 0;
    std::string txt;
    int32_t r = 0, p = 0, align = 0;
    int32_t on = 0;
    int32_t flashes = 5;
    int32_t start = 0;
};
extern platform::ObjectList<ButtonFlasher> buttonFlasherList;
void updateButtonFlashers();
void clearButtonFlashers();

// A button kept between frames: it follows the mouse in update and draws itself in Draw.
class button {
public:
    // A white, square-cornered button appended to buttonList.
    static std::shared_ptr<button> Create(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view caption,
                                          int32_t visible);
    void setVisible(int32_t flag) { visible = flag; }
    void setColour(int32_t red, int32_t green, int32_t blue) { r = red, g = green, b = blue; }
    // While visible: over = the mouse lies strictly inside.
    void update();
    // While visible: the box in its colour, the caption centred in white.
    void Draw();

    int32_t x = 0, y = 0, w = 0, h = 0;
    std::string txt;
    int32_t over = 0;
    int32_t r = 255, g = 255, b = 255;
    int32_t rounded = 0;
    int32_t visible = 0;
};
extern platform::ObjectList<button> buttonList;
// update, then Draw, on every button of buttonList.
void updateButtons();

}  // namespace game

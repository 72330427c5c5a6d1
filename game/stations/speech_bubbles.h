// Speech bubbles: a line of text, queued and shown one at a time. A radio bubble (no speaking figure) sits at the
// top of the screen with the speaker's portrait; a figure's bubble in the station interior sits over its head.
// Only the first bubble of the queue is shown and ages; a left click skips it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

class smallShip;
class station_person;

class speecher {
public:
    // A new bubble appended to speechQueue, living 6 draws per character of `text` (counted before its
    // placeholders are filled). A radio bubble plays an intercom burst. The image, figure and ship may be null.
    static std::shared_ptr<speecher> Create(platform::ImagePtr image, std::string_view text,
                                            std::shared_ptr<station_person> person, int32_t frames,
                                            std::shared_ptr<smallShip> ship);
    // A silent pause of `length` draws, appended to speechQueue.
    static std::shared_ptr<speecher> createPause(int32_t length);

    // Draws the bubble once and ages it by one draw; a bubble whose life is over leaves speechQueue instead. The
    // area is used by a figure's bubble only (its width); a radio bubble places itself.
    void Draw(int32_t x, int32_t y, int32_t width, int32_t height);

    std::string txt;  // "" for a pause
    int32_t life = 0;  // draws left
    std::shared_ptr<station_person> droneSpeaking;  // null for a radio bubble
    float fade = 0;
    platform::ImagePtr imag;  // the radio bubble's portrait strip
    int32_t frames = 1;       // frames of the portrait strip
    int32_t drawFrame = 0;
    std::weak_ptr<smallShip> highlightShip;  // its HUD marker shows the comms mark
    int32_t toYourself = 0;

private:
    void drawRadio();
    void drawOverFigure(int32_t width);
};

// The bubbles waiting to be shown, first the one shown now.
inline platform::ObjectList<speecher> speechQueue;

// The text with the bubbles' placeholders filled: "*time*", "*playersystem*", "*random_name*", "*crim_total*".
std::string fillBubblePlaceholders(std::string text);

// The area the reply menu and the driver give the first bubble: x = half the screen width - 150, y = 70, width
// 300, or the text width + 15 when the text is narrower than 260 pixels.
void drawFirstSpeechBubble();

// The frame loop's draw of the first bubble (x = half the screen width - 150, y = 70, width 300, height 160).
void drawCurrentSpeechBubble();

// One of the three intercom bursts, chosen at random, when sound effects are on.
void playIntercomBurst();

}  // namespace game

// The queue of speech bubbles: lines of text shown one at a time. A radio bubble (no speaking figure) sits at the
// top of the screen with the speaker's portrait; a figure's bubble in the station interior sits over its head.
// Ships, stations and conversations queue them here; the station floor draws them (speech_bubbles.h). Only the
// first bubble of the queue is shown and ages; a left click skips it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

class station_person;

class speecher {
public:
    // A new bubble appended to speechQueue, living 6 draws per character of `text` (counted before its
    // placeholders are filled). A radio bubble plays an intercom burst. The image and figure may be null.
    static std::shared_ptr<speecher> Create(platform::ImagePtr image, std::string_view text,
                                            std::shared_ptr<station_person> person, int32_t frames);
    // A silent pause of `length` draws, appended to speechQueue.
    static std::shared_ptr<speecher> createPause(int32_t length);

    std::string txt;  // "" for a pause
    int32_t life = 0;  // draws left
    std::shared_ptr<station_person> droneSpeaking;  // null for a radio bubble
    float fade = 0;
    platform::ImagePtr imag;  // the radio bubble's portrait strip
    int32_t frames = 1;       // frames of the portrait strip
    int32_t drawFrame = 0;
    int32_t toYourself = 0;
};

// The bubbles waiting to be shown, first the one shown now.
inline platform::ObjectList<speecher> speechQueue;

// The text with the bubbles' placeholders filled: "*time*", "*playersystem*", "*random_name*", "*crim_total*".
std::string fillBubblePlaceholders(std::string text);

// One of the three intercom bursts, chosen at random, when sound effects are on.
void playIntercomBurst();

}  // namespace game

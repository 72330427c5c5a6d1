// Lightning in the player's system: the level the lit dust layers show, and the white screen flashes (with their
// thunder and the storms they strike) that system events and the split drive start.
#pragma once

#include <memory>

#include "platform/object_list.h"
#include "platform/sound.h"

namespace game {

extern float lightningLevel;
// What lightningLevel eases toward: 1 in a system with lightning storms, else 0 (set on entering a system).
extern float lightningTarget;

// One flash: a white rectangle over the whole screen that fades by `speed` a frame.
class lightningBolt {
public:
    // Draws the flash and fades it; once faded, it leaves lightningBolts as soon as its thunder has stopped.
    void Draw();

    float speed = 0;                  // alpha lost per frame
    float a = 0;                      // current alpha
    platform::ChannelId channel = 0;  // its thunder; 0 when none plays
};

// The active flashes.
extern platform::ObjectList<lightningBolt> lightningBolts;

// Updates the lightning storms and draws every flash; called by the universe's draw.
void updateLightning();

// Starts a flash with a screen shake and its thunder, and by chance one or more storms near the player's ship.
// Null (and nothing drawn from the random sequence) when the lightning setting is off, and null while four
// flashes are active.
std::shared_ptr<lightningBolt> createLightningBolts();

}  // namespace game

// Lightning in the player's system: the level the lit dust layers show, the white screen flashes (with their
// thunder) that system events and the split drive start, and the storms they strike: branching bolts of white
// line segments that grow fork after fork from where they strike.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/universe/player_view.h"
#include "platform/object_list.h"
#include "platform/sound.h"

namespace game {

extern float lightningLevel;
// What lightningLevel eases toward: 1 in a system with lightning storms, else 0 (set on entering a system).
extern float lightningTarget;

// One segment of a bolt, in galaxy coordinates: bright for `life` frames, then fading.
class lightningStorm_fork {
public:
    lightningStorm_fork();
    // Three lines of 5, 3 and 1 pixels; the first takes the alpha in effect (what the previous fork left).
    void draw();

    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t r = 255, g = 255, b = 255;
    int32_t life = 0;  // frames before fading
    float a = 0.5f;
};

// A bolt: a first fork at the strike, then bursts of forks at short random intervals, each burst branching from
// the end of the last fork.
class lightningStorm {
public:
    // A strike at the galaxy point (x, y) heading `angle`, with `forks` bursts of forks delta1 to delta2 long.
    // The storm joins lightningStormList; returns null.
    static std::shared_ptr<lightningStorm> create(int32_t x, int32_t y, float angle, int32_t forks, float delta1,
                                                  float delta2);
    // Updates and draws every storm; drops a storm whose bursts have all come and whose forks have all faded,
    // unless it is the last.
    static void updateLightningStorms();

    void start(float heading, int32_t forkCount, int32_t x, int32_t y, float d1, float d2);
    // Every burst that has fallen due comes.
    void update();
    // One burst of 1, 3 or 3 to 6 forks from the end of the last fork, and a small screen shake.
    void spout();
    void draw();
    bool over() const;

    float startx = 0, starty = 0;
    std::vector<std::shared_ptr<lightningStorm_fork>> forks;
    int32_t numberOfForks = 0;
    float angle = 0;  // the bolt's heading, wandering with each fork
    float delta1 = 0, delta2 = 0;
    std::vector<int32_t> times;  // ms after `begin` of burst i (element 0 unused)
    int32_t begin = 0;
    std::vector<int32_t> done;  // 1 once burst i has come
    bool followsFaded = false;  // the storm before it faded and was dropped: it starts from alpha 0
};

// Every storm still showing.
extern platform::ObjectList<lightningStorm> lightningStormList;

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
std::shared_ptr<lightningBolt> createLightningBolts(const PlayerView& player);

}  // namespace game

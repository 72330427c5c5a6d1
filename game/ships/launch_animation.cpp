// The launch animation shared by the departures from stations and wrecks.
#include "game/ships/launch_animation.h"

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"

namespace game {

namespace {
constexpr int kLaunchFrames = 17;
constexpr float kLaunchFrameStep = 0.14f;
}  // namespace

void playLaunchAnimation(int r, int g, int b, int imageFlags,
                         const std::function<void(float centreX, float centreY, float stripHeight)>& overlay) {
    const auto launch = platform::loadAnimImage("data/images/animations/launchA_200x160_17.png", 200, 160, 0,
                                                kLaunchFrames, imageFlags);
    if (!launch) return;
    launch->setHandle(100, 80);
    for (float counter = 0;;) {
        platform::sampleInput();
        if (platform::keyHit(platform::key::kEscape) > 0) break;
        platform::cls();
        platform::setColor(r, g, b);
        const float centreX = static_cast<float>(platform::graphicsWidth()) / 2;
        const float centreY = static_cast<float>(platform::graphicsHeight()) / 2;
        // The counter is at most 17 here and in practice stops at about 16.94, so the frame index
        // stays within 0..16.
        platform::drawImage(launch, centreX, centreY, static_cast<int>(counter));
        counter += kLaunchFrameStep;
        if (counter > static_cast<float>(kLaunchFrames)) break;  // the last frame drawn is not shown
        if (overlay) overlay(centreX, centreY, static_cast<float>(launch->height()));
        platform::sleepMillisecs(1);
        platform::flip(-1);
    }
    // Both ways out of the loop come here, so the tint does not carry over into later drawing.
    platform::setColor(255, 255, 255);
}

}  // namespace game

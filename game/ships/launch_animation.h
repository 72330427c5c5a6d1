// The launch animation a ship's departure from a station or a wreck shows: the launch strip played once in the
// middle of the screen.
#pragma once

#include <functional>

namespace game {

// Plays "data/images/animations/launchA_200x160_17.png" (17 frames of 200 x 160 loaded with `imageFlags`, handle
// at their centre) in the middle of a cleared screen, tinted (r, g, b). Each frame the counter grows by 0.14 after
// frame Int(counter) is drawn, and the animation ends once it exceeds 17 (that last frame is not shown) or on
// Escape. `overlay`, when given, draws over each shown frame, handed the screen centre. The colour is white
// afterwards.
void playLaunchAnimation(int r, int g, int b, int imageFlags,
                         const std::function<void(float centreX, float centreY, float stripHeight)>& overlay = {});

}  // namespace game

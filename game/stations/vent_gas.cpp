// Vent gas: the puffs' random start, their rise and fade, and the vent that makes them.
#include "game/stations/vent_gas.h"

#include "game/stations/interior_figures.h"
#include "game/universe/universe.h"
#include "platform/graphics.h"
#include "platform/random.h"

namespace game {

// Animates gas as a set of puffs that are reused for ever. Each puff gets a random look and a
// fixed start point, and one update call both draws it and moves it on by a frame, so its speed
// follows the frame rate. A vent just owns its puffs and passes the update on to them.
std::shared_ptr<ventGas> ventGas::Create(float atX, float atY, float smallest, float largest) {
    auto puff = std::make_shared<ventGas>();
    puff->alpha = static_cast<float>(platform::Rnd(0, 0.1));
    puff->rotate = static_cast<float>(platform::Rnd(0, 360));
    puff->scale = static_cast<float>(platform::Rnd(smallest, largest));
    puff->x = puff->sx = atX;
    puff->y = puff->sy = atY;
    puff->dim = static_cast<float>(platform::Rnd(0.006, 0.01));
    puff->index = platform::Rand(1, 9);
    return puff;
}

void ventGas::update() {
    platform::setColor(255, 255, 255);
    platform::setScale(scale, scale);
    platform::setAlpha(alpha);
    platform::setRotation(rotate);
    if (universe && index >= 1 && index <= 9) {
        const float viewX = playerPerson ? static_cast<float>(playerPerson->x) : 0.0f;
        platform::drawImage(universe->dust[static_cast<std::size_t>(index)], x - viewX, y, 0);
    }
    // Alpha, scale and rotation are shared drawing state; left as they are, they would distort
    // whatever is drawn next.
    platform::setAlpha(1);
    platform::setScale(1, 1);
    platform::setRotation(0);
    y -= 0.0089f;
    rotate += 0.04f;
    // With a `dim` of 0.01 a puff takes about 100 frames to fade in and 100 to fade out, rising
    // less than 2 pixels meanwhile.
    if (faded == 0) {
        alpha += dim;
        if (alpha > 1) faded = 1;
    } else {
        alpha -= dim;
        if (alpha < 0) {
            // Only place and alpha start afresh; angle, size, picture and fading speed carry over
            // into the next round.
            x = sx;
            y = sy;
            faded = 0;
            alpha = static_cast<float>(platform::Rnd(0, 0.1));
        }
    }
}

std::shared_ptr<station_vent> station_vent::Create(float atX, float atY) {
    auto vent = std::make_shared<station_vent>();
    const int32_t first = platform::Rand(4, 8);
    const int32_t last = platform::Rand(1, 12);
    // Draws of 6 and 9 give four puffs, draws of 8 and 3 none.
    for (int32_t i = first; i <= last; ++i) vent->vent_gas.push_back(ventGas::Create(atX, atY, 0.2f, 0.4f));
    return vent;
}

void station_vent::update() {
    for (const auto& puff : vent_gas) puff->update();
}

std::shared_ptr<station_vent> createStationVent() { return station_vent::Create(1224, 300); }

}  // namespace game

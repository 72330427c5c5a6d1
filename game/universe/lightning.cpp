// Lightning flashes: starting them (with their shake, thunder and storms), drawing and fading them.
#include "game/universe/lightning.h"

#include "game/shell/resources.h"
#include "game/shell/screen_shake.h"
#include "game/shell/settings.h"
#include "game/shell/sound_helpers.h"
#include "game/ships/player_ship.h"
#include "game/universe/drifting_debris.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

namespace {

using platform::Rand;
using platform::Rnd;

constexpr std::size_t kMostFlashes = 4;

// A storm striking within 330 units of the player's ship on each axis.
void strikeNearThePlayer() {
    const double x = yourShip->x + Rnd(-330, 330);
    const double y = yourShip->y + Rnd(-330, 330);
    int32_t forks = Rand(7, 12);
    if (Rand(1, 20) == 1) forks = Rand(12, 17);
    lightningStorm::create(platform::toInt(x), platform::toInt(y), static_cast<float>(Rnd(0, 360)), forks, 8, 46);
}

}  // namespace

float lightningLevel = 0;
float lightningTarget = 0;
platform::ObjectList<lightningBolt> lightningBolts;

void lightningBolt::Draw() {
    if (a > 0) {
        platform::setColor(255, 255, 255);
        platform::setAlpha(a);
        platform::drawRect(0, 0, static_cast<float>(platform::graphicsWidth()),
                           static_cast<float>(platform::graphicsHeight()));
        platform::setBlend(platform::kLightBlend);
        platform::setAlpha(1);
        a -= speed;
    }
    if (a <= 0 && !platform::soundMixer().isPlaying(channel)) lightningBolts.remove(this);
}

void updateLightning() {
    lightningStorm::updateLightningStorms();
    lightningBolts.sweep([](lightningBolt& flash) {
        flash.Draw();
        return true;
    });
}

std::shared_ptr<lightningBolt> createLightningBolts() {
    if (settingsInts[kSettingLightning] == 0) return nullptr;
    if (lightningBolts.size() >= kMostFlashes) return nullptr;
    auto flash = std::make_shared<lightningBolt>();
    flash->a = static_cast<float>(Rnd(0.9, 1));
    flash->speed = static_cast<float>(Rnd(0.01, 0.4));
    lightningBolts.add(flash);

    const auto shake = static_cast<float>(Rnd(0.3, 1.2));
    startScreenShake(shake, shake, Rand(30, 120));
    if (lightningBolts.size() < kMostFlashes) flash->channel = playSoundEffect(thunderRumbleSound, 1);

    if (Rand(1, 2) == 1 && yourShip) {
        strikeNearThePlayer();
        if (Rand(1, 25) == 1)
            for (int32_t more = Rand(1, 2); more > 0; --more) strikeNearThePlayer();
    }
    return flash;
}

}  // namespace game

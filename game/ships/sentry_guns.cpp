// Mounting a station's sentry gun.
#include "game/ships/sentry_guns.h"

#include "game/ships/weapons.h"
#include "game/stations/station.h"
#include "platform/text.h"

namespace game {

void normalSentry::generate(int32_t baseImage, int32_t barrelImage, const std::shared_ptr<station>& on,
                            float distance, float angleOnStation) {
    s = on;
    image = baseImage;
    gunImage = barrelImage;
    d = distance;
    a = angleOnStation;
    maxRange = 1880;
    mode = "search";
    turnSpeed = 2;
    gunWeapon = nullptr;
    for (const auto& w : weaponList)
        if (platform::lower(w->name) == "plasma cannon") {
            gunWeapon = w;
            break;
        }
    if (gunWeapon) {
        weaponSpeed = static_cast<float>(gunWeapon->ticker);
        weaponticker = gunWeapon->ticker;
    }
}

}  // namespace game

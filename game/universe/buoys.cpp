// Buoys: placing one, its beacon and battery, its drawing, and taking every buoy out of the universe.
#include "game/universe/buoys.h"

#include <algorithm>

#include "game/ui_kit/timed_texts.h"
#include "game/base/draw_helpers.h"
#include "game/base/galactic_time.h"
#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/base/settings.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "game/universe/universe_requests.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/sound.h"

namespace game {

namespace {

constexpr int32_t kSecondsPerDay = 24 * 60 * 60;
// The volume set in update already reaches 0 at 1000 units; from there to 1200 the channel plays
// on unheard, then it is paused.
constexpr int32_t kBeaconSilentFrom = 1200;  // units from the camera

}  // namespace

buoy::buoy() {
    name = "Unknown buoy";
    // Below the default depth of 9, so buoys are drawn over bodies that keep the default.
    z = 5;
}

std::shared_ptr<buoy> buoy::create(const std::shared_ptr<smallShip>& ship, int32_t x, int32_t y, int32_t life,
                                   const std::string& shipsName) {
    auto dropped = std::make_shared<buoy>();
    dropped->droppedBy = ship;
    dropped->maxLife = life;
    dropped->startedAt(galacticTime->getTime(0));
    dropped->name = ship ? shipsName : "UNKNOWN buoy";
    dropped->x = x;
    dropped->y = y;
    dropped->s = getClosestSystemToPoint(x, y);
    if (universe) universe->addBody(dropped);
    return dropped;
}

void buoy::startedAt(const std::string& clockText) {
    start = clockText;
    const int32_t now = galacticTime1::getTimeInSeconds(galacticTime->getTime(1));
    startDay = galacticTime->galactic_day;
    // A reading later than now must be yesterday's. Loading on day 10 at second 3600 a text that
    // means second 82800 gives start day 9, and runningFor then yields 86400 + 3600 - 82800 =
    // 7200.
    if (galacticTime1::getTimeInSeconds(clockText) > now) --startDay;  // the clock has passed midnight since
}

int32_t buoy::runningFor() const {
    const int32_t days = galacticTime->galactic_day - startDay;
    return days * kSecondsPerDay + galacticTime1::getTimeInSeconds(galacticTime->getTime(1)) -
           galacticTime1::getTimeInSeconds(start);
}

void buoy::update(const PlayerView& player) {
    body::update(player);
    if (player.present && soundEffectsOn()) {
        auto& mixer = platform::soundMixer();
        const int32_t d = platform::toInt(getDistance(globalX, globalY, x, y));
        if (player.docked || d >= kBeaconSilentFrom) {
            mixer.pause(beaconChannel);
        } else {
            // 400 units away gives 0.6; beyond 1000 the clamp keeps the value from going negative.
            // Set before resuming, so a paused channel does not return at an old loudness.
            mixer.setVolume(beaconChannel, std::clamp(1.0f - 0.001f * static_cast<float>(d), 0.0f, 1.0f));
            mixer.resume(beaconChannel);
        }
    }
    // The limit itself still counts as running: with maxLife 600 the buoy ends at 601 seconds.
    if (maxLife == -1 || runningFor() <= maxLife) return;
    const auto dropper = droppedBy.lock();
    // A buoy whose ship is gone, or that nobody dropped, also leaves here and stays past its
    // maxLife.
    if (!dropper || dropper.get() != player.ship) return;  // only the player's buoys run down
    const auto in = s.lock();
    postInformation("Your buoy '" + name + "' located in the " + (in ? in->name : std::string()) +
                        " system has extinguished its battery and shut down.",
                    0, 0);
    if (universeRequests.buoyShutDown) universeRequests.buoyShutDown(*this);
    if (!universe) return;
    // removeBody is given the shared pointer, which a buoy does not hold to itself, so it is found
    // by address. Walking a snapshot lets the list change meanwhile.
    for (const auto& b : universe->bodies.snapshot())
        if (b.get() == this) universe->removeBody(b);
}

void buoy::Draw(float, float, const PlayerView&) {
    const int32_t now = platform::millisecs();
    // Swings between -0.1 and 0.5 once every 1440 ms (360 degrees at 4 ms each); the beams and the
    // yellow light share it and so pulse together.
    const auto pulse = static_cast<float>(0.2 + platform::sinDeg(now / 4) * 0.3);
    {
        const KeepDrawState kept;
        platform::setAlpha(0.99f);
        platform::setBlend(platform::kLightBlend);
        platform::setScale(0.03f * zoom, 0.035f * zoom);
        platform::drawImage(flarePicture(2), drawX, drawY);
        platform::setColor(255, 0, 0);
        const auto beams = static_cast<float>(0.3 * zoom);
        platform::setScale(beams, beams);
        platform::setAlpha(pulse);
        platform::setRotation(static_cast<float>(now));
        platform::drawImage(flashyLightImage, drawX, drawY);
        platform::setRotation(static_cast<float>(now) + 180);
        platform::drawImage(flashyLightImage, drawX, drawY);
    }

    platform::setColor(255, 255, 0);
    platform::setAlpha(pulse);
    platform::setBlend(platform::kLightBlend);
    // Not multiplied by zoom, unlike the glow and the beams, so this light keeps its size on
    // screen.
    platform::setScale(0.5f, 0.5f);
    platform::drawImage(blobImages[1], drawX, drawY);
    platform::setScale(1, 1);
    platform::setBlend(platform::kAlphaBlend);
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);
}

// Posts no message and does not call buoyShutDown, unlike the end of a battery in update.
void removeAllBuoys() {
    if (!universe) return;
    for (const auto& b : universe->bodies.snapshot())
        if (std::dynamic_pointer_cast<buoy>(b)) universe->removeBody(b);
}

}  // namespace game

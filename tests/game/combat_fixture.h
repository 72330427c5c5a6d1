// Test support for fighting ships: the ship world of ShipTest with the bullets, station guns and effects emptied, weapons
// made on the spot (a small square bullet picture), NPC ships placed in the system view, and the sounds of a
// fight counted as they start.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/base/resources.h"
#include "game/base/settings.h"
#include "game/ships/bullets.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/sentry_guns.h"
#include "game/ships/weapons.h"
#include "game/ships/person.h"
#include "game/universe/explosions.h"
#include "game/universe/particles.h"
#include "platform/pixmap.h"
#include "platform/sound.h"
#include "tests/game/ship_fixture.h"

namespace game::testing {

// Every sound effect of a fight (and the scan's listing and the thunder) is a tone while it lives, heard with the output forced on and no channel left
// from before, so that a test counts the channels a step starts.
class HeardSounds {
public:
    HeardSounds() : hadOutput_(platform::soundMixer().outputAvailable()), hadEffects_(settingsInts[kSettingSoundEffects]) {
        platform::soundMixer().setOutputAvailable(true);
        platform::soundMixer().stopAll();
        settingsInts[kSettingSoundEffects] = 1;
        auto tone = std::make_shared<platform::Sound>();
        tone->frames.assign(44100 * 2, 0.25f);
        impactSounds.fill(tone);
        ecmSound = distressSounds[2] = tone;
        listingSound = thunderRumbleSound = tone;
    }
    ~HeardSounds() {
        platform::soundMixer().stopAll();
        impactSounds.fill(nullptr);
        ecmSound = distressSounds[2] = nullptr;
        listingSound = thunderRumbleSound = nullptr;
        settingsInts[kSettingSoundEffects] = hadEffects_;
        platform::soundMixer().setOutputAvailable(hadOutput_);
    }
    HeardSounds(const HeardSounds&) = delete;
    HeardSounds& operator=(const HeardSounds&) = delete;

    static std::size_t playing() { return platform::soundMixer().channelCount(); }

private:
    bool hadOutput_;
    int32_t hadEffects_;
};

class CombatTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        clearWorldOfCombat();
        you = std::make_shared<man>();
    }
    void TearDown() override {
        clearWorldOfCombat();
        you.reset();
        ShipTest::TearDown();
    }

    static void clearWorldOfCombat() {
        clearAllBullets();
        clearSentryList();
        particleList.clear();
        explosionList.clear();
    }
    // The particles of one kind.
    static std::vector<TParticle*> particlesOf(ParticleKind kind) {
        std::vector<TParticle*> found;
        for (const auto& p : particleList)
            if (p->kind == kind) found.push_back(p.get());
        return found;
    }

    // A weapon with a `side` x `side` opaque square as bullet picture (mid-handled), fired at speed 12.
    static std::shared_ptr<weapon> testWeapon(int32_t homing, int32_t bulletCount = 1, float damage = 10,
                                              int32_t life = 60, int side = 4) {
        auto w = std::make_shared<weapon>();
        w->name = homing != 0 ? "test missile" : "test gun";
        w->homing = homing;
        w->bulletCount = bulletCount;
        w->damage = damage;
        w->life = life;
        w->projectileSpeed = 12;
        w->ticker = 5;
        w->turnSpeed = 5;
        w->r = 10;
        w->g = 20;
        w->b = 30;
        w->image = platform::createImage(side, side, 1, 0);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) w->image->framePixels(0).writePixel(x, y, platform::makePixel(255, 255, 255));
        w->image->midHandle();
        return w;
    }

    // An NPC ship of a kind at (atX, atY), undocked, active and in the system view, with shield and hull 100.
    template <class T = cargoCarrier>
    static std::shared_ptr<T> shipAt(double atX, double atY, const std::string& name,
                                     const std::string& kind = "Tarsa Hauler") {
        auto ship = smallShip::New<T>();
        ship->makeThisOfShipKind(getShipKindByName(kind));
        ship->name = name;
        ship->x = atX;
        ship->y = atY;
        ship->active = 1;
        ship->beenGenerated = 1;
        ship->docked = 0;
        ship->shield = ship->hull = 100;
        return ship;
    }

    // A bullet of the weapon at (atX, atY), at rest, fired by `owner`.
    static std::shared_ptr<bullet> bulletAt(const std::shared_ptr<weapon>& w, float atX, float atY, Shooter owner) {
        auto b = bullet::New();
        bulletFromWeapon(*b, w);
        b->x = atX;
        b->y = atY;
        b->owner = std::move(owner);
        return b;
    }
};

}  // namespace game::testing

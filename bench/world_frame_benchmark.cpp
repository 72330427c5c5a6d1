// The cost of one frame of a busy star system: 10 to 1000 ships in two sides fighting around the player's ship
// among three stations, each
// firing its gun (a five-bullet scatter gun on every fourth ship) and a homing missile now and then, half of
// them damaged and trailing fire, with the world update, the ships' drawing into collision layer 1, the space
// effects, the bullets with their hit tests and the particles, on the recording backend at 1920 x 1080. Two fights:
// one held to a fixed pattern (circle, face the enemy, fire every reload), the most bullets a frame gets, and one
// flown by the ships' own combat pilots under attack orders, with missiles on board; as hits do no harm there, the
// pilots close in on targets that never die and most end up pummelling them at close range, so that frame has few
// bullets, each of which hits several ships. The fight takes place inside an asteroid belt (the 49 rocks of the
// pool shown around the player) with the 22 pieces of drifting debris on screen, which bullets also hit. Reports
// the CPU time per frame once the fight has reached its steady state, with the bullets, hits and particles of an
// average frame and the time of the ship updates (target and station searches), the bullets (their collision
// queries), the particles and the rest of the frame apart. The rings grow with the number of ships, so that the
// ships keep their spacing and a frame should grow in step with them. The player's ship is repaired instead of
// dying, which would open the death screen. Also the cost of a frame of a busy system's background traffic on its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/base/settings.h"
#include "game/ships/particle_pass.h"
#include "game/ships/ship_lists.h"
#include "game/ships/world_update.h"
#include "game/ships/background_ships.h"
#include "game/ships/bullets.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/npc_plans.h"
#include "game/ships/player_ship.h"
#include "game/ships/weapons.h"
#include "game/ships/station.h"
#include "game/ships/split_gates.h"
#include "game/ships/asteroid_fields.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/drifting_debris.h"
#include "game/universe/explosions.h"
#include "game/universe/junk.h"
#include "game/universe/particles.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/collision.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "platform/recording_backend.h"

namespace {

constexpr int kWarmUpFrames = 600;
// Up to 60 ships the two sides circle the player's ship on two rings, on screen at zoom 0.7, and fire across the
// gap; with more ships the rings grow in step with them, keeping the ships' spacing along the rings and the gap.
constexpr int kShipsOnBaseRings = 60;
constexpr double kInnerRing = 450, kOuterRing = 800;
constexpr int kStations = 3;  // on a ring outside the fight
constexpr double kCircleSpeed = 2;  // units per update along the ring
constexpr int kMissileEveryFrames = 120;
constexpr int kPilotsMissiles = 4;  // on board each piloted ship
constexpr float kDamagedHull = 20;  // below 25 a ship trails fire

// A ship of the fight that counts the hits it takes. Hits do no damage, so that the fight keeps its size.
class Fighter : public game::cargoCarrier {
public:
    using cargoCarrier::cargoCarrier;
    int32_t checkBulletHit(game::bullet& b, int32_t atX, int32_t atY) override {
        ++hits;
        return cargoCarrier::checkBulletHit(b, atX, atY);
    }
    static inline int64_t hits = 0;
};

// The player's ship, repaired when it would die: the death screen is a modal loop that would never end here.
class SurvivingPlayer : public game::playerControlled {
public:
    using playerControlled::playerControlled;
    int32_t die(const game::Shooter&) override {
        hull = 100;
        return 0;
    }
};

// This thread's processor time in microseconds, as the benchmark's CPU column counts it.
double threadMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Microseconds of processor time spent in `step`, added to `total`.
template <class Step>
void timed(double& total, Step step) {
    const double start = threadMicroseconds();
    step();
    total += threadMicroseconds() - start;
}

// A picture of `frames` frames, each an opaque disc filling the frame, mid-handled.
platform::ImagePtr discImage(int width, int height, int frames) {
    auto image = platform::createImage(width, height, frames, 0);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (std::hypot((x + 0.5) / width - 0.5, (y + 0.5) / height - 0.5) < 0.5)
                    image->framePixels(f).writePixel(x, y, platform::makePixel(200, 200, 220));
    image->midHandle();
    return image;
}

std::shared_ptr<game::weapon> makeWeapon(int homing, int bulletCount, float spread, int ticker, int life) {
    auto w = std::make_shared<game::weapon>();
    w->name = homing != 0 ? "bench missile" : "bench gun";
    w->homing = homing;
    w->bulletCount = bulletCount;
    w->bulletSpread = spread;
    w->ticker = ticker;
    w->life = life;
    w->projectileSpeed = 12;
    w->turnSpeed = 3.5f;
    w->trail = homing;
    w->r = 255;
    w->g = 120;
    w->b = 60;
    w->image = discImage(4, homing != 0 ? 10 : 6, 1);
    return w;
}

// The world a benchmark runs in, for its lifetime: the recording backend at 1920 x 1080, the generator seeded, a
// universe with one star system and the player's ship in it, seen at zoom 0.7; the settings a benchmark changes
// through `set` are put back at the end.
class BenchWorld {
public:
    BenchWorld() {
        platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
        platform::openGraphics(1920, 1080);
        platform::seedRandom(7);
        game::universe = std::make_shared<game::Tuniverse>();
        home = game::system::New();
        game::yourShip = game::smallShip::New<SurvivingPlayer>();
        game::yourShip->sys = home;
        game::zoom = 0.7;
    }
    ~BenchWorld() {
        for (auto it = changed_.rbegin(); it != changed_.rend(); ++it) game::settingsInts[it->first] = it->second;
        game::currentShips.clear();
        game::yourShip.reset();
        game::universe.reset();
        platform::closeGraphics();
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    void set(int setting, int32_t value) {
        changed_.emplace_back(setting, game::settingsInts[setting]);
        game::settingsInts[setting] = value;
    }

    std::shared_ptr<game::system> home;

private:
    std::vector<std::pair<int, int32_t>> changed_;  // setting, value before
};

// Who flies the fight: the fixed pattern below, or the ships' combat pilots.
enum class Flying { Pattern, Pilots };

// Time spent in the frame's steps, in microseconds over all frames measured.
struct StepTimes {
    double ships = 0, bullets = 0, particles = 0;
};

class Battle {
public:
    Battle(Flying flying, int ships) : flying_(flying) {
        const auto& home = world_.home;
        game::yourShip->name = "HL-E3QW";
        game::yourShip->docked = 0;
        game::yourShip->hull = 100;
        const auto shipImage = discImage(56, 56, 5);
        const auto gun = makeWeapon(0, 1, 0.5f, 8, 60), scatter = makeWeapon(0, 5, 12, 14, 36);
        missile_ = makeWeapon(1, 1, 0, 30, 300);
        game::asteroidParticleImages = {discImage(40, 40, 21), discImage(44, 44, 31)};
        game::createAsteroidPool(50);
        game::asteroidPosition::Create(0, 0, 1000, 50, 1);
        game::junkAnimImage = discImage(32, 32, 15);
        game::createSpaceShit();
        game::setSpaceShitVisible(22);
        for (const auto& piece : game::spaceShitList) piece->visible = 1;
        const double innerRing = kInnerRing * std::max(1.0, static_cast<double>(ships) / kShipsOnBaseRings);
        const double outerRing = innerRing + (kOuterRing - kInnerRing);
        for (int i = 0; i < kStations; ++i) {
            const double at = 360.0 * i / kStations + 30;
            const double from = outerRing + 600;
            const auto st = game::station::Create<game::station>("none", "ST-" + std::to_string(i),
                                                                  platform::toInt(platform::cosDeg(at) * from),
                                                                  platform::toInt(platform::sinDeg(at) * from), home);
            game::currentShips.add(st);  // in the player's system, as loading the world puts it
            stations_.push_back(st);
        }
        for (int i = 0; i < ships; ++i) {
            const auto ship = game::smallShip::New<Fighter>();
            ship->name = "BX-" + std::to_string(i);
            ship->crew_captain = "CAPTAIN " + std::to_string(i);
            const double at = 360.0 * i / ships;
            const double ring = i % 2 == 0 ? innerRing : outerRing;
            ship->x = platform::cosDeg(at) * ring;
            ship->y = platform::sinDeg(at) * ring;
            ship->image = shipImage;
            ship->sys = home;
            ship->docked = 0;
            ship->active = 1;
            ship->skill_level = 0;  // no shield regeneration: every hit reaches the hull
            ship->hull = i % 4 < 2 ? kDamagedHull : 100;
            ship->rndFireX = 5;
            ship->currentWeapon = i % 4 == 3 ? scatter : gun;
            ship->weaponSpeed = ship->currentWeapon->ticker;
            ships_.push_back(ship);
        }
        // Each ship fights a ship of the other ring a little way round.
        for (int i = 0; i < ships; ++i) {
            const auto& enemy = ships_[static_cast<std::size_t>((i + 3) % ships)];
            ships_[i]->target = enemy;
            if (flying_ == Flying::Pattern) continue;
            ships_[i]->skill_level = 1 + i % 5;  // the pilots' skills, 1 to 5
            for (int m = 0; m < kPilotsMissiles; ++m) ships_[i]->missilesOnBoard.add(missile_);
            game::orderAttack(*ships_[i], enemy);
        }
    }
    ~Battle() {
        game::clearAllBullets();
        game::particleList.clear();
        game::explosionList.clear();
        for (const auto& ship : ships_) ship->clearYourself();
        for (const auto& st : stations_) {
            st->clearYourself();
            game::specialShips2.remove(st);
        }
        game::asteroidPool.clear();
        game::asteroidBelts.clear();
        game::spaceShitList.clear();
    }

    // One frame as the frame loop runs it for space, after the fight's decisions; adds the time of its steps.
    void frame(StepTimes& times) {
        ++frame_;
        if (flying_ == Flying::Pattern) fight();
        timed(times.ships, [] { game::updateShipsInPlayerSystem(); });
        game::drawShipsInPlayerSystem(0, 0);
        game::updateSplitGates();
        game::updateAllExplosions();
        game::updateAndDrawAsteroids();
        game::updateAllSpaceShit(game::playerView());
        timed(times.bullets, [] { game::updateAllBullets(); });
        timed(times.particles, [] { game::updateAllParticles(); });
        platform::collisionLayers().clear();
        platform::recordingBackend()->clearCalls();
    }

private:
    // What the combat pilot would decide: circle, face the enemy, fire, and now and then launch a missile.
    void fight() {
        for (std::size_t i = 0; i < ships_.size(); ++i) {
            auto& ship = *ships_[i];
            const auto enemy = ship.target.as<game::smallShip>();
            const double around = platform::atan2Deg(ship.y, ship.x) + 90;
            ship.vx = platform::cosDeg(around) * kCircleSpeed;
            ship.vy = platform::sinDeg(around) * kCircleSpeed;
            if (enemy) ship.angle = game::getAngle(ship.x, ship.y, enemy->x, enemy->y) + 90;
            ship.shootBaby();
            if ((frame_ + static_cast<int>(i) * 7) % kMissileEveryFrames == 0) {
                ship.missilesOnBoard.add(missile_);
                ship.fireMissile();
            }
        }
    }

    BenchWorld world_;  // first in, last out
    Flying flying_;
    std::vector<std::shared_ptr<Fighter>> ships_;
    std::vector<std::shared_ptr<game::station>> stations_;
    std::shared_ptr<game::weapon> missile_;
    int frame_ = 0;
};

void busySystemFrame(benchmark::State& state, Flying flying) {
    Battle battle(flying, static_cast<int>(state.range(0)));
    StepTimes times;
    for (int i = 0; i < kWarmUpFrames; ++i) battle.frame(times);
    times = {};
    std::size_t bullets = 0, particles = 0;
    const int64_t hitsBefore = Fighter::hits;
    const double start = threadMicroseconds();
    for (auto _ : state) {
        battle.frame(times);
        bullets += game::bulletList.size();
        particles += game::particleList.size();
    }
    const double elapsed = threadMicroseconds() - start;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["bullets"] = static_cast<double>(bullets) / frames;
    state.counters["hits"] = static_cast<double>(Fighter::hits - hitsBefore) / frames;
    state.counters["particles"] = static_cast<double>(particles) / frames;
    state.counters["ships_us"] = times.ships / frames;
    state.counters["bullets_us"] = times.bullets / frames;
    state.counters["particles_us"] = times.particles / frames;
    state.counters["rest_us"] = (elapsed - times.ships - times.bullets - times.particles) / frames;
}
void BM_BusySystemFrame(benchmark::State& state) { busySystemFrame(state, Flying::Pattern); }
void BM_BusySystemFrameFlownByThePilots(benchmark::State& state) { busySystemFrame(state, Flying::Pilots); }
BENCHMARK(BM_BusySystemFrame)->Arg(10)->Arg(30)->Arg(60)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusySystemFrameFlownByThePilots)
    ->Arg(10)
    ->Arg(30)
    ->Arg(60)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

// The background traffic of a busy system: 450 roving ships (a quarter towing containers) among three stations,
// and a parked group, moved and drawn each frame around the player's ship; most are beyond the drawing range.
void BM_BackgroundTraffic(benchmark::State& state) {
    BenchWorld world;
    world.set(game::kSettingBackgroundShips, 1);
    world.set(game::kSettingRunningLights, 1);
    game::backgroundShipImages = {{discImage(20, 20, 1)}};
    game::backgroundCargoImage = discImage(32, 32, 4);
    game::blobImages[1] = discImage(16, 16, 1);
    std::vector<std::shared_ptr<game::station>> stations;
    for (int i = 0; i < 3; ++i)
        stations.push_back(game::station::Create<game::station>("none", "S" + std::to_string(i),
                                                                 i * 2500 - 2500, i % 2 * 1500, world.home));
    for (int i = 0; i < 450; ++i)
        game::backgroundShip::createbackgroundShip("BG-" + std::to_string(i), platform::Rand(-3000, 3000),
                                                   platform::Rand(-1500, 1500), "rove");
    for (int i = 0; i < 5; ++i)
        game::backgroundShip::createbackgroundShip("PK-" + std::to_string(i), 400, i * 72, "inactive");
    for (int i = 0; i < kWarmUpFrames; ++i) game::backgroundShip::updateAllBackgroundShips();
    for (auto _ : state) {
        game::backgroundShip::updateAllBackgroundShips();
        platform::recordingBackend()->clearCalls();
    }
    game::backgroundShip::clearAllBackgroundShips();
    for (const auto& st : stations) game::specialShips2.remove(st);
    game::backgroundShipImages.clear();
    game::backgroundCargoImage = nullptr;
    game::blobImages[1] = nullptr;
}
BENCHMARK(BM_BackgroundTraffic)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Particles: the per-frame pass, fading in steps, sprays, the split drive's swirls, ECM blasts and the large
// glowing explosion with its push.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/base/resources.h"
#include "game/ships/particle_pass.h"
#include "game/ships/blasts.h"
#include "game/ships/upgrades.h"
#include "game/universe/junk.h"
#include "game/universe/particles.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/recording_backend.h"
#include "tests/game/effects_fixture.h"

namespace game {
namespace {

class Particles : public testing::EffectsTest {};

template <class T>
std::vector<std::shared_ptr<T>> particlesOf() {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& p : particleList)
        if (auto typed = std::dynamic_pointer_cast<T>(p); typed && typeid(*p) == typeid(T)) found.push_back(typed);
    return found;
}

TEST_F(Particles, ThePassUpdatesAndDrawsWhatItCreatesAndRemovesTheDeadInTheNextPass) {
    // A flame in its last frame dies, is drawn (leaving a puff of smoke, smokey 1) and goes in the next pass.
    const auto flame = TParticle_Flame::Create(100, 50, 1);
    flame->lifeTime = 1;
    updateAllParticles();
    EXPECT_EQ(flame->dead, 1);
    ASSERT_EQ(particleList.size(), 2u);
    const auto smoke = particlesOf<TParticle_Smoke>().at(0);
    EXPECT_DOUBLE_EQ(smoke->x, flame->x + smoke->xvel);  // put where the flame died, then updated in the
    EXPECT_DOUBLE_EQ(smoke->y, flame->y + smoke->yvel);  // pass that made it...
    EXPECT_EQ(smoke->lifeTime, smoke->maxLife - 1);
    EXPECT_EQ(drawsOf(smokeImage).size(), 1u);       // ...and drawn
    EXPECT_TRUE(drawsOf(warpImage).empty());         // the dying flame shows nothing
    const auto& state = platform::currentDrawState();
    EXPECT_EQ(state.blend, platform::kAlphaBlend);
    EXPECT_EQ(state.alpha, 1);
    EXPECT_EQ(state.red + state.green + state.blue, 765);
    EXPECT_EQ(state.rotation, 0);

    updateAllParticles();
    EXPECT_FALSE(particleList.contains(flame.get()));
    EXPECT_TRUE(particleList.contains(smoke.get()));

    // A ball of fire sheds flames that burn in the pass that lit them.
    particleList.clear();
    auto ball = std::make_shared<ballOfFire>();
    ball->lifeTime = ball->maxLife = 60;
    particleList.add(ball);
    while (particleList.size() == 1) updateAllParticles();
    const auto lit = particlesOf<TParticle_Flame>().at(0);
    EXPECT_EQ(lit->lifeTime, lit->maxLife - 1);
    EXPECT_GE(lit->smokey, 3);
    EXPECT_LE(lit->smokey, 6);
}

TEST_F(Particles, SmokeAndFlamesFadeInStepsOfTheirLife) {
    const auto smoke = TParticle_Smoke::Create(0, 0, 1);
    smoke->lifeTime = smoke->maxLife = 100;
    const auto flame = TParticle_Flame::Create(300, 300, 1);  // its smoke puff will rise far from this one
    flame->lifeTime = flame->maxLife = 30;
    struct Step {
        int updates;  // passes until the frame looked at
        float smokeAlpha, flameAlpha;
    };
    // After n passes smoke has 100 - n frames left, the flame 30 - n: alpha = start / (maxLife / lifeTime).
    for (const Step& step : {Step{1, 0.05f, 0.6f}, Step{15, 0.05f, 0.3f}, Step{49, 0.05f, 0.3f},
                             Step{50, 0.025f, 0.3f}, Step{67, 0.05f / 3, 0.3f}}) {
        while (100 - smoke->lifeTime < step.updates) {
            clearCalls();
            updateAllParticles();
        }
        SCOPED_TRACE(step.updates);
        const auto puffs = drawsOf(smokeImage);
        ASSERT_GE(puffs.size(), 1u);
        ASSERT_LT(puffs[0].x, 500);  // this smoke, drawn before any puff of the flame
        EXPECT_EQ(puffs[0].state.alpha, step.smokeAlpha);
        EXPECT_EQ(puffs[0].state.blend, platform::kLightBlend);
        if (step.updates < 30) {
            ASSERT_EQ(drawsOf(warpImage).size(), 1u);
            EXPECT_EQ(drawsOf(warpImage)[0].state.alpha, step.flameAlpha);
        }
    }
}

TEST_F(Particles, LongLivedSmokeFadesToTheSameAlphaAsShortLived) {
    // Fading steps 174 and 175 (either side of the longest usual life) and 500: start / step to the bit.
    for (const int32_t maxLife : {348, 350, 1000}) {
        SCOPED_TRACE(maxLife);
        const auto smoke = TParticle_Smoke::Create(0, 0, 1);
        smoke->maxLife = maxLife;
        smoke->lifeTime = 3;
        clearCalls();
        updateAllParticles();  // 2 frames left
        const auto puffs = drawsOf(smokeImage);
        ASSERT_EQ(puffs.size(), 1u);
        EXPECT_EQ(puffs[0].state.alpha, 0.05f / static_cast<float>(maxLife / 2));
        smoke->dead = 1;
        updateAllParticles();
    }
}

TEST_F(Particles, SparkSpraysFlyWithinTheirSpreadAndSpeed) {
    createSparkSpray(10, 20, 90, 2, 15, 0);
    EXPECT_TRUE(particleList.empty());

    createSparkSpray(10, 20, 90, 2, 15, 40);
    createRockSparkSpray(10, 20, 90, 2, 15, 40);
    const auto sparks = particlesOf<TSparky>();
    ASSERT_EQ(sparks.size(), 80u);
    for (std::size_t i = 0; i < sparks.size(); ++i) {
        const auto& s = sparks[i];
        EXPECT_EQ(s->x, 10);
        EXPECT_EQ(s->y, 20);
        const double speed = std::hypot(s->xvel, s->yvel);
        EXPECT_GE(speed, 1.6 - 1e-9);
        EXPECT_LE(speed, 2.4 + 1e-9);
        const double heading = std::atan2(s->yvel, s->xvel) * 180 / M_PI;
        EXPECT_NEAR(heading, 90, 15 + 1e-6);
        const int32_t colour = s->r * 1000000 + s->g * 1000 + s->b;
        if (i < 40) {
            EXPECT_EQ(colour, 232165022);  // orange
        } else {
            EXPECT_THAT(colour, ::testing::AnyOf(152152152, 90089086, 147143137, 137137137, 183183183));  // greys
        }
    }
}

TEST_F(Particles, WarpParticlesFlyOutTurnBackAndEndWhenFullyVisible) {
    struct Recipe {
        void (*create)(float, float, int32_t, int32_t);
        int32_t life, colourLow, colourHigh;
        double speedLow, speedHigh;
        float alphaSpeed;
    };
    for (const Recipe& r : {Recipe{warpBuildUpParticle::createwarpBuildUpParticle, 160, 1, 5, 2.7, 4.9, 0.08f},
                            Recipe{warpBuildUpParticle::createwarpBuildUpParticle2, 59, 6, 7, 2.7, 4.9, 0.08f},
                            Recipe{warpBuildUpParticle::createwarpBuildUpParticleStart, 360, 1, 5, 3.7, 6.9, 0.03f},
                            Recipe{warpBuildUpParticle::createwarpBuildUpParticleStop, 360, 1, 5, 7.7, 12.9, 0.06f}}) {
        particleList.clear();
        r.create(5, 6, 7, 8);
        const auto made = particlesOf<warpBuildUpParticle>();
        ASSERT_EQ(made.size(), 4u);
        for (const auto& p : made) {
            EXPECT_EQ(p->lifeTime, r.life);
            EXPECT_EQ(p->cx + p->cy, 15);
            EXPECT_GE(p->colourID, r.colourLow);
            EXPECT_LE(p->colourID, r.colourHigh);
            EXPECT_FLOAT_EQ(p->alphaSpeed, r.alphaSpeed);
            const double speed = std::hypot(p->xvel, p->yvel);
            EXPECT_GE(speed, r.speedLow - 1e-6);
            EXPECT_LE(speed, r.speedHigh + 1e-6);
        }
    }

    // A gate-opening swirl fades out over 34 frames, turns round and fades back in over 35 more.
    particleList.clear();
    warpBuildUpParticle::createwarpBuildUpParticleStart(5, 6, 7, 8);
    const auto p = particlesOf<warpBuildUpParticle>()[0];
    const double outward = std::atan2(p->yvel, p->xvel);
    int passes = 0;
    while (p->there == 0) {
        updateAllParticles();
        ++passes;
    }
    EXPECT_EQ(passes, 34);
    EXPECT_NEAR(std::cos(std::atan2(p->yvel, p->xvel) - outward), -1, 1e-4);  // heading back
    while (particleList.contains(p.get())) {
        updateAllParticles();
        ++passes;
    }
    EXPECT_NEAR(passes, 34 + 35 + 1, 1);  // removed in the pass after it ends
}

TEST_F(Particles, EcmBlastsGrowAndFadeForAboutFiftyFramesWhateverTheirLife) {
    const auto ai = ecmExplosion::createAI(0, 0, 0);
    const auto player = playerEcmBlast(0, 0);  // no ECM upgrade fitted: a value of 0
    const auto boost = ecmExplosion::CreateSparkBoost(0, 0, 1);
    EXPECT_EQ(ai->lifeTime, 0);
    EXPECT_EQ(player->lifeTime, 0);
    EXPECT_EQ(boost->lifeTime, 120);
    EXPECT_EQ(boost->sunImage, universe->sunFlares[3]);
    int passes = 0;
    while (particleList.contains(ai.get())) {
        updateAllParticles();
        ++passes;
    }
    EXPECT_NEAR(passes, 52, 1);
    EXPECT_NEAR(ai->size, 0.96 + 0.013 * 51, 0.02);
    EXPECT_TRUE(particleList.empty());

    // The player's ECM takes its life from the fitted "ecm" upgrade.
    auto emitter = std::make_shared<upgrade>();
    emitter->name = "ECM PULSE EMITTER";
    emitter->department = "ECM";
    emitter->value = 180.7f;
    upgradeList.add(emitter);
    placePlayer(0, 0)->upgrades.push_back("ECM PULSE EMITTER");
    EXPECT_EQ(playerEcmBlast(0, 0)->lifeTime, 180);
    upgradeList.clear();
}

TEST_F(Particles, ALargeExplosionWithDebrisPushesThePlayerAndHurtsOnlyFarOnes) {
    struct Case {
        double distance;
        int32_t withDebris;
        double push;
        std::vector<float> hits;
    };
    for (const Case& c : {Case{120, 1, 4.8, {8.0f}}, Case{90, 1, 3.6, {}}, Case{149, 1, 5.96, {19.6f}},
                          Case{150, 1, 0, {}}, Case{120, 0, 0, {}}}) {
        SCOPED_TRACE(c.distance);
        clearEffects();
        const auto ship = placePlayer(1000 + c.distance, 2000);  // right of the blast
        const auto glow = largeExplosion(1000, 2000, c.withDebris);
        EXPECT_NEAR(ship->vx, c.push, 1e-9);
        EXPECT_NEAR(ship->vy, 0, 1e-9);
        ASSERT_EQ(ship->hits.size(), c.hits.size());
        for (std::size_t i = 0; i < c.hits.size(); ++i) EXPECT_NEAR(ship->hits[i], c.hits[i], 1e-4);
        EXPECT_EQ(explosionList.size(), c.withDebris != 0 ? 1u : 0u);
        const auto balls = particlesOf<ballOfFire>();
        EXPECT_GE(balls.size(), 1u);
        EXPECT_LE(balls.size(), 6u);
        EXPECT_EQ(particleList.first(), glow);
        EXPECT_GE(glow->lifeTime, 50);
        EXPECT_LE(glow->lifeTime, 125);
    }
}

TEST_F(Particles, CometFragmentsSparksAndFlashesFadeOut) {
    const auto fragment = cometFragments::create1(0, 0);
    fragment->xvel = 1;
    const auto flash = weaponMuzzleFlash::create1(0, 0, 30, 10, 20, 30);
    const float start = fragment->a;
    const double startX = fragment->x;
    updateAllParticles();
    EXPECT_FLOAT_EQ(fragment->a, start - 0.012f);
    EXPECT_DOUBLE_EQ(fragment->x, startX + 1);
    const auto flashes = drawsOf(blobImages[1]);
    ASSERT_EQ(flashes.size(), 2u);
    EXPECT_EQ(flashes[1].state.rotation, 30);  // the flash: stretched along its angle, in its colour
    EXPECT_EQ(flashes[1].state.scaleY, 4 * flashes[1].state.scaleX);
    EXPECT_EQ(flashes[1].state.red, 10);
    int passes = 1;
    while (particleList.contains(flash.get())) {
        updateAllParticles();
        ++passes;
    }
    EXPECT_NEAR(passes, 26, 1);  // 25 frames of light, removed in the pass after
}

// A digest of everything a run of the pass shows: every call handed to the backend with its state, and every
// particle's motion, look and life after each pass, with the generator's state. Two runs give the same digest
// only if they draw the same numbers in the same order and make the same calls with the same arguments.
class RunDigest {
public:
    template <class V>
    void add(V value) {
        uint64_t bits = 0;
        if constexpr (std::is_same_v<V, float>) bits = std::bit_cast<uint32_t>(value);
        else if constexpr (std::is_same_v<V, double>) bits = std::bit_cast<uint64_t>(value);
        else bits = static_cast<uint64_t>(value);
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (bits >> (8 * i)) & 0xff;
            hash_ *= 1099511628211ull;
        }
    }
    void addPass() {
        for (const platform::DrawCall& c : platform::recordingBackend()->calls()) {
            const auto& s = c.state;
            for (const float v : {c.x, c.y, c.x2, c.y2, c.width, c.height, s.alpha, s.rotation, s.scaleX, s.scaleY})
                add(v);
            for (const int v : {static_cast<int>(c.kind), c.frame, s.red, s.green, s.blue, s.blend}) add(v);
            add(c.image ? c.image->width() * 1000 + c.image->height() : -1);
        }
        platform::recordingBackend()->clearCalls();
        add(particleList.size());
        for (const auto& p : particleList) {
            if (!p) continue;
            for (const double v : {p->x, p->y, p->xvel, p->yvel}) add(v);
            for (const float v : {p->size, p->a}) add(v);
            for (const int32_t v :
                 {p->lifeTime, p->maxLife, static_cast<int32_t>(p->dead), static_cast<int32_t>(p->kind)})
                add(v);
        }
        add(platform::randomState());
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

TEST_F(Particles, ARunOfEveryKindMakesTheSameDrawsNumbersAndLivesAsBefore) {
    // Every kind, made each frame in a fight around the screen's edge (partly on it, partly off), for 400 frames.
    // Debris pieces draw a frame of their strip, blank here whatever an earlier test loaded.
    const platform::ImagePtr loadedStrip = std::exchange(junkAnimImage, platform::createImage(32, 32, 15));
    RunDigest digest;
    for (int frame = 0; frame < 400; ++frame) {
        const float edge = static_cast<float>(frame % 9) * 60 - 240;  // across the left edge at -400
        for (int ship = 0; ship < 12; ++ship)
            TParticle_Flame::Create(static_cast<float>(ship * 90 - 600), edge + static_cast<float>(ship * 25), 1);
        createSparkSpray(frame % 7 * 150 - 500, 280, 12.0f * static_cast<float>(frame), 0.8f, 90, 6);
        createRockSparkSpray(380, frame % 5 * 80 - 200, 5.0f * static_cast<float>(frame), 1.2f, 40, 4);
        if (frame % 3 == 0) TParticle_Smoke::Create(static_cast<float>(frame % 11) * 90 - 450, -300, 1);
        if (frame % 10 == 0) cometFragments::create1(frame % 13 * 70 - 450, 150)->xvel = 0.7;
        if (frame % 15 == 0) weaponMuzzleFlash::create1(frame % 4 * 250 - 420, 0, frame, 200, 100, 50);
        if (frame % 40 == 0) bigglow_explosion::Create(static_cast<float>(frame % 600) - 390, 100, frame % 80);
        if (frame % 60 == 0) ecmExplosion::createAI(-300, 250, 1);
        if (frame % 90 == 0) ecmExplosion::CreateSparkBoost(350, -250, 1);
        if (frame % 100 == 0) {
            warpBuildUpParticle::createwarpBuildUpParticle(0, 0, 1, 2);
            warpBuildUpParticle::createwarpBuildUpParticle2(-390, 0, 1, 2);
            warpBuildUpParticle::createwarpBuildUpParticleStart(390, 290, 1, 2);
            warpBuildUpParticle::createwarpBuildUpParticleStop(-100, -295, 1, 2);
        }
        updateAllParticles();
        digest.addPass();
    }
    junkAnimImage = loadedStrip;
    EXPECT_EQ(digest.value(), 13855328278426857683u);
}

TEST_F(Particles, WhatLiesWhollyOffTheScreenIsNotHandedToTheBackendButSetsTheSameStateAndDraws) {
    // The screen is 800 x 600 with the galaxy origin at its centre; smoke is drawn from its top-left corner, up to
    // 256 x 256 times its size.
    struct Case {
        double x;
        bool drawn;
    };
    const Case cases[] = {
        {0, true},       // in the middle
        {-420, true},    // 20 pixels left of the screen, its right part on it
        {-520, false},   // 120 pixels left of it: wholly outside
        {1000, false},   // right of it
        {-5000, false},  // far away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        particleList.clear();
        clearCalls();
        const auto smoke = TParticle_Smoke::Create(0, 0, 1);
        smoke->x = c.x;
        smoke->xvel = smoke->yvel = 0;
        smoke->size = 0.09f;
        updateAllParticles();
        EXPECT_EQ(drawsOf(smokeImage).size(), c.drawn ? 1u : 0u);
        EXPECT_FLOAT_EQ(platform::currentDrawState().scaleX, smoke->size);  // the state is set all the same
    }

    // A glowing spark draws which glow it shows whether or not it is seen, so the numbers that follow are the same.
    std::vector<int32_t> next;
    for (const double x : {0.0, -5000.0}) {
        particleList.clear();
        platform::seedRandom(9);
        const auto spark = TSparky::create1(0, 0);
        spark->x = x;
        spark->glowy = 1;
        updateAllParticles();
        next.push_back(platform::Rand(1, 1000000));
    }
    EXPECT_EQ(next[0], next[1]);
}

}  // namespace
}  // namespace game

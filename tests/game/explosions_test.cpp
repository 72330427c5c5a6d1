// Animations, animated explosions, split gates and the blinking navigation lights.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/ships/split_gates.h"
#include "game/universe/explosions.h"
#include "game/universe/proximity_light.h"
#include "tests/game/effects_fixture.h"

namespace game {
namespace {

class Effects : public testing::EffectsTest {};

TEST_F(Effects, AnAnimationRunsItsCyclesThenLeavesItsList) {
    platform::ObjectList<animation> owner;
    auto once = std::make_shared<animation>(), forever = std::make_shared<animation>();
    once->setAnimation(&owner, warpImage, 4, 0.5f, 0, 1);
    forever->setAnimation(&owner, warpImage, 4, 0.5f, 0, -1);
    owner.add(once);
    owner.add(forever);
    for (int i = 0; i < 7; ++i) once->update();
    EXPECT_TRUE(owner.contains(once));
    once->update();  // the eighth half-frame ends the only cycle
    EXPECT_FALSE(owner.contains(once));
    for (int i = 0; i < 1000; ++i) forever->update();
    EXPECT_TRUE(owner.contains(forever));
    EXPECT_EQ(forever->loops, -1 - 125);
}

TEST_F(Effects, AnExplosionPlaysItsNineFramesOnceAndLeavesTheListTheUpdateAfter) {
    const auto e = explosion::create(100, -50);
    ASSERT_EQ(explosionList.size(), 1u);
    EXPECT_GE(e->anim->speed, 0.26f);
    EXPECT_LT(e->anim->speed, 0.4f);
    EXPECT_GE(e->anim->sx, 0.9f);
    e->anim->speed = 0.25f;
    int updates = 0;
    while (!explosionList.empty()) {
        updateAllExplosions();
        ++updates;
        ASSERT_LT(updates, 100);
    }
    EXPECT_EQ(updates, 37);  // 36 drawn updates (frame 9 reached at the 36th), removed in the 37th
    const auto draws = drawsOf(explosionImages[0]);
    ASSERT_EQ(draws.size(), 36u);
    std::vector<int> framesShown;
    for (const auto& d : draws)
        if (framesShown.empty() || framesShown.back() != d.frame) framesShown.push_back(d.frame);
    EXPECT_EQ(framesShown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 0}));  // the end of the cycle shows 0
    EXPECT_EQ(draws.front().state.blend, platform::kLightBlend);
    EXPECT_EQ(draws.front().x, 500);  // at its screen position: (100, -50) + half the screen
    EXPECT_EQ(draws.front().y, 250);
    EXPECT_GT(draws.back().state.scaleX, draws.front().state.scaleX);  // it grows
    EXPECT_EQ(platform::currentDrawState().blend, platform::kAlphaBlend);
}

TEST_F(Effects, AGateSeenFromItsCellOpensIn130FramesAndClosesIn72) {
    const auto player = placePlayer(0, 0);
    openSplitGate(200, 100, "NONE");
    EXPECT_EQ(particleList.size(), 484u);
    ASSERT_EQ(hyperSpaceGateList.size(), 1u);
    const auto gate = hyperSpaceGateList.first();
    EXPECT_GE(gate->life, 200);
    EXPECT_LE(gate->life, 500);
    EXPECT_EQ(gate->maxLife, static_cast<int32_t>(gate->life));
    EXPECT_TRUE(secondaryHud->items.empty());  // the player has no split signature reader
    gate->life = gate->maxLife = 1000;
    int opening = 0, closing = 0;
    while (gate->goingup == 1) {
        updateSplitGates();
        ++opening;
    }
    while (hyperSpaceGateList.contains(gate)) {
        updateSplitGates();
        ++closing;
    }
    EXPECT_EQ(opening, 130);
    EXPECT_EQ(closing, 72);
    EXPECT_FALSE(drawsOf(universe->sunFlares[3]).empty());  // the flare of the open gate

    // Seen from another cell the gate is never drawn; it just expires.
    clearCalls();
    player->gridx = worldToMap(10'000'000);
    openSplitGate(200, 100, "NONE");
    const auto unseen = hyperSpaceGateList.first();
    unseen->life = 3;
    for (int i = 0; i < 3; ++i) updateSplitGates();
    EXPECT_TRUE(hyperSpaceGateList.contains(unseen));
    updateSplitGates();
    EXPECT_TRUE(hyperSpaceGateList.empty());
    EXPECT_TRUE(drawsOf(warpImage).empty());
}

TEST_F(Effects, TheSplitSignatureReaderMarksNearGatesUntilTheyClose) {
    const auto player = placePlayer(0, 0);
    player->upgrades.push_back("SPLIT SIGNIATURE READER");
    openSplitGate(23999, 0, "HL-E3QW");
    openSplitGate(24000, 0, "HL-E3QW");
    ASSERT_EQ(secondaryHud->items.size(), 1u);
    EXPECT_EQ(secondaryHud->items.first()->target, hyperSpaceGateList.first());
    EXPECT_EQ(hyperSpaceGateList.first()->s, "HL-E3QW");
    EXPECT_EQ(particleList.size(), 2 * 484u);  // the far gate has its swirl too
    hyperSpaceGateList.first()->life = 0;
    updateSplitGates();
    EXPECT_TRUE(secondaryHud->items.empty());
    EXPECT_EQ(hyperSpaceGateList.size(), 1u);
}

// The frames of one pattern cycle in which the light flashes (its flare drawn), as runs of frames.
int countFlashes(proximity_light& light, int frames) {
    int flashes = 0;
    bool lit = false;
    for (int i = 0; i < frames; ++i) {
        platform::recordingBackend()->clearCalls();
        light.update(400, 300, 0);
        const bool now = !platform::recordingBackend()->calls().empty();
        if (now && !lit) ++flashes;
        lit = now;
    }
    return flashes;
}

TEST_F(Effects, LightsFlashTwicePerPatternCycle) {
    const auto red = proximity_light::create(10, 0, "red");
    EXPECT_EQ(countFlashes(*red, 242), 2);  // the 0.1 step in front of the flashes never shows
    const auto white = proximity_light::create(10, 0, "white");
    EXPECT_EQ(countFlashes(*white, 225), 2);

    // A flash: the flare in the light's colour at its place around the owner, then a faint glow.
    clearCalls();
    red->frame = 26;  // in the first bright step
    red->update(400, 300, 90);
    const auto flare = drawsOf(universe->sunFlares[3]);
    ASSERT_EQ(flare.size(), 1u);
    EXPECT_NEAR(flare[0].x, 400, 1e-3);  // 10 units at 0 + 90 degrees: straight down
    EXPECT_NEAR(flare[0].y, 310, 1e-3);
    EXPECT_EQ(flare[0].state.red, 255);
    EXPECT_EQ(flare[0].state.green, 0);
    EXPECT_EQ(flare[0].state.blend, platform::kLightBlend);
    EXPECT_EQ(drawsOf(blobImages[0]).size(), 1u);

    // Far off the screen, or switched off, it shows nothing but keeps blinking.
    for (auto [x, on] : {std::pair{-201.0f, 1}, std::pair{400.0f, 0}}) {
        clearCalls();
        red->on = on;
        red->frame = 26;
        red->update(x, 300, 90);
        EXPECT_TRUE(calls().empty());
        EXPECT_FLOAT_EQ(red->frame, 26.12f);
    }
}

}  // namespace
}  // namespace game

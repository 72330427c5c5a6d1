// Key hits sampled once per frame, double taps, the mouse-in-rectangle test, the animated money and sounds
// placed in space, driven by scripted input and a fake clock.
#include <gtest/gtest.h>

#include <memory>

#include "game/base/player_readout.h"
#include "game/base/input_sampling.h"
#include "game/base/settings.h"
#include "game/base/sound_helpers.h"
#include "game/ships/player_ship.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "tests/game/scripted_input.h"

namespace game {
namespace {

class InputSampling : public ::testing::Test {
protected:
    void SetUp() override {
        source_ = std::make_shared<platform::ScriptedInputSource>();
        platform::setInputSource(source_);
    }
    void TearDown() override {
        platform::setInputSource(nullptr);
        clearKeyHits();
        yourShip.reset();
    }
    // Plays one scripted frame and samples it as the frame loop does.
    void frame(platform::ScriptedFrame input = {}) {
        source_->addFrame(std::move(input));
        platform::sampleInput();
        updateFrameInput();
    }

    std::shared_ptr<platform::ScriptedInputSource> source_;
    platform::FakeClock clock_;
};

TEST_F(InputSampling, EveryConsumerOfAFrameSeesTheSameHitAndTheNextFrameNone) {
    frame(testing::keyHitsFrame({'A', platform::key::kF12}));
    EXPECT_EQ(keyHitThisFrame('A'), 1);
    EXPECT_EQ(keyHitThisFrame('A'), 1);  // a second consumer in the same frame
    EXPECT_EQ(keyHitThisFrame(platform::key::kF12), 1);
    EXPECT_EQ(keyHitThisFrame('B'), 0);
    EXPECT_EQ(platform::keyHit('A'), 0);  // sampling took the platform's count
    frame();
    EXPECT_EQ(keyHitThisFrame('A'), 0);
    // Codes outside the sampled range never count, and never read outside the table.
    for (int32_t code : {-1, 0, 7, 191, 255, 100000}) EXPECT_EQ(keyHitThisFrame(code), 0) << code;
}

TEST_F(InputSampling, ClearKeyHitsForgetsThisFrame) {
    frame(testing::keyHitsFrame({platform::key::kEscape}));
    clearKeyHits();
    EXPECT_EQ(keyHitThisFrame(platform::key::kEscape), 0);
}

TEST_F(InputSampling, DoubleHits) {
    const struct {
        int32_t gap;
        int32_t doubled;
    } cases[] = {{200, 1}, {250, 1}, {251, 0}, {300, 0}};
    int32_t key = 'C';
    for (const auto& c : cases) {
        ++key;  // a fresh key for each case
        frame(testing::keyHitsFrame({key}));
        EXPECT_EQ(keyDoubleHit(key, 250), 0) << c.gap;  // the first hit ever
        clock_.advance(c.gap);
        frame();
        EXPECT_EQ(keyDoubleHit(key, 250), 0);  // not hit in this frame
        frame(testing::keyHitsFrame({key}));
        EXPECT_EQ(keyDoubleHit(key, 250), c.doubled) << c.gap;
    }
}

TEST_F(InputSampling, MouseInRectIsStrict) {
    frame(testing::mouseAtFrame(10, 20));
    EXPECT_EQ(mouseInRect(9, 19, 2, 2), 1);
    EXPECT_EQ(mouseInRect(10, 19, 5, 5), 0);  // on the left edge
    EXPECT_EQ(mouseInRect(5, 15, 5, 10), 0);  // on the right edge
    EXPECT_EQ(mouseInRect(5, 15, 6, 5), 0);   // on the bottom edge
}

TEST_F(InputSampling, DisplayedMoneyCountsTowardTheRealValue) {
    yourShip = smallShip::New<playerControlled>();
    settingsInts[kSettingAnimateMoney] = 1;
    playerReadout.newMoneyValue = 0;
    playerReadout.newMoneyValue2 = 1600;
    frame();
    EXPECT_FLOAT_EQ(playerReadout.newMoneyValue, 100);
    for (int i = 0; i < 200 && playerReadout.newMoneyValue != 1600; ++i) frame();
    EXPECT_FLOAT_EQ(playerReadout.newMoneyValue, 1600);  // it snaps once less than 32 away

    settingsInts[kSettingAnimateMoney] = 0;
    playerReadout.newMoneyValue2 = -50;
    frame();
    EXPECT_FLOAT_EQ(playerReadout.newMoneyValue, 0);  // at once, and never below 0
}

TEST(SoundAtDistance, VolumeFallsWithDistance) {
    const struct {
        float distance;
        float volume;
    } cases[] = {{0, 0.75f}, {400, 0.25f}, {600, 0.0f}, {-100, 0.75f}};
    for (const auto& c : cases) {
        ASSERT_TRUE(volumeAtDistance(c.distance)) << c.distance;
        EXPECT_FLOAT_EQ(*volumeAtDistance(c.distance), c.volume) << c.distance;
    }
    EXPECT_FALSE(volumeAtDistance(601));
}

TEST(SoundAtDistance, PlaysOnANewChannelOnlyWithSoundEffectsOn) {
    platform::Mixer& mixer = platform::soundMixer();
    const bool hadOutput = mixer.outputAvailable();
    mixer.setOutputAvailable(true);  // channels start even on a machine without an audio device
    auto sound = std::make_shared<platform::Sound>();
    sound->frames.assign(44100 * 2, 0.5f);
    settingsInts[kSettingSoundEffects] = 1;
    const platform::ChannelId near = playSoundAtDistance(sound, 0);
    ASSERT_NE(near, 0u);
    EXPECT_TRUE(mixer.isPlaying(near));  // cued, then resumed
    EXPECT_EQ(playSoundAtDistance(sound, 601), 0u);
    settingsInts[kSettingSoundEffects] = 0;
    EXPECT_EQ(playSoundAtDistance(sound, 0), 0u);
    settingsInts[kSettingSoundEffects] = 1;
    mixer.stopAll();
    mixer.setOutputAvailable(hadOutput);
}

}  // namespace
}  // namespace game

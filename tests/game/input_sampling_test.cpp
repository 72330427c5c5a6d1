// Key hits sampled once per frame, double taps and the mouse-in-rectangle test, driven by scripted input and a
// fake clock.
#include <gtest/gtest.h>

#include <memory>

#include "game/shell/input_sampling.h"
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

}  // namespace
}  // namespace game

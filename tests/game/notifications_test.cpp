// Notifications step by step with a fake clock, attention rings and the message stack.
#include "game/base/resources.h"
#include "game/ui_kit/notifications.h"
#include "game/base/input_sampling.h"

#include <gtest/gtest.h>

#include "game/universe/universe.h"
#include "tests/game/frontend_fixture.h"

namespace game {
namespace {

// Notifications, rings and messages live in global lists, so they are emptied around the tests.
// Time passes only when a test advances clock_, which makes the hold times exact.
class Notifications : public testing::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        notification::clearAllNotifications();
        image_ = std::make_shared<platform::Image>(16, 16, 1, 0);
    }
    void TearDown() override {
        notification::clearAllNotifications();
        attentionRingList.clear();
        messageList.clear();
        FrontEndTest::TearDown();
    }
    // Updates until the state changes; returns how many updates kept the old state.
    int updatesWhile(const std::shared_ptr<notification>& n, const std::string& state) {
        int count = 0;
        // Membership is tested along with the state because a finished notification leaves the
        // list while still "down". The cap of 1000 ends the loop if neither changes.
        while (n->state == state && notificationList.contains(n) && count < 1000) {
            n->update();
            if (n->state == state && notificationList.contains(n)) ++count;
        }
        return count;
    }

    platform::ImagePtr image_;
};

TEST_F(Notifications, RiseHoldFallAndLeave) {
    notifyImage(image_, 2500);
    // The second request is dropped while the image is already pulsing, so the length stays 2500
    // and does not become 9000.
    notifyImage(image_, 9000);
    ASSERT_EQ(notificationList.size(), 1u) << "an image pulses once at a time";
    const auto n = findActiveNotification(image_);
    EXPECT_EQ(n->length, 2500);
    EXPECT_EQ(findActiveNotification(nullptr), nullptr);

    n->update();
    EXPECT_EQ(n->active, 1);
    EXPECT_EQ(n->a, 0) << "a new notification starts a frame late";
    EXPECT_EQ(updatesWhile(n, "up"), 10) << "ten rising steps";
    EXPECT_EQ(n->state, "wait");
    // The hold ends once more than its length has passed: at exactly 2500 it still waits, at 2501
    // it falls.
    clock_.advance(2500);
    n->update();
    EXPECT_EQ(n->state, "wait");
    clock_.advance(1);
    n->update();
    EXPECT_EQ(n->state, "down");
    EXPECT_EQ(updatesWhile(n, "down"), 11) << "eleven falling steps, then it is gone";
    EXPECT_TRUE(notificationList.empty());
    EXPECT_TRUE(calls().empty()) << "a notification no button shows draws nothing";
}

TEST_F(Notifications, APauseDuringTheHoldLengthensIt) {
    notifyImage(image_, 2500);
    const auto n = findActiveNotification(image_);
    while (n->state != "wait") notification::updateAllNotifications();
    // 1000 of the hold passes before the pause, and the 10000 spent paused does not count. Another
    // 1500 makes exactly 2500, still waiting, and one more starts the fall.
    clock_.advance(1000);
    notification::pauseAllNotifications();
    EXPECT_EQ(n->active, 0);
    clock_.advance(10000);
    notification::unPauseAllNotifications();
    clock_.advance(1500);
    notification::updateAllNotifications();
    EXPECT_EQ(n->state, "wait");
    clock_.advance(1);
    notification::updateAllNotifications();
    EXPECT_EQ(n->state, "down");
}

TEST_F(Notifications, AttentionRingsGrowShrinkAndLeaveAfterAboutTwoHundredSteps) {
    blobImages[0] = image_;
    const auto ring = drawYourAttention::create(300, 200);
    int steps = 0;
    while (!attentionRingList.empty() && steps < 1000) {
        drawYourAttention::updateAlldrawYourAttention();
        ++steps;
    }
    EXPECT_GE(steps, 200);
    EXPECT_LE(steps, 206);
    const auto drawn = callsOf(platform::DrawKind::Image);
    ASSERT_EQ(drawn.size(), static_cast<size_t>(steps)) << "drawn every step, the last one included";
    // The ring grows and then shrinks, so the drawing halfway through is taken as the widest, with
    // a scale near 0.42.
    const auto& widest = drawn[drawn.size() / 2];
    EXPECT_EQ(widest.state.red, 255);
    EXPECT_EQ(widest.state.blue, 0);
    EXPECT_NEAR(widest.state.scaleX, 0.14f * 3.0f, 0.02f);
    EXPECT_EQ(widest.x, 300);
    blobImages[0] = nullptr;
}

TEST_F(Notifications, MessagesStackAtTheBottomLeftAndOpenWhenClicked) {
    for (const char* text : {"one", "a longer message for the player to read", "three"}) message::Create(text, image_);
    for (int i = 0; i < 60; ++i) updateAllMessages();
    ASSERT_EQ(messageList.size(), 3u);
    // Messages take slots of 32 upwards from the bottom edge at 600, in order of creation: 568,
    // 536 and 504.
    EXPECT_EQ(messageList[0]->y, 600 - 32);
    EXPECT_EQ(messageList[1]->y, 600 - 64);
    EXPECT_EQ(messageList[2]->y, 600 - 96);

    // A click on the second icon opens it into a box that widens to its limit; a click on the box closes it
    // and it fades away.
    mouseAt(20, 600 - 50);
    // The hit is set for a single update and then cleared, or the following updates would take it
    // for further clicks. The pointer at 550 lies within the second slot, 536 to 568.
    mouseHit1 = 1;
    updateAllMessages();
    mouseHit1 = 0;
    // A pointer of its own is kept because the message's index is no longer valid once it leaves
    // the list.
    const auto opened = messageList[1];
    EXPECT_EQ(opened->vx, 12);
    for (int i = 0; i < 60; ++i) updateAllMessages();
    EXPECT_EQ(opened->vx, 300);
    EXPECT_NEAR(opened->a, 0.4f, 0.01f);
    mouseAt(20, 600 - 64 + 5);
    mouseHit1 = 1;
    updateAllMessages();
    mouseHit1 = 0;
    EXPECT_EQ(opened->vx, 0);
    for (int i = 0; i < 200 && messageList.contains(opened); ++i) updateAllMessages();
    EXPECT_FALSE(messageList.contains(opened));
    EXPECT_EQ(messageList.size(), 2u);
}

}  // namespace
}  // namespace game

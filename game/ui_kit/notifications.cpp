// Notifications, attention rings and messages.
#include "game/ui_kit/notifications.h"

#include <algorithm>

#include "game/base/draw_text.h"
#include "game/base/geometry.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"

namespace game {

// Runs three kinds of short-lived screen signals, each kept in its own global list from creation
// until its step removes it. The update-all functions walk a snapshot of the list, so an item can
// drop out in the middle of its own step. Notifications only change their strength when stepped,
// and Draw turns that strength into a glow when the button asks for it. Rings and messages are
// stepped and drawn in the same pass, so skipping their update also hides them.
platform::ObjectList<notification> notificationList;
platform::ObjectList<drawYourAttention> attentionRingList;
platform::ObjectList<message> messageList;

std::shared_ptr<notification> notification::createNotification(const platform::ImagePtr& image, int32_t length) {
    auto made = std::make_shared<notification>();
    made->image = image;
    made->length = length;
    made->state = "up";
    notificationList.add(made);
    return nullptr;
}

void notification::clearAllNotifications() { notificationList.clear(); }

void notification::pauseAllNotifications() {
    for (const auto& n : notificationList) n->pause();
}

void notification::unPauseAllNotifications() {
    for (const auto& n : notificationList) n->unpause();
}

void notification::updateAllNotifications() {
    for (const auto& n : notificationList.snapshot()) n->update();
}

// Keeps the clock so that unpause can move start forward by the time spent paused. With start
// 1000, a pause at 1500 and an unpause at 4000, start becomes 3500 and 500 ms of the hold still
// count as used.
void notification::pause() {
    temp = platform::millisecs();
    active = 0;
}

void notification::unpause() {
    start += platform::wrapSub(platform::millisecs(), temp);
    active = 1;
}

void notification::update() {
    // The first call only activates the notification, and the strength begins to rise on the next
    // one. A call while paused also lands here and sends the pulse back to "up".
    if (active == 0) {
        active = 1;
        state = "up";
        return;
    }
    const int32_t now = platform::millisecs();
    if (state == "up") {
        if (a < 1) {
            a += fadeSpeed;
        } else {
            state = "wait";
            start = now;
        }
    } else if (state == "wait") {
        // The hold must be exceeded, not just reached: with length 500 and start 1000 it still
        // waits at 1500 and falls from 1501.
        if (platform::wrapSub(now, start) > length) state = "down";
    } else if (state == "down") {
        if (a >= 0) a -= fadeSpeed;
        else notificationList.remove(this);
    }
}

void notification::Draw(int32_t x, int32_t y, int32_t width, int32_t height) const {
    if (!buttonBackOverlayImage) return;
    platform::setBlend(platform::kLightBlend);
    platform::setColor(0, 255, 0);
    platform::setScale(1.1f * a, 1.1f * a);
    // The centre handle makes the glow grow evenly around the button's middle. The handle belongs
    // to the shared image, which the scroll bar draws too, so it goes back to the corner straight
    // after.
    buttonBackOverlayImage->midHandle();
    platform::drawImage(buttonBackOverlayImage, static_cast<float>(x + width / 2), static_cast<float>(y + height / 2));
    buttonBackOverlayImage->setHandle(0, 0);
    platform::setScale(1, 1);
    platform::setColor(255, 255, 255);
    platform::setBlend(platform::kAlphaBlend);
    platform::setAlpha(1);
}

void notifyImage(const platform::ImagePtr& image, int32_t length) {
    if (!findActiveNotification(image)) notification::createNotification(image, length);
}

std::shared_ptr<notification> findActiveNotification(const platform::ImagePtr& image) {
    if (!image) return nullptr;
    for (const auto& n : notificationList)
        if (n->image == image) return n;
    return nullptr;
}

std::shared_ptr<drawYourAttention> drawYourAttention::create(int32_t x, int32_t y) {
    auto ring = std::make_shared<drawYourAttention>();
    ring->x = x, ring->y = y;
    attentionRingList.add(ring);
    return ring;
}

void drawYourAttention::updateAlldrawYourAttention() {
    for (const auto& ring : attentionRingList.snapshot()) {
        // About 100 steps of 0.01 bring alpha to 1 and s to about 3, a drawing scale near 0.42.
        // One step then only flips life, and the same amounts are taken off again.
        if (ring->life == 0) {
            if (ring->alpha >= 1) {
                ring->life = 1;
            } else {
                ring->alpha += 0.01f;
                ring->s += 0.03f;
            }
        } else if (ring->alpha > 0) {
            ring->alpha -= 0.01f;
            ring->s -= 0.03f;
        } else {
            attentionRingList.remove(ring);  // drawn once more below
        }
        platform::setColor(255, 255, 0);
        platform::setAlpha(ring->alpha);
        platform::setScale(0.14f * ring->s, 0.14f * ring->s);
        platform::drawImage(blobImages[0], static_cast<float>(ring->x), static_cast<float>(ring->y));
        platform::setAlpha(1);
        platform::setScale(1, 1);
    }
}

std::shared_ptr<message> message::Create(std::string_view text, const platform::ImagePtr& image) {
    auto made = std::make_shared<message>();
    made->image = image;
    made->txt = std::string(text);
    // The size is read before the message is added, hence the + 1. On a 720 pixel high screen the
    // first message rests at 688 and the third at 624.
    made->by = platform::graphicsHeight() - (static_cast<int32_t>(messageList.size()) + 1) * 32;
    messageList.add(made);
    return made;
}

void message::openMessage() {
    // A non-zero vx is what makes update draw the box instead of the icon.
    vx = 12;
    a2 = 0.4f;
}

void message::update() {
    platform::setColor(255, 255, 255);
    a = easeValue(a, a2, 12, -1);
    if (vx == 0) {
        // Only a closed message, whose target a2 is 0, is meant to fade this low. Until then the
        // icon still takes clicks, so a click during the fade opens it again.
        if (a < 0.01f) {
            messageList.remove(this);
            return;
        }
        // The fall speeds up by 0.6 a step, moving 2, 2.6, then 3.2 pixels, and the minimum stops
        // it exactly at the resting place.
        y = std::min(y + vy, static_cast<float>(by));
        vy += 0.6f;
        if (mouseHit1 != 0 && mouseInRect(x, y, 32, 32) != 0) openMessage();
        platform::setAlpha(a);
        platform::drawRect(x, y, 32, 32);
        platform::setAlpha(1);
        // Returning here keeps the click that opened the message from also reaching the closing
        // test below in the same step.
        return;
    }
    vx = std::min(vx + 13, static_cast<float>(maxW));
    // The height is half a pixel per character, rounded down, so 200 characters give 100 pixels.
    // The closing click is tested against this same height.
    const auto boxHeight = static_cast<float>(txt.size() / 2);
    platform::setColor(200, 200, 200);
    platform::drawRect(x, y, vx, boxHeight);
    platform::setColor(255, 255, 255);
    drawWrappedTextBox(txt, platform::toInt(x + 5), platform::toInt(y + 5), platform::toInt(vx),
                       std::max(32, static_cast<int32_t>(txt.size() / 2)), 0, 0);
    if (mouseHit1 != 0 && mouseInRect(x, y, vx, boxHeight) != 0) {
        vx = 0;
        a2 = 0;
    }
}

void updateAllMessages() {
    for (const auto& m : messageList.snapshot()) m->update();
}

}  // namespace game

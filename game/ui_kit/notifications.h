// Notifications, attention rings and messages.
//
// A notification makes the HUD image button that shows an image pulse with a green glow that rises, holds for
// a time and fades; drawImageButton asks for it and lets it draw. The HUD, the station interior and the station
// computer step them once per frame; menus, cut scenes and docking pause them; a new world clears them.
// Attention rings are yellow rings that grow and shrink at a screen point; a message is an icon that falls into
// a stack at the bottom left and opens into a text box when clicked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

class notification {
public:
    // A new notification at the end of notificationList, in state "up" but not active until its first update.
    // Returns null, as callers expect.
    static std::shared_ptr<notification> createNotification(const platform::ImagePtr& image, int32_t length);
    static void clearAllNotifications();
    static void pauseAllNotifications();
    static void unPauseAllNotifications();
    // update on every notification, in creation order.
    static void updateAllNotifications();

    // Resumes the hold where it stopped: the paused time does not count.
    void unpause();
    void pause();
    // The glow behind the button (x, y, width, height): the button gloss in green at scale 1.1 x strength.
    void Draw(int32_t x, int32_t y, int32_t width, int32_t height) const;
    // One step: rise 0.1 a step, hold `length` ms, fall 0.1 a step, then leave the list.
    void update();

    platform::ImagePtr image;
    int32_t length = 0;   // hold time, ms
    int32_t start = 0;    // clock when the hold began
    int32_t active = 0;   // 0 until the first update and while paused
    int32_t temp = 0;     // clock of the last pause
    float a = 0;          // pulse strength 0..1
    std::string state = "none";
    float fadeSpeed = 0.1f;
};
extern platform::ObjectList<notification> notificationList;

// Starts a notification for the image unless one for it already runs (whatever its length).
void notifyImage(const platform::ImagePtr& image, int32_t length);
// The first notification of the image; null for a null image or when there is none.
std::shared_ptr<notification> findActiveNotification(const platform::ImagePtr& image);

// A yellow ring at (x, y) that grows to full strength and shrinks away, about 200 steps in all.
class drawYourAttention {
public:
    static std::shared_ptr<drawYourAttention> create(int32_t x, int32_t y);
    // Steps and draws every ring, in list order; called at the end of every HUD layer draw.
    static void updateAlldrawYourAttention();

    int32_t x = 0, y = 0;
    int32_t x1 = 0, y1 = 0;
    float alpha = 0;
    float s = 0;       // size
    int32_t life = 0;  // 0 while growing, 1 while shrinking
    float speed = 0.02f;
};
extern platform::ObjectList<drawYourAttention> attentionRingList;

// A message: an icon that falls into the stack at the bottom left; clicked, it opens into a box with its text;
// clicked again, it closes and fades away.
class message {
public:
    // A new message at the top of the stack, resting 32 pixels above the one before it.
    static std::shared_ptr<message> Create(std::string_view text, const platform::ImagePtr& image);
    void openMessage();
    void update();

    platform::ImagePtr image;
    float x = 10, y = 0;
    std::string txt;
    float vx = 0;  // 0 while an icon, else the width of the open box
    float vy = 2;  // falling speed
    int32_t maxW = 300;
    int32_t by = 0;  // resting y
    float a = 0;
    float a2 = 0.9f;
};
// The messages, oldest first; kept for the rest of the run.
extern platform::ObjectList<message> messageList;
// update on every message.
void updateAllMessages();

}  // namespace game

// Per-frame key and mouse-button sampling, taking clicks, double taps and the mouse-in-rectangle test.
#include "game/base/input_sampling.h"

#include <cmath>
#include <utility>

#include "game/base/geometry.h"
#include "game/base/settings.h"
#include "game/base/player_readout.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/maths.h"

namespace game {

int32_t mouseHit1 = 0, mouseHit2 = 0, mouseHit3 = 0;

std::array<int32_t, kKeyHitCount> keyHits{};

namespace {
// The hit of mouse button 1, 2 or 3; null for any other number.
int32_t* hitOf(int32_t button) {
    switch (button) {
        case 1: return &mouseHit1;
        case 2: return &mouseHit2;
        case 3: return &mouseHit3;
        default: return nullptr;
    }
}

// The hits of each sampled key since a script last asked for them: every frame adds its own.
std::array<int32_t, kKeyHitCount> unqueriedKeyHits{};

// The clock of each key's last hit seen by keyDoubleHit.
std::array<int32_t, kKeyHitCount + 1> lastKeyHitTime{};

bool sampled(int32_t code) { return code >= kFirstSampledKey && code < kKeyHitCount; }

// The displayed money counts toward the real value when the setting asks for it.
void animateMoney(PlayerReadout& shown) {
    if (settingsInts[kSettingAnimateMoney] != 0) {
        shown.newMoneyValue = easeValue(shown.newMoneyValue, shown.newMoneyValue2, 16, -1);
        if (std::fabs(shown.newMoneyValue - shown.newMoneyValue2) < 32) shown.newMoneyValue = shown.newMoneyValue2;
    } else {
        shown.newMoneyValue = shown.newMoneyValue2;
    }
    if (shown.newMoneyValue < 0) shown.newMoneyValue = 0;
}
}  // namespace

void updateFrameInput() {
    animateMoney(playerReadout);
    for (int32_t code = kFirstSampledKey; code < kKeyHitCount; ++code) {
        keyHits[code] = platform::keyHit(code);
        unqueriedKeyHits[code] += keyHits[code];
    }
}

int32_t keyHitThisFrame(int32_t code) { return sampled(code) ? keyHits[code] : 0; }

int32_t takeKeyHit(int32_t code) { return sampled(code) ? std::exchange(keyHits[code], 0) : 0; }

void clearKeyHits() {
    keyHits.fill(0);
    unqueriedKeyHits.fill(0);
}

int32_t takeKeyHitsSinceLastQuery(int32_t code) {
    if (!sampled(code)) return 0;
    keyHits[code] = 0;
    return std::exchange(unqueriedKeyHits[code], 0);
}

int32_t keyDoubleHit(int32_t code, int32_t milliseconds) {
    if (keyHitThisFrame(code) == 0) return 0;
    const int32_t now = platform::millisecs();
    const int32_t previous = lastKeyHitTime[code];
    lastKeyHitTime[code] = now;
    return platform::wrapSub(now, previous) <= milliseconds ? 1 : 0;
}

void sampleClicks() {
    for (int32_t button = 1; button <= 3; ++button) *hitOf(button) = platform::mouseHit(button);
}

bool takeClick(int32_t button) {
    int32_t* hit = hitOf(button);
    if (hit == nullptr || *hit == 0) return false;
    *hit = 0;
    return true;
}

bool takeClickOn(int32_t over) { return over != 0 && takeClick(); }

void takeAllClicks() {
    for (int32_t button = 1; button <= 3; ++button) takeClick(button);
}

int32_t mouseInRect(float x, float y, float w, float h) {
    const auto mx = static_cast<float>(platform::mouseX()), my = static_cast<float>(platform::mouseY());
    return x < mx && mx < x + w && y < my && my < y + h ? 1 : 0;
}

}  // namespace game

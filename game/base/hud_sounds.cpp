// The HUD's click sounds and the negative beep.
#include "game/base/hud_sounds.h"

#include "game/base/settings.h"
#include "platform/files.h"
#include "platform/random.h"

namespace game {

// Loading packs the sounds into the front slots and counts them, and playback takes an index below
// that count, passing over a slot whose sound is null.
std::array<platform::SoundPtr, kHudSoundSlots> hudSounds;
int32_t hudSoundCount = 0;
platform::SoundPtr negativeBeepSound;

namespace {
constexpr const char* kHudSoundFolder = "data/sounds/hud";

void play(const platform::SoundPtr& sound) {
    if (sound) platform::soundMixer().play(sound);
}
}  // namespace

void loadHudSounds() {
    hudSounds = {};
    hudSoundCount = 0;
    for (const auto& name : platform::listFolder(kHudSoundFolder)) {
        if (name.empty() || name.find("ogg") == std::string::npos) continue;
        // Tested before the store, so an eleventh matching name ends the loop instead of writing
        // past slot 9.
        if (hudSoundCount == kHudSoundSlots) break;
        hudSounds[hudSoundCount++] = platform::loadSound(std::string(kHudSoundFolder) + "/" + name, false);
    }
    negativeBeepSound = platform::loadSound("data/sounds/negbeep.ogg", false);
}

void playHudSound(int32_t n) {
    if (!soundEffectsOn()) return;
    const int32_t drawn = platform::Rand(0, hudSoundCount - 1);
    const int32_t slot = n == -1 ? drawn : n;
    // With nothing loaded the count is 0 and no slot passes, whatever was drawn.
    if (slot >= 0 && slot < hudSoundCount) play(hudSounds[slot]);
}

void playNegativeBeep() {
    if (soundEffectsOn()) play(negativeBeepSound);
}

}  // namespace game

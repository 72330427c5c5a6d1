// The HUD's click sounds and the negative beep: every menu and HUD click plays one, while sound effects are on.
#pragma once

#include <array>
#include <cstdint>

#include "platform/sound.h"

namespace game {

inline constexpr int32_t kHudSoundSlots = 10;
extern std::array<platform::SoundPtr, kHudSoundSlots> hudSounds;
extern int32_t hudSoundCount;  // slots filled by loadHudSounds (a file that failed to load leaves its slot empty)
extern platform::SoundPtr negativeBeepSound;

// Loads the files of "data/sounds/hud" whose name contains "ogg", in the listing's order, into the first ten
// slots (further files are left alone), then "data/sounds/negbeep.ogg". Called by the first start-up loader.
void loadHudSounds();

// With sound effects on: draws one random slot, Rand(0, hudSoundCount - 1), and plays it for n = -1, or slot n
// otherwise. The draw is taken either way, so the shared random sequence moves on the same.
void playHudSound(int32_t n);

// With sound effects on: the negative beep.
void playNegativeBeep();

}  // namespace game

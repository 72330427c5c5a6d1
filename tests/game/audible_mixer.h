// Test support: the game's mixer with an output for the length of a test (a test machine may have no audio
// device), emptied before and after, and a sound that lasts a minute, so that no channel ends on its own while
// the test watches it.
#pragma once

#include <memory>

#include "platform/sound.h"

namespace game::testing {

class AudibleMixer {
public:
    AudibleMixer() : mixer(platform::soundMixer()), hadOutput_(mixer.outputAvailable()) {
        mixer.setOutputAvailable(true);
        mixer.stopAll();
        sound->frames.assign(44100 * 2 * 60, 0.5f);
    }
    ~AudibleMixer() {
        mixer.stopAll();
        mixer.setOutputAvailable(hadOutput_);
    }
    AudibleMixer(const AudibleMixer&) = delete;
    AudibleMixer& operator=(const AudibleMixer&) = delete;

    platform::Mixer& mixer;
    const std::shared_ptr<platform::Sound> sound = std::make_shared<platform::Sound>();

private:
    bool hadOutput_;
};

}  // namespace game::testing

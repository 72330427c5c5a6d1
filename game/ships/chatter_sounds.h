// Radio chatter sounds: one `chatter` per sound of the chatter folder, each played on a channel of its own, and a
// random pick among them. Play does not use them: the stations' chatter that play hears loops on the two channels
// cued at start-up (game/base/resources.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/object_list.h"
#include "platform/sound.h"

namespace game {

class chatter {
public:
    // A chatter with the sound at `path` (none when it cannot be loaded), appended to chatterList.
    static std::shared_ptr<chatter> create(const std::string& path);
    // One chatter for every file of `folder` ("data/sounds/chatter"), in the folder's listing order.
    static void loadAllChatter(const std::string& folder);
    // A random chatter of chatterList (one draw); null when it is empty, without a draw.
    static std::shared_ptr<chatter> getRandomChatter();
    // True for the values 3 and 5.
    static bool chattyValue(int32_t value) { return value == 3 || value == 5; }

    // The sound on a new channel; 0 when nothing plays (no sound, or no audio output).
    platform::ChannelId play() const;

    platform::SoundPtr sound;
};

extern platform::ObjectList<chatter> chatterList;

}  // namespace game

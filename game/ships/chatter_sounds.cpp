// Radio chatter sounds.
#include "game/ships/chatter_sounds.h"

#include <vector>

#include "game/universe/random_pick.h"
#include "platform/files.h"

namespace game {

platform::ObjectList<chatter> chatterList;

std::shared_ptr<chatter> chatter::create(const std::string& path) {
    auto made = std::make_shared<chatter>();
    made->sound = platform::loadSound(path, false);
    // The chatter is listed even when its sound failed to load; play then answers 0 for it.
    chatterList.add(made);
    return made;
}

void chatter::loadAllChatter(const std::string& folder) {
    // Entries are joined to the folder to make a full path. Each call appends again, so loading a
    // folder twice lists its sounds twice.
    for (const auto& entry : platform::listFolder(folder)) create(folder + "/" + entry);
}

std::shared_ptr<chatter> chatter::getRandomChatter() {
    return pickRandom(std::vector<std::shared_ptr<chatter>>(chatterList.begin(), chatterList.end()));
}

platform::ChannelId chatter::play() const { return sound ? platform::soundMixer().play(sound) : 0; }

}  // namespace game

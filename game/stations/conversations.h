// Conversations and speech bubbles. Speech bubbles are queued; showing them, starting and running conversations
// and people's portraits are not built yet: no conversation runs, no bubble is drawn and nobody has a portrait.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

class smallShip;
class station_person;

// 1 while a conversation topic runs.
inline int32_t conversationActive = 0;
// 1 while a scripted conversation with a station person holds the player's figure in place.
inline int32_t conversationHold = 0;

// A speech bubble: a text with a portrait, shown for some frames of its portrait's animation.
class speecher {
public:
    // A new bubble appended to speechQueue; the image, person and ship may be null.
    static std::shared_ptr<speecher> Create(platform::ImagePtr image, std::string_view text,
                                            std::shared_ptr<station_person> person, int32_t frames,
                                            std::shared_ptr<smallShip> ship);

    platform::ImagePtr image;
    std::string text;
    std::shared_ptr<station_person> droneSpeaking;  // the figure speaking; null for a radio bubble
    int32_t frames = 0;
    std::shared_ptr<smallShip> ship;
    int32_t toYourself = 0;  // 1: said to no one in particular
};

// The bubbles waiting to be shown, first the one shown now.
inline platform::ObjectList<speecher> speechQueue;

// A conversation: a dialogue script run with a ship or a station person.
class topic {
public:
    // Starts the conversation of the script `file` with the ship or the person, queued in topicQueue. Not built
    // yet: no conversation starts (null).
    static std::shared_ptr<topic> Create(const std::string& /*file*/, const std::shared_ptr<smallShip>& /*ship*/,
                                         const std::shared_ptr<station_person>& /*person*/,
                                         const std::string& /*job*/, int32_t /*age*/, int32_t /*gender*/,
                                         int32_t /*unused*/) {
        return nullptr;
    }
    // The conversation cannot be stopped by the player.
    void unableToStop() { stoppable = 0; }
    int32_t stoppable = 1;
};

// The conversations waiting to run, first the one running now.
inline platform::ObjectList<topic> topicQueue;

inline std::shared_ptr<speecher> speecher::Create(platform::ImagePtr image, std::string_view text,
                                                  std::shared_ptr<station_person> person, int32_t frames,
                                                  std::shared_ptr<smallShip> ship) {
    auto bubble = std::make_shared<speecher>();
    bubble->image = std::move(image);
    bubble->text = std::string(text);
    bubble->droneSpeaking = std::move(person);
    bubble->frames = frames;
    bubble->ship = std::move(ship);
    speechQueue.add(bubble);
    return bubble;
}

// The animated portrait of a person name (the same name always the same portrait). Not built yet: the data set
// holds no portraits, so there is none (null).
inline platform::ImagePtr loadPersonPortrait(std::string_view /*personName*/) { return nullptr; }

inline void updateConversations(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
inline void drawCurrentSpeechBubble() {}

}  // namespace game

// Conversations: a dialogue script (dialogue_script.h) run with a ship on the radio or a station person. A topic
// speaks its start entry, then offers its replies; a picked reply speaks its entry and, once its bubbles are
// shown, runs the entry's commands (the world changes they make are in dialogue_commands.cpp). Topics wait in
// topicQueue; only the first runs (conversation_driver.h runs it every frame).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/base/conversation_active.h"
#include "game/stations/conversation_driver.h"
#include "game/ships/speech_queue.h"
#include "platform/image.h"
#include "platform/object_list.h"
#include "platform/text.h"

namespace game {

class man;
class smallShip;
class station_person;
class topic;

// One selectable reply of a conversation.
class choice {
public:
    // A new reply of `owner` with the entry `script`; isAStop when a line of the entry holds "stop". Resets the
    // conversation darkening.
    static std::shared_ptr<choice> Create(const std::shared_ptr<game::topic>& owner, int32_t id, const std::string& text,
                                          platform::TextList script, int32_t visible);

    std::string txt;
    std::weak_ptr<game::topic> topic;
    std::shared_ptr<platform::TextList> script;  // shared with topic::chosen once picked
    int32_t id = 0;
    int32_t visible = 0;
    int32_t isAStop = 0;
    int32_t runBit = 0;
};

// One conversation.
class topic : public std::enable_shared_from_this<topic> {
public:
    // Starts the conversation of the script `file` (small talk when it is empty) with the ship or the station
    // person, appended to topicQueue. The job and the three numbers generate the station person's record.
    static std::shared_ptr<topic> Create(const std::string& file, const std::shared_ptr<smallShip>& ship,
                                         const std::shared_ptr<station_person>& person, const std::string& job,
                                         int32_t age, int32_t gender, int32_t unused);

    // One frame of the conversation (conversation_driver.cpp); the area is not used.
    void update(int32_t x, int32_t y, int32_t width, int32_t height);
    // Interprets one line: the speech pass (speech 1) queues its bubble, the command pass (0) its command.
    // Returns -1 once the line stopped the conversation, else 0.
    int32_t runScript(const std::string& line, int32_t speech);
    // Adds a reply for every line of the script's reply blocks (`lines`, the whole script).
    void scanForChoices(const platform::TextList& lines);
    void addChoice(const std::shared_ptr<choice>& reply) { choices.add(reply); }
    // Ends the conversation: its replies and queued bubbles are dropped and it leaves topicQueue.
    void clear();
    // The station person and the player's figure stop their talking animation.
    void stopTalking() const;
    void unableToStop() { stoppable = 0; }
    void ableToStop() { stoppable = 1; }

    std::weak_ptr<smallShip> talkingWith;  // the other end of a radio conversation
    platform::ObjectList<choice> choices;
    int32_t stoppable = 1;
    std::string file;  // the script read (for a coded script, its decoded copy)
    platform::TextList mainScript;
    int32_t alive = 0;
    std::shared_ptr<platform::TextList> chosen;  // the entry of the reply picked last
    int32_t beenRun = 0;
    int32_t runBackScript = 0;
    int32_t started = 0;  // ms
    int32_t freeForm = 0;
    std::shared_ptr<man> person;
    int32_t time_to_start = 0;  // ms after `started`
    std::shared_ptr<station_person> drone;
    float sayFade = 0;
    platform::ImagePtr personImage;
    std::string lastSaid;

private:
    int32_t speak(const std::string& lowerLine);
    int32_t runCommand(const std::string& lowerLine);
    std::string otherName() const;
    std::string fillRadioPlaceholders(std::string text) const;
    void pickReply(const choice& reply);
    void drawReplyMenu();
    void updateSmallTalk();
};

// The conversations waiting to run, first the one running now.
inline platform::ObjectList<topic> topicQueue;

// 1 while a scripted conversation with a station person holds the player's figure in place.
inline int32_t conversationHold = 0;

// Ends the running conversation, if any, and empties topicQueue.
void endCurrentConversation();

}  // namespace game

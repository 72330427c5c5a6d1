// Conversations: creating and ending them, reading their script's entries and replies, and the speech pass that
// turns a script line into a speech bubble.
#include "game/stations/conversations.h"

#include <algorithm>

#include "game/base/open_page.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/diagnostics.h"
#include "game/base/encoded_data.h"
#include "game/base/galactic_time.h"
#include "game/base/name_helpers.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/stations/conversation_driver.h"
#include "game/base/dialogue_script.h"
#include "game/base/goods_table.h"
#include "game/stations/interior_figures.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/stations/station_interior.h"
#include "game/stations/story_director.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// Passed to speecher::createPause for a line whose text is exactly "...", which takes a silence
// instead of a bubble.
constexpr int32_t kPauseDraws = 60;

// The script file as readers open it: a coded script is decoded into a temporary copy first. A missing file is
// kept as it is; reading it gives no lines, so its conversation has nothing to say or offer. A coded script that
// cannot be decoded (a script may name any file) is logged and read as no file ("") in the same way.
std::string readableScript(const std::string& path) {
    // Just an existing path with ".ovl" somewhere in it goes to decoding; a plain script passes
    // through unchanged.
    if (path.find(".ovl") == std::string::npos || !platform::fileExists(path)) return path;
    std::string resolved, error;
    if (tryResolveDataFile(path, resolved, error)) return resolved;
    debugLog("conversation script skipped: " + error);
    return "";
}

}  // namespace

// The reply holds its owner weakly, so the two do not keep each other alive. It is not yet in the
// owner's list: scanForChoices adds it through addChoice.
std::shared_ptr<choice> choice::Create(const std::shared_ptr<game::topic>& owner, int32_t id,
                                       const std::string& text, platform::TextList script, int32_t visible) {
    auto reply = std::make_shared<choice>();
    reply->txt = text;
    reply->topic = owner;
    reply->id = id;
    reply->visible = visible;
    // This scan has to come before the std::move below, which leaves `script` emptied. The test is
    // for a substring, so "stop" inside a longer word or in spoken text also sets the flag.
    reply->isAStop = std::any_of(script.begin(), script.end(),
                                 [](const std::string& line) { return line.find("stop") != std::string::npos; })
                         ? 1
                         : 0;
    reply->script = std::make_shared<platform::TextList>(std::move(script));
    resetConversationFade();
    return reply;
}

// The topic joins topicQueue before its script is read, so with another conversation running it
// waits behind that one. A person makes it a station talk, shown over figures; without one it is a
// radio talk.
std::shared_ptr<topic> topic::Create(const std::string& file, const std::shared_ptr<smallShip>& ship,
                                     const std::shared_ptr<station_person>& person, const std::string& job,
                                     int32_t age, int32_t gender, int32_t unused) {
    auto t = std::make_shared<topic>();
    topicQueue.add(t);

    // An answer left by an earlier conversation must not count as one given in this one.
    overlord->clearMissionAnswer();
    fadeOutTexties(1);
    // Read before the next line, which for a docked ship sets activeScreen to kNoPage and would
    // hide that a page was open.
    const bool pageOpen = activeScreen != kNoPage;
    if (yourShip && yourShip->docked != 0) activeScreen = kNoPage;

    if (file.empty()) t->freeForm = 1;
    else t->file = readableScript(file);

    if (person) {
        // `drone` is the figure in the station that shows the talking; `person` is the generated
        // record that supplies the name for bubbles and commands.
        t->drone = person;
        t->person = createPerson(person->name, job, age, gender, unused);
        person->talking = 0;
        debugLog("starting convo with drone " + person->name);
        conversationHold = 1;
        // A scripted talk with such a person starts as one that cannot be broken off, until
        // ableToStop is called. Small talk stays stoppable even with them.
        if ((person->important != 0 || person->position == "well special") && t->freeForm == 0) t->stoppable = 0;
    }
    if (ship) {
        t->talkingWith = ship;
        // The portrait is looked up by the name of the station nearest the player, not by the ship
        // passed in. Any other kind of ship leaves personImage null.
        if (std::dynamic_pointer_cast<station>(ship) && yourShip) {
            if (const auto nearest = yourShip->nearestStation.lock()) t->personImage = loadPersonPortrait(nearest->name);
        }
    }
    if (t->freeForm == 0) {
        const platform::TextList lines = readScriptLines(t->file);
        // "S" is the entry spoken first; the replies come from the same lines, so the file is read
        // once.
        t->mainScript = scriptEntry(lines, "S");
        t->scanForChoices(lines);
        t->time_to_start = platform::Rand(200, 400);
    }
    if (pageOpen) {
        // The pages close for the conversation (docked, they closed above): a mission's MAP selection ends with
        // them, so that the next map opens with its own toolbar and BACK.
        activeScreen = kNoPage;
        fadeOutTexties(1);
        mapSelectionTime = 0;
    }
    // Taken after the script has been read, so that loading time does not use up the 200 to 400 ms
    // delay in time_to_start.
    t->started = platform::millisecs();
    computerExit = 1;
    return t;
}

// Uses shared_from_this, so the topic must already be owned by a shared_ptr, as it is after
// make_shared in Create; a constructor could not call this.
void topic::scanForChoices(const platform::TextList& lines) {
    const auto self = shared_from_this();
    // A reply's entry is found by the id as text, while the numeric id is what the option commands
    // later compare.
    for (const ChoiceLine& line : scriptChoices(lines))
        addChoice(choice::Create(self, line.id, line.text, scriptEntry(lines, line.idText), line.visible));
}

void topic::clear() {
    if (person && yourShip) yourShip->lastPersonYouSpokeTosName = person->name;
    conversationHold = 0;
    personImage = nullptr;
    // This empties the whole speech queue, whichever conversation queued the bubbles.
    speechQueue.clear();
    if (freeForm == 0) {
        for (const auto& reply : choices) {
            // The list is shared with `chosen`, so clearing it also empties the picked entry for
            // whoever still holds that pointer.
            reply->script->clear();
            reply->topic.reset();
        }
        choices.clear();
        mainScript.clear();
        chosen = nullptr;
    }
    // The queue's reference may be the last one, so a caller that goes on using the topic needs
    // its own. Nothing after this touches a member.
    topicQueue.remove(this);
    clearConversationFade();
}

// Either figure may be null, as `drone` is in a radio talk. clear does not do this, so
// endCurrentConversation calls it first.
void topic::stopTalking() const {
    if (drone) drone->talking = 0;
    if (playerPerson) playerPerson->talking = 0;
}

void endCurrentConversation() {
    if (topicQueue.empty()) return;
    // This local reference keeps the topic alive while clear takes it out of the queue.
    const auto running = topicQueue.first();
    running->stopTalking();
    running->clear();
    // Conversations still waiting are dropped here without a clear of their own.
    topicQueue.clear();
}

// Both passes work on a lower-cased copy, so command words match in any case, and arguments and
// bubble texts arrive in lower case. The copy also stays valid if a command clears the script the
// line came from.
int32_t topic::runScript(const std::string& line, int32_t speech) {
    const std::string lowerLine = platform::lower(line);
    return speech != 0 ? speak(lowerLine) : runCommand(lowerLine);
}

// A ship that still exists takes precedence over the person; with neither, the name is empty.
std::string topic::otherName() const {
    if (const auto ship = talkingWith.lock()) return ship->name;
    return person ? person->name : "";
}

std::string topic::fillRadioPlaceholders(std::string text) const {
    if (text.find('*') == std::string::npos) return text;
    const auto ship = talkingWith.lock();
    text = platform::replace(text, "*time*", galacticTime->getTime(0));
    const auto at = ship ? ship->sys.lock() : nullptr;
    text = platform::replace(text, "*this_system*", at ? at->name : "");
    text = platform::replace(text, "*your_name*", you ? you->name : "");
    text = platform::replace(text, "*your_job*", you ? you->job : "");

    // Stays -1 without a ship or with an empty hold, and guards every later use of `ship->cargo`.
    // With 12 tonnes of good 3 as the first filled slot, `good` is 3, `amount` is "12" and
    // *my_cargo* becomes "12 tonnes of " plus that good's name in capitals.
    int32_t good = -1;
    if (ship && ship->getCargoFree() != ship->cargoSize) {
        for (int32_t i = 0; i < kGoodCount && good < 0; ++i)
            if (ship->cargo[static_cast<std::size_t>(i)] != 0) good = i;
    }
    const std::string amount = good < 0 ? "" : platform::intToText(ship->cargo[static_cast<std::size_t>(good)]);
    const std::string goodText = good < 0 ? "" : platform::upper(goodName[static_cast<std::size_t>(good)]);

    // The captain's record is generated just for lines that mention it, from the ship's
    // crew_captain.
    const bool aboutCaptain = text.find("*my_job*") != std::string::npos ||
                              text.find("*my_name*") != std::string::npos ||
                              text.find("*my_cargo*") != std::string::npos;
    if (aboutCaptain && ship) {
        const auto captain = createPerson(ship->crew_captain, "captain", 0, 0, 0);
        text = platform::replace(text, "*my_job*", captain->job);
        text = platform::replace(text, "*my_name*", captain->name);
        // What the captain says the ship carries: the first good of the hold, or nothing.
        text = platform::replace(text, "*my_cargo*", good < 0 ? "nothing" : amount + " tonnes of " + goodText);
    }
    if (text.find("*random_name*") != std::string::npos)
        text = platform::replace(text, "*random_name*", randomPersonName(1));
    // The cast gives null for a ship that is not a pirate, and the marker then stays in the text.
    if (const auto raider = std::dynamic_pointer_cast<pirate>(ship);
        raider && text.find("*random_pirate_plea*") != std::string::npos)
        text = platform::replace(text, "*random_pirate_plea*", raider->createRandomPlea());
    if (good >= 0) {
        text = platform::replace(text, "*cargo_amount*", amount);
        text = platform::replace(text, "*cargo_type*", goodText);
    }
    return text;
}

// A line that does not parse as speech queues nothing. The result is 0 in each case, so the speech
// pass cannot end a conversation.
int32_t topic::speak(const std::string& lowerLine) {
    const auto line = parseSpeechLine(lowerLine);
    if (!line) return 0;
    const bool fromPlayer = line->speaker == "ego";
    const std::string speaker = fromPlayer ? (you ? you->name : "") : otherName();
    const bool radio = !drone;
    // Markers are filled in for radio talks; a station person's text is shown as written.
    const std::string text = radio ? fillRadioPlaceholders(line->text) : line->text;
    if (text == "...") {
        speecher::createPause(kPauseDraws);
        return 0;
    }
    // On the radio the other side's bubble carries the portrait and the player's has none. In a
    // station the bubble is tied to the speaker's figure instead.
    if (radio) speecher::Create(fromPlayer ? nullptr : personImage, speaker + ": " + text, nullptr, 1);
    else speecher::Create(nullptr, speaker + ": " + text, fromPlayer ? playerPerson : drone, 1);
    return 0;
}

}  // namespace game

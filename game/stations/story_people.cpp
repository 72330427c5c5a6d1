// The story director's people: the records of story people to place at stations (added, moved, given another
// script or removed by the scripts), their placing in a station's crowd, and the mission answer a conversation
// leaves for a mission script.
#include <algorithm>

#include "game/base/data_paths.h"
#include "game/base/diagnostics.h"
#include "game/ships/player_ship.h"
#include "game/stations/interior_figures.h"
#include "game/ships/station.h"
#include "game/ships/station_lookup.h"
#include "game/stations/story_director.h"
#include "platform/files.h"
#include "platform/text.h"

namespace game {

namespace {

// Keeps the story people in one list of records, missionAddPeople, and finds them by name in any
// case. Adding creates a record; the setters and the removal work on the first match and do
// nothing when there is none. A record names its station twice, as a pointer and as text, and
// removal goes by the text. A change of script can also reach the figure already standing in the
// interior, and the mission answer is read here as well.
bool sameName(const std::string& a, const std::string& b) { return platform::lower(a) == platform::lower(b); }

// The pointer leads into the vector itself, so it holds only until a record is added or removed;
// the callers use it at once and do not keep it.
addPersonProtocol1* findRecord(std::vector<addPersonProtocol1>& records, const std::string& name) {
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const addPersonProtocol1& record) { return sameName(record.name, name); });
    return it == records.end() ? nullptr : &*it;
}

}  // namespace

void overlord1::addPersonProtocol(const std::string& name, const std::shared_ptr<game::station>& at,
                                  const std::string& script, const std::string& image) {
    const std::string stationName = at ? at->name : "";
    debugLog("going to add " + name + " to station " + stationName + " / image: " + image);
    // A name already listed keeps its old record untouched: station, script and picture of the
    // second call are all ignored.
    if (findRecord(missionAddPeople, name)) return;
    addPersonProtocol1& record = missionAddPeople.emplace_back();
    record.name = name;
    record.station = at;
    record.statName = stationName;
    record.script = script;
    record.preImage = !image.empty() && platform::fileExists(image) ? image : "";
}

void checkStoryPersonFiles(addPersonProtocol1& person) {
    const auto refuse = [&](std::string& value, const char* what) {
        // The message is built before the value is cleared, because `value` is the person's own
        // field and would otherwise be missing from the log.
        const std::string line = "Story person " + person.name + ": " + what + " " + value +
                                 " is not a file inside the data folder; left out";
        debugLog(line);
        logError(line);
        value.clear();
    };
    const std::string talk = platform::lower(person.script);
    // Keywords and an empty talk are stored lower-cased and need no file; anything else must
    // resolve to a data file.
    if (conversationKeyword(talk) != ConversationKeyword::None || talk.empty()) {
        person.script = talk;
    } else if (const auto file = dataFilePath(person.script, true)) {
        person.script = *file;
    } else {
        refuse(person.script, "conversation");
    }
    if (person.preImage.empty()) return;
    if (const auto file = dataFilePath(person.preImage)) person.preImage = *file;
    else refuse(person.preImage, "picture");
}

void overlord1::removeAddPersonProtocol(const std::string& name, const std::string& stationName) {
    const auto it = std::find_if(missionAddPeople.begin(), missionAddPeople.end(), [&](const addPersonProtocol1& r) {
        return sameName(r.name, name) && sameName(r.statName, stationName);
    });
    if (it != missionAddPeople.end()) missionAddPeople.erase(it);
}

void overlord1::setPersonProtocolLocation(const std::string& name, const std::string& stationName) {
    std::string plain = platform::trim(stationName);
    // Brackets go after the outer blanks: " [Alpha One] " is looked up as "Alpha One".
    std::erase_if(plain, [](char c) { return c == '[' || c == ']'; });
    addPersonProtocol1* record = findRecord(missionAddPeople, name);
    if (!record) return;
    record->station = findStationByName(plain);
    record->statName = platform::lower(plain);
}

void overlord1::setPersonProtocolScript_run(const std::string& name, const std::string& script) {
    if (addPersonProtocol1* record = findRecord(missionAddPeople, name)) record->script = platform::lower(script);
}

void overlord1::setPersonProtocolScript(const std::string& name, const std::string& script) {
    setPersonProtocolScript_run(name, script);
    // The record has changed by now, docked or not; only a docked player has a figure to change
    // too, and that figure changes even if no record bears the name.
    if (!yourShip || yourShip->docked == 0) return;
    for (const auto& figure : stationPeople)
        if (sameName(figure->name, name)) {
            figure->convoFile = platform::lower(script);
            break;
        }
}

std::string overlord1::getMissionAnswer(int32_t clear) {
    // Copied before the clearing, or a reading that clears would return "none" every time.
    const std::string answer = platform::lower(missionAnswer);
    if (clear != 0) clearMissionAnswer();
    return answer;
}

}  // namespace game

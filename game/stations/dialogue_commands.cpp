// The command pass of a conversation: what a dialogue script's command words do to the player, the player's
// ship, the story and the conversation itself.

#include "game/ui_kit/timed_texts.h"
#include "game/base/diagnostics.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/registrations.h"
#include "game/ships/sentry_guns.h"
#include "game/ships/ship_kinds.h"
#include "game/stations/availability_grants.h"
#include "game/stations/conversations.h"
#include "game/base/dialogue_script.h"
#include "game/base/goods_table.h"
#include "game/stations/interior_figures.h"
#include "game/stations/missions.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/ships/station_lookup.h"
#include "game/stations/story_director.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// Arguments count from 1, after the command word: for a word followed by "3 7", field 1 gives 3
// and field 2 gives 7.
int32_t numberField(const std::string& line, int32_t n) { return platform::textToInt(blankField(line, n)); }

// The station the player's ship is docked at keeps the ship's registration in its list of docked ships.
void renameDockedShip(const std::string& oldName, const std::string& newName) {
    // Without a ship, or when its docked name matches no station, there is no list to keep in step
    // and the rename is complete as it is.
    if (!yourShip) return;
    const auto at = findStationByName(yourShip->stationDockedName);
    if (!at) return;
    // The new name goes to the end of the list, not to the old one's place.
    platform::removeFirst(at->dockedShips, oldName);
    at->dockedShips.push_back(newName);
}

// Needs a player ship, which runCommand checks before calling. The old registration is saved first
// because the docked list can be corrected only by that name.
void changeShipKind(const std::string& kindName) {
    const std::string oldName = yourShip->name;
    debugLog("ship changed to " + kindName + " from conversation.");
    // A kind of no such name ends the game with the lookup's error.
    const auto kind = getShipKindByName(kindName);
    // The kind is changed before name and fuel are set, so the ship ends up with a fresh
    // registration and as much fuel as the new kind's fuelCells.
    changePlayerShipKind(kind, 1);
    yourShip->name = generateShipRegistration(-1);
    yourShip->fuel = static_cast<float>(kind->fuelCells);
    renameDockedShip(oldName, yourShip->name);
}

// Script lines arrive in lower case, so the registration is put back into capitals here. The list
// update comes last because it needs both the old and the new name.
void changeRegistration(const std::string& registration) {
    const std::string oldName = yourShip->name;
    yourShip->name = platform::upper(registration);
    postInformation("Ship's ID has been changed by station computer to " + yourShip->name, 1, 0);
    renameDockedShip(oldName, yourShip->name);
}

// Goes further than the ClearRecord command, which just empties the list of crimes: this also sets
// the bought-off flag on the ship's record and calls off the sentry guns and police already after
// the player.
void wipeCriminalRecord() {
    yourShip->record.bought_off_crim_Record = 1;
    if (you) you->crim_record.clear();
    stopSentriesTargetingPlayer();
    callOffPoliceFromPlayer();
}

}  // namespace

// Commands are handled in two switches: the first works without a player ship, the second runs
// after a null check so that its cases and helpers can use yourShip freely. Stop is the one
// command that returns -1.
int32_t topic::runCommand(const std::string& line) {
    const ScriptCommand command = findScriptCommand(line);
    switch (command) {
        case ScriptCommand::None:
        case ScriptCommand::Return:
        case ScriptCommand::StartRollfray:  // the ball arena is not started from a conversation
            return 0;
        case ScriptCommand::SetScriptFor: {
            // The arguments stand in parentheses as name, comma, path. The name this_person stands
            // for whoever the player is talking to in a station.
            const std::string inside = betweenParentheses(line);
            std::string name = getStringField(inside, ",", 0);
            const std::string path = getStringField(inside, ",", 1);
            debugLog("Attempting to setScriptFor " + name + " to " + path);
            if (name == "this_person" && person) name = person->name;
            // There is no break, so every entry with that name, compared without regard to case,
            // gets the new script.
            for (auto& entry : missionAddPeople)
                if (equalsIgnoreCase(entry.name, name)) entry.script = path;
            return 0;
        }
        case ScriptCommand::ClearRecord:
            if (you) you->crim_record.clear();
            return 0;
        case ScriptCommand::SetStoryVar: {
            // The index comes straight from script text, so it is checked before the write. With
            // 100 variables, 0 to 99 would be accepted, while -1 and 100 are logged and change
            // nothing.
            const int32_t index = numberField(line, 1);
            const int32_t value = numberField(line, 2);
            if (index < 0 || index >= static_cast<int32_t>(storyVars.size())) {
                debugLog("setStoryVar: no story variable " + platform::intToText(index));
                return 0;
            }
            storyVars[static_cast<std::size_t>(index)] = value;
            debugLog("setStoryVar " + platform::intToText(index) + ", " + platform::intToText(value));
            debugLog("Test: storyVar[" + platform::intToText(index) + "] = " + platform::intToText(value));
            return 0;
        }
        case ScriptCommand::DebugLog:
            debugLog("FROM SCRIPT: " + betweenParentheses(line));
            return 0;
        case ScriptCommand::OptionOn:
        case ScriptCommand::OptionOff: {
            const int32_t id = numberField(line, 1);
            // Just the first reply with this id is switched. An id that matches none changes
            // nothing.
            for (const auto& reply : choices) {
                if (reply->id != id) continue;
                reply->visible = command == ScriptCommand::OptionOn ? 1 : 0;
                break;
            }
            return 0;
        }
        case ScriptCommand::GotoDialog: {
            // The path is everything from a fixed position to the end of the line, so it may
            // contain blanks, which a blank-separated field could not.
            const std::string path = restFrom(line, 12);
            // A missing file is reported in a bubble and the current conversation carries on,
            // since clear is not reached.
            if (!platform::fileExists(path)) {
                speecher::Create(nullptr, "weird, I couldn't find the file '" + path + "'", nullptr, 1);
                return 0;
            }
            // The new topic is queued first and this one then removed, so the new one moves up in
            // the queue. It gets the same ship and no person, which makes it a radio talk. Its own
            // script is untouched by clear, which empties just this topic's entries.
            topic::Create(path, talkingWith.lock(), nullptr, "none", 0, -1, 0);
            clear();
            return 0;
        }
        case ScriptCommand::DockGranted:
            dockGranted(personImage);
            return 0;
        case ScriptCommand::DockCancel:
            dockCancel(personImage);
            return 0;
        case ScriptCommand::Stop:
            // clear empties the script being run, and the -1 tells the caller not to go on with
            // it.
            clear();
            return -1;
        case ScriptCommand::SetMyselfFreeForm:
            // Changes the station person's convoFile, not this topic, which keeps its script and
            // replies.
            if (drone) drone->convoFile = "freeform";
            return 0;
        case ScriptCommand::GiveMission:
            giveMissionFromConversation(blankField(line, 1));
            return 0;
        case ScriptCommand::CancelMissionInvolvingMe:
            // `person` is set just for talks in a station, so over the radio this does nothing.
            if (person) cancelMissionMentioning(person->name);
            return 0;
        case ScriptCommand::SetMissionAnswer:
            // topic::Create clears the answer, so one set here lasts until the next conversation
            // begins at the latest.
            overlord->setMissionAnswer(numberField(line, 1));
            return 0;
        case ScriptCommand::MakeSureTractorIsAvailable:
            ensureBasicTractorBeam();
            return 0;
        // Commands not handled above fall through to the second switch.
        default:
            break;
    }

    // The rest change the player's ship.
    if (!yourShip) return 0;
    switch (command) {
        case ScriptCommand::ChangeHull:
            // Shield comes first and hull second. Both replace the current values instead of
            // adding to them.
            yourShip->shield = static_cast<float>(numberField(line, 1));
            yourShip->hull = static_cast<float>(numberField(line, 2));
            break;
        case ScriptCommand::ChangeFuel:
            yourShip->fuel = static_cast<float>(numberField(line, 1));
            break;
        case ScriptCommand::ChangeShip:
            // The kind's name is the rest of the line, so it may be several words.
            changeShipKind(restFrom(line, 11));
            break;
        case ScriptCommand::FixShip:
            // The named part's damage is set to a figure drawn between 4 and 12, so the outcome
            // varies from one run to the next.
            yourShip->setDamage(blankField(line, 1), static_cast<float>(platform::Rand(4, 12)));
            break;
        case ScriptCommand::GiveCargo: {
            const int32_t good = numberField(line, 1);
            // A good outside the table is ignored, which keeps the write inside the array. The
            // amount is added: 3 given to a slot holding 5 makes 8.
            if (good >= 0 && good < kGoodCount) yourShip->cargo[static_cast<std::size_t>(good)] += numberField(line, 2);
            break;
        }
        case ScriptCommand::GiveMoney:
        case ScriptCommand::TakeMoney: {
            // Fields are split at commas here, so the text in field 2 can contain blanks. Scripts
            // write the amount as positive for both commands: taking 500 passes -500 to
            // changeMoney, while the log shows 500.
            const int32_t amount = platform::textToInt(commaField(line, 1));
            const bool give = command == ScriptCommand::GiveMoney;
            yourShip->changeMoney(give ? amount : -amount, commaField(line, 2));
            debugLog(std::string(give ? "Remotely given money from script file - " : "Remotely taken money from script file - ") +
                     formatMoney(amount));
            break;
        }
        case ScriptCommand::WipeCrimRecord:
            wipeCriminalRecord();
            break;
        case ScriptCommand::ChangeReg:
            changeRegistration(blankField(line, 1));
            break;
        case ScriptCommand::AddCrew:
            yourShip->addNextAvailableCrew(restFrom(line, 8));
            break;
        case ScriptCommand::GiveFuel:
            // Fills up to the ship's own fuelcells, whereas ChangeFuel sets whatever number the
            // script gives.
            yourShip->fuel = static_cast<float>(yourShip->fuelcells);
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace game

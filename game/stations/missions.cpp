// The Lua missions: making one from its script, the questions the game asks the script, taking, updating,
// cancelling and stopping it, the mission board drawn on docking, and what scripts do with the player's missions.
#include "game/stations/missions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "game/ui_kit/notifications.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/data_paths.h"
#include "game/base/diagnostics.h"
#include "game/base/encoded_data.h"
#include "game/base/galactic_time.h"
#include "game/base/name_helpers.h"
#include "game/base/resources.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/stations/mission_engine.h"
#include "game/ships/person.h"
#include "game/ships/speech_queue.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {
namespace {

using platform::Rand;

// drawOfferTerms picks one line with Rand(1, 5) - 1 and appends a sentence with the raised fee.
// The draw is written for five entries, here and in kFailedHaggle, so change it together with the
// lists.
constexpr std::array<const char*, 5> kSuccessHaggle{
    "Alright, Mr. Tamber; you seem trustworthy.", "Seems ok to me.",
    "Alright then. I think I can trust you to deliver the goods.", "Sounds ok to me. We have an agreement?",
    "Fine, fine."};
constexpr std::array<const char*, 5> kFailedHaggle{
    "No, I don't think so. Why should I?", "No, this is all the money I have.",
    "You're hardly in a position to haggle with me, Mr Tamber.", "Do I look like a chump? Don't answer that.",
    "I think my fee is quite quite agreeable as is, Mr. Tamber."};

// The mission kinds of the board: one of each (with repeats) for the all-kinds board, the pools a station's
// offers are drawn from, and the extra offers for ships without a split drive and for novices.
constexpr std::array<const char*, 21> kAllKinds{
    "cargo1",     "cargo2",         "courier1",   "courier1time",   "courier2",   "bounty",       "bounty",
    "bounty",     "passenger1",     "passenger1time", "passenger2", "passenger2time", "passenger3", "junk1",
    "junktime",   "photo_planet",   "photo_person", "findperson", "findperson", "findperson",   "findperson"};
// The secure pool without cargo1, cargo2 and courier2. Each entry has the same chance, so
// repeating a kind would make it more frequent.
constexpr std::array<const char*, 9> kPiratePool{"courier1",   "courier1time",   "passenger1",
                                                 "passenger1time", "passenger2", "passenger2time",
                                                 "junk1",      "junktime",       "findperson"};
constexpr std::array<const char*, 12> kSecurePool{"cargo1",     "cargo2",         "courier1",   "courier1time",
                                                  "courier2",   "passenger1",     "passenger1time", "passenger2",
                                                  "passenger2time", "junk1",      "junktime",   "findperson"};
// The secure pool plus "bounty"; of the three station pools only this one offers it.
constexpr std::array<const char*, 13> kOpenPool{"cargo1",     "cargo2",     "courier1",       "courier1time", "bounty",
                                                "courier2",   "passenger1", "passenger1time", "passenger2",
                                                "passenger2time", "junk1",  "junktime",       "findperson"};
constexpr std::array<const char*, 2> kPhotoPool{"photo_planet", "photo_person"};
// Drawn with a fixed Rand(0, 6), unlike the station pools, whose draw follows their size; a new
// entry here needs a wider draw.
constexpr std::array<const char*, 7> kNoDrivePool{"courier2", "courier2time", "passenger2", "passenger2time",
                                                  "junk1",    "junktime",     "findperson"};
// Not drawn from but walked through, so a novice is offered courier2 twice and passenger3 three
// times.
constexpr std::array<const char*, 5> kNoviceKinds{"courier2", "courier2", "passenger3", "passenger3", "passenger3"};

// Without a galactic clock the stamp keeps its earlier text.
void stampTakenNow(LUAMission& m) {
    if (galacticTime) m.takenDateAndTime = galacticTime->GetDate() + " / " + galacticTime->getTime(0);
}

}  // namespace

std::shared_ptr<LUAMission> LUAMission::fromScript(const std::string& file) {
    debugLog("attempting to load LUA file: " + file);
    auto m = std::make_shared<LUAMission>();
    m->se = createMissionEngine();
    m->filename = file;
    // The suffix is drawn anew for each mission made, so the key tells one taking of a script from
    // another; missionHasFinished cuts the suffix off to compare by file.
    m->recordKey_ = platform::lower(randomTempName(platform::stripExtension(file)));
    // A script that cannot be read is reported as one that fails to run; the mission is made all the same.
    runScriptFileIn(*m->se, file);
    m->startUpdate = platform::millisecs();
    return m;
}

// The offer joins the board as the last step, so a script without a prototype or prize never shows
// up there. Callers may ignore the result, as the mission is already listed.
std::shared_ptr<LUAMission> LUAMission::createMission(const std::string& kind) {
    auto m = fromScript("data/missions/" + kind + ".ovl");
    if (m->CreatePrototype() == 0) {
        debugLog("************ COULD NOT COMPILE " + m->filename + ".");
        // An empty error text means the script ran but answered 0, which is how it declines to
        // make an offer; the two cases are told apart only in the trace.
        const std::string error = m->se->GetLastErrorString();
        debugLog(error.empty() ? "************ NO ERROR. PROTOTYPE EXISTED OK" : "************ " + error);
        return nullptr;
    }
    m->readTerms(PictureTerm::BeforeDestination);
    if (m->prize == 0) return nullptr;
    // Needs the prize that readTerms has just stored, since the haggle line quotes a sum worked
    // out from it.
    m->drawOfferTerms();
    missionBoard.add(m);
    return m;
}

// All questions go to the same engine, so globals a script sets while giving one answer are still
// there for the next. That makes the order of these calls part of what scripts can depend on.
void LUAMission::readTerms(PictureTerm picture) {
    small = getSmallDesc();
    big = getBigDesc();
    prize = getPrize();
    contact = getContact();
    if (picture == PictureTerm::BeforeDestination) imageFile = getImageFile();
    startUpdate = platform::millisecs();
    destination = getDestination();
    if (picture == PictureTerm::Last) imageFile = getImageFile();
}

// Fixes the outcome lines before the player haggles: with a prize of 1000 and a factor of 1.25 the
// success line names 1250. The prize itself is not changed here.
void LUAMission::drawOfferTerms() {
    haggleRating = Rand(7, 15);
    haggleExtra = static_cast<float>(platform::Rnd(1.1, 1.4));
    successHaggle = kSuccessHaggle[static_cast<size_t>(Rand(1, 5) - 1)];
    const std::string money = formatMoney(platform::toInt(static_cast<float>(prize) * haggleExtra));
    // A draw of 7 falls to the default, so about one success line in seven names no sum.
    switch (Rand(1, 7)) {
        case 1: successHaggle += " Mr. Tamber, I'll give you " + money + "."; break;
        case 2: successHaggle += " " + money + " should be enough."; break;
        case 3: successHaggle += " " + money + " it is."; break;
        case 4: successHaggle += " The fee is now " + money + "."; break;
        case 5: successHaggle += " Does " + money + " sound better then?"; break;
        case 6: successHaggle += " I've raised the fee to " + money + "."; break;
        default: break;
    }
    failedHaggle = kFailedHaggle[static_cast<size_t>(Rand(1, 5) - 1)];
    const auto here = playerSystem();
    const float t = here ? here->technology : 0.0f;
    // The odds of an alien offer fall as technology rises: 1 in 5 below 0.3, then 1 in 10, 1 in 14
    // and, from 0.9, 1 in 18. A technology of 0.7 gives n = 14. With no current system it counts
    // as 0.
    const int32_t n = t < 0.3f ? 5 : t < 0.6f ? 10 : t < 0.9f ? 14 : 18;
    alien = Rand(1, n) == 1 ? 1 : 0;
}

// The call has to be begun before its argument is added, and the argument added before the
// function is called. A failure is traced here, so the callers need not report it again.
bool LUAMission::ask(const std::string& function, int32_t resultCount, std::optional<double> argument) {
    if (!se) return false;
    se->BeginLUAFunctionCall();
    if (argument) se->AddNumberParameter(*argument);
    if (se->CallFunction(function, resultCount) != 0) return true;
    debugLog("mission " + filename + ": " + function + " failed: " + se->GetLastErrorString());
    return false;
}

// Without an engine the answer is "", which takeMission and cancel read as permission, since a
// refusal is any non-empty text.
std::string LUAMission::askText(const std::string& function) {
    ask(function, 1);
    return se ? se->GetResultString() : "";
}

// Without an engine the answer is 0, which the callers read as no prototype, no prize or not
// complete yet.
int32_t LUAMission::askNumber(const std::string& function) {
    ask(function, 1);
    return se ? platform::toInt(se->GetResultNumber()) : 0;
}

std::string LUAMission::getImageFile() {
    const std::string answer = askText("returnImageFile");
    const auto file = answer.empty() ? std::nullopt : dataFilePath(answer);
    // A file of size 0 is treated like a missing one, so the caller gets a usable path to the
    // broken-image picture instead.
    if (!file || platform::fileSize(*file) <= 0) return kBrokenImageFile;
    return *file;
}

std::string LUAMission::getBigDesc() { return askText("returnBigDesc"); }
std::string LUAMission::getSmallDesc() { return askText("returnSmallDesc"); }
std::string LUAMission::canTakeMission() { return askText("canTakeMission"); }
std::string LUAMission::canCancel() { return askText("canCancel"); }
std::string LUAMission::getContact() { return askText("getContact"); }
std::string LUAMission::getDestination() { return askText("getDestination"); }
int32_t LUAMission::CreatePrototype() { return askNumber("prototype"); }
int32_t LUAMission::getPrize() { return askNumber("getPrize"); }

// Only sets a flag; the script's own cancel, the records and the removal from the lists follow in
// update. The script is asked canCancel even when forced, but its refusal is then ignored. The
// result is 0 in both cases.
int32_t LUAMission::cancel(int32_t force) {
    const std::string refusal = canCancel();
    if (refusal.empty() || force != 0)
        cancelled = 1;
    else
        postInformation(refusal, 1, 0);
    return 0;
}

int32_t LUAMission::takeMission() {
    // activate calls shared_from_this, which throws for a mission no shared_ptr owns; such a
    // mission is turned away here. Holding `self` also keeps the mission alive until the call
    // returns.
    const auto self = weak_from_this().lock();
    if (!self) return 0;
    const std::string refusal = canTakeMission();
    if (!refusal.empty()) {
        postInformation(refusal, 0, 0);
        return 0;
    }
    activate();
    return 0;
}

// The mission must be owned by a shared_ptr, as those from fromScript are. It is listed and dated
// before the script's takeMission runs. The limit of active missions is not tested here;
// canGivePlayerMission does that.
void LUAMission::activate() {
    if (yourShip) ++yourShip->record.missionsAccepted;
    playerMissions.add(shared_from_this());
    stampTakenNow(*this);
    // The agreed prize goes along: a haggle may have changed it, and the script pays what was agreed.
    ask("takeMission", 0, prize);
}

int32_t LUAMission::update() {
    if (complete != 0) return 1;
    // Tested before the timer and before the script's update, so a cancellation waits for no
    // interval and a cancelled mission can no longer be completed.
    if (cancelled != 0) {
        ask("cancel", 0);
        if (you && !platform::contains(you->failedMissions, recordKey())) you->failedMissions.push_back(recordKey());
        if (yourShip) ++yourShip->record.missionsCancelled;
        return finish();
    }
    const int32_t now = platform::millisecs();
    // wrapSub keeps the elapsed time right when the millisecond counter wraps. The interval must
    // be exceeded: started at 1000 with a speed of 400, the script is not asked at 1400 but is at
    // 1401.
    if (platform::wrapSub(now, startUpdate) <= updateSpeed) return 0;
    startUpdate = now;
    // Any answer other than 0 completes the mission.
    if (askNumber("update") == 0) return 0;
    if (you && !platform::contains(you->successfullyCompletedMissions, recordKey())) {
        you->successfullyCompletedMissions.push_back(recordKey());
        // missionHasFinished looks at the failures first, so a key left there would still be
        // reported as failed after this success.
        platform::removeFirst(you->failedMissions, recordKey());
    }
    if (yourShip) ++yourShip->record.missionsCompleted;
    return finish();
}

// Both endings in update come through here after their records are written. Setting `complete`
// makes a later update return at once, so nothing is counted twice.
int32_t LUAMission::finish() {
    // An ended offer also leaves the board: still there, it could be taken (and paid) a second time.
    missionBoard.remove(this);
    playerMissions.remove(this);
    complete = 1;
    return 1;
}

// Unlike finish, this records nothing, leaves `complete` as it is and does not touch the board.
// The script cleans up while the mission is still listed.
int32_t LUAMission::stop() {
    ask("cleanUp", 0);
    playerMissions.remove(this);
    return 0;
}

// Reads an answer such as "2-Ann=a.png,Bob=b.png": the number before the first dash is the count,
// the rest the list, so later dashes belong to the entries. Portraits are appended, so a caller
// that wants a fresh list clears it first, as loadPassengerImages does.
int32_t LUAMission::getPeopleFromPassengerMission() {
    const std::string answer = askText("getPeople");
    const size_t dash = answer.find('-');
    const int32_t count = platform::textToInt(platform::trim(answer.substr(0, dash)));
    const std::string rest = dash == std::string::npos ? "" : answer.substr(dash + 1);
    if (platform::trim(rest).empty()) {
        // The fixed seed starts the draw from the same point each time, so reloading the images
        // does not change the passenger's face. Seeding from the clock afterwards keeps later
        // draws from repeating that fixed sequence.
        platform::seedRandom(12345);
        passengerImageList.push_back(loadPersonPortrait(randomPersonName(1)));
        platform::seedRandom(platform::millisecs());
        return 0;
    }
    // The first `count` entries of the list after the dash, split at ",", each read once ("name=picture"). A
    // picture is loaded only from inside the data folder, as every file a script names.
    std::string_view left = rest;
    // An entry without "=" loads nothing but still uses up one of the count. `left` is a view into
    // `rest`, which must stay unchanged during the loop.
    for (int32_t i = 0; i < count; ++i) {
        const std::string entry = getStringField(left, ",", 0);
        const size_t equals = entry.find('=');
        if (equals != std::string::npos) {
            const std::string picture = platform::trim(entry.substr(equals + 1));
            if (const auto file = dataFilePath(picture, true)) {
                passengerImageList.push_back(platform::loadImage(*file));
            } else {
                const std::string line = "mission " + filename + ": passenger picture " + picture +
                                         " is not a file inside the data folder; left out";
                debugLog(line);
                logError(line);
            }
        }
        // Also ends the loop when the count is larger than the list, and keeps the next line from
        // cutting past the end. For "a=x.png,b=y.png" the first pass drops 8 of 15 characters, the
        // second finds 7 of 7 and stops.
        if (entry.size() == left.size()) break;  // the last entry
        left.remove_prefix(entry.size() + 1);
    }
    return 0;
}

void takeMission(const std::shared_ptr<LUAMission>& offer) {
    // Without the membership test a second click would list the mission twice and count it as
    // accepted again.
    if (offer && !playerMissions.contains(offer)) offer->takeMission();
}

void updateAllMissions() {
    playerMissions.sweep([](LUAMission& m) {
        m.update();
        // True keeps the entry; a mission that ended during the update has already been removed by
        // finish.
        return true;
    });
}

void stopAllMissions() {
    playerMissions.sweep([](LUAMission& m) {
        m.stop();
        return false;
    });
}

// Clearing the board does not end missions already taken, as playerMissions holds them too. The
// extra offers for ships without a drive come only with the drawn board, those for novices with
// either kind.
void generateMissionBoard(int32_t pirate, int32_t allKinds) {
    missionBoard.clear();
    const auto here = playerSystem();
    const float t = here ? here->technology : 0.0f;
    if (allKinds != 0) {
        for (const char* kind : kAllKinds) LUAMission::createMission(kind);
    } else {
        // This is the number of attempts, not of offers: a script that declines or has no prize
        // leaves the board shorter. Technology of 1.0 or more gives 23 attempts without a draw,
        // and a pirate station replaces the number with 2 to 6.
        int32_t offers = t < 0.3f   ? Rand(2, 4)
                         : t < 0.4f ? Rand(2, 5)
                         : t < 0.6f ? Rand(5, 7)
                         : t < 0.8f ? Rand(5, 9)
                         : t < 1.0f ? Rand(6, 12)
                                    : 23;
        if (pirate != 0) offers = Rand(2, 6);
        std::span<const char* const> pool = kPiratePool;
        if (pirate == 0) {
            // Any other security level, and a missing system, leads to the open pool.
            const std::string security = here ? platform::lower(here->getStringSecurity()) : "";
            if (security == "secure" || security == "very safe")
                pool = kSecurePool;
            else
                pool = kOpenPool;
        }
        for (int32_t i = 0; i < offers; ++i) {
            // Draws of 18, 19 and 20 choose a photo mission, 3 in 20, whatever the station's pool.
            const char* kind = Rand(1, 20) >= 18 ? kPhotoPool[static_cast<size_t>(Rand(0, 1))]
                                                 : pool[static_cast<size_t>(Rand(0, static_cast<int32_t>(pool.size()) - 1))];
            LUAMission::createMission(kind);
            platform::sleepMillisecs(1);
        }
        if (yourShip && yourShip->warpSpeed == 0) {
            for (int32_t i = Rand(2, 4); i > 0; --i) {
                LUAMission::createMission(kNoDrivePool[static_cast<size_t>(Rand(0, 6))]);
                platform::sleepMillisecs(1);
            }
        }
    }
    if (yourShip && yourShip->getExperience() < 35)
        for (const char* kind : kNoviceKinds) LUAMission::createMission(kind);
    platform::seedRandom(platform::millisecs());
}

// The limit is tested first, so a full list costs no script run. The mission made here is only for
// asking and is dropped on return; giving it afterwards runs the script afresh.
std::string canGivePlayerMission(const std::string& file) {
    if (playerMissions.size() >= static_cast<size_t>(kMaxActiveMissions)) return "You already have too many missions.";
    const auto scratch = LUAMission::fromScript(file);
    if (scratch->CreatePrototype() == 0) return "That mission is not available.";
    return platform::lower(scratch->canTakeMission());
}

void givePlayerMission(const std::string& file) {
    if (!playerMissions.empty()) stopAllMissions();
    debugLog("binding LUAMission function registers...");
    const auto m = LUAMission::fromScript(file);
    debugLog("getting prototype...");
    m->CreatePrototype();
    debugLog("getting descriptions...");
    // The terms must be read before activate, which hands the prize on to the script.
    m->readTerms(LUAMission::PictureTerm::Last);
    debugLog("accepting mission " + file);
    m->activate();
    notifyImage(shipInfoImage, 2500);
}

void giveMissionFromConversation(const std::string& file) {
    debugLog("trying to giveMission " + file + "...");
    if (!platform::fileExists(file))
        platform::runtimeError("Cannot find mission file '" + file + "' run from conversation file");
    debugLog("making mission...");
    const auto m = LUAMission::fromScript(file);
    debugLog("getting proto");
    if (m->CreatePrototype() == 0) return;
    // A refusal is only traced: the player asked for nothing here.
    if (const std::string refusal = m->canTakeMission(); !refusal.empty()) {
        debugLog("can't take mission because " + refusal);
        return;
    }
    m->readTerms(LUAMission::PictureTerm::None);
    debugLog("mission " + m->filename + " added to list from convo...");
    // takeMission asks canTakeMission again, so the script answers that question twice on this
    // path.
    m->takeMission();
}

// Paths are compared without extension and case, so "data/missions/cargo1.ovl" also matches
// "Data/Missions/Cargo1". Nothing is recorded as failed or completed, and the loop ends at once
// because the removal shifts the list.
void removePlayerMission(const std::string& file) {
    const std::string key = platform::lower(platform::stripExtension(file));
    for (size_t i = 0; i < playerMissions.size(); ++i) {
        if (playerMissions[i] && platform::lower(platform::stripExtension(playerMissions[i]->filename)) == key) {
            playerMissions.remove(playerMissions[i]);
            return;
        }
    }
}

int32_t missionHasFinished(const std::string& file) {
    // The file's path without extension, as given, against each record lower-cased and cut before its first "_"
    // (its random suffix).
    const std::string key = platform::stripExtension(file);
    const auto counts = [&key](const platform::TextList& records) {
        return std::any_of(records.begin(), records.end(), [&key](const std::string& record) {
            const std::string entry = platform::lower(record);
            // A record "data/missions/cargo1_qxbtaf" becomes "data/missions/cargo1" before it is
            // compared.
            return platform::stripExtension(entry.substr(0, entry.find('_'))) == key;
        });
    };
    if (!you) return 0;
    // Failures are looked at first, so a file with both a failed and a completed record gives 2.
    if (counts(you->failedMissions)) return 2;
    return counts(you->successfullyCompletedMissions) ? 1 : 0;
}

// The mission stays listed until its next update carries the cancellation out. An empty text is
// found in every description and so picks the first mission.
void cancelMissionMentioning(const std::string& text) {
    const std::string wanted = platform::lower(text);
    for (size_t i = 0; i < playerMissions.size(); ++i) {
        const auto& m = playerMissions[i];
        if (m && platform::lower(m->big).find(wanted) != std::string::npos) {
            m->cancel(1);
            return;
        }
    }
}

}  // namespace game

// Distress calls: a ship under attack (or stranded) calls the ships around it for help. A station may call the
// police, the player is told, and another ship answers when its response rating says so.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/ui_kit/timed_texts.h"
#include "game/base/diagnostics.h"
#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/base/sound_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/ship_orders.h"
#include "game/ships/small_ship.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/ships/derelict.h"
#include "game/universe/star_system.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// After each receiver a broadcast stops with a chance of 1 in this many; 0: the call reaches nobody.
int32_t broadcastStopsOneIn(const std::string& kind) {
    if (kind == "attack") return 4;
    if (kind == "stranded") return 5;
    return 0;
}

constexpr int32_t kHelpfulRating = 70;     // a captain rated above this answers a call for help
constexpr int32_t kPoliceCallRange = 42000;  // a station this near an attack calls the police...
constexpr int32_t kEnoughPolice = 3;         // ...unless this many are in the player's system already

// What a ship that does not answer the player's call may say, after its name.
constexpr std::array<const char*, 7> kRefusals = {
    ": response to distress call: I'm sorry, I can't assist you at this moment.",
    ": response to distress call: I can't help you.",
    ": response to distress call: I don't want to get into anything that isn't my own business.",
    ": response to distress call: Your trouble isn't my business. Good luck.",
    ": response to distress call: I hope you find help. I cannot assist you at this moment.",
    ": response to distress call: I can't assist you. My course is an important one.",
    ": response to distress call: I hope you don't find it too rude of me, I can't help you at this moment in time.",
};

// How readily the captain of that name answers a call for help. The person is a function of the name. Making it
// seeds the generator from the name and then from the clock; the generator then goes on from where it was
// instead: every receiver of one broadcast reseeded it from the same millisecond, so the draws after each came
// out the same, and a broadcast stopped after its first receiver or reached every ship in the system (which then
// all heard or all ignored it, and all answered alike).
int32_t responseRating(const std::string& captainName) {
    const int32_t age = platform::Rand(38, 52);
    const platform::RandomSequenceKept sequence;
    const auto captain = createPerson(captainName, "captain", age, 0, 0);
    const auto& skill = captain->skill;
    return skill[4] + skill[5] + skill[16] + skill[18] - skill[12] - skill[17];
}

}  // namespace

int32_t smallShip::sendDistress(const std::string& kind, const std::vector<std::shared_ptr<smallShip>>& details) {
    debugLog(name + " has sent out a distress call - " + kind);
    const int32_t stopsOneIn = broadcastStopsOneIn(kind);
    if (stopsOneIn == 0) return 0;
    const auto self = shared_from_this();
    // The ships listed when the call goes out, in list order, walked in place: a broadcast reaches a few ships,
    // and a copy of the whole list for each call would make the calls of a large fight cost the square of its
    // ships. Ships listed while it goes on lie beyond its first `listed` places and hear nothing. A receiver that
    // took ships out of the list or reordered it (none does) would end the broadcast.
    const std::size_t listed = currentShips.size();
    const uint64_t order = currentShips.orderStamp();
    for (std::size_t i = 0; i < listed && currentShips.orderStamp() == order; ++i) {
        const std::shared_ptr<smallShip> ship = currentShips[i];  // held while it answers
        if (ship == self) continue;
        ship->receiveDistress(self, kind, details);
        if (platform::Rand(1, stopsOneIn) == 1) break;
    }
    return 0;
}

int32_t smallShip::receiveDistress(const std::shared_ptr<smallShip>& sender, const std::string& kind,
                                   const std::vector<std::shared_ptr<smallShip>>& details) {
    if (!sender || shipClass() == ShipClass::Derelict) return 0;
    if (details.empty() && platform::lower(kind) == "attack") return 0;
    if (!details.empty() && details[0].get() == this) return 0;
    debugLog(name + " has received a distress call from " + sender->name + " - " + kind);
    const int32_t d = platform::toInt(getDistance(x, y, sender->x, sender->y));

    if (shipClass() == ShipClass::Station) {
        const auto home = sys.lock();
        if (kind == "attack" && home && home->technology > platform::Rnd(0.4, 0.5) &&
            countPoliceInPlayerSystem() < kEnoughPolice && d < kPoliceCallRange) {
            platform::Rand(1, 3);  // a draw the call has always made, though nothing reads it
            recordPoliceCall();
        }
        return 0;
    }
    const bool player = isYourShip(this);
    if (!player && platform::Rand(1, 50) > 44) return 0;
    if (player) {
        playSoundAtDistance(distressSounds[2], 0);
        if (kind == "attack" && docked == 0) {
            postInformation(sender->name + ": HELP! I'm being attacked by a ship. please help!", 2, 0);
            return 0;
        }
    }

    const int32_t rating = responseRating(sender->crew_captain);
    debugLog(name + " response rating of: " + platform::intToText(rating));
    if (rating > kHelpfulRating) {
        const std::shared_ptr<smallShip> attacker = details.empty() ? nullptr : details[0];
        if (kind != "attack" || !attacker) return 0;
        const auto self = shared_from_this();
        rememberPlans();
        taskThing::Create(self, "attack", platform::toInt(attacker->x), platform::toInt(attacker->y),
                          "attack - " + attacker->name)
            ->obj = attacker;
        taskThing::Create(self, "recall", 0, 0, "recall previous plans");
        debugLog(name + " is responding to " + sender->name + "'s distress call");
        shipHelping = sender;
        return 0;
    }
    if (isYourShip(sender.get()) && platform::Rand(1, 7) == 1) {
        const auto pick = static_cast<std::size_t>(platform::Rand(1, static_cast<int32_t>(kRefusals.size())) - 1);
        postInformation(name + kRefusals[pick], 1, 0);
    }
    return 0;
}

}  // namespace game

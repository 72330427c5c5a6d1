// The crew posts of the player's ship: hiring, moving crew between posts, and the bonuses the post holders'
// skills give the departments they serve.
#include "game/ui_kit/notifications.h"
#include "game/base/diagnostics.h"
#include "game/base/resources.h"
#include "game/ships/crew_posts.h"
#include "game/ships/player_ship.h"
#include "game/ships/person.h"
#include "platform/text.h"

namespace game {

// The base call goes first because the bonuses are worked out from the post holders as it leaves
// them.
int32_t playerControlled::addCrewmember(const std::string& person, const std::string& post, int32_t wage) {
    smallShip::addCrewmember(person, post, wage);
    fillCrewBonuses();
    if (platform::lower(post) == "passenger") notifyImage(passengersImage, 2500);
    return 0;
}

int32_t playerControlled::removeCrewMember(const std::string& person) {
    smallShip::removeCrewMember(person);
    fillCrewBonuses();
    return 0;
}

// The former holder is copied before being overwritten. With A as pilot and B as navigator, moving
// B to pilot makes A navigator. An unknown fromPost leaves A without a post, and equal posts skip
// the second step, which would otherwise put A back.
void playerControlled::swapCrew(const std::string& person, const std::string& toPost, const std::string& fromPost) {
    const CrewPost* to = findCrewPost(platform::lower(toPost));
    if (!to) return;
    const std::string former = this->*to->holder;
    this->*to->holder = person;
    if (const CrewPost* from = findCrewPost(platform::lower(fromPost)); from && from != to)
        this->*from->holder = former;
    fillCrewBonuses();
}

// Takes the first empty post in the table's order and stops there; the bonuses are refilled
// through addCrewmember.
int32_t playerControlled::addNextAvailableCrew(const std::string& person) {
    for (const CrewPost& post : kCrewPosts) {
        if (!(this->*post.holder).empty()) continue;
        addCrewmember(person, std::string(post.name), -1);
        debugLog("LUA added a crewman " + person + " to position " + std::string(post.shortName));
        return 0;
    }
    return 0;
}

// Builds each holder's person from the name just to read one skill. The results are cached, so any
// change of holder must be followed by this call.
void playerControlled::fillCrewBonuses() {
    for (const CrewPost& post : kCrewPosts) {
        const std::string& holder = this->*post.holder;
        crewBonus[post.index] =
            holder.empty() ? 0.0f
                           : static_cast<float>(createPerson(holder, std::string(post.name), 0, 0, 0)->skill[post.index]);
    }
}

// The holder is tested again here, so an emptied post gives 0 even before the cached bonus is
// refilled.
float playerControlled::getMultiplier(const std::string& department) const {
    const CrewPost* post = crewPostServing(platform::lower(department));
    return post && !(this->*post->holder).empty() ? crewBonus[post->index] : 0.0f;
}

}  // namespace game

// A ship's crew: the captain and the four posts, and the passengers of the player's ship.
#include <algorithm>
#include <array>
#include <string_view>

#include "game/base/diagnostics.h"
#include "game/base/requests.h"
#include "game/base/text_helpers.h"
#include "game/ships/crew_posts.h"
#include "game/ships/player_ship.h"
#include "game/ships/person.h"
#include "platform/text.h"

namespace game {

int32_t smallShip::addCrewmember(const std::string& person, const std::string& post, int32_t wage) {
    const std::string role = platform::lower(post);
    if (you && equalsIgnoreCase(you->name, person)) you->job = post;
    if (role == "captain") {
        crew_captain = person;
    } else if (const CrewPost* crewPost = findCrewPost(role)) {
        // The engineer's post is set like the others: left unset, hiring into the first free post would stall
        // on a vacant engineer's post and a loaded save would lose its engineer.
        this->*crewPost->holder = person;
    } else if (role == "passenger" && dynamic_cast<playerControlled*>(this)) {
        if (crew_passengers.size() <= static_cast<size_t>(std::max(passenger_quarters, 0))) {
            crew_passengers.push_back(person);
            if (isYourShip(this)) gameRequests.post(RequestKind::PassengerPortraits);
            debugLog("passenger " + person + " added to passenger quarters");
        }
    }
    debugLog("new Member of crew " + person + " in position " + post);
    // Hired at the going wage (-1), the person is generated for the post (their pay follows from it). Generating
    // seeds the shared generator from the name, so every draw after a hiring comes from there.
    if (wage == -1) createPerson(person, post, 0, 0, 0);
    return 0;
}

int32_t smallShip::removeCrewMember(const std::string& person) {
    if (crew_captain == person) crew_captain.clear();
    for (const CrewPost& post : kCrewPosts) {
        if (this->*post.holder == person) (this->*post.holder).clear();
    }
    std::erase(crew_passengers, person);
    return 0;
}

int32_t smallShip::countCrewOnBoard() const {
    return 1 + static_cast<int32_t>(std::count_if(kCrewPosts.begin(), kCrewPosts.end(),
                                                  [this](const CrewPost& post) { return !(this->*post.holder).empty(); }));
}

}  // namespace game

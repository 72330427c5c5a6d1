// The requests the game posts upward: world, ships and stations ask for what only the program or the screens can
// do (collect portraits, open a screen, ...) by posting a request here; the frame loop acts on them, oldest first,
// at one point of each pass. The modal scenes (a derelict's boarding, the death screen, a station visit, a script's
// cut scene) and a new game chosen in space from the options menu are not queued: they run at once, where the step
// that asks for them stands, through the handler the program sets, so that the rest of the frame (or of the script)
// meets the world they left. The kinds form one closed list; the queue is emptied with the game (a new game, a
// load) so that nothing asked for in one game is acted on in the next.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace game {

// The kinds of request: the kind, then what it asks for.
#define VOIDREND_REQUEST_KINDS(X)                                                               \
    X(PassengerPortraits, "the player's passengers changed: collect their portraits anew")                  \
    X(BoardDerelict, "the player's ship docked at the derelict named by the text: run its boarding scene (a scene)") \
    X(PlayerDied, "the player's ship was destroyed (game/ships/player_death.h says how): the death screen (a scene)") \
    X(NewGame, "a screen asked for a new game: start it (at once from the options menu, queued from the death screen)") \
    X(PlayCutScene, "a script's cut scene: the file named by the text, its plot point the detail (a scene)") \
    X(VisitStation, "the player's ship docked at the station named by the text: visit its interior (a scene)")

enum class RequestKind : uint8_t {
#define VOIDREND_REQUEST_KIND_ENUM(kind, what) kind,
    VOIDREND_REQUEST_KINDS(VOIDREND_REQUEST_KIND_ENUM)
#undef VOIDREND_REQUEST_KIND_ENUM
};

struct Request {
    RequestKind kind;
    int32_t number = 0;  // a figure the kind needs, 0 otherwise
    std::string text;    // a text the kind needs, empty otherwise
    std::string detail;  // a second text the kind needs, empty otherwise
};

class RequestQueue {
public:
    void post(RequestKind kind, int32_t number = 0, std::string text = {}, std::string detail = {}) {
        pending_.push_back({kind, number, std::move(text), std::move(detail)});
    }
    bool empty() const { return pending_.empty(); }
    // Drops every request not yet acted on.
    void clear() { pending_.clear(); }

    // Hands each pending request to `act`, oldest first, and leaves the queue empty. A request posted while
    // acting is acted on in the same call, after those before it; one that clears the queue (a new game) drops
    // those still waiting.
    template <class Act>
    void consume(Act&& act) {
        while (!pending_.empty()) {
            const Request request = std::move(pending_.front());
            pending_.pop_front();
            act(request);
        }
    }

    // A modal scene, or a new game: the scene runner the program set acts on it at once and returns once it has
    // ended (or the new game has begun). With no runner set it is not acted on.
    void runScene(RequestKind kind, std::string text = {}, std::string detail = {}) {
        if (sceneRunner_) sceneRunner_({kind, 0, std::move(text), std::move(detail)});
    }
    void setSceneRunner(void (*runner)(const Request&)) { sceneRunner_ = runner; }

private:
    std::deque<Request> pending_;
    void (*sceneRunner_)(const Request&) = nullptr;
};

// The game's one queue.
inline RequestQueue gameRequests;

}  // namespace game

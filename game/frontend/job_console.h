// The job console, the station interior's second terminal: the player's summary (cabins, cargo, kills,
// missions) and a scrolling list of mission cards, one per offer on the station's mission board, each with its
// picture, title, description, destination and prize and the HAGGLE and ACCEPT buttons. The same card drawing
// shows the player's active missions on the missions page, with CANCEL and MAP.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class LUAMission;
class station;

// 1 while the job console runs.
inline int32_t jobConsoleOpen = 0;

// The job console one frame at a time, shaped like the station computer.
class JobConsole {
public:
    // At the player's nearest station: the board generated when empty, the list at its top, a welcome line.
    JobConsole();
    // One frame; true once the player has left (LOGOUT, Enter, Escape or a conversation starting).
    bool step();
    // Closes the console: no page open, the timed texts faded.
    void finish();

    const std::string& welcomeLine() const { return welcome_; }

private:
    void drawSummary() const;
    void drawOffers() const;

    std::shared_ptr<station> station_;
    std::string welcome_;
};

// Draws one mission card at (x, y), w x h: an offer of the board (activeList 0) or an active mission (1).
// Returns 1 when the card's ACCEPT (board) or CANCEL (active list) was clicked this frame, else 0.
int32_t drawMissionOffer(const std::shared_ptr<LUAMission>& m, int32_t x, int32_t y, int32_t w, int32_t h,
                         int32_t activeList);

// One haggle over the offer's prize: a win (one time in haggleRating) multiplies the prize by haggleExtra for a
// player who has accepted and completed missions before; otherwise the prize may drop to 70-90 %. The outcome is
// posted; the offer cannot be haggled again.
void haggleOverPrize(LUAMission& m);

}  // namespace game

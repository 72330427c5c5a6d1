// The walk-around interior of a station, visited once the player's ship has docked: a side-on corridor and bar
// in which the player's figure walks left and right, faces the station's figures, talks to them, uses the trade
// and job consoles and leaves through the blast door. Missions, conversations, timers and the story director keep
// running inside its own frame loop; leaving tears the scene down and undocks the ship.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/stations/bar_life.h"
#include "game/stations/interior_population.h"
#include "platform/sound.h"

namespace game {

class station;

// The figure the player faces this frame; null when none.
inline std::shared_ptr<station_person> hoverPerson;
// The figure scanned by the bio reader; null when none.
inline std::shared_ptr<station_person> bioPerson;
// The arrival sound, the hum loop and the chatter loop of a visit; 0 outside a visit or when not playing.
inline std::array<platform::ChannelId, 3> stationChannels{};
// Visits on which the hint "Press enter to interact" was shown (kept in save games).
inline int32_t interactHintCount = 0;
// 1 ends the station computer's loop (and the job console's); the caller sets 0 before opening either, a
// docking clears it.
inline int32_t computerExit = 1;
// 1 while the player is inside a station; leaving through the door, loading a game or a new game set 0.
inline int32_t autosaved = 0;

// One visit of a station's interior: arrival on construction, one frame per step, leaving at the end.
class StationVisit {
public:
    // The loading screen, arrival sound, autosave, hum and chatter, the scene and the hints.
    explicit StationVisit(std::shared_ptr<station> at);
    // One frame of the interior; false once the visit has ended (the frame is still drawn).
    bool step();
    // Tears the scene down, undocks the ship and shows the system's name.
    void leave();

    // The largest x the Right key walks the player to.
    int32_t walkLimit() const { return walkLimit_; }
    const InteriorCast& cast() const { return cast_; }

private:
    void interact(int32_t distance);
    void talkToOfficer(station_person& officer, int32_t distance);
    void talkToFigure(const std::shared_ptr<station_person>& figure, int32_t distance);
    void chooseHoverPerson();
    void drawScene(bool inExitZone);
    void drawHoverLabel();
    void controlPlayer();
    void drawTopBar();
    void drawStationLabel();
    void raiseHand(station_person& officer, int32_t threshold);

    std::shared_ptr<station> at_;
    InteriorCast cast_;
    StationTicker ticker_;
    Announcements announcements_;
    std::shared_ptr<class planet> planet_;
    int32_t walkLimit_ = 785;
    int32_t enterHit_ = 0;
    int32_t lastStep_ = 0;
    float fade_ = 1.0f;
};

// The visit of the station's interior, until the player leaves; returns 0.
int32_t visitStation(const std::shared_ptr<station>& at);

}  // namespace game

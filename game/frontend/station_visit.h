// The walk-around interior of a station, visited once the player's ship has docked: a side-on corridor and bar
// in which the player's figure walks left and right, faces the station's figures, talks to them, uses the trade
// and job consoles and leaves through the blast door. Missions, conversations, timers and the story director keep
// running in its frames; leaving tears the scene down and undocks the ship. The program runs the frames (a
// VisitStation request, posted by the docking) and acts on what each frame asks for between them.
#pragma once

#include <cstdint>
#include <memory>

#include "game/stations/bar_life.h"
#include "game/stations/interior_population.h"
#include "game/stations/station_interior.h"

namespace game {

class station;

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

}  // namespace game

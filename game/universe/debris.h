// Debris pieces, cargo containers and suspect equipment: things in space the player can target and pick up with
// the tractor beam. All are particles of particleList. Debris pieces fly from explosions and destroyed ships and
// may carry goods or an upgrade; containers are placed by missions; the suspect equipment of a junk-search
// mission is sent for analysis when targeted.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "game/universe/particles.h"

namespace game {

// 1 while a piece of suspect equipment waits to be analysed.
inline int32_t analysisPending = 0;

// A piece of a destroyed ship or of a shot rock. An empty piece fades out over 80 to 200 frames; one carrying
// goods or an upgrade ("floating cargo") stays fully visible for 780 to 1550 frames and can be clicked to target.
class TExplosionBit : public TParticle {
public:
    TExplosionBit() : TParticle(ParticleKind::TExplosionBit) {}
    // An empty piece at (x, y) drifting slowly in a random direction, added to particleList; the third argument
    // is not used.
    static std::shared_ptr<TExplosionBit> Create(float x, float y, int32_t ignored);
    // Loads the piece with `amount` tonnes of good `index`, or with the upgrade `upgrade` when that is not "".
    void nowContains(int32_t index, int32_t amount, const std::string& upgrade);
    // Loads the piece with part of one good of a ship's hold, tonnes per good (each good it carries wins with a
    // chance of 1 in 5; the last winner counts). The hold is not changed.
    void containCargo(std::span<const int32_t> hold);
    void setVel(double vx, double vy) { xvel = vx, yvel = vy; }
    // The life countdown, fading and drift; an ended piece leaves a puff of smoke (the pass reports it, so that
    // the player's target and tractor beam let go of it).
    void update();
    // The flotsam picture for a loaded piece, else a frame of the debris strip. True when the player clicked a
    // loaded piece to target it.
    bool Draw(const PlayerView& player);

    int32_t containsCargo = 0;  // 1 when it carries goods or an upgrade
    int32_t whichCargo = 0;     // the good carried
    int32_t howMuchCargo = 0;   // tonnes
    int32_t depth = 0;          // 1 to 5; nothing reads it
    float a2 = 0;               // starting alpha of an empty piece
    int32_t cr = 255, cg = 255, cb = 255;  // drawing colour
    std::string upgradeName;    // the upgrade carried, "" for none
};

// A floating cargo container, as missions place them near stations: it never expires, drifts with its velocity
// and shows a rotating, pulsing marker.
class cargoContainer : public TParticle {
public:
    cargoContainer() : TParticle(ParticleKind::cargoContainer) {}
    // A container at (x, y), added to particleList; the third argument is not used.
    static std::shared_ptr<cargoContainer> Create(float x, float y, int32_t ignored);
    void update() { TParticle::update(); }
    // Held behind a towing player's ship; tinted while the ship is slowed by a nebula. True when the player
    // clicked it to target it.
    bool Draw(const PlayerView& player);

    int32_t index = 0;       // frame of the container strip
    std::string name;        // what the HUD and the missions call it
    std::string owner;       // the contact person a mission ties it to
    int32_t beingTowed = 0;  // 1 while the player's split drive tows it

protected:
    explicit cargoContainer(ParticleKind k) : TParticle(k) {}
    // The fields every container starts with, and its place in particleList.
    static void place(const std::shared_ptr<cargoContainer>& made, float x, float y);
};

// Suspect equipment: containers a junk-search mission scatters among junk piles. Targeting one named "SUSPECT
// EQUIPMENT" sends it for an analysis whose answer comes 5000 ms later.
class specialEquipment : public cargoContainer {
public:
    specialEquipment() : cargoContainer(ParticleKind::specialEquipment) {}
    // Suspect equipment at (x, y), added to particleList; the third argument is not used.
    static std::shared_ptr<specialEquipment> Create(float x, float y, int32_t ignored);
    // Removes every piece of suspect equipment from the particles.
    static void removeAll();
    // Starts the analysis, unless one is pending.
    void clickedOn();
    // The container's step; then the answer of an analysis 5000 ms after it started.
    void update();
    // The container, with its name above it. True when the player clicked it to target it.
    bool Draw(const PlayerView& player);

    int32_t theOne = 0;    // the piece the junk-field mission looks for
    int32_t waitTime = 0;  // millisecond time a running analysis started; 0 for none
};

}  // namespace game

// Bullets and missiles in flight. Every shot in space is a `bullet`: guns fire straight ones, missiles are homing
// ones that steer toward a target ship. Once per frame updateAllBullets moves, steers, draws and hit-tests every
// bullet and removes those whose life has ended. The hit test is pixel-accurate: the bullet's weapon picture is
// queried once against collision layer 1, into which the ships, drifting debris and asteroids drew themselves
// earlier in the frame. Every ship found other than the bullet's shooter takes the hit (a cleaner scout's shield
// may deflect it in sparks), then every piece of debris, then every asteroid; bullets near a station gun end there.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/ships/shooter.h"
#include "platform/object_list.h"

namespace game {

class TAsteroid;
class spaceShit;

class smallShip;
class weapon;

class bullet {
    struct ConstructionKey {};

public:
    // A new bullet with every value zero, appended to bulletList; `dir` is drawn as +1 or -1.
    static std::shared_ptr<bullet> New();
    explicit bullet(ConstructionKey);

    // A missile: its weapon homes.
    bool isMissile() const;

    // One frame of a live bullet: homing, screen position, drawing, hits, then the move and one frame of life.
    void update();
    // The end of a bullet whose life is over: a missile explodes, a gun's bullet just goes.
    void end();
    // Station guns: a gun other than the shooter within 19 units ends the bullet, and a ship's bullet hits it.
    void hitSentry();
    // Frames until the bullet reaches (x, y) at its present speed and the measured frame rate.
    int32_t predictTimeTo(float toX, float toY) const;

    std::shared_ptr<game::weapon> weapon;  // the definition it came from
    float x = 0, y = 0;              // galaxy position
    int32_t gridx = 0, gridy = 0;    // galaxy-map position
    float vx = 0, vy = 0;            // galaxy units per frame
    float damage = 0;                // dealt on a hit
    float Angle = 0;                 // heading in degrees
    float speed = 0;                 // along the heading (the weapon's projectileSpeed)
    // The homing target; none for guns. Held, so that a missile follows a ship destroyed on its way to where
    // the ship ended.
    std::shared_ptr<smallShip> target;
    int32_t Life = 0;                // frames left; the bullet ends at 0 or below
    int32_t maxLife = 0;
    Shooter owner;                   // never hit by its own bullets
    float sx = 0;
    int32_t r = 0, g = 0, b = 0;     // the streak's colour
    float turnSpeed = 0;             // homing turn, degrees per frame
    int32_t dir = 0;                 // +1 or -1
    float drawx = 0, drawy = 0;      // screen position this frame

private:
    // The hits of this frame's collision query: the ships found take the bullet, then the debris, then the
    // asteroids.
    void hitShips();
    // A rock of the asteroid pool is hit: an explosion on it, and from its seventh hit on, now and then a piece
    // of its ore flies off.
    void hitAsteroid(TAsteroid& rock);
    // A piece of drifting debris is shot to bits (and placed again); the player earns $2 for it.
    void hitDebris(spaceShit& piece);
};

// Every bullet in flight, oldest first.
extern platform::ObjectList<bullet> bulletList;

// The missiles among bulletList, in its order. Kept between calls: the bullets added since the last call are looked
// at once, and the whole list again only after bullets left it or it changed order; a bullet is taken as a missile
// or not by the weapon it has when first looked at.
const std::vector<const bullet*>& missilesInFlight();

// Sets the bullet up from its weapon: the weapon, life, speed, damage, sx, colour and turn speed.
void bulletFromWeapon(bullet& b, const std::shared_ptr<weapon>& w);

// An explosion at (atX, atY) that one time in five throws off two debris pieces: where a missile ends or a hit
// reaches the hull.
void explosionAt(float atX, float atY);

// The large glow (with debris) of a blast, within 2 units of (atX, atY), of a random size: an exploding missile's,
// and each of a destroyed ship's extra ones.
void blastGlowNear(double atX, double atY);

// Once per frame: every bullet in list order is updated (or, once its life is over, ended and removed) and then
// tested against the station guns; the drawing state's blend mode is kept.
void updateAllBullets();
// Removes every bullet.
void clearAllBullets();

}  // namespace game

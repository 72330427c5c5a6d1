// Asteroid belts: fixed places of the galaxy, created with the star systems, each attached to its nearest system;
// and the shared pool of asteroids that a belt borrows, places and tints while the player's ship is near it.
// Mining carriers leave "special asteroids" at belts, positions that every field shown afterwards includes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/universe/player_view.h"
#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

class system;

class asteroidPosition : public std::enable_shared_from_this<asteroidPosition> {
public:
    // Creates a belt at (x, y), finds its nearest system and appends it to asteroidBelts.
    static void Create(int32_t x, int32_t y, int32_t radius, int32_t number, int32_t innerRadius);

    // Shows the field while the player's ship is within 3.4 radii of the centre in the belt's system, hides it
    // once the ship is farther; draws the special asteroids while the field is shown.
    void update(const PlayerView& player);
    // Takes the field's pool asteroids (entries 1 to number, as far as the pool reaches) out of sight.
    void hideAsteroidField();
    // Tints, weighs, gives ore to and scatters the field's pool asteroids in a ring about the centre, then places
    // the story items (placeStoryItems) and puts the special asteroids on pool entries drawn at random.
    void generateAsteroidField(const PlayerView& player);
    // Hides each story item (missionAddRoids) in a pool asteroid of every belt of the player's system whose
    // field reaches within 150 of the item, measured from this belt's centre.
    void placeStoryItems(const PlayerView& player) const;

    // The special asteroid a mining ship works on: made at (x, y) for the good `index` with its rotation `o`,
    // picture `k` and scale `p1`; removed again by position and good (the first match only).
    void makeSpecialAsteroidHere(int32_t x, int32_t y, int32_t index, float o, int32_t k, float p1);
    void removeSpecialAsteroidHere(int32_t x, int32_t y, int32_t index);
    // Empties and drops the game-wide list of special asteroids (a new game).
    static void clearSpecialAsteroids();

    float x = 0, y = 0;
    int32_t number = 0;
    int32_t radius = 0;
    int32_t innerRadius = 0;
    int32_t beenGenerated = 0;  // 1 while the field is shown
    std::weak_ptr<system> closestSystem;  // the universe owns it; empty when none
    int32_t index = 0;
    float angle = 0;
};

// A rock left at a belt by a mining ship, shown in every generated field.
class specialAsteroid {
public:
    int32_t x = 0, y = 0;  // galaxy position
    int32_t index = 0;     // the good of its ore
    std::weak_ptr<asteroidPosition> p;  // the belt it was made at
    float o = 0;           // rotation, degrees
    int32_t k = 0;         // picture 0 or 1 of asteroidParticleImages
    float p1 = 1;          // scale
};

// The special asteroids; null until the first is made and after clearSpecialAsteroids.
extern std::shared_ptr<platform::ObjectList<specialAsteroid>> specialAsteroidList;

// What the player's fitted asteroid scanner adds to a drawn rock: nothing, clicking to target it, or that and
// the shading by the worth of its ore (the range scanner).
enum class AsteroidScan { None, Target, TargetAndShade };

// One asteroid of the shared pool. It does not move by its velocity: only the tractor beam changes it.
class TAsteroid : public std::enable_shared_from_this<TAsteroid> {
public:
    // A rock at (x, y) with a random size, depth, spin and picture.
    static std::shared_ptr<TAsteroid> Create(int32_t atX, int32_t atY);

    // A random ore by the common roll.
    void chooseOre();
    // Picture strip k (0 or 1) with a random starting frame and speed; other values change nothing.
    void setRoidAnim(int32_t k);
    void update() { dead = 0; }
    // Tints by a light colour: each channel 155 + colour x 100 / 255, so the rock stays between 155 and 255.
    void tint(float red, float green, float blue);
    // Draws the rock when on screen, writes it into collision layer 1 for the bullets, and adds what the scan
    // allows (the shading by worth reads the prices of the player's system). True when the scan lets the rock be
    // targeted and the player clicked it this frame.
    bool Draw(const PlayerView& player, AsteroidScan scan = AsteroidScan::None);
    // Orders the pool: 1 when this rock lies deeper (lower z) than the other, -1 when less deep, 0 when equal.
    int32_t compare(const TAsteroid& other) const;

    float x = 0, y = 0;         // galaxy position
    int32_t dx = 0, dy = 0;     // screen position of the last draw
    float xvel = 0, yvel = 0;   // velocity; the tractor beam changes it
    float size = 1;             // drawing scale
    float rotangel = 0, rotspeed = 0;  // degrees, and degrees per drawn frame
    int32_t dead = 0;
    float a = 1;
    int32_t z = 0;              // depth value, orders the pool
    platform::ImagePtr image;   // animation strip
    int32_t maxFrame = 0;       // frames in the strip
    float frame = 0;            // current frame
    float speed = 0;            // frames per drawn frame
    float depth = 1;
    int32_t visible = 0;        // 1 while a field shows it
    float r = 255, g = 255, b = 255;  // tint
    int32_t mass = 0;           // tonnes left to mine
    int32_t oreIndex = 0;       // the good it yields
    int32_t beenHit = 0;        // bullet hits since it was last hidden

private:
    void shadeByWorth(float px, float py, int shown, const PlayerView& player);
};

// Every belt of the galaxy, in creation order.
extern platform::ObjectList<asteroidPosition> asteroidBelts;
// The shared asteroids, ordered by z, lowest first.
extern platform::ObjectList<TAsteroid> asteroidPool;

// The good index of a random ore: a common roll (rare 0) gives "Ore" four times in five, a rare roll never.
int32_t getRandomOreName(int32_t rare);

// The system of the universe nearest to the point (first of equals wins); null when there are no systems.
std::shared_ptr<system> getClosestSystemToPoint(int32_t x, int32_t y);

// The per-frame pass: every belt's update, then the update and draw of every visible pool asteroid with what
// the player's scanner adds. Returns the rocks the player clicked to target, in drawing order
// (game/ships/asteroid_fields.h targets them).
std::vector<std::shared_ptr<TAsteroid>> updateAndDrawAsteroidFields(AsteroidScan scan, const PlayerView& player);
// Fills the pool with `count` hidden asteroids, sorted by depth (start-up).
void createAsteroidPool(int32_t count);

}  // namespace game

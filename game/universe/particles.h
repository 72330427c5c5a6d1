// Particles: the short-lived visual objects of space (comet fragments, muzzle flashes, sparks, smoke, flames,
// invisible fire emitters, the swirls of the split drive and of split gates, the glows of ECM pulses and large
// explosions). Every particle lives in `particleList` from its constructor until the per-frame pass
// (updateParticles) finds it dead; the constructor functions below append it.
//
// Particles are the most numerous objects of a busy frame, so the pass does not dispatch through virtual
// calls: every particle carries its kind, and the pass switches on it once per particle to the kind's own
// (statically bound, inlined) update and Draw. A new kind is a class below plus one line in PARTICLE_KINDS.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/universe/player_view.h"
#include "platform/creation_order_arena.h"
#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

// Every kind of particle, each a class of the same name below or, for the debris pieces and containers the player
// can pick up, in debris.h.
#define PARTICLE_KINDS(X)  \
    X(cometFragments)      \
    X(weaponMuzzleFlash)   \
    X(TSparky)             \
    X(ballOfFire)          \
    X(warpBuildUpParticle) \
    X(ecmExplosion)        \
    X(bigglow_explosion)   \
    X(TParticle_Smoke)     \
    X(TParticle_Flame)     \
    X(TExplosionBit)       \
    X(cargoContainer)      \
    X(specialEquipment)

enum class ParticleKind : uint8_t {
#define X(kind) kind,
    PARTICLE_KINDS(X)
#undef X
};

// The fields every particle has. A new one has every field 0 but `a` = 1.
class TBase_Particle {
public:
    virtual ~TBase_Particle() = default;  // kinds are also told apart by type (dynamic casts of targets)

    const ParticleKind kind;
    double x = 0, y = 0;        // galaxy position
    double xvel = 0, yvel = 0;  // velocity per frame
    float size = 0;             // drawing scale factor
    float rotangel = 0;         // rotation, degrees
    float rotspeed = 0;         // rotation change per frame
    int32_t lifeTime = 0;       // frames left; -1 never expires
    int32_t maxLife = 0;        // life at creation
    int32_t dead = 0;           // 1 once ended: the next pass removes the particle
    int32_t bitFrame = 0;       // animation frame (debris)
    float a = 1;                // alpha
    int32_t z = 0;              // depth value some constructors set; nothing orders by it

protected:
    explicit TBase_Particle(ParticleKind k) : kind(k) {}
    TBase_Particle(const TBase_Particle&) = delete;
    TBase_Particle& operator=(const TBase_Particle&) = delete;
};

// The base of every kind: the life countdown and drift, and a Draw that shows nothing.
class TParticle : public TBase_Particle {
public:
    // The base step: the life counts down (unless it is -1) and ends at 0; a live particle moves by its velocity.
    void update();
    // White, nothing drawn.
    void Draw();

protected:
    explicit TParticle(ParticleKind k) : TBase_Particle(k) {}
    // Alpha falls by 0.012 a frame while not below 0, and the particle ends once it is not above 0; a live one
    // moves by its velocity (comet fragments and sparks).
    void fadeAndDrift();
    // The ratio maxLife / lifeTime in whole numbers, by which smoke and flames fade in steps: 1 until half the
    // life has passed, then 2, 3...
    int32_t fadeStep() const { return lifeTime > 0 && maxLife >= lifeTime ? maxLife / lifeTime : 1; }
};

// All particles, in creation order.
extern platform::ObjectList<TParticle> particleList;

// A new particle of kind T, not yet in particleList. Particles of a kind lie one after another in memory as in
// particleList, so that the pass walks memory in order.
template <class T>
std::shared_ptr<T> makeParticle() {
    return platform::makeInArena<T>(platform::arenaOf<T>());
}

// What the player's ship meets in one pass of the particles: the pieces the player clicked to target them, in
// drawing order, and the debris pieces that ended in it (the ship's target and tractor beam let go of them; they
// stay in particleList until the next pass).
struct ParticlePass {
    std::vector<std::shared_ptr<TParticle>> clicked;
    std::vector<const TParticle*> ended;
};

// The per-frame pass: a dead particle leaves the list, every other is updated and then drawn (the containers
// behind a towing player's ship); particles created during the pass are updated and drawn in it too. Ends with
// blend 3, alpha 1, white and rotation 0. game/ships/particle_pass.h acts on what it returns.
ParticlePass updateParticles(const PlayerView& player);

// A fragment of a comet's tail near (x, y) (within 10 units), fading over 65 to 83 frames; it has no velocity
// until the comet gives it one.
class cometFragments : public TParticle {
public:
    cometFragments() : TParticle(ParticleKind::cometFragments) {}
    static std::shared_ptr<cometFragments> create1(int32_t x, int32_t y);
    void update() { fadeAndDrift(); }
    void Draw();
};

// The flash of a station gun's shot at (x, y): a stretched glow along `angle` in the bullet's colour, gone after
// 25 frames.
class weaponMuzzleFlash : public TParticle {
public:
    weaponMuzzleFlash() : TParticle(ParticleKind::weaponMuzzleFlash) {}
    static std::shared_ptr<weaponMuzzleFlash> create1(int32_t x, int32_t y, int32_t angle, int32_t r, int32_t g,
                                                      int32_t b);
    void update();
    void Draw();

    int32_t up = 0, r = 0, g = 0, b = 0, pi1 = 0, angle3 = 0;
};

// A spark of a bullet impact: an orange point, one in four with a flickering glow; it fades like a comet
// fragment. The spray functions give it its velocity.
class TSparky : public TParticle {
public:
    TSparky() : TParticle(ParticleKind::TSparky) {}
    static std::shared_ptr<TSparky> create1(int32_t x, int32_t y);
    void update() { fadeAndDrift(); }
    void Draw();

    int32_t r = 0, g = 0, b = 0, glowy = 0;
};

// `count` sparks from (x, y) flying along `angle` (degrees) spread by up to `spread` either way, at 0.8 to 1.2
// times `speed`. Returns 0.
int32_t createSparkSpray(int32_t x, int32_t y, float angle, float speed, float spread, int32_t count);
// The same in the greys of rock.
int32_t createRockSparkSpray(int32_t x, int32_t y, float angle, float speed, float spread, int32_t count);

// Smoke: a faint puff drifting up and to the left on average, growing slowly, fading in steps over 51 to 175
// frames.
class TParticle_Smoke : public TParticle {
public:
    TParticle_Smoke() : TParticle(ParticleKind::TParticle_Smoke) {}
    // The third argument is not used.
    static std::shared_ptr<TParticle_Smoke> Create(float x, float y, int32_t ignored);
    void update();
    void Draw();

protected:
    explicit TParticle_Smoke(ParticleKind k) : TParticle(k) {}
};

// A flame: a small swirl of fire burning for 11 to 35 frames; when it dies it leaves a smoke puff with chance
// 1 in `smokey`.
class TParticle_Flame : public TParticle_Smoke {
public:
    TParticle_Flame() : TParticle_Smoke(ParticleKind::TParticle_Flame) {}
    // The third argument is not used.
    static std::shared_ptr<TParticle_Flame> Create(float x, float y, int32_t ignored);
    void update();
    void Draw();

    float frame = 0;
    int32_t smokey = 1;
    float wave = 0;
};

// An invisible emitter of a large explosion: it flies out and sheds flames every other frame or so.
class ballOfFire : public TParticle {
public:
    ballOfFire() : TParticle(ParticleKind::ballOfFire) {}
    void update();
};

// The swirling particles of the split drive and of split gates. Each constructor makes four particles at
// (x, y) that fly out, fade, turn back and fade in again; (cx, cy) is stored with them.
class warpBuildUpParticle : public TParticle {
public:
    warpBuildUpParticle() : TParticle(ParticleKind::warpBuildUpParticle) {}
    // A ship's split drive building up.
    static void createwarpBuildUpParticle(float x, float y, int32_t cx, int32_t cy);
    // The player's split drive building up in fault mode: short-lived and orange.
    static void createwarpBuildUpParticle2(float x, float y, int32_t cx, int32_t cy);
    // A split gate opening: large and slow.
    static void createwarpBuildUpParticleStart(float x, float y, int32_t cx, int32_t cy);
    // A ship dropping out of its split drive: fast.
    static void createwarpBuildUpParticleStop(float x, float y, int32_t cx, int32_t cy);
    void update();
    void Draw();

    int32_t cx = 0, cy = 0;
    float angy = 0;        // direction of flight, degrees
    double cosAngy = 1;    // its cosine, set with it: the particle is drawn that wide every frame
    int32_t there = 0;     // 1 once it has turned back
    float alphaSpeed = 0, expandSpeed = 0;
    int32_t dustImageIndex = 0;
    int32_t colourID = 0;  // 1 to 5 blues, 6 and 7 oranges
    int32_t special = 0;   // 1: with a faint halo
};

// The glowing blast of an ECM pulse or the player's spark boost: it grows and fades over about 50 frames.
class ecmExplosion : public TParticle {
public:
    ecmExplosion() : TParticle(ParticleKind::ecmExplosion) {}
    // The player's ECM, living `life` frames (game/ships/blasts.h gives it the fitted upgrade's value).
    static std::shared_ptr<ecmExplosion> Create(float x, float y, int32_t life);
    // An NPC's ECM at its skill level.
    static std::shared_ptr<ecmExplosion> createAI(float x, float y, int32_t strength);
    // The player's spark boost: larger and pinker.
    static std::shared_ptr<ecmExplosion> CreateSparkBoost(float x, float y, int32_t ignored);
    void update();
    void Draw();

    platform::ImagePtr sunImage;
    float expandSpeed = 0, alphaSpeed = 0;
    int32_t cr = 0, cg = 0, cb = 0;

protected:
    explicit ecmExplosion(ParticleKind k) : TParticle(k) {}
};

// The glow of a large explosion, drawn as the ECM blast but turning as it fades.
class bigglow_explosion : public ecmExplosion {
public:
    bigglow_explosion() : ecmExplosion(ParticleKind::bigglow_explosion) {}
    // The blast at (x, y): an impact sound, the glow, balls of fire and, when withDebris is not 0, debris. (What
    // reaches the ships, the push of the player's ship and the animated explosion, is game/ships/blasts.h.)
    static std::shared_ptr<bigglow_explosion> Create(float x, float y, int32_t withDebris);
    void update();
};

// The explosion animation a ship's death asks for at (x, y). It creates nothing: the animated `explosion` made
// beside it is what shows.
class TExplosion {
public:
    static void Create(int32_t /*x*/, int32_t /*y*/) {}
};

}  // namespace game

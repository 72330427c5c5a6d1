// Particles: the constructors of each kind, their update and drawing, and the per-frame pass.
#include "game/universe/particles.h"

#include <array>

#include "game/base/draw_helpers.h"
#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/base/sound_helpers.h"
#include "game/universe/body.h"
#include "game/universe/debris.h"
#include "game/universe/universe.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

// Builds the visual effects of space and runs them frame by frame. Creation functions fill a new
// particle's fields with random numbers and put it in the shared list, some before the last fields
// are set. The pass then walks that list, drops what was already dead, and gives each other
// particle its kind's update followed directly by its Draw. Death is only a mark set during an
// update, so Draw still runs once on a particle that has just died, and flames use that moment to
// leave smoke. Drawing state such as blend, alpha and scale is shared by all kinds, so each Draw
// sets what it needs.
platform::ObjectList<TParticle> particleList;

namespace {

using platform::cosDeg;
using platform::Rand;
using platform::Rnd;
using platform::sinDeg;

struct Rgb {
    int32_t r, g, b;
};

// A drawing scale that follows the zoom.
void setZoomedScale(double sx, double sy) {
    platform::setScale(static_cast<float>(sx * zoom), static_cast<float>(sy * zoom));
}
void setZoomedScale(double s) { setZoomedScale(s, s); }

template <class T>
std::shared_ptr<T> addParticle() {
    // The particle enters the list with its default fields and the caller fills them in
    // afterwards, which works because no pass steps it before the caller is done.
    auto particle = makeParticle<T>();
    particleList.add(particle);
    return particle;
}

// start / step, the alpha of smoke or flames at a fading step: read from a table for the steps their usual lives
// reach (up to 175 frames), divided for longer ones. The table holds the same floats the division gives.
struct FadeTable {
    float start;
    std::array<float, 176> alpha;
};

constexpr FadeTable makeFadeTable(float start) {
    FadeTable table{start, {}};
    // Starts at 1 to avoid dividing by zero. Entry 0 stays 0 and is not read by smoke or flames,
    // since fadeStep() gives at least 1.
    for (std::size_t k = 1; k < table.alpha.size(); ++k) table.alpha[k] = start / static_cast<float>(k);
    return table;
}

constexpr FadeTable kSmokeFade = makeFadeTable(0.05f);
constexpr FadeTable kFlameFade = makeFadeTable(0.6f);

// A smoke puff with maxLife 100 and 40 frames left is at step 100 / 40 = 2, so its alpha is 0.05 /
// 2 = 0.025. On its last live frame the step is 100 and the alpha 0.0005.
float fadedAlpha(const FadeTable& table, int32_t step) {
    const auto k = static_cast<std::size_t>(step);
    return k < table.alpha.size() ? table.alpha[k] : table.start / static_cast<float>(step);
}

// Cos and Sin of an angle in degrees, times `speed`.
double alongX(double angle, double speed) { return cosDeg(angle) * speed; }
double alongY(double angle, double speed) { return sinDeg(angle) * speed; }

// ---- Warp particles ----

struct WarpRecipe {
    // Multiplies a random 0.07 to 0.2 to give the starting size: a factor of 4.1 gives about 0.29
    // to 0.82.
    double sizeFactor;
    double speedLow, speedHigh;
    float alphaSpeed, expandSpeed;
    // An upper limit rather than the usual end, because a particle normally dies when it has faded
    // back in.
    int32_t life;
    int32_t colourLow, colourHigh;
};

constexpr WarpRecipe kWarpBuildUp = {4.1, 2.7, 4.9, 0.08f, 0.008f, 160, 1, 5};
// With alpha falling by 0.08 a frame the way out takes 13 frames, and the way back at 0.03 about
// 35 more, so the 59 frames of life leave room for the whole flight.
constexpr WarpRecipe kWarpBuildUpFault = {4.1, 2.7, 4.9, 0.08f, 0.008f, 59, 6, 7};
constexpr WarpRecipe kWarpGateOpening = {8.0, 3.7, 6.9, 0.03f, 0.005f, 360, 1, 5};
constexpr WarpRecipe kWarpDropOut = {4.1, 7.7, 12.9, 0.06f, 0.006f, 360, 1, 5};

// The colours of warp particles by colourID (index 0 is not used).
constexpr std::array<Rgb, 8> kWarpColours = {{
    {255, 255, 255}, {0, 166, 235}, {93, 188, 233}, {34, 126, 219}, {45, 182, 239}, {45, 136, 239},
    {247, 148, 29}, {240, 188, 127},
}};

void createWarpParticles(const WarpRecipe& recipe, float x, float y, int32_t cx, int32_t cy) {
    for (int i = 0; i < 4; ++i) {
        auto p = makeParticle<warpBuildUpParticle>();
        p->x = x;
        p->y = y;
        p->cx = cx;
        p->cy = cy;
        p->angy = static_cast<float>(Rnd(0, 360));
        // Must be recomputed whenever angy changes, because Draw reads this stored cosine and not
        // the angle.
        p->cosAngy = cosDeg(p->angy);
        const double v = Rnd(recipe.speedLow, recipe.speedHigh);
        p->alphaSpeed = recipe.alphaSpeed;
        p->expandSpeed = recipe.expandSpeed;
        p->xvel = alongX(p->angy, v);
        p->yvel = alongY(p->angy, v);
        p->lifeTime = p->maxLife = recipe.life;
        p->size = static_cast<float>(recipe.sizeFactor * Rnd(0.07, 0.2));
        p->colourID = Rand(recipe.colourLow, recipe.colourHigh);
        particleList.add(p);
        p->special = Rand(1, 6) == 1 ? 1 : 0;
        p->a = 1;
    }
}

// ---- Glows ----

constexpr Rgb kEcmColour = {109, 178, 184};
constexpr Rgb kSparkBoostColour = {209, 178, 184};
constexpr std::array<Rgb, 4> kBlastColours = {{{241, 179, 47}, {244, 189, 84}, {221, 137, 16}, {246, 140, 26}}};

// Shared by the three ECM creators, which differ in life, size, picture and colour. The growth and
// fading speeds are the same for all: a blast starting at 2.4 * 0.4 = 0.96 grows by 0.013 a frame
// to about 1.6 before it is gone.
std::shared_ptr<ecmExplosion> createEcmBlast(float x, float y, int32_t life, double size, platform::ImagePtr image,
                                             Rgb colour) {
    auto blast = addParticle<ecmExplosion>();
    blast->x = x;
    blast->y = y;
    blast->a = 1;
    blast->expandSpeed = 0.013f;
    blast->alphaSpeed = 0.02f;
    blast->lifeTime = blast->maxLife = life;
    blast->size = static_cast<float>(size);
    blast->sunImage = std::move(image);
    blast->cr = colour.r, blast->cg = colour.g, blast->cb = colour.b;
    return blast;
}

// The debris pieces a blast with debris throws out.
void throwDebris(float x, float y) {
    // One to five pieces.
    const int32_t pieces = Rand(0, 4) + 1;
    for (int32_t i = 0; i < pieces; ++i) {
        const auto bit = TExplosionBit::Create(x, y, 1);
        const double angle = Rnd(0, 360);
        double v = Rnd(0.3, 1.8);
        // One piece in twelve is thrown much faster, so a few fly clear of the cloud.
        if (Rand(1, 12) == 1) v = Rnd(2.3, 6);
        const auto a2 = static_cast<float>(Rnd(0.9, 1));
        const auto spin = static_cast<float>(Rnd(-27, 27));
        // Tested only after the random numbers are drawn, so a piece that was not created uses up
        // as many of them here as one that was.
        if (!bit) continue;
        bit->setVel(alongX(angle, v), alongY(angle, v));
        bit->a2 = a2;
        bit->rotspeed = spin;
    }
}

// Throws one to six emitters, one in twelve of them fast. They show nothing themselves; the flames
// they shed in their updates are what is seen.
void throwBallsOfFire(float x, float y) {
    const int32_t balls = Rand(0, 5) + 1;
    for (int32_t i = 0; i < balls; ++i) {
        auto ball = makeParticle<ballOfFire>();
        const double angle = Rnd(0, 360);
        double v = Rnd(0.4, 1.1);
        if (Rand(1, 12) == 1) v = Rnd(1.2, 4.5);
        ball->x = x;
        ball->y = y;
        ball->xvel = alongX(angle, v);
        ball->yvel = alongY(angle, v);
        ball->lifeTime = ball->maxLife = Rand(40, 60);
        particleList.add(ball);
    }
}

// The particle of the list that is `object`, as the shared reference a target needs.
std::shared_ptr<TParticle> listed(const TParticle& object) {
    // A linear search by address, made only for a particle that was clicked, so its cost does not
    // fall on every particle. Gives null when the object is not in the list.
    for (const auto& p : particleList)
        if (p.get() == &object) return p;
    return nullptr;
}

// One particle's update, then its Draw; the kinds the player can click to target draw with the player's view and
// say whether they were clicked.
template <class Kind>
bool stepOne(Kind& particle, const PlayerView& player) {
    particle.update();
    // Decided at compile time for each kind: only a Draw that accepts the player's view can report
    // a click, and the other branch is not compiled for it.
    if constexpr (requires { particle.Draw(player); }) {
        return particle.Draw(player);
    } else {
        particle.Draw();
        return false;
    }
}

// One particle of the pass, switched on its kind; what the player's ship meets goes into `pass`.
void stepParticle(TParticle& p, const PlayerView& player, ParticlePass& pass) {
    bool clicked = false;
    // The macro writes one case per kind. The cast is valid only because each class passes its own
    // kind to the base constructor; a class passing another's kind would be treated as the wrong
    // type.
    switch (p.kind) {
#define X(Kind)                                                  \
    case ParticleKind::Kind:                                     \
        clicked = stepOne(static_cast<Kind&>(p), player);        \
        break;
        PARTICLE_KINDS(X)
#undef X
    }
    if (clicked)
        if (auto self = listed(p)) pass.clicked.push_back(std::move(self));
    // A piece already dead when its turn comes is removed without reaching this line, so a piece
    // is reported only if it is dead after its own step.
    if (p.kind == ParticleKind::TExplosionBit && p.dead != 0) pass.ended.push_back(&p);
}

}  // namespace

// ---- The base ----

void TParticle::update() {
    // Counting down comes before the test, so a life of 3 gives two moves and then death without a
    // third. A life of 0 drops to -1 here and from then on counts as unlimited.
    if (lifeTime >= 0) --lifeTime;
    if (lifeTime == 0) dead = 1;
    if (dead == 0) {
        x += xvel;
        y += yvel;
    }
}

void TParticle::Draw() { platform::setColor(255, 255, 255); }

void TParticle::fadeAndDrift() {
    if (a >= 0) a -= 0.012f;
    // Written as "not above 0" so that a NaN alpha also ends the particle. The life countdown
    // plays no part in this fade.
    if (!(a > 0)) dead = 1;
    if (dead == 0) {
        x += xvel;
        y += yvel;
    }
}

ParticlePass updateParticles(const PlayerView& player) {
    ParticlePass pass;
    particleList.sweep([&](TParticle& p) {
        // Tested before the step and not after it, so a particle that dies in this pass still gets
        // its Draw and stays listed until the next one.
        if (p.dead != 0) return false;
        stepParticle(p, player, pass);
        return true;
    });
    // Smoke and flames leave light blending and a low alpha behind them, which would otherwise
    // carry over into whatever is drawn after the pass.
    platform::setBlend(platform::kAlphaBlend);
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);
    platform::setRotation(0);
    return pass;
}

// ---- Comet fragments ----

std::shared_ptr<cometFragments> cometFragments::create1(int32_t x, int32_t y) {
    auto fragment = addParticle<cometFragments>();
    fragment->x = x + Rnd(-10, 10);
    fragment->y = y + Rnd(-10, 10);
    fragment->z = Rand(-3, 1);
    fragment->a = static_cast<float>(Rnd(0.78, 1));
    return fragment;
}

void cometFragments::Draw() {
    const ScreenPoint at = toScreen(x, y);
    platform::setAlpha(a);
    setZoomedScale(0.2);
    drawImageIfVisible(blobImages[1], at.x, at.y);
    // Back to the plain zoom, or the point would be drawn at the glow's 0.2.
    setZoomedScale(1);
    drawRectIfVisible(at.x, at.y, 1, 1);
    resetDrawing();
}

// ---- Muzzle flashes ----

std::shared_ptr<weaponMuzzleFlash> weaponMuzzleFlash::create1(int32_t x, int32_t y, int32_t angle, int32_t r,
                                                              int32_t g, int32_t b) {
    auto flash = addParticle<weaponMuzzleFlash>();
    flash->x = x;
    flash->y = y;
    flash->z = 1;
    flash->up = 0;
    flash->angle3 = angle;
    flash->pi1 = Rand(0, 1);
    flash->a = 1;
    flash->r = r, flash->g = g, flash->b = b;
    return flash;
}

// Does not call the base update, so a flash stays where it was fired and ignores velocity and
// life.
void weaponMuzzleFlash::update() {
    a -= 0.04f;
    if (!(a > 0)) dead = 1;
}

void weaponMuzzleFlash::Draw() {
    const ScreenPoint at = toScreen(x, y);
    platform::setAlpha(a);
    platform::setColor(r, g, b);
    platform::setRotation(static_cast<float>(angle3));
    // Half as wide and twice as tall as the picture, which turns the round glow into a streak
    // along the rotation set above.
    setZoomedScale(0.5, 2);
    drawImageIfVisible(blobImages[1], at.x, at.y);
    resetDrawing();
}

// ---- Sparks ----

std::shared_ptr<TSparky> TSparky::create1(int32_t x, int32_t y) {
    auto spark = addParticle<TSparky>();
    spark->x = x;
    spark->y = y;
    spark->z = Rand(-3, 1);
    spark->r = 232, spark->g = 165, spark->b = 22;
    spark->a = static_cast<float>(Rnd(0.78, 1));
    spark->glowy = Rand(1, 4) == 1 ? 1 : 0;
    return spark;
}

void TSparky::Draw() {
    const ScreenPoint at = toScreen(x, y);
    platform::setAlpha(a);
    platform::setColor(r, g, b);
    if (glowy != 0) {
        setZoomedScale(0.2);
        // The picture is chosen anew at each drawing, which makes the glow flicker. Drawing
        // therefore also advances the random generator.
        drawImageIfVisible(blobImages[static_cast<std::size_t>(Rand(0, 1))], at.x, at.y);
    }
    setZoomedScale(1);
    drawRectIfVisible(at.x, at.y, 1, 1);
    resetDrawing();
}

namespace {
// With angle 90, spread 10 and speed 5, the spark flies at 80 to 100 degrees and at 4 to 6 units a
// frame.
std::shared_ptr<TSparky> sprayOneSpark(int32_t x, int32_t y, float angle, float speed, float spread) {
    auto spark = TSparky::create1(x, y);
    const double deviation = Rnd(-spread, spread);
    const double v = Rnd(0.8 * speed, 1.2 * speed);
    spark->xvel = alongX(angle + deviation, v);
    spark->yvel = alongY(angle + deviation, v);
    return spark;
}

constexpr std::array<Rgb, 5> kRockSparkColours = {
    {{152, 152, 152}, {90, 89, 86}, {147, 143, 137}, {137, 137, 137}, {183, 183, 183}}};
}  // namespace

// A count of 0 or less makes no sparks.
int32_t createSparkSpray(int32_t x, int32_t y, float angle, float speed, float spread, int32_t count) {
    for (int32_t i = 0; i < count; ++i) sprayOneSpark(x, y, angle, speed, spread);
    return 0;
}

int32_t createRockSparkSpray(int32_t x, int32_t y, float angle, float speed, float spread, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const auto spark = sprayOneSpark(x, y, angle, speed, spread);
        // Replaces the orange set by create1. The range of Rand must match the number of colours
        // in the table.
        const Rgb colour = kRockSparkColours[static_cast<std::size_t>(Rand(1, 5) - 1)];
        spark->r = colour.r, spark->g = colour.g, spark->b = colour.b;
    }
    return 0;
}

// ---- Smoke and flames ----

std::shared_ptr<TParticle_Smoke> TParticle_Smoke::Create(float x, float y, int32_t) {
    auto smoke = addParticle<TParticle_Smoke>();
    smoke->x = x + Rand(-4, 4);
    smoke->y = y + Rand(-4, 4);
    smoke->xvel = 0.15 - Rnd(0.5, 0);
    smoke->yvel = 0.15 - Rnd(0.5, 0);
    // At most 175 frames, which is also the largest step the fade table covers.
    smoke->lifeTime = smoke->maxLife = Rand(125, 1) + 50;
    smoke->rotspeed = 0;
    smoke->size = static_cast<float>(Rnd(0.03, 0.09));
    return smoke;
}

// Growth continues through the final update as well. Over the longest life it adds about 0.05, so
// a puff starting at 0.09 ends near 0.14.
void TParticle_Smoke::update() {
    TParticle::update();
    size += 0.0003f;
}

void TParticle_Smoke::Draw() {
    // Needed because the pass calls Draw even right after the update in which the puff died.
    if (dead != 0) return;
    const ScreenPoint at = toScreenPixel(x, y);
    platform::setColor(255, 255, 255);
    platform::setAlpha(fadedAlpha(kSmokeFade, fadeStep()));
    setZoomedScale(size);
    platform::setBlend(platform::kLightBlend);
    drawImageIfVisible(smokeImage, at.x, at.y);
}

std::shared_ptr<TParticle_Flame> TParticle_Flame::Create(float x, float y, int32_t) {
    auto flame = makeParticle<TParticle_Flame>();
    flame->x = x + Rand(-1, 1);
    flame->y = y + Rand(-1, 1);
    flame->xvel = Rnd(-0.08, 0.08);
    flame->yvel = Rnd(-0.08, 0.08);
    flame->lifeTime = flame->maxLife = Rand(25, 1) + 10;
    flame->smokey = 1;
    flame->rotspeed = static_cast<float>(Rnd(-2, 2));
    flame->size = static_cast<float>(Rnd(0.2, 0.4));
    particleList.add(flame);
    flame->frame = 0;
    return flame;
}

void TParticle_Flame::update() {
    TParticle_Smoke::update();
    size -= 0.0001f;
    frame += 0.4f;
    if (frame > 64) frame = 0;
}

void TParticle_Flame::Draw() {
    if (dead != 0) {
        // The pass in which the flame died: it may leave a puff of smoke where it was.
        if (Rand(1, smokey) == 1) {
            const auto puff = TParticle_Smoke::Create(0, 0, 1);
            // Overwrites the random offset Create added, so the puff sits exactly where the flame
            // was.
            puff->x = x;
            puff->y = y;
        }
        return;
    }
    const ScreenPoint at = toScreenPixel(x, y);
    platform::setColor(255, 255, 255);
    platform::setAlpha(fadedAlpha(kFlameFade, fadeStep()));
    setZoomedScale(size);
    platform::setBlend(platform::kLightBlend);
    drawImageIfVisible(warpImage, at.x, at.y, platform::toInt(frame));
}

// ---- Balls of fire ----

void ballOfFire::update() {
    TParticle::update();
    // Sheds a flame in about half the updates, so a life of 40 to 60 frames gives some 20 to 30
    // flames along the path.
    if (Rand(1, 2) != 1) return;
    // The flame draws its own numbers before its smoke count.
    const auto flame = TParticle_Flame::Create(static_cast<float>(x), static_cast<float>(y), 1);
    flame->smokey = Rand(3, 6);
}

// ---- Warp particles ----

void warpBuildUpParticle::createwarpBuildUpParticle(float x, float y, int32_t cx, int32_t cy) {
    createWarpParticles(kWarpBuildUp, x, y, cx, cy);
}
void warpBuildUpParticle::createwarpBuildUpParticle2(float x, float y, int32_t cx, int32_t cy) {
    createWarpParticles(kWarpBuildUpFault, x, y, cx, cy);
}
void warpBuildUpParticle::createwarpBuildUpParticleStart(float x, float y, int32_t cx, int32_t cy) {
    createWarpParticles(kWarpGateOpening, x, y, cx, cy);
}
void warpBuildUpParticle::createwarpBuildUpParticleStop(float x, float y, int32_t cx, int32_t cy) {
    createWarpParticles(kWarpDropOut, x, y, cx, cy);
}

// The base step moves the particle and counts its life in both phases; this then handles the turn.
// Alpha drives the phases: falling below 0 starts the return, rising above 1 ends it.
void warpBuildUpParticle::update() {
    TParticle::update();
    if (there == 0) {
        // Flying out, slowing and fading; once faded out it turns back.
        xvel *= 0.998;
        yvel *= 0.998;
        a -= alphaSpeed;
        if (!(a >= 0)) {
            there = 1;
            const double v = Rnd(0.3, 1.3);
            alphaSpeed = 0.03f;
            // Reversing the angle requires a new cosine and velocity. The cosine changes sign, so
            // the particle is drawn mirrored on its way back.
            angy -= 180;
            cosAngy = cosDeg(angy);
            expandSpeed = 0.001f;
            xvel = alongX(angy, v);
            yvel = alongY(angy, v);
        }
        size += expandSpeed;
    } else {
        // Coming back, fading in; it ends once fully visible.
        size += expandSpeed;
        a += alphaSpeed;
        if (!(a <= 1)) dead = 1;
    }
}

void warpBuildUpParticle::Draw() {
    platform::setBlend(platform::kAlphaBlend);
    const ScreenPoint at = toScreenPixel(x, y);
    // An ID outside 1 to 7 keeps the colour that was already set.
    if (colourID >= 1 && colourID < static_cast<int32_t>(kWarpColours.size())) {
        const Rgb colour = kWarpColours[static_cast<std::size_t>(colourID)];
        platform::setColor(colour.r, colour.g, colour.b);
    }
    if (special != 0) {
        // A fixed alpha, so the halo does not fade with the particle.
        platform::setAlpha(0.21f);
        platform::setBlend(platform::kLightBlend);
        setZoomedScale(2.0 * size);
        drawImageIfVisible(blobImages[0], at.x, at.y);
        platform::setBlend(platform::kAlphaBlend);
    }
    platform::setAlpha(a);
    // The cosine scales both axes: a particle of size 0.4 flying at 60 degrees is drawn at 0.2
    // times the zoom, and one flying near 90 degrees almost vanishes.
    setZoomedScale(size * cosAngy);
    drawImageIfVisible(blobImages[1], at.x, at.y);
    resetDrawing();
}

// ---- ECM blasts and explosion glows ----

std::shared_ptr<ecmExplosion> ecmExplosion::Create(float x, float y, int32_t life) {
    return createEcmBlast(x, y, life, 2.4 * 0.4, flarePicture(1), kEcmColour);
}

std::shared_ptr<ecmExplosion> ecmExplosion::createAI(float x, float y, int32_t strength) {
    // A strength of 3 gives a life value of 330.
    return createEcmBlast(x, y, platform::wrapMul(strength, 110), 2.4 * 0.4, flarePicture(1), kEcmColour);
}

std::shared_ptr<ecmExplosion> ecmExplosion::CreateSparkBoost(float x, float y, int32_t) {
    return createEcmBlast(x, y, 120, 5.4 * 0.4, flarePicture(3), kSparkBoostColour);
}

// Alpha alone decides the end, not lifeTime. The test looks at the alpha left by the previous
// update, so the blast dies one update after it drops below 0. It does not move.
void ecmExplosion::update() {
    if (!(a >= 0)) dead = 1;
    if (dead == 0) {
        a -= alphaSpeed;
        size += expandSpeed;
    }
}

void ecmExplosion::Draw() {
    platform::setBlend(platform::kAlphaBlend);
    const ScreenPoint at = toScreenPixel(x, y);
    platform::setAlpha(a * 0.3f);
    // The faint backdrop keeps this scale on screen at any zoom, while the main picture below
    // follows the zoom and the growing size. Both layers use the same colour.
    platform::setScale(0.7f, 0.7f);
    platform::setColor(cr, cg, cb);
    platform::setBlend(platform::kLightBlend);
    drawImageIfVisible(flarePicture(1), at.x, at.y);
    platform::setBlend(platform::kAlphaBlend);
    platform::setAlpha(a);
    setZoomedScale(size);
    platform::setRotation(rotangel);
    platform::setBlend(platform::kLightBlend);
    drawImageIfVisible(sunImage, at.x, at.y);
    resetDrawing();
}

std::shared_ptr<bigglow_explosion> bigglow_explosion::Create(float x, float y, int32_t withDebris) {
    const platform::SoundPtr& sound = impactSounds[static_cast<std::size_t>(Rand(0, 2))];
    playSoundAtDistance(sound, static_cast<float>(platform::toInt(getDistance(globalX, globalY, x, y))));

    auto glow = makeParticle<bigglow_explosion>();
    glow->x = x;
    glow->y = y;
    glow->lifeTime = glow->maxLife = Rand(50, 125);
    glow->rotspeed = static_cast<float>(Rnd(-0.3, 0.3));
    glow->size = static_cast<float>(2.4 * Rnd(0.07, 0.2));
    // Listed before the balls of fire thrown below, so it comes before them in drawing order. The
    // picture, speeds and colour still missing are set before this function returns.
    particleList.add(glow);
    glow->a = 1;

    if (withDebris != 0) throwDebris(x, y);
    throwBallsOfFire(x, y);

    // Each of the four flares has a chance of 1 in 7. The remaining 3 in 7 are shared by nine dust
    // pictures, about 1 in 21 each.
    switch (Rand(1, 7)) {
        case 1: glow->sunImage = flarePicture(1); break;
        case 2: glow->sunImage = flarePicture(2); break;
        case 3: glow->sunImage = flarePicture(5); break;
        case 4: glow->sunImage = flarePicture(6); break;
        default: glow->sunImage = dustPicture(Rand(1, 9)); break;
    }
    glow->expandSpeed = static_cast<float>(Rnd(0.0099, 0.0134));
    // This sets how long the glow is seen: about 20 frames at 0.05, about 100 at 0.01.
    glow->alphaSpeed = static_cast<float>(Rnd(0.01, 0.05));
    const Rgb colour = kBlastColours[static_cast<std::size_t>(Rand(1, 4) - 1)];
    glow->cr = colour.r, glow->cg = colour.g, glow->cb = colour.b;
    return glow;
}

// Hides the ECM update instead of overriding it, since neither is virtual. The turning happens
// because the pass casts to the exact kind; a call through an ecmExplosion reference would leave
// it out.
void bigglow_explosion::update() {
    if (!(a >= 0)) dead = 1;
    if (dead == 0) {
        rotangel += rotspeed;
        a -= alphaSpeed;
        size += expandSpeed;
    }
}

}  // namespace game

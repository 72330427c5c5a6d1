// Arena objects: their movement, ball physics, collecting balls into a car's chain, scoring at the capture ring,
// and how each is drawn.
#include <algorithm>
#include <cmath>

#include "game/minigames/rollfray_arena.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game::rollfray {

namespace {

// A filled oval of diameter `radius` x 2 (truncated) centred on (x, y).
void centredOval(double x, double y, float radius) {
    const int32_t d = platform::toInt(radius * 2);
    platform::drawOval(f(x - d / 2), f(y - d / 2), f(d), f(d));
}

// Returns a reference, so the function-local empty image stands in when there is no arena, and
// callers need no null check of their own. The slot is used directly as an index and must be one
// of the arena's image slots.
const platform::ImagePtr& arenaImage(const rollfray_arena* arena, int32_t slot) {
    static const platform::ImagePtr none;
    return arena ? arena->images[static_cast<std::size_t>(slot)] : none;
}

}  // namespace

// Only the search key is lowered; the table's names are already lower case, so "Red" finds "red".
// The result points into the constant table and must not be freed. A count of kPlainBallColours
// stops the search before the multiplier's entry.
const BallColour* findBallColour(const std::string& name, std::size_t count) {
    const std::string key = platform::lower(name);
    for (std::size_t i = 0; i < count && i < std::size(kBallColours); ++i)
        if (key == kBallColours[i].name) return &kBallColours[i];
    return nullptr;
}

// Friction is applied before the move, so the position changes by the already reduced velocity,
// and vel matches the distance just covered. The default friction of 0 stops an object at once;
// anything meant to coast needs a factor between 0 and 1.
void rollfray_object::update() {
    vx *= friction;
    vy *= friction;
    x += vx;
    y += vy;
    vel = std::sqrt(vx * vx + vy * vy);
}

// ---- Balls ----

std::string rollfray_ball::toString() const {
    return "BALL - " + std::to_string(points) + ", Colour: " + std::to_string(r) + ", " + std::to_string(g) + ", " +
           std::to_string(b) + ". Collected: " + std::to_string(collected) + ". Disabled: " + std::to_string(disabled);
}

// An unknown name still replaces the stored name, but r, g, b and points keep their earlier
// values.
void rollfray_ball::setColour(const std::string& name) {
    colour = name;
    if (const BallColour* c = findBallColour(name, std::size(kBallColours)))
        r = c->r, g = c->g, b = c->b, points = c->points;
}

// A collected ball skips its own physics because the car carrying it places it in
// rollfray_car::update. Cars also come through here for their move and wall bounces, but skip the
// bumping pass since they are not collidable.
void rollfray_ball::update() {
    if (disabled || collected) return;
    rollfray_object::update();
    if (!arena) return;
    // Fast balls look for contacts on every update; slower ones do so only when the random draw
    // gives 1, which spares most of the pairwise tests among resting balls.
    if (collidable && (vel > rollfray_arena::VEL_COLLISION_CUTOFF || platform::Rand(1, 40) == 1)) {
        // The live list can be walked without a copy here, as the bumps and bounces change
        // velocities and leave the list alone.
        for (const ObjectPtr& object : arena->objects) {
            // A car is itself a kind of ball, so this cast succeeds for cars too and they need the
            // separate test below.
            auto* other = dynamic_cast<rollfray_ball*>(object.get());
            if (!other || other == this || dynamic_cast<rollfray_car*>(other) || !other->collidable || other->disabled)
                continue;
            const float sx = f(other->x - x), sy = f(other->y - y);
            const float d = std::sqrt(sx * sx + sy * sy);
            // Contact means the centres are closer than the two radii together: under 14 for two
            // balls of radius 7.
            if (d >= radius + other->radius) continue;
            // Two balls on the same spot part along the x axis.
            const float nx = d > 0 ? sx / d : 1.0f, ny = d > 0 ? sy / d : 0.0f;
            // Both balls leave along the line through their centres with this ball's speed,
            // whatever the other's was. With a speed of 3 and the other ball directly to the
            // right, this one gets vx = -3 and the other vx = 3. vel is not changed by a bump, so
            // several contacts in one pass all use the same speed, and the last one decides this
            // ball's direction.
            const double speed = vel;
            vx = -nx * speed, vy = -ny * speed;
            other->vx = nx * speed, other->vy = ny * speed;
        }
    }
    for (const ObjectPtr& object : arena->objects) {
        const auto* wall = dynamic_cast<rollfray_line*>(object.get());
        // The reach is twice the ball's radius, so a ball of radius 7 turns at 14 from the wall's
        // line.
        if (!wall || !wall->LineCollide(x, y, 2.0 * radius)) continue;
        // Mirrors the velocity about the wall, which relies on the normal having length 1. For a
        // normal of (0, -1) and a velocity of (1, 2), dot is -2 and the result is (1, -2). The
        // normal's sign cancels out, so the same formula serves both sides of the wall.
        const double dot = vx * wall->nx + vy * wall->ny;
        vx -= 2 * dot * wall->nx;
        vy -= 2 * dot * wall->ny;
    }
}

void rollfray_ball::Draw() {
    if (disabled || !arena || !arena->gameHasStarted) return;
    const auto& glow = arenaImage(arena, rollfray_arena::IMAGE_GLOW);
    const auto& image = arenaImage(arena, rollfray_arena::IMAGE_BALL);
    const int32_t ms = platform::millisecs();
    platform::setColor(r, g, b);
    if (collected) {
        // collectBall sets flashy on the whole chain when the tenth ball comes aboard.
        if (flashy) {
            platform::setScale(0.5f, 0.5f);
            // The blinking glow: the drawing layer keeps alpha within 0..1.
            platform::setAlpha(f(1.0 / platform::sinDeg(ms / 2)));
        } else {
            platform::setScale(0.4f, 0.4f);
            platform::setAlpha(0.18f);
        }
        platform::drawImage(glow, f(x), f(y));
        platform::setScale(0.38f, 0.38f);
        platform::setAlpha(0.9f);
        platform::drawImage(image, f(x), f(y));
    } else {
        platform::setScale(0.4f, 0.4f);
        platform::setAlpha(0.5f);
        platform::drawImage(glow, f(x), f(y));
        // A dark, faint copy set off by (3, 2) gives the shadow; the ball's own colour has to be
        // restored before the ball itself is drawn over it.
        platform::setColor(8, 8, 8);
        platform::setScale(0.58f, 0.58f);
        platform::setAlpha(0.2f);
        platform::drawImage(image, f(x + 3), f(y + 2));
        platform::setColor(r, g, b);
        platform::setAlpha(1);
        // The bob grows with speed: at a speed of 4 it is about 0.47 either way, and a ball at
        // rest does not bob. The sine takes degrees, so one cycle lasts 360 ms.
        platform::drawImage(image, f(x), f(y + platform::sinDeg(ms) * 0.117647 * vel));
    }
    // Scale, alpha and colour are shared drawing state, so they go back to neutral for whatever is
    // drawn next.
    platform::setScale(1, 1);
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);
}

// Draws a larger white glow first, then the ordinary ball over it, then the label on top. The
// ball's drawing resets the scale, so the label has to set its own afterwards.
void rollfray_multiplier::Draw() {
    if (disabled || !arena || !arena->gameHasStarted) return;
    platform::setColor(255, 255, 255);
    platform::setScale(0.7f, 0.7f);
    platform::setAlpha(0.5f);
    platform::drawImage(arenaImage(arena, rollfray_arena::IMAGE_GLOW), f(x), f(y));
    platform::setAlpha(1);
    platform::setScale(1, 1);
    rollfray_ball::Draw();
    if (arena->FT) {
        platform::setScale(0.14f, 0.14f);
        platform::setColor(255, 255, 255);
        arena->FT->Draw("x" + std::to_string(platform::toInt(multiplyValue)), f(x), f(y - 4), true, 1);
    }
    platform::setScale(1, 1);
}

// ---- Cars ----

rollfray_car::rollfray_car() {
    radius = 8.0f;
    friction = 0.96f;
    // Keeps a car out of the bumping pass in rollfray_ball::update, so it passes over loose balls
    // and can collect them.
    collidable = 0;
}

int32_t rollfray_car::countCargo() const {
    int32_t count = 0;
    for (const BallPtr& ball : cargo) count += ball ? 1 : 0;
    return count;
}

// Compares identity, not colour or points: another ball with equal values does not count.
int32_t rollfray_car::cargoContains(const rollfray_ball& ball) const {
    for (const BallPtr& aboard : cargo)
        if (aboard.get() == &ball) return 1;
    return 0;
}

// Only lets go of the balls. Unlike removeCargoBalls it does not disable them, and they stay
// marked as collected.
void rollfray_car::clearCargo() { cargo.fill(nullptr); }

void rollfray_car::removeCargoBalls() {
    // A delivered ball is disabled and stays in the arena's list, skipped, until the game ends.
    for (BallPtr& ball : cargo) {
        if (ball) ball->disable();
        ball.reset();
    }
}

// With two red balls aboard, asking for "red" gives 1 for n = 2 and 0 for n = 3; add a blue one
// and both give -1. An empty chain cannot give -1, so it counts as 0 balls.
int32_t rollfray_car::StringContainsColourTimes(const std::string& colourName, int32_t n) const {
    const std::string wanted = platform::lower(colourName);
    int32_t count = 0;
    for (const BallPtr& ball : cargo) {
        if (!ball) continue;
        if (platform::lower(ball->colour) != wanted) return -1;
        ++count;
    }
    return count >= n ? 1 : 0;
}

int32_t rollfray_car::StringContainsColourTimesNotOnly(const std::string& colourName, int32_t n) const {
    const std::string wanted = platform::lower(colourName);
    int32_t count = 0;
    for (const BallPtr& ball : cargo)
        if (ball && platform::lower(ball->colour) == wanted) ++count;
    return count >= n ? 1 : 0;
}

// Multipliers add up rather than compound, and their own points are left out. Balls worth 3 and 4
// with one multiplier of 2 give 7 * (1 + 2) = 21; with two such multipliers, 7 * 5 = 35. The
// multiplier argument is added to, not set, so the caller must start it at 0.
int32_t rollfray_car::countCargoPoints(int32_t& multiplier) const {
    int32_t sum = 0;
    double factor = 1.0;
    for (const BallPtr& ball : cargo) {
        if (!ball) continue;
        if (const auto* m = dynamic_cast<const rollfray_multiplier*>(ball.get())) {
            factor += m->multiplyValue;
            multiplier += platform::toInt(m->multiplyValue);
        } else {
            sum += ball->points;
        }
    }
    return platform::toInt(std::floor(sum * factor));
}

void rollfray_car::collectBall(const BallPtr& ball) {
    // The limit is one below the number of slots, so a free slot is certain to be found further
    // down.
    if (countCargo() >= kFullChain) return;
    // From here the ball stops moving itself, no longer bumps others and is passed over by every
    // car's collecting loop.
    ball->collected = 1;
    ball->collidable = 0;
    arena->addBlastAt(platform::toInt(ball->x), platform::toInt(ball->y), 40);
    for (BallPtr& slot : cargo)
        if (!slot) {
            slot = ball;
            break;
        }
    // The count is taken again after the ball is stored, so the ball that completes the chain
    // flashes with the rest.
    if (countCargo() == kFullChain)
        for (const BallPtr& aboard : cargo)
            if (aboard) aboard->flashy = 1;
    if (const auto* m = dynamic_cast<const rollfray_multiplier*>(ball.get()))
        arena->addText(x, y - 20, "X" + std::to_string(platform::toInt(m->multiplyValue)), 0, "wobble", 433);
    else
        arena->addText(x, y - 20, std::to_string(ball->points), 0, "wobble", 333);
    arena->checkBallAmount();
}

void rollfray_car::update() {
    for (int32_t i = 0; i < kCargoSlots; ++i) {
        const BallPtr& ball = cargo[static_cast<std::size_t>(i)];
        if (!ball) continue;
        // The balls trail behind the car, 18 from its centre for slot 0 and 9 more for each
        // further slot, so slot 9 aims at 99. The places are worked out before the car moves, from
        // its previous position. The divisor passed to CurveValue starts at 1 and grows along the
        // chain.
        const double reach = 9.0 * i + 18;
        const double tx = x + reach * platform::cosDeg(angle - 180), ty = y + reach * platform::sinDeg(angle - 180);
        ball->x = CurveValue(ball->x, tx, i + 1);
        ball->y = CurveValue(ball->y, ty, i + 1);
    }
    // The key handling may leave the power below 0 or above the limit; this brings it back into
    // 0..maxPower before it is used.
    enginePower = std::max(std::min(enginePower, maxPower), 0.0f);
    // The turning flag read here was set after the previous update's move, by the key handling in
    // rollfray_player. Without steering the tilt fades by 8% per update.
    if (!turning) frame *= 0.92f;
    frame = std::clamp(frame, -2.0f, 2.0f);
    // Thrust goes in before the friction of the move that follows. With a power of 0.12 and
    // friction of 0.96 the speed levels off at 0.96 * 0.12 / 0.04 = 2.88.
    vx += platform::cosDeg(angle) * enginePower;
    vy += platform::sinDeg(angle) * enginePower;
    rollfray_ball::update();
    if (arena) {
        // Collecting calls into the arena to add effects and check the balls, so the loop walks a
        // copy that stays valid if the list changes. The shared pointers also keep each object
        // alive meanwhile.
        const std::vector<ObjectPtr> snapshot = arena->objects;
        for (const ObjectPtr& object : snapshot) {
            auto ball = std::dynamic_pointer_cast<rollfray_ball>(object);
            if (!ball || ball.get() == this || dynamic_cast<rollfray_car*>(ball.get()) || ball->collected ||
                ball->disabled)
                continue;
            // With the default collectionRadius of 1.5, a ball of radius 7 is picked up within
            // 10.5 of the car's centre; the car's own radius plays no part.
            if (findDistance(x, y, ball->x, ball->y) < ball->radius * collectionRadius) collectBall(ball);
        }
    }
    turning = 0;
}

void rollfray_car::Draw() {
    const auto& strip = arenaImage(arena, rollfray_arena::IMAGE_PLAYER);
    // Maps the tilt of -2..2 to images 0..4. Steering can add 0.17 after the clamp, but 2.17 still
    // truncates to 2, so the index stays in range.
    const int32_t shown = platform::toInt(frame) + 2;
    platform::setScale(0.99f, 0.99f);
    platform::setRotation(f(angle + 90));
    platform::setAlpha(0.2f);
    platform::setColor(8, 8, 8);
    platform::drawImage(strip, f(x + 4), f(y + 4), shown);
    platform::setColor(r, g, b);
    platform::setAlpha(1);
    platform::drawImage(strip, f(x), f(y), shown);
    platform::setRotation(0);
    platform::setScale(1, 1);
    platform::setColor(255, 255, 255);
    drawScore();
}

void rollfray_car::drawScore() {
    if (!arena || !arena->FT) return;
    const FonText& font = *arena->FT;
    platform::setScale(0.6f, 0.6f);
    font.Draw(name, f(scoreX), f(scoreY - 20), true, 0);
    platform::setScale(1, 1);
    const std::string& mode = arena->gameMode;
    // In these two modes the score takes the colour named by the first mode setting.
    if (mode == "getonly" || mode == "collectx") {
        int32_t cr = 255, cg = 255, cb = 255;
        rollfray_arena::getColourFromName(arena->gameModeSetting[0], cr, cg, cb);
        platform::setColor(cr, cg, cb);
    } else {
        platform::setColor(255, 255, 255);
    }
    const std::string text = std::to_string(score);
    const int32_t now = platform::millisecs();
    if (scoreDip != 0) {
        // After a delivery the score bounces for 1500 ms, then scoreDip returns to 0 and the plain
        // drawing takes over. wrapSub is used for the difference because the millisecond clock can
        // wrap around.
        if (platform::wrapSub(now, scoreDip) > 1500) {
            scoreDip = 0;
        } else {
            platform::setAlpha(1);
            font.DrawEffect(FonEffect::Bouncy, text, f(scoreX), f(scoreY), f(-now / 3), 0, 25, true, 0);
        }
    } else {
        platform::setAlpha(0.7f);
        font.Draw(text, f(scoreX), f(scoreY), true, 0);
    }
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);
}

// The car moves first and the keys are read afterwards, so a key press takes effect on the next
// update. That order also lets the turning flag survive, as the car's update clears it at its end.
void rollfray_player::update() {
    rollfray_car::update();
    // The key slots run from 1 to 4, which is why the array holds five entries and entry 0 is not
    // read.
    const auto held = [this](int32_t slot) { return platform::keyDown(keys[static_cast<std::size_t>(slot)]); };
    if (held(k_up)) {
        // A longer chain makes the car pick up power more slowly. Two or three balls make one pair
        // and add the full 0.0067 per update; ten make five pairs and add 0.00134.
        const int32_t pairs = countCargo() / 2;
        // With fewer than two balls aboard the power jumps to the limit (applied on the next update).
        enginePower = pairs == 0 ? maxPower : enginePower + powerAdd / static_cast<float>(pairs);
    } else {
        enginePower -= powerDec;
    }
    // Tested after the up key, so braking wins when both are held.
    if (held(k_down)) enginePower = 0;
    if (held(k_left)) {
        angle -= turnSpeed;
        frame -= frameChangeSpeed;
        turning = 1;
    }
    if (held(k_right)) {
        angle += turnSpeed;
        frame += frameChangeSpeed;
        turning = 1;
    }
}

// ---- Walls ----

void rollfray_line::recalc(double ax, double ay, double bx, double by) {
    // The ends have to be set through here: the collision tests and bounces depend on the length,
    // direction and normal derived below.
    x1 = ax, y1 = ay, x2 = bx, y2 = by;
    const double dx = bx - ax, dy = by - ay;
    // The floor keeps the divisions below defined when both ends coincide.
    len = std::max(std::sqrt(dx * dx + dy * dy), 0.0001);
    ux = dx / len, uy = dy / len;
    // The normal is the direction turned a quarter: a wall from (0, 0) to (10, 0) has direction
    // (1, 0) and normal (0, -1).
    nx = dy / len, ny = -dx / len;
}

// Measures to the endless line through the wall, using the cross product divided by the length.
// For a wall from (0, 0) to (10, 0), both (5, 3) and (100, 3) are 3 away, so LineCollide has to
// check the ends itself.
double rollfray_line::LineDistance(double px, double py) const {
    return std::fabs(((x2 - x1) * (y1 - py) - (y2 - y1) * (x1 - px)) / len);
}

// A point lies between the extended ends when its directions from the two ends point opposite ways
// along the wall. For a wall from (0, 0) to (10, 0) and r = 14 the ends move to -14 and 24: (20,
// 3) gives 1, while (30, 3) lies beyond both ends and gives 0.
int32_t rollfray_line::LineCollide(double px, double py, double r) const {
    const double ax = x1 - r * ux, ay = y1 - r * uy, bx = x2 + r * ux, by = y2 + r * uy;
    const auto unit = [](double dx, double dy, double& ox, double& oy) {
        const double l = std::sqrt(dx * dx + dy * dy);
        // A point exactly on an extended end has no direction; the zeros make it count as between.
        ox = l > 0 ? dx / l : 0, oy = l > 0 ? dy / l : 0;
    };
    double ex, ey, hx, hy;
    unit(px - ax, py - ay, ex, ey);
    unit(px - bx, py - by, hx, hy);
    const double ea = ex * ux + ey * uy, hb = hx * ux + hy * uy;
    const bool between = (ea >= 0 && hb <= 0) || (hb >= 0 && ea <= 0);
    return between && LineDistance(px, py) <= r ? 1 : 0;
}

// ---- Shooters ----

void rollfray_shooter::update() {
    const int32_t now = platform::millisecs();
    // At most one queued ball leaves per update, and only once more than shootSpeed milliseconds
    // have passed since the last shot. The base update is not called, so a shooter stays where it
    // is.
    if (barrelAmount <= 0 || platform::wrapSub(now, shootTime) <= shootSpeed) return;
    shootTime = now;
    // Each shot strays by up to 10 degrees either way, cut to whole degrees. An angle of 0 with no
    // stray fires along negative y, as 90 is taken off below.
    const int32_t a = platform::toInt(angle + platform::Rnd(-10, 10));
    arena->addBallAt(platform::toInt(x), platform::toInt(y), platform::cosDeg(a - 90) * power,
                     platform::sinDeg(a - 90) * power);
    --barrelAmount;
}

// ---- The capture ring ----

std::string rollfray_capture::toString() const {
    return "CAPTURE - " + std::to_string(x) + ", " + std::to_string(y) + ", Radius: " + std::to_string(radius);
}

void rollfray_capture::update() {
    if (!enabled) return;
    // One copy serves both loops, and its shared pointers keep a car alive while gobbleBalls calls
    // into the arena, which may change the list.
    const std::vector<ObjectPtr> snapshot = arena->objects;
    for (const ObjectPtr& object : snapshot) {
        auto* ball = dynamic_cast<rollfray_ball*>(object.get());
        if (!ball || dynamic_cast<rollfray_car*>(ball)) continue;
        if (findDistance(x, y, ball->x, ball->y) >= radius) continue;
        // The bearing from the ring's centre is turned by half a circle, and each update in range
        // adds 0.1 to the velocity along it. Balls in a chain gain velocity too, but do not move
        // by it because their own update returns early.
        const double theta = FindAngle(x, y, ball->x, ball->y) - 180;
        ball->vx += 0.1 * platform::cosDeg(theta);
        ball->vy += 0.1 * platform::sinDeg(theta);
    }
    for (const ObjectPtr& object : snapshot) {
        auto* car = dynamic_cast<rollfray_car*>(object.get());
        if (car && car->countCargo() > 0 && findDistance(x, y, car->x, car->y) < radius) gobbleBalls(*car);
    }
}

void rollfray_capture::gobbleBalls(rollfray_car& car) {
    int32_t m = 0;
    // The value must be taken while the balls are still aboard; the chain is emptied only at the
    // end, so the win check also runs with it in place.
    const int32_t value = car.countCargoPoints(m);
    const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
    // The record counts before the outcome is known, so a delivery refused in "getonly" mode can
    // set it as well.
    if (value > arena->highestChain) {
        arena->highestChain = value;
        arena->addText(w / 2, h - 50, "NEW HIGH CHAIN", 1, "Sin", 2000);
    }
    // Scores count down: a delivery worth 21 takes a score of 100 to 79. The subtraction comes
    // first so that hasWon judges the new score.
    car.score -= value;
    if (arena->hasWon(car)) {
        car.score = 0;
        arena->playerWins(car);
    } else if (arena->gameMode != "getonly") {
        arena->addText(x, y - 20, std::to_string(value), 0, "bouncy", 2800);
        if (m != 0) arena->addText(car.x, car.y - 30, "X" + std::to_string(m), 1, "Sin", 2000);
    } else {
        arena->addText(x, y - 20, "NO!!!", 1, "bouncy", 2800);
        // In "getonly" mode a delivery that does not win is refused: the points go back on, yet
        // the balls are still lost below.
        car.score += value;
    }
    car.removeCargoBalls();
    car.clearCargo();
    // Starts the bouncing score in drawScore, for refused deliveries too.
    car.scoreDip = platform::millisecs();
}

void rollfray_capture::Draw() {
    if (!enabled) return;
    platform::setColor(255, 0, 0);
    platform::setAlpha(0.2f);
    centredOval(x, y, radius);
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
}

// ---- Floating texts ----

void rollfray_text::update() {
    // The angle is the phase of the letter effects, so it keeps turning even for texts without a
    // time limit.
    angle -= 5;
    if (life == -1) return;
    const int32_t now = platform::millisecs();
    // The lifetime runs from the first update, not from creation; a start of 0 means it has not
    // begun.
    if (start == 0) start = now;
    // Stays the last statement, as the arena's list may hold the last reference to this text.
    if (platform::wrapSub(now, start) > life) arena->removeObjectFromArena(*this);
}

void rollfray_text::Draw() {
    if (!arena || !arena->FT) return;
    const FonText& font = *arena->FT;
    using Effect = FonEffect;
    struct Style {
        const char* kind;
        Effect effect;
        float phaseSign, step, amplitude, spacing;
    };
    static constexpr Style kStyles[] = {
        {"wave", Effect::Wave, 1, 45, 8, 8},       {"wiggle", Effect::Wiggle, 1, 45, 8, 8},
        {"bouncy", Effect::Bouncy, 1, 15, 24, 6},  {"wobble", Effect::Wobble, -1, -45, 10, 6},
        {"sin", Effect::SineSize, -1, -45, 30, 6}, {"swing", Effect::Swing, -1, 5, 20, 6},
    };
    // Kinds are matched in lower case, so "Sin" selects the "sin" style. A kind missing from the
    // table draws nothing.
    const std::string k = platform::lower(kind);
    for (const Style& style : kStyles) {
        if (k != style.kind) continue;
        // The sign sets which way the effect runs: at an angle of -15, "wave" gets a phase of -15
        // and "wobble" one of 15.
        const float phase = style.phaseSign * f(angle);
        platform::setAlpha(0.3f);
        platform::setColor(20, 20, 20);
        font.DrawEffect(style.effect, txt, f(x + 4), f(y + 4), phase, style.step, effectAmplitude(style.effect, style.amplitude), centred != 0,
                        style.spacing);
        platform::setAlpha(1);
        platform::setColor(255, 255, 255);
        font.DrawEffect(style.effect, txt, f(x), f(y), phase, style.step, effectAmplitude(style.effect, style.amplitude), centred != 0, style.spacing);
        return;
    }
}

// ---- Blasts ----

std::string rollfray_blast::toString() const { return "BLAST - " + std::to_string(x) + ", " + std::to_string(y); }

void rollfray_blast::update() {
    // Grows by a fixed step until it passes the limit. From 0 with steps of 2.6 and a limit of 40,
    // the 15th update reaches 39 and the 16th, at 41.6, removes the blast.
    radius += blastSpeed;
    if (radius > maxBlast) arena->removeObjectFromArena(*this);
}

void rollfray_blast::Draw() {
    platform::setColor(255, 255, 0);
    platform::setAlpha(0.1f);
    centredOval(x, y, radius);
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
}

}  // namespace game::rollfray

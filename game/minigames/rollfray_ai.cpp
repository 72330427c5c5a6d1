// Computer cars: choosing a ball, steering to it round the capture ring, and heading home to deliver the chain.
#include <algorithm>
#include <cmath>

#include "game/minigames/rollfray_arena.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game::rollfray {

namespace {

// The second cast is needed to leave out cars that also pass as balls. Collected and disabled
// balls are no targets either.
bool isFreeBall(const rollfray_object& object) {
    const auto* ball = dynamic_cast<const rollfray_ball*>(&object);
    return ball && !dynamic_cast<const rollfray_car*>(ball) && !ball->collected && !ball->disabled;
}

// Keeps the arena's list order, which decides between equal balls in the sorts below. The shared
// pointers let a car hold its target after the ball leaves the arena's list.
std::vector<BallPtr> freeBalls(const rollfray_arena& arena) {
    std::vector<BallPtr> balls;
    for (const ObjectPtr& object : arena.objects)
        if (isFreeBall(*object)) balls.push_back(std::static_pointer_cast<rollfray_ball>(object));
    return balls;
}

// Passes over the list as many times as it has entries, swapping neighbours only when strictly out of order.
template <class Before>
void bubbleSort(std::vector<BallPtr>& balls, Before before) {
    // Swapping only on strict order keeps equal entries as they were. Writing i + 1 < size()
    // rather than i < size() - 1 avoids the unsigned wrap that an empty list would cause.
    for (std::size_t pass = 0; pass < balls.size(); ++pass)
        for (std::size_t i = 0; i + 1 < balls.size(); ++i)
            if (before(*balls[i + 1], *balls[i])) std::swap(balls[i], balls[i + 1]);
}

// How sharply a computer car turns per update, how fast it gains engine power, and the limit of
// that power.
struct Tuning {
    float turnSpeed, powerAdd, maxPower;
};
// One entry per level from 1 to 6, each higher in all three values than the one before.
constexpr Tuning kLevels[] = {{1.8f, 0.006f, 0.1f},   {2.0f, 0.0064f, 0.12f}, {2.2f, 0.007f, 0.14f},
                              {2.4f, 0.0072f, 0.16f}, {2.8f, 0.0075f, 0.18f}, {3.0f, 0.0081f, 0.2f}};

}  // namespace

// ---- Ball ranking ----

int32_t rollfray_bestball::anotherCarLikelyToGetIt(rollfray_arena& a, const rollfray_car& car, const BallPtr& ball) {
    // Answers 1 when another computer car has this same ball as its target and is nearer to it.
    // Cars that are not rollfray_ai are ignored, however close they are.
    arena = &a;
    if (!ball) return 0;
    const int32_t mine = findDistance(car.x, car.y, ball->x, ball->y);
    for (const ObjectPtr& object : a.objects) {
        const auto* other = dynamic_cast<const rollfray_ai*>(object.get());
        if (!other || other == &car || other->AIdata[rollfray_ai::AI_BALL] != ball) continue;
        // Distances are whole numbers and the test is strict, so a rival at the same distance does
        // not count. Two cars level with each other both keep the ball.
        if (findDistance(other->x, other->y, ball->x, ball->y) < mine) return 1;
    }
    return 0;
}

// Highest points first; balls worth the same stay in arena order.
void rollfray_bestball::bubbleSortByPoints(std::vector<BallPtr>& balls) {
    bubbleSort(balls, [](const rollfray_ball& p, const rollfray_ball& q) { return p.points > q.points; });
}

// The distances are stored in the balls themselves as scratch values, so they hold only for the
// car sorted last. Lists of fewer than two balls return early and leave tempDis untouched.
void rollfray_bestball::bubbleSortBydistance(std::vector<BallPtr>& balls, const rollfray_car& car) {
    if (balls.size() < 2) return;
    for (const BallPtr& ball : balls) ball->tempDis = findDistance(car.x, car.y, ball->x, ball->y);
    bubbleSort(balls, [](const rollfray_ball& p, const rollfray_ball& q) { return p.tempDis < q.tempDis; });
}

// Compares colour names without regard to case and gives null when no free ball has the colour.
BallPtr rollfray_bestball::getClosestColour(rollfray_arena& a, const rollfray_car& car, const std::string& colourName) {
    arena = &a;
    const std::string wanted = platform::lower(colourName);
    std::vector<BallPtr> balls;
    for (const BallPtr& ball : freeBalls(a))
        if (platform::lower(ball->colour) == wanted) balls.push_back(ball);
    bubbleSortBydistance(balls, car);
    return balls.empty() ? nullptr : balls.front();
}

// Takes the nearest free ball whatever its colour. Null if the field has none.
BallPtr rollfray_bestball::getClosestRed(rollfray_arena& a, const rollfray_car& car) {
    arena = &a;
    std::vector<BallPtr> balls = freeBalls(a);
    bubbleSortBydistance(balls, car);
    return balls.empty() ? nullptr : balls.front();
}

// Returns the whole ranking, not one ball, so that chooseRandomBall can walk down it past balls
// that others are likelier to reach.
std::vector<BallPtr> rollfray_bestball::getBestBall(rollfray_arena& a, const rollfray_car& /*car*/) {
    arena = &a;
    std::vector<BallPtr> balls = freeBalls(a);
    bubbleSortByPoints(balls);
    return balls;
}

// ---- Computer cars ----

void rollfray_ai::setDifficulty(int32_t level) {
    // Levels outside the table use its nearest end: 0 plays as 1 and 9 as 6.
    const Tuning& t = kLevels[std::clamp(level, 1, 6) - 1];
    turnSpeed = t.turnSpeed;
    powerAdd = t.powerAdd;
    maxPower = t.maxPower;
}

int32_t rollfray_ai::isSomeoneOnMyBall() {
    const BallPtr& target = AIdata[AI_BALL];
    // Having no target counts as having lost it, which sends a caller to look for another.
    if (!target) return 1;
    return rollfray_bestball().anotherCarLikelyToGetIt(*arena, *this, target);
}

// Nothing here is drawn at random: the game mode decides the ranking, and a null result leaves the
// car without a target until it asks again.
BallPtr rollfray_ai::chooseRandomBall() {
    const std::string& mode = arena->gameMode;
    rollfray_bestball ranking;
    if (mode == "normal" || mode == "twoplayer") {
        // When nearly all balls are worth about one point, value hardly tells them apart and the
        // nearest one is taken.
        if (arena->averageBallPointage() < 1.1) return ranking.getClosestRed(*arena, *this);
        const std::vector<BallPtr> balls = ranking.getBestBall(*arena, *this);
        if (balls.empty()) return nullptr;
        for (const BallPtr& ball : balls) {
            if (!ranking.anotherCarLikelyToGetIt(*arena, *this, ball)) return ball;
            // The flag limits the "!" label to one until the idle state clears it; otherwise each
            // contested ball in this loop would add another.
            if (someonesGoingForMyBallFlag == 0) {
                someonesGoingForMyBallFlag = 1;
                arena->addText(x, y, "!", 0, "wave", 2800);
            }
        }
        // Every ball is contested, so the most valuable is tried anyway.
        return balls.front();
    }
    if (mode == "getonly" || mode == "collectx") {
        // Switches off the random change of mind in goForBall, as only the target colour is sought
        // in these modes.
        checkIfSomeoneHasYourBallFlag = 0;
        return ranking.getClosestColour(*arena, *this, arena->gameModeSetting[0]);
    }
    return nullptr;
}

// Only the sign of `turn` matters: the heading changes by a fixed turnSpeed per update, and an
// exact zero leaves it.
void rollfray_ai::steer(double turn) {
    if (turn < 0) angle -= turnSpeed;
    if (turn > 0) angle += turnSpeed;
}

void rollfray_ai::throttle(double turn, double distance, double threshold) {
    const float factor = distance < threshold && std::fabs(turn) > 30 ? 0.4f : 1.0f;
    if (std::fabs(turn) >= 45) {
        enginePower -= powerDec;
        return;
    }
    // Integer division, so 3 balls make one pair. The more pairs, the slower the gain: with 4
    // aboard, powerAdd 0.006 and factor 0.4, each update adds 0.006 * 0.4 / 2 = 0.0012.
    const int32_t pairs = countCargo() / 2;
    // With fewer than two balls aboard the power jumps to the limit (applied on the next update).
    enginePower = pairs == 0 ? maxPower : enginePower + powerAdd * factor / static_cast<float>(pairs);
}

void rollfray_ai::goHome() {
    const auto cap = arena->getRandomCapture();
    if (!cap) return;
    const double d = findDistance(cap->x, cap->y, x, y);
    const double t = CalcAngle(angle, FindAngle(cap->x, cap->y, x, y));
    steer(t);
    throttle(t, d, 30);
    // The car keeps heading for the ring until its cargo is gone as well; being close is not
    // enough. With a radius of 43, close means under 86.
    if (d < cap->radius * 2 && countCargo() == 0) state = "idle";
}

void rollfray_ai::goForBall() {
    BallPtr& target = AIdata[AI_BALL];
    // Choosing takes the whole update and steering starts with the next one. If nothing was found
    // the car tries again each time.
    if (!target) {
        target = chooseRandomBall();
        return;
    }
    const BallPtr b = target;
    const double d = findDistance(b->x, b->y, x, y);
    const double t = CalcAngle(angle, FindAngle(b->x, b->y, x, y));
    steer(t);
    throttle(t, d, 30);
    if (cargoContains(*b) || b->collected || b->disabled) state = "idle";
    const auto cap = arena->getRandomCapture();
    // The detour is taken only with at least two balls aboard, when the straight path to the
    // target cuts the widened ring and the car is still outside 2.2 radii. This comes after the
    // idle check, so it overrides it.
    if (cap && countCargo() > 1 &&
        LineToCircle(x, y, b->x, b->y, cap->x, cap->y, cap->radius * arena->bypassMiddleAmount) &&
        findDistance(x, y, cap->x, cap->y) > cap->radius * 2.2)
        state = "bypass middle";
    // About one update in 260, and only while balls average more than 2 points, the car drops its
    // target and chooses afresh.
    if (platform::Rand(1, 260) == 1 && checkIfSomeoneHasYourBallFlag && arena->averageBallPointage() > 2.0) {
        state = "idle";
        arena->addText(x, y, "?", 0, "wave", 2800);
    }
}

// Steers to a waypoint beside the ring instead of at the ball. A false result makes update()
// return at once, skipping its closing checks and the frame animation.
bool rollfray_ai::bypassMiddle() {
    const auto cap = arena->getRandomCapture();
    const BallPtr b = AIdata[AI_BALL];
    if (!cap || !b) {
        state = "ball";
        return true;
    }
    const double dc = findDistance(cap->x, cap->y, x, y);
    const double db = findDistance(b->x, b->y, x, y);
    // The same 2.2 radii that goForBall demands before starting a detour, so the two states do not
    // hand the car back and forth near the ring.
    if (dc < cap->radius * 2.2) {
        state = "ball";
        return false;
    }
    const double reach = cap->radius * arena->bypassMiddleAmount;
    // Picks one of four waypoints around the ring from the side the ball is on. A ball straight to
    // the right gives an angle of 180, quarter 2 and k = 0, so the waypoint lies to the right of
    // the ring.
    const int32_t quarter = platform::toInt(FindAngle(cap->x, cap->y, b->x, b->y) / 90);
    const double k = (quarter - 2) * 90.0;
    const double wx = cap->x + platform::toInt(platform::cosDeg(k) * reach);
    const double wy = cap->y + platform::toInt(platform::sinDeg(k) * reach);
    avoidDistance = platform::toInt(reach);
    const double a = FindAngle(wx, wy, x, y);
    if (cargoContains(*b) || b->collected || b->disabled) state = "idle";
    // The detour ends as soon as the straight path is clear, or the ball is within 20.
    if (!LineToCircle(x, y, b->x, b->y, cap->x, cap->y, reach) || db < 20) {
        state = "ball";
        return false;
    }
    const double t = CalcAngle(angle, a);
    steer(t);
    throttle(t, avoidDistance, 38);
    if (avoidDistance < 30) state = "ball";
    return true;
}

void rollfray_ai::update() {
    // The base update runs first, so the steering and power set below take effect on the next one.
    rollfray_car::update();
    if (!arena) return;
    // Taken before the states steer, to see afterwards which way the car turned and run the
    // animation frames accordingly.
    const int32_t h0 = platform::toInt(angle);
    const std::string current = platform::lower(state);
    if (current.empty()) {
        state = "idle";
    } else if (current == "idle") {
        // Idle is where every plan starts over: the old target and its flags go, and the cargo
        // decides in the same update between delivering and collecting. The other states only need
        // to set "idle" to get a new target.
        avoidDistance = 0;
        someonesGoingForMyBallFlag = 0;
        AIdata[AI_BALL].reset();
        // In the points modes `score` is what is still to be earned, so the car goes home once its
        // cargo covers it: with 80 left, cargo worth 80 is enough. The colour modes ask instead
        // whether the chain meets gameTarget.
        const std::string& mode = arena->gameMode;
        const std::string& colourName = arena->gameModeSetting[0];
        const int32_t n = arena->gameTarget;
        int32_t m = 0;
        if (mode == "getonly")
            state = StringContainsColourTimes(colourName, n) != 0 ? "home" : "ball";
        else if (mode == "collectx")
            state = StringContainsColourTimesNotOnly(colourName, n) == 1 ? "home" : "ball";
        else if (mode == "normal" || mode == "twoplayer")
            state = countCargoPoints(m) < score ? "ball" : "home";
        else
            state = "ball";
    } else if (current == "home") {
        goHome();
    } else if (current == "ball") {
        goForBall();
    } else if (current == "bypass middle") {
        if (!bypassMiddle()) return;
    }
    // Checked at random, about once in 200 updates, so cars after the same ball do not all give
    // way at the same moment.
    if (AIdata[AI_BALL] && platform::Rand(1, 200) == 1 && isSomeoneOnMyBall()) state = "idle";
    // Placed after the states so that a full chain overrides whatever they chose.
    if (countCargo() == kFullChain) state = "home";
    const double tilt = h0 - angle;
    if (tilt > 0.1)
        frame -= frameChangeSpeed;
    else if (tilt < 0.1)
        frame += frameChangeSpeed;
    turning = 0;
}

}  // namespace game::rollfray

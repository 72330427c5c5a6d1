// Everything that moves or shows in the ball arena: walls, shooters, balls (and multiplier balls), the capture
// ring, cars driven from the keyboard or by the computer, blast rings and floating texts. Each object belongs to
// one arena, which updates and draws them in its frame loop.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game::rollfray {

class rollfray_arena;

class rollfray_object {
public:
    virtual ~rollfray_object() = default;
    virtual std::string toString() const { return "OBJECT (base)"; }
    // Orders by z: -1 when this one is drawn first, 1 when later, 0 when equal.
    int32_t Compare(const rollfray_object& other) const { return z < other.z ? -1 : (z > other.z ? 1 : 0); }
    void disable() { disabled = 1; }
    void setArena(rollfray_arena* a) { arena = a; }
    void setCollidable(int32_t value) { collidable = value; }
    // Friction, then a move by the velocity.
    virtual void update();
    virtual void Draw() {}

    double x = 0, y = 0, vx = 0, vy = 0, angle = 0;
    float radius = 0, friction = 0;
    rollfray_arena* arena = nullptr;
    double vel = 0;  // speed after the last move
    int32_t collidable = 1;
    int32_t z = 0;
    int32_t disabled = 0;
    bool inArena = false;  // in its arena's list (an object removed during a pass is not visited again)
};
using ObjectPtr = std::shared_ptr<rollfray_object>;

// The colours balls come in, by name, with the points a ball of each is worth: the five plain colours first, then
// the grey of the multiplier ball.
struct BallColour {
    const char* name;
    int32_t r, g, b, points;
};
inline constexpr BallColour kBallColours[] = {
    {"red", 255, 0, 0, 1},  {"green", 0, 255, 0, 2},     {"yellow", 255, 255, 0, 3},
    {"blue", 0, 0, 255, 4}, {"white", 255, 255, 255, 5}, {"multiply x 2", 100, 100, 100, 8},
};
inline constexpr std::size_t kPlainBallColours = 5;
// The colour of that name (any case) among the first `count` of kBallColours; none when it is not there.
const BallColour* findBallColour(const std::string& name, std::size_t count);

class rollfray_ball : public rollfray_object {
public:
    rollfray_ball() { radius = 7.0f; }
    std::string toString() const override;
    // Sets the colour components and points of a known colour name; the name is kept as given.
    void setColour(const std::string& name);
    // Friction and move, bumping other balls apart and bouncing off walls.
    void update() override;
    void Draw() override;

    int32_t points = 0;
    std::string colour;
    int32_t collected = 0;
    int32_t r = 0, g = 0, b = 0;
    int32_t flashy = 0;
    int32_t tempDis = 0;  // scratch distance for ranking balls
};
using BallPtr = std::shared_ptr<rollfray_ball>;

class rollfray_multiplier : public rollfray_ball {
public:
    void Draw() override;
    float multiplyValue = 2.0f;
};

class rollfray_car : public rollfray_ball {
public:
    static constexpr int32_t kCargoSlots = 11;
    static constexpr int32_t kFullChain = 10;

    rollfray_car();
    std::string toString() const override { return "CAR (not used)"; }
    // -1 when any ball aboard has another colour; else 1 with at least n balls aboard, 0 with fewer.
    int32_t StringContainsColourTimes(const std::string& colourName, int32_t n) const;
    // 1 when at least n balls aboard have the colour, whatever else is aboard.
    int32_t StringContainsColourTimesNotOnly(const std::string& colourName, int32_t n) const;
    void drawScore();
    void clearCargo();
    void removeCargoBalls();
    // The chain's value: the points of its plain balls times (1 + the multipliers' values); `multiplier` grows
    // by each multiplier's value.
    int32_t countCargoPoints(int32_t& multiplier) const;
    int32_t cargoContains(const rollfray_ball& ball) const;
    int32_t countCargo() const;
    void collectBall(const BallPtr& ball);
    void update() override;
    void Draw() override;

    float enginePower = 0;
    std::array<BallPtr, kCargoSlots> cargo{};
    float frame = 0;  // body tilt
    float collectionRadius = 1.5f;
    int32_t score = 0;
    int32_t turning = 0;
    std::string name;
    float turnSpeed = 2.7f, powerAdd = 0.0067f, powerDec = 0.0106f, maxPower = 0.12f, frameChangeSpeed = 0.17f;
    int32_t scoreX = -11111, scoreY = -11111;
    int32_t scoreDip = 0;  // time of the last delivery, 0 = none
};
using CarPtr = std::shared_ptr<rollfray_car>;

class rollfray_player : public rollfray_car {
public:
    static constexpr int32_t k_up = 1, k_down = 2, k_left = 3, k_right = 4;
    void update() override;
    std::array<int32_t, 5> keys{};
};

class rollfray_ai : public rollfray_car {
public:
    static constexpr int32_t AI_BALL = 0;
    std::string toString() const override { return "CAR - AI"; }
    // Tuning of levels 1 to 6 (a level outside is taken as the nearest).
    void setDifficulty(int32_t level);
    // 1 when there is no target or a nearer computer car aims at it.
    int32_t isSomeoneOnMyBall();
    BallPtr chooseRandomBall();
    void update() override;

    std::string state;  // "", "idle", "ball", "bypass middle" or "home"
    std::array<BallPtr, 5> AIdata{};
    int32_t avoidDistance = 0;
    int32_t someonesGoingForMyBallFlag = 0;
    int32_t checkIfSomeoneHasYourBallFlag = 1;

private:
    void steer(double turn);
    void throttle(double turn, double distance, double threshold);
    void goHome();
    void goForBall();
    // False when the step ended the update.
    bool bypassMiddle();
};

// Ranks the free balls (neither cars, collected nor disabled) for a computer car.
class rollfray_bestball {
public:
    int32_t anotherCarLikelyToGetIt(rollfray_arena& a, const rollfray_car& car, const BallPtr& ball);
    BallPtr getClosestColour(rollfray_arena& a, const rollfray_car& car, const std::string& colourName);
    BallPtr getClosestRed(rollfray_arena& a, const rollfray_car& car);
    std::vector<BallPtr> getBestBall(rollfray_arena& a, const rollfray_car& car);
    static void bubbleSortByPoints(std::vector<BallPtr>& balls);
    static void bubbleSortBydistance(std::vector<BallPtr>& balls, const rollfray_car& car);

    rollfray_arena* arena = nullptr;
};

class rollfray_line : public rollfray_object {
public:
    std::string toString() const override { return "Line"; }
    void recalc(double ax, double ay, double bx, double by);
    // 1 when the point lies within r of the wall, between its ends extended by r.
    int32_t LineCollide(double px, double py, double r) const;
    double LineDistance(double px, double py) const;

    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, nx = 0, ny = 0, ux = 0, uy = 0;
    double len = 0.0001;
};

class rollfray_shooter : public rollfray_object {
public:
    void shootBall() { ++barrelAmount; }
    void update() override;

    float power = 0;
    int32_t shootSpeed = 600;
    int32_t shootTime = 0;
    int32_t barrelAmount = 0;  // balls queued
};

class rollfray_capture : public rollfray_object {
public:
    rollfray_capture() { radius = 40.0f; }
    std::string toString() const override;
    void gobbleBalls(rollfray_car& car);
    void update() override;
    void Draw() override;
    int32_t enabled = 1;
};

class rollfray_text : public rollfray_object {
public:
    void update() override;
    void Draw() override;
    std::string txt;
    std::string kind = "wave";
    int32_t centred = 1;
    int32_t life = 2500;  // ms, -1 = until removed
    int32_t start = 0;
};

class rollfray_blast : public rollfray_object {
public:
    std::string toString() const override;
    void update() override;
    void Draw() override;
    float maxBlast = 0;
    float blastSpeed = 2.6f;
};

}  // namespace game::rollfray

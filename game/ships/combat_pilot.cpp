// The combat pilot: its kinds, the per-step measurements, the combat modes and actions (each one table of
// steps), the re-selection rules, the missile volley and the turret aim; and its geometric helpers.
#include "game/ships/combat_pilot.h"

#include <array>
#include <cmath>
#include <string_view>

#include "game/base/draw_text.h"
#include "game/base/geometry.h"
#include "game/ships/cleaners.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_lists.h"
#include "game/ships/small_ship.h"
#include "game/ships/weapons.h"
#include "game/universe/asteroid_belt.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

using platform::Rand;
using platform::toInt;

// The chance holds per call. Asked once per pilot step, oneIn(220) comes true about once in 220
// steps.
bool oneIn(int32_t n) { return Rand(1, n) == 1; }

// By kind of fighter: the aiming tolerance and the afterburner's chance (1 in `afterburnerOneIn`).
struct PilotKind {
    // Must be in lower case: the kind asked for is lowered before it is compared with this.
    std::string_view kind;
    float hittableField;
    int32_t afterburnerOneIn;
};
constexpr std::array<PilotKind, 4> kPilotKinds = {{
    {"pirate", 3, 12},
    {"cargo", 5, 50},
    {"police", 2, 8},
    {"cleaner", 1, 3},
}};

// By skill: the ranges the turn and speed factors are drawn from each step; other skills fly at 1.
struct SkillFactors {
    // Both ends are included and the rows must not overlap, since update applies each row that
    // matches.
    int32_t lowestSkill, highestSkill;
    double turnLow, turnHigh, speedLow, speedHigh;
};
constexpr std::array<SkillFactors, 3> kSkillFactors = {{
    {1, 2, 0.98, 1.07, 1.0, 1.03},
    {3, 4, 0.98, 1.1, 1.0, 1.05},
    {5, 5, 1.2, 1.5, 1.1, 1.35},
}};

// A heading in whole degrees 0..359 from a getAngle result.
int32_t wholeHeading(float angleFromGetAngle) {
    // The quarter turn is added first, then 360 so that a negative angle does not reach the
    // remainder. An angle of -100 gives -10, then 350; an angle of 300 gives 390, then 750, which
    // wraps to 30.
    return platform::modInt(toInt(angleFromGetAngle + 90.0f) + 360, 360);
}

// One pilot step: the ship, its target and the factors drawn for this step.
struct PilotStep {
    // These are plain references. update holds shared pointers to the pilot, the ship and the
    // target while the step exists, and a PilotStep must not outlive that call.
    AIModule& pilot;
    smallShip& ship;
    smallShip& target;
    float thrust = 1, turn = 1, speed = 1;

    bool hittable() const { return pilot.targetHittable != 0; }
    int32_t distance() const { return pilot.targetDistance; }
    // Modes and actions are written straight into the pilot, so within one step the last write
    // wins. The order of the calls in a mode is therefore its order of priority.
    void mode(std::string_view m) const { pilot.combatmode = m; }
    void action(std::string_view a) const { pilot.combataction = a; }

    // Toward the target: "left" for -1, "right" for +1; 0 leaves the action.
    void steerToward() const {
        if (pilot.targetDirection == -1) action("left");
        else if (pilot.targetDirection == 1) action("right");
    }
    // Away from it, the other way round. Flying backwards (closeattack) steers this way too.
    void steerAway() const {
        if (pilot.targetDirection == -1) action("right");
        else if (pilot.targetDirection == 1) action("left");
    }
    void shootWhenHittable() const {
        // Shooting takes the place of the turn chosen before it: a step that fires does not turn
        // the ship.
        if (hittable()) action("shoot");
    }
    // With missiles on board, a chance of 1 in `n` and the distance strictly between the limits: a missile.
    void missileCheck(int32_t n, int32_t above, int32_t below) const {
        // Without missiles the draw is skipped. A missile chosen here replaces any action set
        // earlier in the step.
        if (ship.missilesOnBoard.empty() || !oneIn(n)) return;
        if (distance() > above && distance() < below) action("missile");
    }
};

constexpr int32_t kNoLowerLimit = INT32_MIN, kNoUpperLimit = INT32_MAX;

// The turret of a ship in "runaway": 9 degrees a step toward where the target will be when a turret shot
// reaches it; close enough to fire the turret, else the guns when hittable.
void aimTurret(PilotStep& s) {
    const auto& gun = s.ship.turretWeapon;
    // A speed of zero would make the division below fail, and a ship without a turret has nothing
    // to aim.
    if (!gun || gun->projectileSpeed <= 0) return;
    // The target is led by its velocity times k. At distance 600 and projectile speed 20, k is 30,
    // and a target with vx 2 is aimed at 60 units ahead.
    const double k = s.distance() / gun->projectileSpeed;
    const int32_t qx = toInt(s.target.x + s.target.vx * k), qy = toInt(s.target.y + s.target.vy * k);
    const auto aim = static_cast<float>(wholeHeading(getAngle(s.ship.x, s.ship.y, qx, qy)));
    // Only the sign of the turn is used, so the turret moves by 9 degrees or not at all. From 0
    // toward 20 it goes to 9 and then 18, which is inside the tolerance of 4 used below.
    s.ship.turretAngle += 9.0f * static_cast<float>(platform::sgn(angleTurnStep(s.ship.turretAngle, aim, 1)));
    // Adding 360 first keeps the angle from going negative: 4 - 9 = -5 becomes 355.
    s.ship.turretAngle = static_cast<float>(platform::modFloat(s.ship.turretAngle + 360.0f, 360.0f));
    if (angleWithin(s.ship.turretAngle, aim, 4) != 0) s.action("shootturret");
    else s.shootWhenHittable();
}

// ---- The combat modes: each sets the step's thrust factor and runs its steps in order ----

// "fleeleft" and "fleeright": a slow turn that way at speed, now and then back to a slow attack.
void fleeSideways(PilotStep& s, std::string_view turn) {
    s.thrust = 1.3f;
    s.action(turn);
    if (oneIn(70)) s.mode("slowattack1");
    s.shootWhenHittable();
}

using ModeStep = void (*)(PilotStep& s);

struct CombatMode {
    // Rows are found by a lowered name, so this must be in lower case, as in the table of actions.
    std::string_view name;
    ModeStep step;
};

constexpr std::array<CombatMode, 12> kCombatModes = {{
    {"burnoff",
     [](PilotStep& s) {
         s.thrust = 1.4f;
         s.action("slowleft");
         if (oneIn(170)) s.mode("closeattack");
     }},
    {"pummel",
     [](PilotStep& s) {
         // The ship closes in only from beyond 400 units and with the target in its sights.
         // Otherwise it adds no thrust and just turns to fire at a target that hardly moves.
         s.thrust = s.distance() > 400 && s.hittable() ? 1.0f : 0.0f;
         s.steerToward();
         if (std::fabs(s.pilot.targetVel) > s.pilot.stoppedThreshold) s.pilot.reselectMode();
         s.shootWhenHittable();
         // This comes after the re-selection on purpose of order: a target faster than three times
         // the threshold ends in "attack1", whatever mode was picked above.
         if (std::fabs(s.pilot.targetVel) > 3 * s.pilot.stoppedThreshold) s.mode("attack1");
     }},
    {"backup",
     [](PilotStep& s) {
         // Negative thrust pushes the ship backwards along its heading while it keeps turning its
         // nose to the target.
         s.thrust = -0.7f;
         s.steerToward();
         if (s.distance() > 400) s.mode("slowattack1");
         s.shootWhenHittable();
         s.pilot.reselectMode();
     }},
    {"ram",
     [](PilotStep& s) {
         s.thrust = 1.3f;
         // A new mode is considered only once the target is in the sights; until then the draw
         // below is the way out of ramming.
         if (s.hittable()) s.pilot.reselectMode();
         s.action("straight");
         if (oneIn(100)) s.mode("slowattack1");
         s.shootWhenHittable();
     }},
    {"flee",
     [](PilotStep& s) {
         s.thrust = 1.0f;
         s.steerAway();
         if (oneIn(120)) s.action("straight");
         if (s.distance() > 700 || oneIn(190)) s.pilot.reselectMode();
         if (s.distance() < 350 && oneIn(100)) s.mode("backup");
         // One draw serves both sides, so each has a chance of 1 in 180 and they cannot both come
         // up. Either replaces a mode chosen above, and the last line may replace it in turn.
         const int32_t r = Rand(1, 180);
         if (r == 1) s.mode("fleeleft");
         else if (r == 2) s.mode("fleeright");
         if (s.distance() < 750 && oneIn(400)) s.mode("closeattack");
     }},
    {"fleeleft", [](PilotStep& s) { fleeSideways(s, "slowleft"); }},
    {"fleeright", [](PilotStep& s) { fleeSideways(s, "slowright"); }},
    {"stopandtarget",
     [](PilotStep& s) {
         // The ship almost stops until its nose is on the target and then advances at nearly full
         // thrust.
         s.thrust = s.hittable() ? 0.9f : 0.01f;
         s.steerToward();
         s.shootWhenHittable();
         s.pilot.reselectMode();
     }},
    {"attack1",
     [](PilotStep& s) {
         s.thrust = 1.0f;
         s.steerToward();
         // An experienced pilot already lined up slides to a random side. The calls below may
         // replace the slide with a shot or a missile.
         if (s.pilot.targetDirection == 0 && s.pilot.skill > 3) s.action(Rand(1, 2) == 1 ? "strafeleft" : "straferight");
         s.shootWhenHittable();
         s.missileCheck(2000, 250, 2050);
         s.pilot.reselectMode();
     }},
    {"slowattack1",
     [](PilotStep& s) {
         s.thrust = 0.5f;
         s.steerToward();
         s.shootWhenHittable();
         s.missileCheck(1700, 150, 2050);
         s.pilot.reselectMode();
     }},
    {"closeattack",
     [](PilotStep& s) {
         // With the nose turned away, reverse thrust carries the ship toward its target.
         s.thrust = -1.2f;
         s.steerAway();
         s.shootWhenHittable();
         // The limits let any ordinary distance through, but launchMissile still fires nothing
         // from 1500 units up.
         s.missileCheck(300, kNoLowerLimit, kNoUpperLimit);
         s.pilot.reselectMode();
     }},
    {"runaway",
     [](PilotStep& s) {
         // This mode neither re-selects nor sets another, so a pilot in it stays there until
         // something outside the step changes combatmode.
         s.thrust = 1.3f;
         s.steerAway();
         if (oneIn(120)) s.action("straight");
         aimTurret(s);
         if (oneIn(100) && !s.ship.missilesOnBoard.empty()) s.action("missile");
     }},
}};

// ---- The actions ----

// Guns fire only within 800 units, give or take up to 120 drawn each step.
bool withinGunRange(const PilotStep& s) { return s.distance() < 800 + Rand(-120, 120); }

void turn(PilotStep& s, float direction, float divisor) {
    // A direction of -1 lowers the heading and +1 raises it. With turnSpeed 3, a turn factor of
    // 1.05 and divisor 2 the ship turns 1.575 degrees.
    s.ship.angle += direction * s.ship.turnSpeed * s.turn / divisor;
}

void strafe(PilotStep& s, float side) {
    const double a = s.ship.angle + side;
    // The push goes at a right angle to the heading with 0.4 of the engine power and leaves the
    // heading alone. The forward thrust of the step is added to it afterwards in update.
    s.ship.vx += platform::cosDeg(a) * s.ship.enginePower * 0.4;
    s.ship.vy += platform::sinDeg(a) * s.ship.enginePower * 0.4;
}

// A missile, unless an experienced pilot is near a belt; a skill-5 pirate whose target other pirates fight too
// may make the other attackers within 1300 units launch theirs.
void launchMissile(PilotStep& s) {
    const AIModule& pilot = s.pilot;
    if (pilot.skill > 2) {
        const auto belt = s.ship.getNearestAsteroidBelt();
        // Leaving here also skips the call to the other pirates below.
        if (belt && getDistance(s.ship.x, s.ship.y, belt->x, belt->y) < 1000) return;
    }
    // Being too far to fire does not end the method: the pirate may still set off the others, who
    // are judged by their own distance.
    if (pilot.targetDistance < 1500) s.ship.fireMissile();
    if (pilot.skill != 5 || pilot.shipKind != "pirate" || s.target.countPiratesTargettingMe() <= 1) return;
    for (const auto& other : currentShips.snapshot()) {
        if (other.get() == &s.ship || other->combatTarget.get() != &s.target) continue;
        if (!other->AI || other->missilesOnBoard.empty() || other->AI->targetDistance >= 1300) continue;
        // The other pilot's mode runs before its action at its next step and may replace this
        // order, so a missile is not certain to follow.
        if (oneIn(12)) other->AI->combataction = "missile";
    }
}

using ActionStep = void (*)(PilotStep& s);

struct CombatAction {
    std::string_view name;
    ActionStep step;
};

constexpr std::array<CombatAction, 12> kCombatActions = {{
    {"left", [](PilotStep& s) { turn(s, -1, 1); }},
    {"right", [](PilotStep& s) { turn(s, 1, 1); }},
    {"slowleft", [](PilotStep& s) { turn(s, -1, 2); }},
    {"slowright", [](PilotStep& s) { turn(s, 1, 2); }},
    {"veryslowleft", [](PilotStep& s) { turn(s, -1, 3); }},
    {"veryslowright", [](PilotStep& s) { turn(s, 1, 3); }},
    {"strafeleft", [](PilotStep& s) { strafe(s, -90); }},
    {"straferight", [](PilotStep& s) { strafe(s, 90); }},
    {"straight", [](PilotStep&) {}},
    {"shoot",
     [](PilotStep& s) {
         if (withinGunRange(s)) s.ship.shootBaby();
     }},
    {"shootturret",
     [](PilotStep& s) {
         if (withinGunRange(s)) s.ship.shootTurretBaby();
     }},
    {"missile", launchMissile},
}};

// The step of the row named `name` (any case); null for a name the table does not have.
template <class Table>
auto findStep(const Table& table, const std::string& name) -> decltype(table.front().step) {
    const std::string lowered = platform::lower(name);
    for (const auto& row : table)
        if (row.name == lowered) return row.step;
    return nullptr;
}

}  // namespace

std::shared_ptr<AIModule> AIModule::createAndAttachAIModule(const std::shared_ptr<smallShip>& ship, int32_t skill,
                                                           const std::string& kind) {
    // The pilot must be owned by a shared pointer before setShip, which calls shared_from_this.
    // Given a null ship, it is returned unattached.
    auto pilot = std::make_shared<AIModule>();
    pilot->skill = skill;
    // The kind is stored as passed, while launchMissile and reselectMode compare it exactly with
    // "pirate" and "cleaner"; callers should pass it in lower case. Only the table lookup below
    // ignores case.
    pilot->shipKind = kind;
    pilot->setShip(ship);
    pilot->combatmode = "attack1";
    const std::string lowered = platform::lower(kind);
    for (const PilotKind& row : kPilotKinds) {
        if (row.kind != lowered) continue;
        pilot->hittableField = row.hittableField;
        if (oneIn(row.afterburnerOneIn)) pilot->hasAfterburner = 1;
    }
    return pilot;
}

void AIModule::setShip(const std::shared_ptr<smallShip>& s) {
    // The pilot refers to its ship weakly and the ship owns the pilot, so the two do not keep each
    // other alive.
    ship = s;
    if (s) s->AI = shared_from_this();
}

int32_t AIModule::update() {
    const auto self = shared_from_this();  // the ship may drop its pilot during the step
    const auto flown = ship.lock();
    if (!flown) return 0;
    // A ship without a ship as target loses its pilot but keeps its orders. In the next case,
    // where the opponent is gone, the orders are cleared as well.
    if (!flown->target.as<smallShip>()) {
        ship.reset();
        flown->AI.reset();
        return 0;
    }
    const auto enemy = flown->combatTarget.lock();
    if (!enemy || !isInCurrentShips(enemy.get())) {
        ship.reset();
        flown->AI.reset();
        flown->clearAllTasks();
        return 0;
    }
    smallShip& me = *flown;
    const bool atPlayer = isYourShip(enemy.get());
    // The player's position is taken from globalX and globalY, every other ship's from its own x
    // and y.
    const int32_t px = toInt(atPlayer ? globalX : enemy->x), py = toInt(atPlayer ? globalY : enemy->y);

    PilotStep s{*this, me, *enemy};
    for (const SkillFactors& row : kSkillFactors) {
        if (skill < row.lowestSkill || skill > row.highestSkill) continue;
        s.turn = static_cast<float>(platform::Rnd(row.turnLow, row.turnHigh));
        s.speed = static_cast<float>(platform::Rnd(row.speedLow, row.speedHigh));
    }

    targetDistance = toInt(getDistance(me.x, me.y, px, py));
    targetAngle = wholeHeading(getAngle(me.x, me.y, px, py));
    // The heading is brought into 0 to 360 before it is compared with the aim: -20 becomes 340 and
    // 370 becomes 10.
    me.angle = static_cast<float>(platform::modFloat(me.angle + 360.0f, 360.0f));
    const auto aim = static_cast<float>(targetAngle);
    targetHittable = angleWithin(me.angle, aim, hittableField);
    targetDirection = platform::sgn(angleTurnStep(me.angle, aim, 1));
    targetVel = static_cast<float>(std::hypot(enemy->vx, enemy->vy));
    targetHull = toInt(enemy->hull);
    targetShield = toInt(enemy->shield);

    // The mode runs first because it sets the thrust and usually the action, which is then carried
    // out in the same step. A mode chosen now takes effect at the next step. A name missing from
    // its table is skipped, and the engine still pushes.
    if (const ModeStep step = findStep(kCombatModes, combatmode)) step(s);
    if (const ActionStep step = findStep(kCombatActions, combataction)) step(s);

    // The push comes after the action, so it follows the heading already turned in this step.
    // Engine power 0.2 with thrust 1.3 and speed factor 1 adds 0.26 along it.
    const double push = me.enginePower * s.thrust * s.speed;
    me.vx += platform::cosDeg(me.angle) * push;
    me.vy += platform::sinDeg(me.angle) * push;
    return 0;
}

void AIModule::reselectMode() {
    const auto flown = ship.lock();
    if (!flown) return;
    smallShip& me = *flown;
    // The tests run from top to bottom and each that passes overwrites the mode, so the last one
    // wins; if none passes, the mode stays. Beyond 600 units "stopandtarget" is thus the default
    // that the draws below may replace.
    if (targetDistance > 600) combatmode = "stopandtarget";
    if (targetDistance < 80 && oneIn(200)) combatmode = "backup";
    // The angle test asks for a target well behind, outside 120 degrees of the nose, which suits
    // an attack flown backwards.
    if (targetDistance < 500 && oneIn(300) && angleWithin(me.angle, static_cast<float>(targetAngle), 120) == 0)
        combatmode = "closeattack";
    if (oneIn(220)) combatmode = "attack1";
    if (oneIn(270)) combatmode = "slowattack1";
    if (oneIn(960)) combatmode = "flee";
    if (oneIn(1050)) combatmode = "ram";
    if (oneIn(2060)) combatmode = "fleeleft";
    if (oneIn(2060)) combatmode = "fleeright";
    if (me.hull < 40 && oneIn(170) && hasAfterburner != 0) combatmode = "burnoff";
    // The weaker the target's hull, the likelier this is: a hull of 40 gives 1 in 80, a hull of 10
    // gives 1 in 20.
    if (std::fabs(targetVel) < stoppedThreshold && oneIn(2 * targetHull)) combatmode = "pummel";
    if (shipKind == "cleaner" && skill == 5 && oneIn(400)) {
        // This is the new value of visible, flipped from this ship's own: 1 becomes 0 and 0
        // becomes 1. Every cleaner gets the same value, so they end up alike even if they differed
        // before.
        const int32_t cloaked = 1 - me.visible;
        for (const auto& cleaner : shipsOfClass<cleanerScout>(currentShips)) cleaner->visible = cloaked;
    }
    if (me.hull < 30 && oneIn(180)) {
        // The temper is drawn once and kept for the pilot's life. With both draws its mode change
        // comes about once in 180 * 200 = 36000 calls made with the hull under 30.
        if (kindOfPilot.empty()) kindOfPilot = Rand(1, 2) == 1 ? "killer" : "safe";
        if (kindOfPilot == "safe" && oneIn(200)) combatmode = "flee";
        else if (kindOfPilot == "killer" && oneIn(200)) combatmode = "closeattack";
    }
    if (targetDistance < 600 && oneIn(500)) combatmode = "backup";
    // Placed after the mode draws so that a turret overrules them all.
    if (me.turretWeapon) combatmode = "runaway";
    // The radius grows with skill: 440 for skill 4 and 550 for skill 5.
    if (skill > 3 && me.missilesAround(skill * 110) != 0) {
        // A skill-4 pilot sees the missiles but has no answer to them.
        if (skill == 5 && oneIn(17)) me.fire_AI_ECM();
    }
}

void AIModule::output(float atX, float atY) const {
    const auto flown = ship.lock();
    const auto enemy = flown ? flown->target.as<smallShip>() : nullptr;
    using platform::intToText;
    using platform::upper;
    const std::array<std::string, 10> lines = {
        "AI FOR " + upper(flown ? flown->name : std::string()) + " [ " + intToText(skill) + " ] - KIND: " + shipKind,
        "Target: " + (enemy ? upper(enemy->name) : std::string()),
        "Combat Mode: " + upper(combatmode),
        "Action Mode: " + upper(combataction),
        "Target Angle: " + intToText(targetAngle),
        "Target Distance: " + intToText(targetDistance),
        "Ship Angle: " + platform::floatToText(flown ? flown->angle : 0.0f),
        "TARGET HITTABLE: " + intToText(targetHittable),
        "AFTER BURNER: " + intToText(hasAfterburner),
        "turretAngle: " + intToText(turretAngle),
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float offset = i == 0 ? 0.0f : 5.0f + 10.0f * static_cast<float>(i);
        drawShadowText(lines[i], atX, atY + offset);
    }
}

int32_t AIModule::CalcAngle(int32_t a, int32_t b) {
    // The result is the shorter signed turn from a to b. From 350 to 10 the difference is -340,
    // which becomes 20. A half turn changes sign: 180 gives -180. One correction is enough for
    // angles within 0 to 360.
    const int32_t d = b - a;
    if (d >= 180) return d - 360;
    if (d <= -180) return d + 360;
    return d;
}

void AIModule::predictPoint(const smallShip& ship, const smallShip& target, float distance, int32_t& outX,
                            int32_t& outY, float factor) {
    // Without a weapon, or with one of zero speed, t is 0 and the point is the target's present
    // position. A speed of 600 gives 10, so distance 200 gives t = 20, and a target with vx 3 is
    // led by 60 at factor 1.
    const float perFrame = ship.currentWeapon ? ship.currentWeapon->projectileSpeed / 60.0f : 0.0f;
    const int32_t t = perFrame > 0 ? toInt(distance / perFrame) : 0;
    outX = toInt(target.x + target.vx * t * factor);
    outY = toInt(target.y + target.vy * t * factor);
}

int32_t AIModule::getWeaponDistance(const std::shared_ptr<weapon>& w) {
    // The reach is life times speed: 50 at speed 16 gives 800. No weapon gives 0.
    return w ? toInt(static_cast<float>(w->life) * w->projectileSpeed) : 0;
}

}  // namespace game

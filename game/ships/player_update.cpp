// The player's ship step of the frame: what the keys and the mouse do, the docking queue, the autopilot, the safe
// zone, the cabin temperature near the local star, the current star system, the camera, and the flight controls.
#include <algorithm>
#include <cmath>

#include "game/ships/hud_markers.h"
#include "game/base/open_page.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ui_kit/lamp_switches.h"
#include "game/base/geometry.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "game/base/screen_shake.h"
#include "game/base/settings.h"
#include "game/ships/ship_lists.h"
#include "game/base/text_helpers.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/cleaners.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/upgrades.h"
#include "game/base/conversation_active.h"
#include "game/ships/speech_queue.h"
#include "game/base/goods_table.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/universe/body.h"
#include "game/universe/particles.h"
#include "game/universe/nebulae.h"
#include "game/universe/star_system.h"
#include "game/ships/tractor_beam.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/sound.h"

namespace game {

namespace {

// The player's controls: the keys (virtual-key codes) each is read from.
namespace controls {
constexpr int kThrust = platform::key::kUp, kReverse = platform::key::kDown;
constexpr int kTurnLeft = platform::key::kLeft, kTurnRight = platform::key::kRight;
constexpr int kStrafe = platform::key::kLeftShift;
constexpr int kFire = platform::key::kSpace, kFireMissile = platform::key::kEnter;
constexpr int kSplitDrive = 'W';
constexpr int kTargetHostile = 'E', kTargetTraffic = 'O', kTargetStation = 'D';
constexpr int kSparkBoost = 'X', kEcm = platform::key::kRightShift, kAfterburner = platform::key::kRightControl;
constexpr int kTurret = 2;  // the right mouse button
}  // namespace controls

// The safe zone of the galaxy; beyond it space itself wears the hull down.
constexpr double kSafeLeft = -10478013, kSafeRight = 10843184, kSafeTop = -10599261, kSafeBottom = 10895047;
constexpr int32_t kSafeZoneGraceFrames = 1050;
constexpr float kSafeZoneDamage = 0.7f;

// Within this distance of its system's centre the ship is near the local star.
constexpr float kStarProximity = 18000;

// A hit key counts unless the online chat page has the keyboard.
bool hit(int code) { return activeScreen != kChatPage && keyHitThisFrame(code) > 0; }
bool held(int code) { return platform::keyDown(code); }

// The value of the player's fitted upgrade of a department; `otherwise` when none is fitted.
float departmentValue(const std::string& department, float otherwise) {
    const auto fitted = getFittedUpgradeOfDepartment(department);
    return fitted ? fitted->value : otherwise;
}

// The ships of currentShips of the given classes, in that order of classes.
template <class... Kinds>
std::vector<std::shared_ptr<smallShip>> shipsOfKinds() {
    std::vector<std::shared_ptr<smallShip>> found;
    (
        [&] {
            for (const auto& ship : shipsOfClass<Kinds>(currentShips)) found.push_back(ship);
        }(),
        ...);
    return found;
}

}  // namespace

std::string playerControlled::update() {
    const int32_t now = platform::millisecs();
    const auto self = std::static_pointer_cast<playerControlled>(shared_from_this());

    // 1. A station that put the ship in its docking queue says how long the wait is.
    const auto near = nearestStation.lock();
    if (getToldToWait != 0) {
        if (near) {
            const auto n = static_cast<int32_t>(near->dockingListOfShips.size());
            const platform::ImagePtr& controller = near->personImage;
            speecher::Create(controller, "We are currently busy...", nullptr, 4);
            speecher::Create(controller,
                             "Please proceed to queue bay " + platform::intToText(n) +
                                 " and wait for further instructions.",
                             nullptr, 4);
            speecher::Create(controller, "estimated Waiting time: " + platform::intToText(n / 2) + " minute(s)",
                             nullptr, 4);
        }
        getToldToWait = 0;
    }

    // 2. Held at the ship's bay of the docking queue until Up or Down breaks out of it.
    if (near) holdInDockingQueue(*near);

    // 3. The view zooms in while anything hunts the player.
    if (warp == 0) targetZoom = anyShipsTargettingMe() != 0 ? 0.5 : 0.7;

    // 4. The autopilot follows the orders until they run out or the player takes the controls.
    if (autopilot != 0) {
        if (const auto order = getCurrentTask()) {
            updateWhatYoureDoing(order);
        } else {
            autopilot = 0;
            warpOFF();
        }
        if (held(controls::kThrust) || held(controls::kReverse) || held(controls::kTurnLeft) ||
            held(controls::kTurnRight) || held(controls::kSplitDrive)) {
            autopilot = 0;
            if (warp != 0) warpOFF();
        }
    }

    // 5. The spark boost restores shield and hull once.
    if (hit(controls::kSparkBoost) && hasUpgrade("spark boost") != 0) {
        if (soundEffectsOn()) platform::soundMixer().play(ecmSound);
        startScreenShake(4, 4, 800);
        removeUpgradeFromPlayer("spark boost");
        shield = 100;
        hull = std::min(hull + static_cast<float>(platform::Rand(15, 23)), 100.0f);
        ecmExplosion::CreateSparkBoost(static_cast<float>(x), static_cast<float>(y), 0);
    }

    // 6. Where the ship shows on the galaxy map.
    if (const auto here = sys.lock()) {
        const double a = getAngle(x, y, here->x, here->y) - 90;
        const double d = getDistance(x, y, here->x, here->y);
        mapxx = platform::toInt(here->map_x + platform::cosDeg(a) * d / 57000);
        mapyy = platform::toInt(here->map_y + platform::sinDeg(a) * d / 57000);
    }

    // 7. No other ship bears the player's name, and the player's ship is in both ship lists.
    for (const auto& ship : currentShips.snapshot())
        if (ship != self && ship->name == name) currentShips.remove(ship);
    if (!currentShips.contains(self)) currentShips.add(self);
    if (!isInSpecialShips2(self.get())) addToSpecialShips2(self);

    // 8. Cargo the player chose to eject leaves once the hatch has opened.
    if (readyToEjectCargo != 0 && platform::wrapSub(now, readyToEjectCargo) > 3250) {
        const auto good = static_cast<size_t>(std::clamp(readyToEjectCargoIndex, 0, kGoodCount - 1));
        ejectCargo(readyToEjectCargoIndex, cargo[good], 0);
        readyToEjectCargo = 0;
        readyToEjectCargoIndex = 0;
    }

    // 9. Beyond the safe zone: a warning on the first frame, hull damage from frame 1052 on.
    if (x < kSafeLeft || x > kSafeRight || y < kSafeTop || y > kSafeBottom) {
        if (warnedYou == 0)
            speecher::Create(nullptr,
                             "YOU ARE STRAYING FROM THE SAFE ZONE. THE SURROUNDING SPACE WILL BEGIN TO DAMAGE THE "
                             "HULL.",
                             nullptr, 1);
        if (warnedYou > kSafeZoneGraceFrames) damage(nullptr, kSafeZoneDamage, platform::toInt(x), platform::toInt(y));
        ++warnedYou;
    } else {
        warnedYou = 0;
    }

    // 10. Missiles closing in; the ECM.
    missilesAroundYou = missilesAround(1000);
    if (hit(controls::kEcm) && getFittedUpgradeOfDepartment("ecm")) fireECM();

    // 11. The speed, measured once a second, and the time to the target at that speed.
    if (platform::wrapSub(now, lastSecondAgo) > 1000) {
        vel = getDistance(lastSecondX, lastSecondY, x, y);
        if (target && targettedObjectDistance != 0 && vel > 0)
            ETA = static_cast<float>(targettedObjectDistance) / vel;
        lastSecondX = platform::toInt(x);
        lastSecondY = platform::toInt(y);
        lastSecondAgo = now;
    }

    // 12. The targeting keys: the nearest hostile, the nearest trader or police ship, the nearest station.
    targetNearestOnKey();

    // 13-14. The local star and the cabin temperature.
    if (docked == 0) feelTheLocalStar();
    if (platform::Rand(1, 250) == 1) realTemperature = static_cast<float>(platform::Rnd(19.8, 22.4));

    // 15. The upgrades' effects and the ship step.
    updateFittedUpgrades();
    smallShip::update();

    // 16. A ship the player character captains carries the player's money.
    if (you && equalsIgnoreCase(crew_captain, you->name)) you->money = money;

    // 17-18. The zoom eases toward its target; a failing hull makes the secondary display flicker.
    zoom = zoom + (targetZoom - zoom) / 60;
    if (hull < 20 && platform::Rand(1, 50) == 1 && secondaryHud) secondaryHud->visible = 1 - secondaryHud->visible;

    // 19. The current star system: one chosen on the galaxy map, else the nearest.
    followCurrentSystem();

    // 20. The camera follows the ship; the star layers scroll against its motion.
    if (warp == 0) {
        scrollVX = static_cast<float>(-vx);
        scrollVY = static_cast<float>(-vy);
    } else {
        const float nebula = playerInNebula != 0 ? 0.9f : 1.0f;
        scrollVX = static_cast<float>(-platform::cosDeg(angle) * warpSpeed * nebula);
        scrollVY = static_cast<float>(-platform::sinDeg(angle) * warpSpeed * nebula);
    }
    globalX = x;
    globalY = y;

    // 21. The flight controls, while undocked and out of conversation.
    if (docked == 0 && conversationActive == 0) flightControls(now);

    // 22. The build-up shake dies away.
    if (shakeBuildUp != 0) {
        shakeBuildUp = std::max(shakeBuildUp - 0.085f, 0.0f);
        if (shakeBuildUp > 0) {
            const double s = shakeBuildUp;
            startScreenShake(static_cast<float>(platform::Rnd(-s, s)), static_cast<float>(platform::Rnd(-s, s)), 100);
        }
    }

    // 23. The turret turns toward the mouse and fires while the right button is held.
    if (turretWeapon) {
        turretAngle = getAngle(platform::graphicsWidth() / 2.0, platform::graphicsHeight() / 2.0, platform::mouseX(),
                               platform::mouseY()) -
                      90;
        if (platform::mouseDown(controls::kTurret)) shootTurret(turretAngle - 180);
    }
    return "";
}

void playerControlled::holdInDockingQueue(const station& at) {
    const auto& queue = at.dockingListOfShips;
    const std::string own = platform::lower(name);
    const auto place = std::find_if(queue.begin(), queue.end(),
                                    [&](const std::string& entry) { return platform::lower(entry) == own; });
    if (place == queue.end()) return;
    const auto p = static_cast<double>(place - queue.begin() + 1);
    const double bayAngle = at.angle + at.DOCKING_QUEUE_ANGLE;
    const double bayDistance = at.DOCKING_QUEUE_DISTANCE + at.DOCKING_QUEUE_EXTRA_PER * p;
    const double bayX = at.x + platform::cosDeg(bayAngle) * bayDistance;
    const double bayY = at.y + platform::sinDeg(bayAngle) * bayDistance;
    if (platform::toInt(getDistance(x, y, bayX, bayY)) >= 20 && lockedInToQueue == 0) return;
    if (held(controls::kThrust) || held(controls::kReverse)) {
        lockedInToQueue = 0;
        return;
    }
    x += (bayX - x) / 20;
    y += (bayY - y) / 20;
    vx = vy = 0;
    scrollVX = scrollVY = 0;
    float heading = at.angle - 90;
    turnShip(heading, 1);
    lockedInToQueue = 1;
}

void playerControlled::targetNearestOnKey() {
    std::vector<std::shared_ptr<smallShip>> candidates;
    bool asked = false;
    if (hit(controls::kTargetHostile)) {
        candidates = shipsOfKinds<pirate, cleanerScout, cleanerCapital>();
        asked = true;
    }
    if (hit(controls::kTargetTraffic) && activeScreen != kMapPage) {
        candidates = shipsOfKinds<cargoCarrier, police>();
        asked = true;
    }
    if (hit(controls::kTargetStation)) {
        candidates = shipsOfKinds<station>();
        asked = true;
    }
    if (!asked) return;
    if (!candidates.empty()) {
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return a->distanceToPlayer < b->distanceToPlayer; });
        targetObject(candidates.front(), 0);
    }
    if (secondaryHud) secondaryHud->visible = 1;
}

void playerControlled::feelTheLocalStar() {
    const auto here = sys.lock();
    if (!here) return;
    const float d = getDistance(x, y, here->x, here->y);
    if (d < kStarProximity) {
        if (const auto& star = here->sun1) {
            star->dis_to_you = platform::toInt(d);
            star->ang_to_you = static_cast<float>(platform::toInt(getAngle(star->x, star->y, x, y) + 90));
        }
        enableStarProximityLight(1);
        if (autopilot != 0) {
            clearAllTasks();
            autopilot = 0;
            if (warp != 0) warpOFF();
            postInformation("Autopilot has disengaged due to proximity to local star.", 1, 0);
        }
    } else {
        enableStarProximityLight(0);
    }

    cabinTemperature = std::max(30.0f - d * 0.0016666667f + realTemperature, realTemperature);
    if (cabinTemperature > 37) {
        enableCabinTemperatureLight(1);
        if (soundEffectsOn()) platform::soundMixer().resume(warningChannel);
    } else {
        enableCabinTemperatureLight(0);
        platform::soundMixer().pause(warningChannel);
    }
    const auto scoop = getFittedUpgradeOfDepartment("fuel scoop");
    if (cabinTemperature > static_cast<float>(platform::Rnd(44, 50)) && warp == 0) {
        if (platform::Rand(1, 500) == 1)
            damage(nullptr, static_cast<float>(platform::Rnd(0.98, 4.8)), platform::toInt(x), platform::toInt(y));
    } else if (cabinTemperature > 40 && cabinTemperature < 44 && warp == 0 && scoop &&
               fuel < static_cast<float>(fuelcells)) {
        enableFuelScoopLight(1);
        fuel += scoop->value * 10;
    }
    if (cabinTemperature < 40 && scoop) enableFuelScoopLight(0);
}

void playerControlled::followCurrentSystem() {
    if (!changeSystemTo.empty()) {
        if (const auto chosen = getSystemFromName(changeSystemTo)) {
            sys = chosen;
            chosen->loadSystem();
        }
        changeSystemTo.clear();
        systemSeen_ = sys;
        return;
    }
    const auto nearest = getClosestSystem();
    sys = nearest;
    const auto seen = systemSeen_.lock();
    systemSeen_ = nearest;
    if (seen && nearest && nearest != seen) nearest->loadSystem();
}

void playerControlled::flightControls(int32_t now) {
    // Split fuel burns while the drive runs; an empty tank drops the ship out.
    if (warp != 0) {
        if (fuel < 0) {
            fuel = 0;
            warpOFF();
            if (autopilot != 0) {
                autopilot = 0;
                postInformation("The autopilot and split engines have disengaged due to insufficient fuel", 1, 0);
            } else {
                postInformation("The split engines have disengaged due to insufficient fuel", 1, 0);
            }
        } else {
            fuel -= 0.000521f * departmentValue("fuel consumption", 1.0f);
        }
    }

    if (warp == 0 && armedMissile && hit(controls::kFireMissile)) fireMissile();
    if (held(controls::kFire)) shootBaby();

    if (warp_Scramble != 0) {
        enableSplitScrambledLight(1);
        if (platform::wrapSub(now, warp_Scramble) > 6000) {
            warp_Scramble = 0;
            enableSplitScrambledLight(0);
        }
    }
    if (hit(controls::kSplitDrive) && warp_Scramble == 0) {
        if (warpSpeed == 0) postInformation("Your ship doesn't have split capability. You'll need to buy a new ship!", 1, 0);
        if (warp != 0) {
            warpOFF();
        } else if (warpBuildUpStart != 0) {
            warpBuildUpStart = 0;
            warpBuildUpTime = 0;
        } else {
            warpON(0);
        }
    }

    // Towing holds the engines back for this step.
    const float enginesUntowed = enginePower;
    if (tractor && tractor->source.lock().get() == this)
        if (const auto factor = tractor->towingFactor()) enginePower *= *factor;
    const float thrust = 2 * enginePower;
    const float turn = turnSpeed * departmentValue("thruster", 1.0f) + turnSpeed;

    if (warp == 0) {
        const auto burner = getFittedUpgradeOfDepartment("after burner");
        const bool burning = held(controls::kAfterburner) && fuel > 0;
        if (burning && burner && ok_to_dock == 0) {
            if (soundEffectsOn()) platform::soundMixer().resume(afterburnerChannel);
            vx += platform::cosDeg(angle) * thrust * burner->value;
            vy += platform::sinDeg(angle) * thrust * burner->value;
            fuel -= burner->value * 0.001f;
            const auto s = static_cast<float>(platform::Rand(1, static_cast<int32_t>(burner->value / 3)));
            startScreenShake(s, s, platform::Rand(10, 40));
        } else if (!burning && soundEffectsOn()) {
            platform::soundMixer().pause(afterburnerChannel);
        }
        if (getDamage("engines") < 10 && platform::Rand(1, 12) == 1) {
            const auto s = static_cast<float>(platform::Rand(1, 2));
            startScreenShake(s, s, platform::Rand(10, 40));
        }
        if (maySteer()) steer(now, thrust, turn);
    } else if (const auto computer = getFittedUpgradeOfDepartment("split computer")) {
        const float splitTurn = turnSpeed * computer->value * 1.3f;
        if (held(controls::kTurnLeft)) angle = easeAngle(angle, angle - splitTurn, 1);
        if (held(controls::kTurnRight)) angle = easeAngle(angle, angle + splitTurn, 1);
    }
    enginePower = enginesUntowed;
}

bool playerControlled::maySteer() const {
    if (!you) return true;  // no player character: the captain flies
    const std::string job = platform::lower(you->job);
    return job == "pilot" || job == "navigator" || job == "captain";
}

void playerControlled::steer(int32_t now, float thrust, float turn) {
    const auto lateral = held(controls::kStrafe) ? getFittedUpgradeOfDepartment("lateral thruster") : nullptr;
    const auto sideways = [&](float side) {
        const float push = thrust * lateral->value / 8 / 4;
        vx += platform::cosDeg(angle + side) * push;
        vy += platform::sinDeg(angle + side) * push;
    };
    if (held(controls::kTurnLeft)) {
        if (lateral) sideways(-90);
        else angle = easeAngle(angle, angle - turn, 1);
    }
    if (held(controls::kTurnRight)) {
        if (lateral) sideways(90);
        else angle = easeAngle(angle, angle + turn, 1);
    }

    bool thrusting = held(controls::kThrust);
    if (hasUpgrade("autofly") != 0) {
        if (auto_engaged == 0) {
            if (keyDoubleHit(controls::kThrust, 300) != 0) auto_engaged = now;
        } else if (platform::wrapSub(now, auto_engaged) > 500) {
            thrusting = true;
            if (held(controls::kThrust)) auto_engaged = 0;
        }
        enableAutoflyLight(auto_engaged != 0 ? 1 : 0);
    }
    if (thrusting) {
        const float push = thrust / 4 * (playerInNebula != 0 ? 2.0f : 1.0f);
        vx += platform::cosDeg(angle) * push;
        vy += platform::sinDeg(angle) * push;
    }
    if (held(controls::kReverse)) {
        vx += platform::cosDeg(angle - 180) * thrust / 5;
        vy += platform::sinDeg(angle - 180) * thrust / 5;
    }
}

}  // namespace game

// Ship kinds: the definition-file reader, the lookups, the exhaust glows, the debug menu and the change of the
// player's ship kind.
#include "game/ships/ship_kinds.h"

#include <algorithm>
#include <array>

#include "game/ui_kit/widgets.h"
#include "game/base/diagnostics.h"
#include "game/base/encoded_data.h"
#include "game/base/geometry.h"
#include "game/base/input_sampling.h"
#include "game/base/session.h"
#include "game/base/resources.h"
#include "game/universe/running_lights.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/base/sprite_file_name.h"
#include "game/universe/random_pick.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

// Definition files are read into this shared list, and the lookups, the random picks and the debug
// menu then work from it. The loader parses each file strictly line by line, turns picture points
// into angles and distances, and marks the kinds pirates may fly once the whole list is built.
// Lookups hand out shared pointers to the listed kinds themselves, so a change to a returned kind
// is seen by everyone who holds it. Exhaust glows run separately: firing builds a glow up, and
// each drawing lets it fade.
platform::ObjectList<loadedShip> shipKinds;

namespace {

// The lawful fighter kinds: pirates may fly them, and ships made of them fight on the law's side.
constexpr std::array<const char*, 4> kFighterKinds = {"caroliiam attack ship", "f-bill", "bac mk iv", "police viper"};
// The names are kept in lower case because kindNamed and the list searches compare them with
// lower-cased text. A capital letter here would make those comparisons fail.
constexpr const char* kShuttleKind = "shuttle";
constexpr const char* kCleanerScoutKind = "cleaner scout";
constexpr const char* kCleanerCapitalKind = "cleaner capital";

// Applied to the file's turn speed before the cap: 2.0 becomes 3.3, while 4.0 would become 6.6 and
// is held at 5. Any value above about 3.03 therefore ends at the cap.
constexpr float kTurnSpeedFactor = 1.65f;
constexpr float kMaxTurnSpeed = 5.0f;
constexpr int32_t kMaxCrew = 5;
constexpr float kPointDistanceFactor = 0.56f;  // picture pixels to ship units

// The kinds whose lower-cased name is `lowerName`.
std::shared_ptr<loadedShip> kindNamed(const std::string& lowerName) {
    // When two kinds share a name, the one loaded first wins. The caller must pass the name
    // already lower-cased, since only the kind's side is converted here.
    for (const auto& kind : shipKinds)
        if (platform::lower(kind->ShipName) == lowerName) return kind;
    return nullptr;
}

// Reads the lines of a definition file in order and notes what a data author should hear about.
class DefinitionReader {
public:
    // The warnings list is borrowed and must outlive the reader; a null pointer means the notes
    // are dropped.
    DefinitionReader(std::string path, std::vector<std::string> lines, std::vector<std::string>* warnings)
        : path_(std::move(path)), lines_(std::move(lines)), warnings_(warnings) {}

    bool atEnd() const { return next_ >= lines_.size(); }
    int lineNumber() const { return static_cast<int>(next_); }  // of the line read last

    // The next line; "" past the end.
    std::string line() {
        if (atEnd()) {
            ++next_;
            return "";
        }
        return lines_[next_++];
    }
    // The value of the next key=value line: the text between the first and a second "=".
    std::string value() { return getStringField(line(), "=", 1); }
    // The value of the next line as a number; one that is not a number reads as 0 and is noted.
    double number(const char* what, bool whole) {
        const std::string text = value();
        // A bad number is only noted and reading goes on, so one mistake does not stop the kind
        // from loading or shift the lines after it.
        if (!platform::isNumberText(text, whole)) warn(std::string(what) + " \"" + text + "\" is not a number");
        return whole ? platform::textToInt(text) : platform::textToFloat(text);
    }
    void warn(const std::string& text) {
        if (warnings_) warnings_->push_back(path_ + " line " + std::to_string(lineNumber()) + ": " + text);
    }
    // Unlike a warning, this does not return. The loader relies on that to leave its otherwise
    // endless thruster loop.
    [[noreturn]] void syntaxError(const std::string& expected, const std::string& found) const {
        platform::runtimeError("Syntax error in file " + path_ + "\r\rExpecting '" + expected + "', found: '" + found +
                               "'.");
    }

private:
    std::string path_;
    std::vector<std::string> lines_;
    std::vector<std::string>* warnings_;
    std::size_t next_ = 0;
};

// A point given in picture pixels as an angle and a distance from the picture's centre (hw, hh). The point is
// mirrored about the centre line, as the ship's drawing turns the picture; the centre itself gives distance 0.
struct PicturePoint {
    float angle = 0, distance = 0;
};
PicturePoint pointFromPixels(DefinitionReader& reader, const std::string& text, int32_t hw, int32_t hh) {
    const std::string px = getStringField(text, ",", 0), py = getStringField(text, ",", 1);
    // Text that is not two numbers is noted but still converted, so the caller always gets a
    // point.
    if (!platform::isNumberText(px, false) || !platform::isNumberText(py, false))
        reader.warn("point \"" + text + "\" is not two numbers px,py");
    const double x = platform::textToFloat(px), y = platform::textToFloat(py);
    if (x < 0 || y < 0 || x > 2 * hw || y > 2 * hh) reader.warn("point \"" + text + "\" lies outside the picture");
    // With hw = hh = 50, the pixel (70, 50) is mirrored to (30, 50). That is 20 pixels from the
    // centre, giving a distance of 20 x 0.56 = 11.2 ship units.
    const double mirroredX = 2.0 * hw - x;
    return {getAngle(hw, hh, mirroredX, y) - 180.0f,
            getDistance(hw, hh, mirroredX, y) * kPointDistanceFactor};
}

}  // namespace

// ---- Exhaust points ----

void thrusterPositionT::fireThrust(float, float, float heading) {
    // Repeated firing adds up to the ceiling mx, and Draw takes dec off again, so the glow lasts
    // only while thrust keeps being fired. The first two arguments are not used.
    amount = std::min(amount + add, static_cast<float>(mx));
    // The heading at the time of firing is kept for turning the spark. Its position instead
    // follows the heading given to Draw.
    a = heading;
}

void thrusterPositionT::Draw(float x, float y, float heading) {
    // The exhaust point is worked out even when nothing glows, so dx and dy stay current. Adding
    // 360 leaves the cosine and sine unchanged: heading 90 with ang 30 gives 420, the same
    // direction as 60.
    dx = static_cast<float>(x + platform::cosDeg(heading + 360 - ang) * d * 2 * zoom);
    dy = static_cast<float>(y + platform::sinDeg(heading + 360 - ang) * d * 2 * zoom);
    if (amount > 0) {
        if (platform::toInt(amount) > mx) amount = static_cast<float>(mx);
        amount -= dec;
        platform::setColor(61, 179, 217);
        platform::setRotation(a - 90);
        platform::setScale(0.3f, 0.3f);
        // The whole part of the remaining amount picks the spark's frame, so the picture changes
        // as the glow fades.
        platform::drawImage(thrusterSparkImage, dx, dy, platform::toInt(amount));
        // Colour, rotation and scale are shared drawing state, so they are put back for whatever
        // is drawn next.
        platform::setColor(255, 255, 255);
        platform::setRotation(0);
        platform::setScale(1, 1);
    }
    if (amount < 0) amount = 0;
}

// ---- The definition files ----

std::shared_ptr<loadedShip> loadShipKind(const std::string& path, std::vector<std::string>* warnings) {
    const std::string resolved = resolveDataFile(path);
    auto lines = platform::readAllLines(resolved);
    // The lines are dereferenced just below, which depends on runtimeError not returning.
    if (!lines) platform::runtimeError(dataFileErrorText(path));
    DefinitionReader reader(resolved, std::move(*lines), warnings);
    auto kind = std::make_shared<loadedShip>();

    // The picture, in its coded form beside the definition.
    const std::string pictureName = reader.value();
    // The definition names a png, but the coded picture is looked for in the definition's own
    // folder under the ovl ending.
    kind->imageFile = platform::folderPart(path) + platform::replace(pictureName, "png", "ovl");
    // The frame size and count come from the file name, not from the picture: a name ending in
    // _64x48_36 means 36 frames of 64 by 48.
    const SpriteFileName sprite = parseSpriteFileName(kind->imageFile);
    if (sprite.frameWidth <= 0 || sprite.frameHeight <= 0 || sprite.frameCount <= 0)
        reader.warn("picture \"" + pictureName + "\" is not named as a strip name_WxH_N");
    const std::string picture = resolveDataFile(kind->imageFile);
    kind->image = platform::loadAnimImage(picture, sprite.frameWidth, sprite.frameHeight, 0, sprite.frameCount);
    if (kind->image) kind->image->midHandle();
    else reader.warn("picture " + kind->imageFile + " cannot be loaded: " + platform::imageError());
    // Half sizes come from the name too, so the points below can be placed even if the picture
    // failed to load. For 64 by 48 the centre is (32, 24).
    const int32_t hw = sprite.frameWidth / 2, hh = sprite.frameHeight / 2;

    // From here the order of the statements is the file format. Only the text after "=" is used
    // and the key is not checked, so moving, adding or dropping a read shifts every later field.
    kind->ShipName = reader.value();
    kind->turnSpeed = static_cast<float>(reader.number("turn speed", false)) * kTurnSpeedFactor;
    kind->cargoSize = static_cast<int32_t>(reader.number("cargo", true));
    kind->turnSpeed = std::min(kind->turnSpeed, kMaxTurnSpeed);
    kind->warpSpeed = static_cast<float>(reader.number("split speed", true));
    kind->enginePower = static_cast<float>(reader.number("engine power", false));
    kind->cost = static_cast<int32_t>(reader.number("price", true));
    // A ship has a captain and four posts, so a file asking for 7 places gets 5.
    kind->maxCrew = std::min(static_cast<int32_t>(reader.number("crew places", true)), kMaxCrew);
    kind->passenger_quarters = static_cast<int32_t>(reader.number("passenger places", true));
    kind->minTechLevel = static_cast<float>(reader.number("minimum technology", false));
    kind->available = static_cast<int32_t>(reader.number("availability", true));
    kind->maxMissiles = static_cast<int32_t>(reader.number("missiles", true));
    kind->turretPoint = static_cast<int32_t>(reader.number("turret", true));
    const PicturePoint muzzle = pointFromPixels(reader, reader.value(), hw, hh);
    kind->shootFromAngle = muzzle.angle, kind->shootFromD = muzzle.distance;
    const PicturePoint mount = pointFromPixels(reader, reader.value(), hw, hh);
    kind->turretFromAngle = mount.angle, kind->turretFromD = mount.distance;

    const std::string header = reader.line();
    // Because fields are found by position, a missing or extra line above shows up here as a wrong
    // header.
    if (header != "[thrusters]") reader.syntaxError("[thrusters]", header);
    for (;;) {
        // A file that ends before "[/thrusters]" would otherwise be read for ever.
        if (reader.atEnd()) reader.syntaxError("[/thrusters]", "the end of the file");
        const std::string point = reader.line();
        if (point == "[/thrusters]") break;
        const PicturePoint exhaust = pointFromPixels(reader, point, hw, hh);
        auto thruster = std::make_shared<thrusterPositionT>();
        // Angle and distance are stored in the mirrored form that pointFromPixels returns, which
        // is what Draw expects when it subtracts ang from the heading.
        thruster->ang = exhaust.angle;
        thruster->d = exhaust.distance;
        kind->thrusterPositions.add(thruster);
    }
    kind->desc = reader.line();
    kind->company = reader.value();
    kind->produced = reader.value();
    kind->trivia = reader.value();
    kind->proximityLights = loadProximityLights(picture, 1.0f, 0);
    return kind;
}

void loadAllShipKinds(const std::string& folder) {
    // Emptying the list first lets a reload replace the kinds rather than add duplicates.
    shipKinds.clear();
    for (const auto& entry : platform::listFolder(folder)) {
        const std::string path = folder + "/" + entry;
        // Definitions and picture strips share the ovl ending. The strips carry underscores in
        // name_WxH_N, so a definition file must have none in its name or it is skipped.
        if (platform::lower(platform::extension(path)) != "ovl" || entry.find('_') != std::string::npos) continue;
        std::vector<std::string> warnings;
        auto kind = loadShipKind(path, &warnings);
        for (const auto& warning : warnings) logError("Ship kind " + warning);
        if (kind->ShipName == kCleanerScoutKind) {
            kind->everAvailable = 0;
            kind->turretPoint = 0;
        }
        if (kind->ShipName == kCleanerCapitalKind) kind->everAvailable = 0;
        shipKinds.add(kind);
    }
    // Runs after the loop so that everAvailable is final for every kind before it is tested.
    for (const auto& kind : shipKinds)
        if (isPirateShipKind(*kind) != 0 && kind->everAvailable != 0) kind->pirateMaterial = 1;
}

// ---- Lookups ----

std::shared_ptr<loadedShip> getShipKindByName(const std::string& name) {
    // For names that must exist: a miss ends in a runtime error. findShipKindByName returns null
    // instead, for callers that can cope.
    if (auto kind = kindNamed(platform::lower(name))) return kind;
    platform::runtimeError("Could not find ship " + name + "\r" + kReinstallOrContactSupport);
}

std::shared_ptr<loadedShip> findShipKindByName(const std::string& name) { return kindNamed(platform::lower(name)); }

std::shared_ptr<loadedShip> getRandomShipKind(int32_t withSplitDrive) {
    std::vector<std::shared_ptr<loadedShip>> candidates;
    for (const auto& kind : shipKinds) {
        const std::string name = platform::lower(kind->ShipName);
        if (kind->everAvailable == 0 || name == kShuttleKind) continue;
        // Callers that need a ship able to split get neither kinds with a split speed of 0 nor the
        // two cleaner kinds.
        if (withSplitDrive != 0 && (kind->warpSpeed == 0 || name == kCleanerScoutKind || name == kCleanerCapitalKind))
            continue;
        candidates.push_back(kind);
    }
    return pickRandom(candidates);
}

std::shared_ptr<loadedShip> getCleanerCapitalKind() { return kindNamed(kCleanerCapitalKind); }

std::shared_ptr<loadedShip> getCleanerScoutKind() {
    auto kind = kindNamed(kCleanerScoutKind);
    // This writes to the listed kind itself, so the turret stays off for every other holder of it
    // too.
    if (kind) kind->turretPoint = 0;
    return kind;
}

int32_t isCombatFriendlyKind(const std::string& kindName) {
    const std::string name = platform::lower(kindName);
    return std::find(kFighterKinds.begin(), kFighterKinds.end(), name) != kFighterKinds.end() ? 1 : 0;
}

// Both questions use the one list of fighter kinds, so adding a name there changes the answer to
// each.
int32_t isPirateShipKind(const loadedShip& kind) { return isCombatFriendlyKind(kind.ShipName); }

std::shared_ptr<loadedShip> getRandomPirateShipKind() {
    std::vector<std::shared_ptr<loadedShip>> candidates;
    for (const auto& kind : shipKinds)
        if (kind->pirateMaterial != 0) candidates.push_back(kind);
    return pickRandom(candidates);
}

// ---- The player's ship kind ----

void changePlayerShipKind(const std::shared_ptr<loadedShip>& kind, int32_t wipe) {
    if (!yourShip || !kind) return;
    // The kind is applied before any wiping, so the clearing and the repair act on the ship in its
    // new form.
    yourShip->makeThisOfShipKind(kind);
    if (wipe != 0) {
        yourShip->clearUpgrades();
        yourShip->clearCargo();
        yourShip->currentWeapon.reset();
        yourShip->turretWeapon.reset();
        // Only the four posts are emptied here; the captain and the passengers are not touched.
        yourShip->crew_pilot.clear();
        yourShip->crew_navigator.clear();
        yourShip->crew_engineer.clear();
        yourShip->crew_tactical.clear();
        yourShip->repair();
    }
    // Reloaded with or without a wipe, since the lights depend on the picture and are scaled by
    // the ship's size.
    yourShip->proximity_Lights = loadProximityLights(yourShip->imageFileName, yourShip->size, 0);
}

namespace {
bool shipKindMenuOpen = false;
}  // namespace

void debugCycleShipKind() {
    if (keyHitThisFrame('Z') > 0 && platform::keyDown(platform::key::kLeftShift) && debugMode != 0)
        shipKindMenuOpen = !shipKindMenuOpen;
    if (!shipKindMenuOpen) return;
    const std::string current = yourShip ? platform::lower(yourShip->shipLoaderName) : "";
    int32_t x = 20, y = 30;
    // Walks a copy of the list, and stops after a choice because the menu has closed.
    for (const auto& kind : shipKinds.snapshot()) {
        // Starts a new column near the bottom edge. On a screen 600 high, the first column's last
        // button is at y = 570; the next would be at 588, past 580, so it goes to x = 150, y = 10.
        if (y > platform::graphicsHeight() - 20) {
            y = 10;
            x += 130;
        }
        if (platform::lower(kind->ShipName) == current) platform::setColor(255, 0, 0);
        else platform::setColor(120, 120, 120);
        if (takeClickOn(qButton(x, y, 128, 16, platform::upper(kind->ShipName), 0, 1, -1, 0))) {
            debugLog("changing to " + kind->ShipName);
            changePlayerShipKind(kind, 0);
            debugLog("change complete.");
            shipKindMenuOpen = false;
            break;
        }
        y += 18;
    }
    platform::setColor(255, 255, 255);
}

}  // namespace game

// The arena: setting up a game by mode and level, the object factory, the frame loop, the wait and winner
// screens, and the geometry helpers every object uses.
#include "game/minigames/rollfray_arena.h"

#include <algorithm>
#include <cmath>

#include "game/base/diagnostics.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game::rollfray {

namespace {

// Length of the first stage of the wait screen, in which the score labels appear.
constexpr int32_t kWaitMs = 3500;
constexpr const char* kDefaultPlayerName = "Vark";

int32_t halfWidth() { return platform::graphicsWidth() / 2; }
int32_t halfHeight() { return platform::graphicsHeight() / 2; }

// What a mode and level set up: computer cars, the target, the target colour and the balls kept in play.
struct GameSetting {
    // `mode` is compared with the lower-case game mode, so entries must be in lower case to be
    // found.
    const char* mode;
    int32_t level, ai, target;
    const char* colour;
    int32_t balls;
};
// Only "normal" has a level 0. A mode and level without an entry keep the defaults set in
// buildGame.
constexpr GameSetting kSettings[] = {
    {"normal", 0, 0, 300, "red", 50},   {"normal", 1, 1, 100, "red", 45},   {"normal", 2, 2, 125, "red", 30},
    {"normal", 3, 2, 80, "red", 30},    {"normal", 4, 3, 150, "red", 25},   {"normal", 5, 3, 200, "red", 20},
    {"normal", 6, 3, 300, "red", 45},   {"getonly", 1, 1, 4, "red", 15},    {"getonly", 2, 1, 4, "red", 20},
    {"getonly", 3, 2, 5, "red", 35},    {"getonly", 4, 1, 4, "green", 25},  {"getonly", 5, 1, 5, "green", 30},
    {"getonly", 6, 1, 4, "white", 25},  {"collectx", 1, 2, 3, "green", 15}, {"collectx", 2, 2, 4, "green", 20},
    {"collectx", 3, 2, 5, "blue", 16},  {"collectx", 4, 3, 6, "blue", 14},  {"collectx", 5, 3, 8, "white", 12},
    {"collectx", 6, 3, 8, "white", 10},
};

}  // namespace

// Input is sampled here once per frame, so key checks belong between this call and frameEnd.
void frameStart() {
    platform::endProgramIfAsked();
    platform::sampleInput();
    platform::cls();
}

void frameEnd() {
    platform::flip();
    platform::sleepMillisecs(1);
}

// ---- Geometry ----

double FindAngle(double x1, double y1, double x2, double y2) {
    // The heading from the second point to the first, in degrees from 0 up to 360, with 0 to the
    // right and 90 down the screen. For FindAngle(100, 0, 0, 0) atan2Deg gives -90, and 270 + 90 =
    // 360 folds to 0. Callers therefore pass the goal first and themselves second.
    const double a = platform::atan2Deg(x2 - x1, y2 - y1);
    double result = std::fmod(270.0 - a, 360.0);
    // fmod keeps the sign of its dividend, so a negative remainder is lifted into range.
    if (result < 0) result += 360.0;
    return result;
}

// The shortest signed turn from heading a to heading b: from 350 to 10 the difference is -340,
// which becomes 20. It corrects by one full circle only, so the two headings must not be several
// circles apart.
double CalcAngle(double a, double b) {
    const double d = b - a;
    if (d >= 180) return d - 360;
    if (d <= -180) return d + 360;
    return d;
}

// A whole number, which makes near-equal distances compare as equal in the callers.
int32_t findDistance(double x1, double y1, double x2, double y2) {
    return platform::toInt(std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1)));
}

// Goes 1/n of the way to the target: from 10 to 20 with n = 5 gives 12. Repeated calls slow down
// as they approach; n must not be 0.
double CurveValue(double current, double target, double n) { return current + (target - current) / n; }

// Finds the point of the segment nearest to the centre and compares its distance with r. For
// (0,0)-(10,0), centre (5,3) and r 4, t is 0.5 and the distance 3, so the result is 1. Touching
// the circle exactly does not count.
int32_t LineToCircle(double x1, double y1, double x2, double y2, double px, double py, double r) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double lengthSquared = dx * dx + dy * dy;
    // The clamp keeps the nearest point within the segment, so a circle beyond either end is not
    // hit. A segment of no length is treated as its start point.
    const double t = lengthSquared > 0 ? std::clamp((dx * (px - x1) + dy * (py - y1)) / lengthSquared, 0.0, 1.0) : 0;
    const double cx = x1 + t * dx - px, cy = y1 + t * dy - py;
    return std::sqrt(cx * cx + cy * cy) < r ? 1 : 0;
}

// ---- Arena ----

rollfray_arena::rollfray_arena() {
    // The built-in layouts are loaded first, so a missing or empty layout file still leaves a
    // playable one. Only the file's first line is used, and only for the play layout.
    introLevel = builtInIntroLayout();
    defaultLevel = builtInPlayLayout();
    if (auto lines = platform::readAllLines(kLayoutFile); lines && !lines->empty()) defaultLevel = lines->front();
}

// Builds a complete game from an emptied arena. The mode, colour and target are set before any
// object is added, because addBallAt reads the mode and colour when it picks what to create.
void rollfray_arena::buildGame(const std::string& mode, int32_t level, int32_t aiCount, int32_t points) {
    deInitArena();
    // Used for a mode and level that kSettings does not list: 3 computer cars, a target of 150 and
    // 5 balls in red.
    int32_t ai = 3, target = 150, balls = 5;
    std::string colour = "red";
    gameMode = platform::lower(mode);
    humanPlayer1 = kDefaultPlayerName;
    humanPlayer2.clear();
    if (gameMode == "twoplayer") {
        // Two players set the number of computer cars and the target themselves; these two
        // arguments are ignored in the other modes.
        ai = aiCount, target = points, balls = 50;
        humanPlayer1 = "P1";
        humanPlayer2 = "P2";
    } else {
        for (const GameSetting& s : kSettings)
            if (gameMode == s.mode && level == s.level)
                ai = s.ai, target = s.target, colour = s.colour, balls = s.balls;
    }
    debugLog("Starting " + mode + " at level " + std::to_string(level));
    gameModeSetting[0] = colour;
    gameTarget = target;

    const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
    // Four walls, 45 pixels inside the screen edges.
    addLineAt(45, 45, w - 45, 45);
    addLineAt(45, 45, 45, h - 45);
    addLineAt(w - 45, 45, w - 45, h - 45);
    addLineAt(45, h - 45, w - 45, h - 45);
    // Must come before the balls: without a shooter in the arena addBallFromShooter does nothing.
    addShootersAndCapture();
    minBalls = balls;
    for (int32_t i = 0; i < balls - 1; ++i) addBallFromShooter();
    // deInitArena above left the intro layout in the tiles, so the play layout has to be loaded
    // again.
    loadTiles(defaultLevel);

    // Counts the human cars, so that computer cars take the positions after them: with two humans
    // the first one starts at position 3.
    int32_t c = 0;
    int32_t px = 0, py = 0;
    if (!humanPlayer1.empty()) {
        c = 1;
        getPositionNumber(px, py, 1);
        addCarAt(humanPlayer1, px, py, "player 1");
    }
    if (!humanPlayer2.empty()) {
        ++c;
        getPositionNumber(px, py, 2);
        addCarAt(humanPlayer2, px, py, "player 2");
    }
    aiPlayers = ai;
    for (int32_t i = 1; i <= ai; ++i) {
        getPositionNumber(px, py, i + c);
        // addCarAt returns a plain car pointer, and only computer cars have a difficulty, hence
        // the cast.
        if (auto car = std::dynamic_pointer_cast<rollfray_ai>(addCarAt("AI " + std::to_string(i), px, py, "ai")))
            car->setDifficulty(level);
    }
    setStartScore(target);
}

// The shooters stand 80 pixels in from the corners, inside the walls, two with power 3 and two
// with power 6. The capture ring with radius 43 sits in the centre, where the cars also start.
void rollfray_arena::addShootersAndCapture() {
    const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
    addShooterAt(80, 80, 135, 3.0f);
    addShooterAt(w - 80, h - 80, 315, 3.0f);
    addShooterAt(80, h - 80, 45, 6.0f);
    addShooterAt(w - 80, 80, 225, 6.0f);
    addCaptureAt(w / 2, h / 2, 43);
}

// Returns only after the wait screen has run its course, so go() can follow directly.
void rollfray_arena::initArena(const std::string& mode, int32_t level, int32_t aiCount, int32_t points) {
    buildGame(mode, level, aiCount, points);
    showWaitScreen();
}

void rollfray_arena::drawObjects() {
    // Walks a copy of the list, so an object may add or remove others while it draws. The copy
    // also keeps removed ones alive until the loop ends.
    for (const ObjectPtr& object : std::vector<ObjectPtr>(objects)) object->Draw();
}

// Gives each car a corner for its score, one after another: the first after 1000 ms and each next
// one 400 ms later, so the third appears after 1800 ms.
void rollfray_arena::placeScoreLabels(int32_t elapsed) {
    const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
    const std::vector<CarPtr> cars = getPlayers();
    for (std::size_t i = 0; i < cars.size(); ++i) {
        if (elapsed <= 1000 + 400 * static_cast<int32_t>(i)) continue;
        rollfray_car& car = *cars[i];
        // The angle is shifted to run from -180 up to 180 and split into quarters. A car straight
        // left of the centre has 0 - 180 = -180, which is case -2, the top left corner; one
        // straight to the right has 0 and gets the bottom right.
        const double phi = std::fmod(FindAngle(w / 2, h / 2, car.x, car.y) - 180, 360.0);
        switch (platform::toInt(phi / 90)) {
            case -2:
                car.scoreX = 50, car.scoreY = 20;
                break;
            case -1:
                car.scoreX = w - 50, car.scoreY = 20;
                break;
            case 0:
                car.scoreX = w - 50, car.scoreY = h - 50;
                break;
            case 1:
                car.scoreX = 50, car.scoreY = h - 50;
                break;
            default:
                break;
        }
    }
}

// Three timed stages: the score labels, the goal of the game, and a fade to white with "READY?".
// Escape cuts short the second and third, but not the first.
void rollfray_arena::showWaitScreen() {
    const int32_t w = platform::graphicsWidth();
    int32_t begin = platform::millisecs();
    // The only update the objects get here; the loops below just draw them, so the field stands
    // still until play begins.
    for (const ObjectPtr& object : std::vector<ObjectPtr>(objects)) object->update();
    setPlayerStartScores();
    while (platform::wrapSub(platform::millisecs(), begin) < kWaitMs) {
        frameStart();
        drawTiles();
        drawObjects();
        placeScoreLabels(platform::wrapSub(platform::millisecs(), begin));
        frameEnd();
    }

    // Drops keys pressed during the first stage, so an early Escape does not skip the goal text.
    platform::flushKeys();
    std::string first, second;
    // Stands for modes without a goal text, such as "twoplayer", which then show the field for one
    // second with both lines empty.
    int32_t shown = 1000;
    // For the colour modes the start score is the length of the chain: with 4 and "red" this reads
    // "A chain of 4 reds".
    const std::string chain = "A chain of " + std::to_string(startScore) + " " + gameModeSetting[0] + "s";
    if (gameMode == "normal") {
        first = "First to", second = std::to_string(startScore), shown = 1200;
    } else if (gameMode == "getonly") {
        first = "To Win, Only Get", second = chain, shown = 2500;
    } else if (gameMode == "collectx") {
        first = "To Win, Get", second = chain, shown = 2500;
    }
    begin = platform::millisecs();
    while (platform::wrapSub(platform::millisecs(), begin) < shown) {
        frameStart();
        if (platform::keyHit(platform::key::kEscape)) break;
        drawTiles();
        drawObjects();
        // The font is optional: without it the stage runs for the same time and only the text is
        // left out.
        if (FT) {
            const float phase = f(-platform::millisecs() / 2);
            platform::setScale(0.74f, 0.74f);
            FT->DrawEffect(FonEffect::Wave, first, f(w / 2), f(halfHeight() - 100), phase, 5, 20, true, 16);
            FT->DrawEffect(FonEffect::Wave, second, f(w / 2), f(halfHeight() - 60), phase, 5, 20, true, 16);
            platform::setScale(1, 1);
        }
        frameEnd();
    }

    // Keys still waiting from the goal text must not end the last stage too.
    platform::flushKeys();
    begin = platform::millisecs();
    while (platform::wrapSub(platform::millisecs(), begin) < 1200) {
        frameStart();
        if (platform::keyHit(platform::key::kEscape)) break;
        drawTiles();
        drawObjects();
        platform::setColor(255, 255, 255);
        // 0.000833333 is 1/1200, so the veil goes from clear to opaque white over the 1200 ms of
        // this stage, with alpha 0.5 at 600 ms.
        platform::setAlpha(f(0.000833333 * (platform::wrapSub(platform::millisecs(), begin))));
        platform::drawRect(0, 0, f(w), f(platform::graphicsHeight()));
        platform::setAlpha(1);
        if (FT) {
            platform::setScale(2.0f, 2.0f);
            FT->DrawEffect(FonEffect::Wave, "READY?", f(w / 2), f(halfHeight() - 60),
                           f(-platform::millisecs() / 2), 5, 20, true, 16);
            platform::setScale(1, 1);
        }
        frameEnd();
    }
    // Added as an arena object, so it is updated and drawn by the game loop that follows rather
    // than by this screen.
    addText(w / 2, halfHeight() - 30, "GO!!!", 0, "bouncy", 2500);
}

// One frame of play: an empty optional while it goes on, otherwise the winner's name. The arena is
// already emptied when a result is returned, so callers must not expect to find the cars there.
std::optional<std::string> rollfray_arena::goStep() {
    frameStart();
    if (platform::keyHit(platform::key::kEscape)) {
        // Giving up counts as a win for the computer. Any stored winner is cleared first, or the
        // next game would end on its first update.
        playerWhoWon.clear();
        gameHasStarted = 0;
        deInitArena();
        loadTiles(defaultLevel);
        return "AI";
    }
    gameHasStarted = 1;
    // Updated before drawing, so a frame that reports the winner is not drawn at all.
    const std::string r = update();
    if (!r.empty()) {
        deInitArena();
        return r;
    }
    Draw();
    frameEnd();
    return std::nullopt;
}

std::string rollfray_arena::go() {
    for (;;)
        if (auto result = goStep()) return *result;
}

std::string rollfray_arena::update() {
    // A winner stored during one update is reported by the next. The swap empties the field at the
    // same time, so the win is reported once.
    if (!playerWhoWon.empty()) {
        std::string winner;
        winner.swap(playerWhoWon);
        return winner;
    }
    // The list is copied because updates can add and remove objects. An object removed earlier in
    // the same pass is still in the copy, and the inArena test is what skips it; new objects get
    // their first update on the next frame.
    for (const ObjectPtr& object : std::vector<ObjectPtr>(objects))
        if (!object->disabled && object->inArena) object->update();
    return "";
}

void rollfray_arena::Draw() {
    drawTiles();
    drawObjects();
    // The chain display stays faint until a first chain has been recorded.
    const float shown = highestChain == 0 ? 0.2f : 1.0f;
    if (FT) {
        platform::setAlpha(shown);
        platform::setScale(0.4f, 0.4f);
        platform::setColor(255, 0, 0);
        FT->Draw("HIGHEST STRING", f(halfWidth()), 5, true, 0);
        platform::setScale(1, 1);
        platform::setColor(255, 255, 255);
        FT->DrawEffect(FonEffect::Bouncy, std::to_string(highestChain), f(halfWidth()), 25,
                       f(-platform::millisecs() / 3), 0, 1, true, 0);
        platform::setAlpha(1);
    }
    // After all drawing and before the flip in goStep, so the picture holds the complete frame.
    if (platform::keyHit(platform::key::kF12)) ScreenshotPNG("rollfray_");
}

// Draws the standing field under a light veil without updating it. False, on Escape, ends the loop
// in playerWins, and that last frame is not flipped.
bool rollfray_arena::playerWinsStep(rollfray_car& car) {
    frameStart();
    if (platform::keyHit(platform::key::kEscape)) return false;
    const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
    drawTiles();
    drawObjects();
    platform::setColor(200, 200, 200);
    platform::setAlpha(0.2f);
    platform::drawRect(0, 0, f(w), f(h));
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    if (FT) {
        const int32_t ms = platform::millisecs();
        platform::setScale(1.2f, 1.2f);
        FT->DrawEffect(FonEffect::Wiggle, "WINNER!!!", f(w / 2), f(h / 2 - 60), f(-ms / 5), 5, 20, true, 5);
        platform::setScale(0.8f, 0.8f);
        FT->DrawEffect(FonEffect::Wiggle, car.name, f(w / 2), f(h / 2 + 40), f(-ms / 4), 5, 20, true, 5);
        platform::setScale(0.6f, 0.6f);
        FT->DrawEffect(FonEffect::Wiggle, "PRESS ESCAPE", f(w / 2), f(h / 2 + 80), f(-ms / 4), 5, 20, true, 5);
        platform::setScale(1, 1);
    }
    frameEnd();
    return true;
}

void rollfray_arena::playerWins(rollfray_car& car) {
    // Set before the first frame: an Escape already pending ends the screen at once, and the win still counts.
    playerWhoWon = dynamic_cast<rollfray_ai*>(&car) ? "AI" : car.name;
    // Holds the caller until Escape is pressed; all the work is in the condition.
    while (playerWinsStep(car)) {
    }
}

// Empties the arena and puts the intro layout into the tiles. A caller that wants the play layout
// must load it afterwards, as buildGame and goStep do.
void rollfray_arena::deInitArena() {
    if (!objects.empty()) {
        clearAllTexts();
        debugLog("Objects left: " + std::to_string(objects.size()));
        // Objects can outlive the list through other pointers, such as the copy that update()
        // walks, and this flag tells such holders that they are out.
        for (const ObjectPtr& object : objects) object->inArena = false;
    }
    objects.clear();
    tiles = {};
    loadTiles(introLevel);
}

// The points modes count down, so a score of zero or less wins. The colour modes judge the chain
// itself against gameTarget; an unknown mode has no winner.
int32_t rollfray_arena::hasWon(const rollfray_car& car) const {
    if (gameMode == "normal" || gameMode == "twoplayer") return car.score <= 0 ? 1 : 0;
    if (gameMode == "getonly") return car.StringContainsColourTimes(gameModeSetting[0], gameTarget) == 1 ? 1 : 0;
    if (gameMode == "collectx")
        return car.StringContainsColourTimesNotOnly(gameModeSetting[0], gameTarget) == 1 ? 1 : 0;
    return 0;
}

void rollfray_arena::setPlayerStartScores() {
    for (const CarPtr& car : getPlayers()) car->score = startScore;
}

// Cars share the same z, so they come in the order they were added: the humans first, then the
// computer cars. placeScoreLabels relies on this for the order in which labels appear.
std::vector<CarPtr> rollfray_arena::getPlayers() const {
    std::vector<CarPtr> cars;
    for (const ObjectPtr& object : objects)
        if (auto car = std::dynamic_pointer_cast<rollfray_car>(object)) cars.push_back(car);
    return cars;
}

// Start places 40 pixels left, right, above and below the centre, in that order.
void rollfray_arena::getPositionNumber(int32_t& px, int32_t& py, int32_t n) const {
    const int32_t cx = halfWidth(), cy = halfHeight();
    switch (n) {
        case 1:
            px = cx - 40, py = cy;
            break;
        case 2:
            px = cx + 40, py = cy;
            break;
        case 3:
            px = cx, py = cy - 40;
            break;
        case 4:
            px = cx, py = cy + 40;
            break;
        // Any other number leaves px and py as the caller had them.
        default:
            break;
    }
}

// Counts the balls still to be had, by the same test the computer cars use to find targets: no
// cars, nothing collected, nothing disabled.
int32_t rollfray_arena::countBalls() const {
    int32_t count = 0;
    for (const ObjectPtr& object : objects) {
        const auto* ball = dynamic_cast<const rollfray_ball*>(object.get());
        if (ball && !dynamic_cast<const rollfray_car*>(ball) && !ball->collected && !ball->disabled) ++count;
    }
    return count;
}

// Unlike countBalls this includes collected balls. Balls worth 1, 1 and 4 average 2.0; without
// balls the result is 0, which also avoids the division. The computer cars use it to decide
// whether chasing points is worthwhile.
double rollfray_arena::averageBallPointage() const {
    int32_t count = 0;
    double sum = 0;
    for (const ObjectPtr& object : objects) {
        const auto* ball = dynamic_cast<const rollfray_ball*>(object.get());
        if (!ball || dynamic_cast<const rollfray_car*>(ball) || ball->disabled) continue;
        sum += ball->points;
        ++count;
    }
    return count == 0 ? 0 : sum / count;
}

void rollfray_arena::checkBallAmount() {
    // Adds at most one ball per call, so a shortage is made up over several calls rather than in
    // one burst.
    if (countBalls() < minBalls) addBallFromShooter();
}

// ---- Object factory ----

void rollfray_arena::addObjectToArena(const ObjectPtr& object) {
    // The object needs its arena before anything updates it, as computer cars stop early in
    // update() without one.
    object->setArena(this);
    object->inArena = true;
    // The list stays ordered by z, later additions after earlier ones of the same z.
    const auto after = std::upper_bound(objects.begin(), objects.end(), object->z,
                                        [](auto z, const ObjectPtr& o) { return z < o->z; });
    // The order is also the drawing order: blasts with z -1 lie under the balls at 0, cars at 1
    // come above them and texts at 10 on top. Inserting invalidates iterators into the list, which
    // is why loops that may lead here walk a copy.
    objects.insert(after, object);
}

// Finds the object by address; one that is not in the list is ignored.
void rollfray_arena::removeObjectFromArena(const rollfray_object& object) {
    const auto found =
        std::find_if(objects.begin(), objects.end(), [&](const ObjectPtr& o) { return o.get() == &object; });
    if (found == objects.end()) return;
    (*found)->inArena = false;
    // May release the last pointer to the object, so the caller's reference must not be used after
    // this unless something else holds it.
    objects.erase(found);
}

std::shared_ptr<rollfray_line> rollfray_arena::addLineAt(double x1, double y1, double x2, double y2) {
    auto line = std::make_shared<rollfray_line>();
    // The end points go through recalc rather than being set one by one.
    line->recalc(x1, y1, x2, y2);
    addObjectToArena(line);
    return line;
}

std::shared_ptr<rollfray_shooter> rollfray_arena::addShooterAt(double px, double py, double angle, float power) {
    auto shooter = std::make_shared<rollfray_shooter>();
    shooter->x = px, shooter->y = py, shooter->angle = angle, shooter->power = power, shooter->z = 2;
    addObjectToArena(shooter);
    return shooter;
}

std::shared_ptr<rollfray_capture> rollfray_arena::addCaptureAt(double px, double py, float radius) {
    auto capture = std::make_shared<rollfray_capture>();
    capture->x = px, capture->y = py, capture->radius = radius;
    addObjectToArena(capture);
    return capture;
}

std::shared_ptr<rollfray_blast> rollfray_arena::addBlastAt(double px, double py, float size) {
    auto blast = std::make_shared<rollfray_blast>();
    // The negative z draws the blast beneath everything at 0 and above.
    blast->x = px, blast->y = py, blast->maxBlast = size, blast->z = -1;
    addObjectToArena(blast);
    return blast;
}

BallPtr rollfray_arena::addBallAt(double px, double py, double vx, double vy) {
    // Of 25 draws 18 are red, 3 green, 2 yellow, 1 blue and 1 white, so 72 percent of the plain
    // balls come out red before the mode has its say.
    const int32_t draw = platform::Rand(1, 25);
    std::string colour = draw <= 18   ? "red"
                         : draw <= 21 ? "green"
                         : draw <= 23 ? "yellow"
                         : draw == 24 ? "blue"
                                      : "white";
    // In "getonly" a third of the balls are recoloured to the target colour, so that rare colours
    // such as white turn up often enough for a chain.
    if (gameMode == "getonly" && platform::Rand(1, 3) == 1) colour = gameModeSetting[0];
    BallPtr ball;
    // Only "normal" games get multipliers, about one ball in 15, and the special colour name
    // replaces whatever was drawn above.
    if (platform::Rand(1, 15) == 1 && gameMode == "normal") {
        auto multiplier = std::make_shared<rollfray_multiplier>();
        multiplier->friction = 0.991f;
        colour = "multiply x 2";
        ball = multiplier;
    } else {
        ball = std::make_shared<rollfray_ball>();
        ball->friction = static_cast<float>(platform::Rnd(0.994, 0.996));
    }
    ball->x = px, ball->y = py, ball->vx = vx, ball->vy = vy, ball->z = 0;
    // Set through setColour once the ball has its final type.
    ball->setColour(colour);
    addObjectToArena(ball);
    return ball;
}

// `phase` is kept in the label's angle and `kind` names its animation. The label is centred on the
// point and, with z 10, drawn over the other objects made here.
std::shared_ptr<rollfray_text> rollfray_arena::addText(double px, double py, const std::string& text, double phase,
                                                       const std::string& kind, int32_t life) {
    auto label = std::make_shared<rollfray_text>();
    label->x = px, label->y = py, label->txt = text, label->angle = phase, label->kind = kind, label->life = life;
    label->centred = 1;
    label->z = 10;
    addObjectToArena(label);
    return label;
}

// An unknown kind returns null and adds nothing to the arena.
CarPtr rollfray_arena::addCarAt(const std::string& name, double px, double py, const std::string& kind) {
    const std::string k = platform::lower(kind);
    CarPtr car;
    if (k == "player 1" || k == "player 2") {
        auto player = std::make_shared<rollfray_player>();
        // Each human player gets a separate set of keys, so two can play at one keyboard.
        player->keys =
            k == "player 1" ? std::array<int32_t, 5>{0, 38, 40, 37, 39} : std::array<int32_t, 5>{0, 87, 83, 65, 68};
        player->r = player->g = player->b = 255;
        car = player;
    } else if (k == "ai") {
        car = std::make_shared<rollfray_ai>();
        car->r = 255, car->g = 0, car->b = 0;
    } else {
        return nullptr;
    }
    // The upper-case name is also what playerWins stores as the winner, so callers of go() receive
    // it in this form.
    car->name = platform::upper(name);
    car->x = px, car->y = py, car->z = 1;
    // Faces the car away from the centre: one placed to the right of it has FindAngle 180 and so
    // starts with heading 0, to the right.
    car->angle = FindAngle(halfWidth(), halfHeight(), px, py) - 180;
    addObjectToArena(car);
    return car;
}

std::shared_ptr<rollfray_shooter> rollfray_arena::getRandomShooter() const { return randomOf<rollfray_shooter>(); }

std::shared_ptr<rollfray_capture> rollfray_arena::getRandomCapture() const { return randomOf<rollfray_capture>(); }

void rollfray_arena::addBallFromShooter() {
    // Does nothing in an arena without shooters.
    if (auto shooter = getRandomShooter()) shooter->shootBall();
}

void rollfray_arena::clearAllTexts() {
    // Removal changes the list, so the loop walks a copy, which also keeps each text alive until
    // its turn is over.
    for (const ObjectPtr& object : std::vector<ObjectPtr>(objects))
        if (dynamic_cast<rollfray_text*>(object.get())) removeObjectFromArena(*object);
}

void rollfray_arena::getColourFromName(const std::string& name, int32_t& r, int32_t& g, int32_t& b) {
    // An unknown name leaves r, g and b unchanged, so callers should set a default first.
    if (const BallColour* c = findBallColour(name, kPlainBallColours)) r = c->r, g = c->g, b = c->b;
}

}  // namespace game::rollfray

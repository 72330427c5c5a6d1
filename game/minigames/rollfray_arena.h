// The ball arena mini-game: one arena plays any number of games. It owns the objects, the images, the floor's
// tile layout and the mode settings; its modal loops introduce a game, play it, announce the winner, and run the
// game's own menu with betting, the two-player set-up and the arena editor. Every loop is a step function plus a
// thin loop, so that tests drive it frame by frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/base/fon_text.h"
#include "game/minigames/rollfray_objects.h"
#include "platform/image.h"
#include "platform/random.h"

namespace game::rollfray {

// The arena's effect amplitudes are pixels, and for the sine-size effect a percentage of the glyph's size (the
// font takes a fraction there: 20 would draw glyphs up to 21 times their size).
inline float effectAmplitude(FonEffect effect, float amplitude) {
    return effect == FonEffect::SineSize ? amplitude / 100 : amplitude;
}

// The arena's geometry (doubles) as the floats the drawing layer takes.
inline float f(double v) { return static_cast<float>(v); }

// The two ends of a frame of the arena's modal loops: the program may end here, the input is sampled and the
// screen cleared; then the frame is presented and the loop pauses 1 ms.
void frameStart();
void frameEnd();

inline constexpr int32_t kTileGrid = 31;  // cells per side
inline constexpr int32_t kTileSize = 32;  // pixels per cell
inline constexpr const char* kLayoutFile = "data/text/rollfray/defaultlevel.txt";
inline constexpr const char* kLayoutBackupFile = "data/text/rollfray/defaultlevel_backup.txt";

// Geometry in degrees (0 = +x, 90 = +y downwards on screen).
// The direction from (x2, y2) towards (x1, y1), 0..360.
double FindAngle(double x1, double y1, double x2, double y2);
// The signed turn from heading a to heading b, -180..180.
double CalcAngle(double a, double b);
int32_t findDistance(double x1, double y1, double x2, double y2);
double CurveValue(double current, double target, double n);
// 1 when the segment (x1, y1)-(x2, y2) passes closer than r to (px, py).
int32_t LineToCircle(double x1, double y1, double x2, double y2, double px, double py, double r);
// A layout text of the grid: " " + tile number for every cell, row by row.
std::string layoutText(const std::array<std::array<int32_t, kTileGrid>, kTileGrid>& tiles);
// The layouts built into the program: the one behind the menus, and the play layout used until the layout file
// is read.
std::string builtInIntroLayout();
std::string builtInPlayLayout();
// Saves the whole screen as prefix + three or more digits + ".png" under the first such name not taken.
int32_t ScreenshotPNG(const std::string& prefix);

class rollfray_arena {
public:
    static constexpr int32_t IMAGE_BALL = 0, IMAGE_PLAYER = 1, IMAGE_TILES = 2, IMAGE_GLOW = 3;
    static constexpr double VEL_COLLISION_CUTOFF = 0.2;
    static constexpr int32_t LEVEL_EASY = 1, LEVEL_ALRIGHT = 2, LEVEL_NORMAL = 3, LEVEL_TESTING = 4, LEVEL_HARD = 5,
                             LEVEL_DIFFICULT = 6;

    // A new arena with the built-in layouts; the play layout is then read from the layout file when it can be.
    rollfray_arena();

    // ---- Entry points ----
    // Plays one "normal" game at the level: "ai" when a computer car won or Escape was pressed, else the
    // winner's name in lower case.
    std::string miniGame(int32_t level);
    // The game's menu: bets, two-player games and (with more than $25000) the editor. Returns the money left.
    int32_t enterMenu(int32_t money);
    // One frame of the game's menu on its screen ("main" or "bet") with the item selected; false once the player
    // quits.
    bool menuStep(int32_t& money, std::string& screen, std::string& item);
    // The two-player set-up screen: 1 to start, 0 for the main menu.
    int32_t enterChoosePracticeMenu(std::string& mode, int32_t& flag, int32_t& aiCount, int32_t& points);
    // The reward a bet stands to win, and the level it plays.
    static int32_t getDifficulty(const std::string& mode, int32_t bet, int32_t& level);
    // Loads the font, images and the intro layout; false (with nothing loaded) when a file is missing.
    bool loadAssets();
    void releaseAssets();

    // ---- Set-up and play ----
    void initArena(const std::string& mode, int32_t level, int32_t aiCount, int32_t points);
    // initArena without the wait screen.
    void buildGame(const std::string& mode, int32_t level, int32_t aiCount, int32_t points);
    std::string go();
    // One frame of go: the result once the game ends.
    std::optional<std::string> goStep();
    std::string update();
    void Draw();
    void deInitArena();
    void showWaitScreen();
    void playerWins(rollfray_car& car);
    int32_t hasWon(const rollfray_car& car) const;
    void setStartScore(int32_t n) { startScore = n; }
    void setPlayerStartScores();
    std::vector<CarPtr> getPlayers() const;
    void getPositionNumber(int32_t& px, int32_t& py, int32_t n) const;
    void checkBallAmount();
    int32_t countBalls() const;
    double averageBallPointage() const;

    // ---- Objects ----
    std::shared_ptr<rollfray_line> addLineAt(double x1, double y1, double x2, double y2);
    std::shared_ptr<rollfray_shooter> addShooterAt(double px, double py, double angle, float power);
    std::shared_ptr<rollfray_capture> addCaptureAt(double px, double py, float radius);
    std::shared_ptr<rollfray_blast> addBlastAt(double px, double py, float size);
    BallPtr addBallAt(double px, double py, double vx, double vy);
    std::shared_ptr<rollfray_text> addText(double px, double py, const std::string& text, double phase,
                                           const std::string& kind, int32_t life);
    CarPtr addCarAt(const std::string& name, double px, double py, const std::string& kind);
    void addObjectToArena(const ObjectPtr& object);
    void removeObjectFromArena(const rollfray_object& object);
    std::shared_ptr<rollfray_shooter> getRandomShooter() const;
    std::shared_ptr<rollfray_capture> getRandomCapture() const;
    void addBallFromShooter();
    void clearAllTexts();
    static void getColourFromName(const std::string& name, int32_t& r, int32_t& g, int32_t& b);

    // ---- Tiles and editor ----
    void loadTiles(const std::string& layout);
    // Writes the grid as the play layout (the old one goes to the backup file); false when it could not be
    // written.
    bool saveTiles();
    // Draws the grid with the tile sheet, loading the sheet first when it is not loaded.
    void drawTiles();
    // The tile sheet cut into its numberOfTiles + 1 frames of 32 x 32, handle at the top left; none when missing.
    platform::ImagePtr loadTileSheet() const;
    int32_t createMode();
    // One frame of the editor: false once Escape is held; Q ends the program at once, nothing saved.
    bool createModeStep(int32_t& selectedTile);

    std::vector<ObjectPtr> objects;
    std::array<platform::ImagePtr, 11> images{};
    std::array<std::array<int32_t, kTileGrid>, kTileGrid> tiles{};  // [column][row]
    int32_t minBalls = 0;
    FonTextPtr FT;
    float bypassMiddleAmount = 2.4f;
    int32_t numberOfTiles = 49;
    int32_t aiPlayers = 0;
    std::string humanPlayer1, humanPlayer2;
    std::string playerWhoWon;
    std::array<std::string, 5> gameModeSetting{};  // [0]: the colour the mode asks for
    std::string gameMode;                          // in lower case
    int32_t gameTarget = 150;                      // the number of balls the mode asks for
    platform::ImagePtr tvImage;
    int32_t gameHasStarted = 0;
    int32_t highestChain = 0;
    std::string defaultLevel, introLevel;
    int32_t startScore = 150;

private:
    // One of the objects of that class, chosen at random; none when there are none.
    template <class T>
    std::shared_ptr<T> randomOf() const {
        std::vector<std::shared_ptr<T>> found;
        for (const ObjectPtr& object : objects)
            if (auto match = std::dynamic_pointer_cast<T>(object)) found.push_back(match);
        if (found.empty()) return nullptr;
        return found[static_cast<std::size_t>(platform::Rand(1, static_cast<int32_t>(found.size())) - 1)];
    }
    // The four shooters in the corners and the capture ring in the middle.
    void addShootersAndCapture();
    // One frame of the winner screen: false once Escape was hit.
    bool playerWinsStep(rollfray_car& car);
    void drawObjects();
    // One frame of the bet loop; false once it ends. `money` changes when a bet game was played.
    bool betStep(int32_t& money, int32_t& bet, std::string& item);
    void playBet(int32_t& money, int32_t bet);
    // The screen after a bet game; the money once Enter is hit.
    int32_t betResultScreen(int32_t money, int32_t bet, int32_t reward, bool lost);
    // Called per frame by the wait screen's label placing.
    void placeScoreLabels(int32_t elapsed);
};

}  // namespace game::rollfray

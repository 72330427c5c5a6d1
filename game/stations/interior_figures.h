// The building blocks of the side-on station interior (and of the derelict interior that reuses them): the
// animated figures (`station_person`), the picture layers (`stationImage`), large pictures cut into 256-pixel
// tiles (`BigImage`, `ImageFragment`), the scene's lists and pictures, and the helpers that draw the figures and
// layers in depth order, find a figure by name and fade the screen to black.
//
// The scene is laid out on an 800 x 600 design screen anchored at the window's top-left corner. The player
// figure's x is at the same time its screen x and the camera offset: every other figure and layer is drawn at
// its own x minus the player's x. Depth above 0 lies behind the player's figure (depth 0), below 0 in front.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

// The talks a figure's `convoFile` may name in place of a dialogue file: free talk, a refusal to talk, and the
// upgrade, criminal record and registration dealers. The kind, then the keyword.
#define VOIDREND_CONVERSATION_KEYWORDS(X) \
    X(Freeform, "freeform")                \
    X(Mute, "mute")                        \
    X(Upgrade, "upgrade")                  \
    X(CriminalRecord, "criminal record")   \
    X(ChangeReg, "change reg")

// The talk a `convoFile` names: one of the keywords, or None (a dialogue file, or nothing).
enum class ConversationKeyword : uint8_t {
    None,
#define VOIDREND_CONVERSATION_KEYWORD_ENUM(kind, keyword) kind,
    VOIDREND_CONVERSATION_KEYWORDS(VOIDREND_CONVERSATION_KEYWORD_ENUM)
#undef VOIDREND_CONVERSATION_KEYWORD_ENUM
};

// The keyword `convoFile` is, as written (keywords are lower case); None when it is none of them.
inline ConversationKeyword conversationKeyword(const std::string& convoFile) {
#define VOIDREND_CONVERSATION_KEYWORD_MATCH(kind, keyword) \
    if (convoFile == (keyword)) return ConversationKeyword::kind;
    VOIDREND_CONVERSATION_KEYWORDS(VOIDREND_CONVERSATION_KEYWORD_MATCH)
#undef VOIDREND_CONVERSATION_KEYWORD_MATCH
    return ConversationKeyword::None;
}

// One tile of a BigImage: at most 256 x 256 pixels of the picture, placed relative to the picture's centre.
class ImageFragment {
public:
    // The tile (tx, ty, width, height) of the pixmap as a filtered picture.
    static std::shared_ptr<ImageFragment> Create(const platform::Pixmap& pixmap, int32_t tx, int32_t ty,
                                                 int32_t width, int32_t height);
    void clear() { img = nullptr; }
    // Draws the tile for a picture centred at (ox, oy) from the drawing origin, turned and scaled; the
    // rotation and scale stay set.
    void render(float scale, float ox, float oy, float rotation) const;

    platform::ImagePtr img;
    int32_t x = 0, y = 0;  // the picture's centre seen from the tile's corner, truncated
    float rotation = 0;
    double angle = 0;      // degrees, from the picture's centre toward the tile's corner
    double distance = 0;
};

// A picture of any size drawn as tiles, placed by its centre relative to the screen centre.
class BigImage {
public:
    // The picture cut into tiles; null for a null picture.
    static std::shared_ptr<BigImage> Create(const platform::ImagePtr& picture);
    // The tiles, rows from the top and left to right within a row; at least one tile.
    void Load();
    void setPosition(float atX, float atY) { x = atX, y = atY; }
    // The tiles around the screen centre plus (x, y); the drawing origin is (0, 0) afterwards.
    void render() const;
    void clear();

    platform::ImagePtr pixmap;
    platform::ObjectList<ImageFragment> fragments;
    float scale = 1.0f;
    int32_t width = 0, height = 0;
    float x = 0, y = 0;
    float rotation = 0;
};

// A figure of the interior scene. Figures join stationPeople when made.
class station_person {
public:
    virtual ~station_person() = default;
    // A figure with the defaults, appended to stationPeople, which is sorted at once.
    static std::shared_ptr<station_person> New();
    // The depth order: deeper figures first.
    static bool deeper(const station_person& a, const station_person& b) { return a.z > b.z; }
    // Every teller of a local space battle starts to fade out.
    static void findAndRemoveSpaceBattleTeller();
    // A special figure at a random place at the bar ("random" strip: a random standing figure); nothing while
    // no scene is open.
    static std::shared_ptr<station_person> addAnotherPersonQuickly(const std::string& personName,
                                                                   const std::string& stripFile,
                                                                   const std::string& conversationFile);

    // Tint from the system colour at `strength`: each channel 255 - strength + strength / 255 x the colour.
    void tint(int32_t red, int32_t green, int32_t blue, float strength);
    // 1 while the figure's feet lie inside the screen.
    int32_t onScreen() const;
    // Drops the strips and leaves stationPeople.
    void clear();
    void update() {}
    // 1 while a bubble of speechQueue has this figure as its speaker.
    int32_t charHasSpeech() const;
    // One frame of the figure: tint, fading, shadow, walking step and the strip of its state.
    virtual void Draw(int32_t speed);
    // The figure's screen x: its x for the player's figure, else its x minus the player's x.
    int32_t screenX() const;

    std::string convoFile;
    std::string preImage;
    std::string position;
    int32_t important = 0;
    std::array<platform::ImagePtr, 4> images;  // still or idle, talking, walking, standing
    int32_t bioread = 0;
    float frame = 0;
    int32_t frames = 0;
    int32_t x = 0, y = 0;
    int32_t z = 0;
    int32_t h = 0;
    float vx = 0, vy = 0;
    std::string name;
    int32_t r = 255, g = 255, b = 255;
    int32_t direction = 1;
    int32_t walking = 0;
    int32_t spaceBattleTeller = 0;
    int32_t talking = 0;
    int32_t over = 0;
    int32_t idle = 0;
    float fadeOutA = 0;
    int32_t fadeOut = 0;
    int32_t looking = 0;
    int32_t everTalks = 0;
    int32_t alone = 1;
    int32_t floating = 0;
    float moveAccumulatorX = 0;

protected:
    // Appends the figure to stationPeople and sorts the list.
    static void joinScene(const std::shared_ptr<station_person>& person);

private:
    void drawShadow(float atX, float alpha) const;
    void drawStill(float atX, float alpha);
    void drawTalking(float atX, float alpha);
};

// A layout aid for building scenes: a vertical line at its screen x, labelled with its scene and screen x.
class positionMarker : public station_person {
public:
    // A marker appended to stationPeople, which is sorted at once.
    static std::shared_ptr<positionMarker> New();
    void Draw(int32_t speed) override;
};

// A picture layer of the scene. Layers join stationLayers when made.
class stationImage {
public:
    // A layer appended to stationLayers, which is sorted at once (its depth is still 0 then).
    static std::shared_ptr<stationImage> New();
    static bool deeper(const stationImage& a, const stationImage& b) { return a.z > b.z; }

    void tint(int32_t red, int32_t green, int32_t blue, float strength);
    // Places the layer and loads its picture: a BigImage (ending the program when missing) unless `big` is 0.
    void loadImageTo(const std::string& file, double atX, double atY, int32_t depth, int32_t big);
    // Tint from the system colour; a BigImage follows the camera.
    void update();
    void Draw() const;
    // Drops the pictures and leaves stationLayers.
    void clear();

    double x = 0, y = 0;
    int32_t z = 0;
    platform::ImagePtr image;
    std::shared_ptr<BigImage> biggen;
    int32_t r = 255, g = 255, b = 255;
};

// The scene of a visit; empty and null outside a visit.
inline platform::ObjectList<station_person> stationPeople;  // deepest first
inline platform::ObjectList<stationImage> stationLayers;
inline std::shared_ptr<station_person> playerPerson;
// The player's figure's x in the station, 0 while there is none.
inline int32_t playerX() { return playerPerson ? playerPerson->x : 0; }
inline platform::ImagePtr shadowImage;
// The frame of the station computer's screens, made for each visit.
inline std::shared_ptr<BigImage> monitorImage;
// True from the building of a scene to its teardown.
inline bool stationSceneOpen = false;

// A layer of `file` at the design position (x, y): the position is moved by the difference between the design
// screen and the screen, halves truncated, so that it stays where it is on the 800 x 600 design screen.
std::shared_ptr<stationImage> addStationLayer(const std::string& file, int32_t x, int32_t y, int32_t depth);
void updateStationLayers();
// The layers at or behind the player's depth, then those in front; each in list order.
void drawStationLayersBehind();
void drawStationLayersInFront();
// The figures other than the player's behind it (depth above 0), and those in front (below 0), in list order.
void drawPeopleBehind();
void drawPeopleInFront();
// A random side: facing left (direction -1) when Rand(0, 1) is 0, else right.
void randomSide(station_person& person);
// A random row at the bar: y 304 behind the player (depth 1) when Rand(1, 2) is 1, else y 312 in front (-1).
void placeInRandomRow(station_person& person);
// A developer overlay: each figure's name, x and depth, one line of 8 pixels each from y 120, then each layer's x
// and depth 12 pixels lower.
void drawStationDebugList();
// The first figure whose name equals `personName` ignoring case; null when none.
std::shared_ptr<station_person> findStationPerson(const std::string& personName);
// A strip whose cell size and frame count are read from its file name, handle (width / 2, height); null when
// it cannot be loaded.
platform::ImagePtr loadFigureStrip(const std::string& file);
// The current back buffer covered by black growing from transparent to opaque over about 50 frames.
void fadeScreenToBlack();
// Tears the scene down: every figure and layer cleared, the lists emptied, the pictures dropped.
void clearStationScene();

}  // namespace game

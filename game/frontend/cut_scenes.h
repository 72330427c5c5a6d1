// Cut scenes: short modal scenes told by a scene file (a title card, a background, talking figures, spoken lines
// and sounds), started by mission and plot scripts.
//
// A scene file holds named sections in any order: a header line (the section name, any case), one skipped line
// ("{"), then content lines up to a line that is "}". Sections: "background" (a picture, or "sun explosion" and
// a system's name), "people" (name, strip file, x, y, facing, visibility), "dialogue" (speaker: text),
// "sounds" (file[, repeat]), "text" (the title card), "animation" (the stars behind), "scale" and
// "ambientcolour" (red, green, blue). The file is read once, and only when it is no larger than a scene.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/base/draw_text.h"
#include "platform/image.h"
#include "platform/object_list.h"
#include "platform/sound.h"

namespace game {

class system;

// 1 while a cut scene runs (the options menu then refuses LOAD and NEW GAME).
inline int32_t cutSceneRunning = 0;

// A figure of the scene, drawn from a sprite strip with its handle at the bottom centre.
class cutSceneCharacter {
public:
    // A figure from a strip whose file name gives its frame size and count, at a random starting frame, added
    // to cutSceneCharacterList; null when the strip cannot be loaded.
    static std::shared_ptr<cutSceneCharacter> Create(const std::string& name, const std::string& file, int32_t x,
                                                     int32_t y, int32_t visible);
    void setTalking(int32_t on) { talking = on; }
    // While visible: its shadow, then its frame tinted (red, green, blue) halfway to white (untinted when any of
    // them is -1); a talking figure's frame jumps at random now and then.
    void updateAndDraw(const platform::ImagePtr& shadow, int32_t red, int32_t green, int32_t blue, float scale);

    int32_t x = 0, y = 0, w = 0, h = 0;
    int32_t frame = 0, maxframes = 1;
    platform::ImagePtr image;
    int32_t talking = 0;
    int32_t direction = 1;  // 1 facing right, -1 facing left (drawn mirrored)
    std::string name;       // lower-cased
    int32_t visible = 1;
};

// One spoken line, shown above its speaker for `life` frames or until clicked away.
class cutSceneTalk {
public:
    // A line lasting its length x 7 frames when longer than 9 characters, else x 10, queued in
    // cutSceneTalkList.
    static std::shared_ptr<cutSceneTalk> Create(const std::shared_ptr<cutSceneCharacter>& speaker,
                                                const std::string& text);
    // One frame of the line; false once it is over (the speaker then stops talking).
    bool updateAndDraw();

    int32_t x = 0, y = 0;
    std::string txt;
    int32_t life = 0;
    std::shared_ptr<cutSceneCharacter> c;
    float fade = 0;

private:
    // The line upper-cased and broken into lines once, and its width in the font it was measured in, so that each
    // frame of a long line costs what it shows.
    SString said_;
    platform::FontPtr saidFont_;
    int32_t saidWidth_ = 0;
};

extern platform::ObjectList<cutSceneCharacter> cutSceneCharacterList;
extern platform::ObjectList<cutSceneTalk> cutSceneTalkList;

// The most bytes a scene file may hold. A scene is a few hundred bytes to a few kilobytes (its figures, their
// lines, a title); a larger file is treated as a missing one, so that no file makes a scene read or keep more.
inline constexpr int64_t kLargestSceneFile = 1 << 20;

// A scene file's sections, read from one reading of the file.
class SceneSections {
public:
    // Every section of the file (none when it is missing, cannot be decoded or is larger than kLargestSceneFile).
    static SceneSections read(const std::string& file);
    // The content lines of the section of that name, any case; empty when the file has no such section.
    const std::vector<std::string>& operator[](const std::string& name) const;

private:
    std::map<std::string, std::vector<std::string>> sections_;  // by lower-cased name; the first of each name
};

// The running scene.
class cutScene {
public:
    // Plays the scene file to its end; the argument, upper-cased, becomes the player's plot point. The caller's
    // drawing state and font are set back afterwards, and the scene's clicks and key hits are taken.
    static void runCutScene(const std::string& file, const std::string& argument);

    // The set-up before the first frame: the sections read, the title card shown, the sounds started.
    void begin(const std::string& file, const std::string& argument);
    // One frame of the scene; false once it has ended (Escape, the last line's pause, or the supernova).
    bool step();
    // The tear-down: the game's sounds resumed, the zoom reset, the scene's lists, sounds and pictures dropped.
    void end();

    // The content lines of one section of the scene's file, read once by begin.
    const std::vector<std::string>& getData(const std::string& section) const { return sections_[section]; }
    std::shared_ptr<cutSceneCharacter> getCharFromName(const std::string& name) const;

    std::string scriptFile;
    platform::ImagePtr backgroundImage;
    float fadeAlpha = 1;
    int32_t delaytime = 800;
    std::vector<platform::SoundPtr> sounds;
    std::vector<platform::ChannelId> channels;
    int32_t finished = 0;
    platform::ImagePtr shadow;
    int32_t initial = 0;
    std::string backgroundType = "black";
    float splitspeed = 12;
    int32_t ambientRed = 255, ambientGreen = 255, ambientBlue = 255;
    float scale = 1.0f;
    std::shared_ptr<system> explodingSystem;  // the system of a sun-explosion scene
    std::string titleText;

private:
    SceneSections sections_;
    void init();
    void readSections();
    void setChannelVolumes() const;
    // The left and top of the centred background picture (0, 0 without one).
    int32_t originX() const;
    int32_t originY() const;
};

}  // namespace game

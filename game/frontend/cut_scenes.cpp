// Cut scenes: the scene file's sections, the title card, the scene's frames and the figures and lines in it.
#include "game/frontend/cut_scenes.h"

#include <algorithm>

#include "game/ui_kit/notifications.h"
#include "game/stations/countdown_timers.h"
#include "game/base/diagnostics.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/encoded_data.h"
#include "game/base/graphics_mode.h"
#include "game/base/input_sampling.h"
#include "game/base/music.h"
#include "game/base/resources.h"
#include "game/base/screen_shake.h"
#include "game/base/screenshot.h"
#include "game/base/settings.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/stations/interior_figures.h"
#include "game/base/sprite_file_name.h"
#include "game/ships/station.h"
#include "game/stations/station_interior.h"
#include "game/universe/lightning.h"
#include "game/universe/star_system.h"
#include "game/universe/supernova.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

// Plays a scripted scene in a loop of its own while the game waits. SceneSections splits the scene
// file into named lists of lines, from which cutScene builds its background, figures, spoken lines
// and sounds. The figures and lines live in these two shared lists, which are cleared when a scene
// starts and when it ends, so one scene runs at a time. After the title card, each step draws the
// stars, picture and figures, then lets the first waiting line speak until none is left. Timers,
// notifications and game sounds are held meanwhile, and cutScene::end must run to release them.
platform::ObjectList<cutSceneCharacter> cutSceneCharacterList;
platform::ObjectList<cutSceneTalk> cutSceneTalkList;

namespace {

constexpr int32_t kSpeechDelay = 2000;  // ms of the scene before the first line is spoken
constexpr int32_t kTitleCardX = 100, kTitleCardY = 170;

// The title as the card shows it, upper-cased in the current font: the characters that begin on the screen, so
// that a title far wider than the screen costs a frame no more than one that fills it.
std::string titleCard(const std::string& title) {
    const int32_t room = platform::graphicsWidth() - kTitleCardX;
    // Cuts to one character per pixel of room before measuring, so 924 characters on a screen 1024
    // wide. The max keeps a negative room from turning into a huge unsigned length.
    std::string shown = platform::upper(std::string_view(title).substr(0, static_cast<size_t>(std::max(room, 0))));
    shown.resize(platform::textLengthWithin(shown, room));
    return shown;
}

bool isSunExplosion(const cutScene& scene) { return scene.explodingSystem != nullptr; }

// Pauses or resumes the game's looping channels that a scene silences.
void forGameChannels(bool pause, bool includeChatter) {
    // begin calls this to pause and end to resume, and the two are not mirror images: the
    // afterburner channel is paused but not resumed here, and the nearest station's chatter takes
    // part only when includeChatter is set, which end leaves off.
    if (!soundEffectsOn() || !yourShip) return;
    auto& mixer = platform::soundMixer();
    const auto apply = [&](platform::ChannelId channel) {
        // Channel 0 is skipped, as no sound to act on.
        if (channel == 0) return;
        if (pause) mixer.pause(channel);
        else mixer.resume(channel);
    };
    if (pause) apply(afterburnerChannel);
    if (yourShip->docked != 0) {
        for (const auto channel : stationChannels) apply(channel);
    } else if (includeChatter) {
        // The mask keeps the index at 0 or 1 whatever the station holds, so 3 picks channel 1.
        if (const auto near = yourShip->nearestStation.lock())
            apply(chatterChannels[static_cast<size_t>(near->chatterChannelIndex & 1)]);
    }
    if (yourShip->warp != 0)
        for (const auto channel : warpLoopChannels) apply(channel);
}

}  // namespace

SceneSections SceneSections::read(const std::string& file) {
    // A script may name any scene file: one that is missing, larger than a scene or cannot be decoded is logged and
    // read as no sections, so its scene plays empty instead of ending the game. A coded file's size is checked
    // before it is decoded (its decoded text is shorter still), a plain one's as it is opened.
    SceneSections scene;
    if (file.empty()) return scene;  // no file: the scene is empty
    // Every use of this comes before the first section is stored, so the scene it returns is still
    // empty.
    const auto skipped = [&](const std::string& why) {
        debugLog("cut scene skipped: " + why);
        return scene;
    };
    const std::string tooLarge = file + " is larger than " + platform::intToText(kLargestSceneFile) + " bytes";
    if (platform::fileSize(file) > kLargestSceneFile) return skipped(tooLarge);
    std::string resolved, error;
    if (!tryResolveDataFile(file, resolved, error)) return skipped(error);
    const auto in = platform::Stream::open(resolved, platform::OpenMode::Read);
    if (!in) return skipped("cannot open " + file);
    if (in->size() > kLargestSceneFile) return skipped(tooLarge);
    // Outside a section, a line followed by "{" (or directly by "}") is a header; other text is ignored. Only the
    // first section of a name is kept.
    std::string header;
    bool afterLine = false;  // a line outside any section has been read: the header if a section opens now
    while (!in->eof()) {
        std::string line = platform::trim(in->readLine());
        // For the lines "People", "{", "a", "}" the first becomes the header, "{" opens the
        // section and "a" is its content. With several text lines in a row the last one before the
        // brace is the header. A brace with no line before it is itself taken as header text.
        if (!afterLine || (line != "{" && line != "}")) {
            header = std::move(line);
            afterLine = true;
            continue;
        }
        // Names are stored in lower case to match the lookup. For a repeated name `first` is
        // false: its lines are still read up to the "}", so that they aren't mistaken for headers,
        // but they are dropped.
        const auto [section, first] = scene.sections_.try_emplace(platform::lower(header));
        if (line == "{") {
            // A section without its closing "}" runs to the end of the file.
            while (!in->eof()) {
                std::string content = platform::trim(in->readLine());
                if (content == "}") break;
                if (first) section->second.push_back(std::move(content));
            }
        }
        // Makes the next section need a header line of its own.
        afterLine = false;
    }
    return scene;
}

// Looks the name up without regard to case or outer spaces and never adds a section. An absent one
// gives the shared empty list, which is static so that the returned reference stays valid; callers
// therefore check for empty, not for missing.
const std::vector<std::string>& SceneSections::operator[](const std::string& name) const {
    static const std::vector<std::string> kNone;
    const auto found = sections_.find(platform::lower(platform::trim(name)));
    return found == sections_.end() ? kNone : found->second;
}

// Takes frame size and count from the strip's file name, not from the image, so the name must
// describe the strip correctly. On success the figure is also added to the shared list; on failure
// nothing is added and the result is null, which the caller has to check.
std::shared_ptr<cutSceneCharacter> cutSceneCharacter::Create(const std::string& name, const std::string& file,
                                                             int32_t x, int32_t y, int32_t visible) {
    const SpriteFileName strip = parseSpriteFileName(file);
    auto image = loadFigureStrip(file);
    if (!image) {
        debugLog("cut scene: could not load the figure strip " + file);
        return nullptr;
    }
    auto figure = std::make_shared<cutSceneCharacter>();
    figure->name = platform::lower(name);
    figure->image = image;
    figure->x = x, figure->y = y;
    figure->w = strip.frameWidth, figure->h = strip.frameHeight;
    figure->maxframes = strip.frameCount;
    figure->frame = platform::Rand(0, strip.frameCount - 1);
    figure->visible = visible;
    cutSceneCharacterList.add(figure);
    return figure;
}

void cutSceneCharacter::updateAndDraw(const platform::ImagePtr& shadowImage, int32_t red, int32_t green,
                                      int32_t blue, float drawScale) {
    // An invisible figure can still speak: its lines are placed by its position and size, which
    // don't depend on this flag.
    if (visible == 0) return;
    // A direction of -1 makes the horizontal scale negative, which mirrors the figure and its
    // shadow.
    platform::setScale(drawScale * static_cast<float>(direction), drawScale);
    platform::setAlpha(0.8f);
    platform::drawImage(shadowImage, static_cast<float>(x), static_cast<float>(y - 6));
    platform::setAlpha(1);
    // Half the ambient colour on top of 127, so a channel of 0 gives 127, 100 gives 177 and 255
    // gives 254: figures are tinted but never darker than about half. A -1 in any channel turns
    // the tint off.
    if (red != -1 && green != -1 && blue != -1) platform::setColor(red / 2 + 127, green / 2 + 127, blue / 2 + 127);
    else platform::setColor(255, 255, 255);
    platform::drawImage(image, static_cast<float>(x), static_cast<float>(y), frame);
    // Chosen after drawing, so it shows from the next frame on. A silent figure rests on frame 0;
    // a talking one jumps to a random frame with a chance of 1 in 14 per frame, which holds each
    // pose for a while.
    if (talking == 0) frame = 0;
    else if (platform::Rand(1, 14) == 1) frame = platform::Rand(0, maxframes - 1);
    platform::setScale(1, 1);
}

std::shared_ptr<cutSceneTalk> cutSceneTalk::Create(const std::shared_ptr<cutSceneCharacter>& speaker,
                                                   const std::string& text) {
    auto line = std::make_shared<cutSceneTalk>();
    line->c = speaker;
    line->txt = text;
    line->said_.Print(platform::upper(text), 0, 0, 300);
    const auto length = static_cast<int32_t>(text.size());
    // Life is counted in frames. Short lines get more time per character: 5 characters last 50
    // frames, 9 last 90, but 10 last 70.
    line->life = length > 9 ? length * 7 : length * 10;
    cutSceneTalkList.add(line);
    return line;
}

bool cutSceneTalk::updateAndDraw() {
    --life;
    // Capping before adding keeps the value at 1.04 at most, however long the line stays up.
    fade = std::min(fade, 1.0f) + 0.04f;
    // A click ends the line: it is drawn once more below and then reported as finished.
    if (mouseHit1 != 0) life = -1;
    // Measuring is repeated only when the current font changes, not on every frame.
    if (saidFont_ != platform::currentFont()) {
        saidFont_ = platform::currentFont();
        saidWidth_ = platform::textWidth(platform::upper(txt));
    }
    const int32_t t = saidWidth_;
    // Centres the text over the figure, treating it as at most 300 wide. With the figure at x 400
    // and 60 wide, a text of 200 starts at 330 and one of 300 or more at 280.
    x = t >= 300 ? c->x + c->w / 2 - 150 : c->x + c->w / 2 - t / 2;
    y = c->y - c->h - 70;
    c->talking = 1;
    platform::setAlpha(fade);
    said_.x = x;
    said_.y = y - 10;
    said_.Draw(0);
    platform::setAlpha(1);
    if (life >= 0) return true;
    // Lets the speaker fall back to its resting frame once the line is gone.
    c->talking = 0;
    return false;
}

void cutScene::runCutScene(const std::string& file, const std::string& argument) {
    // A script asks for the scene in the middle of a screen's frame (a list clipped to its box, a conversation's
    // reply): the scene draws on the whole screen, and the screen gets its drawing state and font back and none
    // of the scene's input, or the Escape that ended the scene would also close the console or the conversation.
    const platform::DrawState caller = platform::currentDrawState();
    const platform::FontPtr callerFont = platform::currentFont();
    platform::setViewport(0, 0, platform::graphicsWidth(), platform::graphicsHeight());
    cutScene scene;
    scene.begin(file, argument);
    // Each step is one whole frame, including input and the screen flip, so the caller's frame
    // stands still until the scene is over. However step ends, end has to follow, because begin
    // has paused timers, notifications and sounds.
    while (scene.step()) {
    }
    scene.end();
    platform::setDrawState(caller);
    platform::setFont(callerFont);
    takeAllClicks();
    platform::flushKeys();
    clearKeyHits();
}

// Ignores case and returns the first match in list order, so of two figures sharing a name only
// the earlier gets the dialogue. Null when nobody has the name.
std::shared_ptr<cutSceneCharacter> cutScene::getCharFromName(const std::string& name) const {
    for (const auto& figure : cutSceneCharacterList)
        if (equalsIgnoreCase(figure->name, name)) return figure;
    return nullptr;
}

// The left edge of the centred background: a picture 800 wide on a screen of 1024 starts at 112.
// Positions in the scene file count from the picture's corner, or from the screen's when there is
// no picture.
int32_t cutScene::originX() const {
    return backgroundImage ? platform::graphicsWidth() / 2 - backgroundImage->width() / 2 : 0;
}
int32_t cutScene::originY() const {
    return backgroundImage ? platform::graphicsHeight() / 2 - backgroundImage->height() / 2 : 0;
}

// Muting by volume keeps the sounds running, and as step calls this every frame, a changed sound
// setting takes effect during the scene.
void cutScene::setChannelVolumes() const {
    for (const auto channel : channels) platform::soundMixer().setVolume(channel, soundEffectsOn() ? 1.0f : 0.0f);
}

void cutScene::begin(const std::string& file, const std::string& argument) {
    scriptFile = file;
    if (yourShip) yourShip->record.plotPoint = platform::upper(argument);
    init();
    fadeAlpha = 1;
    // Taken after init, so the time the title card was up does not count towards the delay before
    // the first line.
    initial = platform::millisecs();
    splitspeed = static_cast<float>(platform::Rand(12, 22));
    lightningBolts.clear();
    forGameChannels(true, true);
    setChannelVolumes();
}

// The order of the sections matters: the background comes first because the figures' positions are
// offset by its origin, and the people come before the dialogue because each line looks up its
// speaker among them.
void cutScene::readSections() {
    sections_ = SceneSections::read(scriptFile);
    const auto& background = getData("background");
    if (!background.empty()) {
        if (platform::lower(background[0]) == "sun explosion") {
            // The system's name stands on the section's second line. A scene has either an
            // exploding system or a background picture, not both.
            if (background.size() > 1) explodingSystem = getSystemFromName(background[1]);
            if (!explodingSystem) debugLog("cut scene: no system for the sun explosion in " + scriptFile);
        } else {
            backgroundImage = loadCentredImage(background[0]);
            if (!backgroundImage) debugLog("cut scene: could not load the background " + background[0]);
        }
    }
    for (const std::string& line : getData("people")) {
        if (line.empty()) continue;
        // The fields are name, strip file, x, y, facing and visibility, as in "Guard, file, 120,
        // 200, facing right, invisible". Anything but "facing right" faces the other way, and
        // anything but "invisible" is shown.
        const auto field = [&](int32_t i) { return platform::trim(getStringField(line, ",", i)); };
        auto figure = cutSceneCharacter::Create(field(0), field(1), platform::textToInt(field(2)) + originX(),
                                                platform::textToInt(field(3)) + originY(),
                                                platform::lower(field(5)) == "invisible" ? 0 : 1);
        if (figure) figure->direction = platform::lower(field(4)) == "facing right" ? 1 : -1;
    }
    for (const std::string& line : getData("dialogue")) {
        const auto speaker = getCharFromName(platform::trim(getStringField(line, ":", 0)));
        if (!speaker) {
            if (!line.empty()) debugLog("cut scene: nobody to speak the line " + line);
            continue;
        }
        cutSceneTalk::Create(speaker, platform::trim(getStringField(line, ":", 1)));
    }
    // Serves twice: as the time from the start of init to the end of the title card, and as the
    // pause between the last spoken line and the end of the scene.
    delaytime = 2200;
    for (const std::string& line : getData("sounds")) {
        const std::string soundFile = platform::trim(getStringField(line, ",", 0));
        // A sound that is missing or empty is passed over without a log entry; one that exists but
        // fails to load is logged.
        if (soundFile.empty() || platform::fileSize(soundFile) <= 0) continue;
        const bool loop = platform::lower(platform::trim(getStringField(line, ",", 1))) == "repeat";
        if (auto sound = platform::loadSound(soundFile, loop)) sounds.push_back(sound);
        else debugLog("cut scene: could not load the sound " + soundFile);
    }
    const auto& text = getData("text");
    titleText = text.empty() ? "" : text[0];
    // The exploding system's name replaces whatever title the file gives.
    if (explodingSystem) titleText = explodingSystem->name;
    const auto& animation = getData("animation");
    backgroundType = animation.empty() ? "black" : animation[0];
    const auto& sceneScale = getData("scale");
    scale = sceneScale.empty() ? 1.0f : static_cast<float>(platform::textToFloat(sceneScale[0]));
    const auto& ambient = getData("ambientcolour");
    if (!ambient.empty()) {
        const auto channel = [&](int32_t i) { return platform::textToInt(platform::trim(getStringField(ambient[0], ",", i))); };
        ambientRed = channel(0), ambientGreen = channel(1), ambientBlue = channel(2);
    }
}

void cutScene::init() {
    platform::setClsColor(0, 0, 0);
    platform::cls();
    platform::flip(0);
    fadeScreenToBlack();
    cutSceneRunning = 1;
    // Started before loading, so loading uses up part of the card's time: if it takes 800 ms, the
    // card stays for about 1400 of the 2200 ms.
    const int32_t start = platform::millisecs();
    shadow = loadCentredImage("data/stations/misc/shadow.png");
    platform::cls();
    platform::flip(0);
    // Both lists must be empty before readSections fills them, or leftover figures and lines would
    // join this scene.
    cutSceneCharacterList.clear();
    cutSceneTalkList.clear();
    gameTimer::pauseAllTimers();
    notification::pauseAllNotifications();
    readSections();

    // The title card, fading in (2.5 times faster when it has no text).
    float cardAlpha = 0;
    platform::setFont(bigFont);
    const std::string card = titleCard(titleText);
    // wrapSub keeps the elapsed time right when the millisecond clock wraps round.
    while (platform::wrapSub(platform::millisecs(), start) <= delaytime) {
        platform::endProgramIfAsked();
        platform::cls();
        drawBlackOverScreen(1);
        // Full strength is reached after about 50 frames with a title and about 20 without.
        cardAlpha = std::min(cardAlpha + (titleText.empty() ? 0.05f : 0.02f), 1.0f);
        platform::setColor(255, 255, 255);
        platform::setAlpha(cardAlpha);
        platform::drawText(card, kTitleCardX, kTitleCardY);
        platform::setAlpha(1);
        platform::flip(-1);
        platform::sleepMillisecs(1);
    }
    // The sounds start together once the card is gone. Their channels are kept so that the volume
    // can follow the setting and end can stop them.
    for (const auto& sound : sounds) channels.push_back(platform::soundMixer().play(sound));
    setChannelVolumes();
    platform::setFont(smallFont);
    fadeAlpha = 1;
}

// Runs one frame and returns false when the scene is over: the supernova has finished, the pause
// after the last line has passed, or Escape was pressed. Each of these fades the screen to black
// first.
bool cutScene::step() {
    platform::endProgramIfAsked();
    platform::cls();
    platform::setClsColor(0, 0, 0);
    setChannelVolumes();
    updateMusic();
    platform::sampleInput();
    // Input has to be sampled before the dialogue and the key checks below, which read this
    // frame's clicks and key hits.
    updateFrameInput();
    updateScreenShake(0);
    sampleClicks();

    const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
    // The stars are clipped to the background picture; a scene without one shows them on the whole screen.
    if (!backgroundType.empty() && backgroundImage)
        platform::setViewport(originX(), originY(), backgroundImage->width(), backgroundImage->height());
    const std::string stars = platform::lower(backgroundType);
    // Any other animation, such as the default "black", draws no stars.
    if (stars == "stationary stars" || stars == "split left" || stars == "split right") {
        scrollVY = 0;
        // The two splits scroll the stars at the same speed in opposite directions; the speed was
        // drawn once in begin, from 12 to 22.
        scrollVX = stars == "split left" ? splitspeed : stars == "split right" ? -splitspeed : 0;
        if (universe) universe->Draw(playerView());
    }
    platform::setViewport(0, 0, w, h);

    platform::setAlpha(1);
    platform::setRotation(0);
    platform::setBlend(platform::kAlphaBlend);
    platform::setColor(255, 255, 255);
    if (backgroundImage) {
        platform::drawImage(backgroundImage, static_cast<float>(w / 2), static_cast<float>(h / 2));
    } else if (explodingSystem && updateSupernova(*explodingSystem, playerView()) != 0) {
        fadeScreenToBlack();
        // Loads the system the player's ship is in again, which need not be the one that exploded.
        if (const auto here = yourShip ? yourShip->sys.lock() : nullptr) here->loadSystem();
        return false;
    }
    for (const auto& figure : cutSceneCharacterList)
        figure->updateAndDraw(shadow, ambientRed, ambientGreen, ambientBlue, 1);

    platform::setColor(255, 255, 255);
    platform::setScale(1, 1);
    const int32_t now = platform::millisecs();
    // A sun explosion has no dialogue phase; updateSupernova decides when it ends.
    if (!isSunExplosion(*this) && platform::wrapSub(now, initial) > kSpeechDelay) {
        if (!cutSceneTalkList.empty()) {
            // One line speaks at a time: it stays first in the list until it reports that it is
            // done, and the next starts on the following frame.
            const auto line = cutSceneTalkList.first();
            if (!line->updateAndDraw()) cutSceneTalkList.remove(line);
        } else if (finished == 0) {
            // Zero means the dialogue is not over yet. The first frame without lines stores the
            // time here, and the scene closes once more than delaytime has passed since; a scene
            // without dialogue goes straight to this.
            finished = now;
        } else if (platform::wrapSub(now, finished) > delaytime) {
            fadeScreenToBlack();
            return false;
        }
    }
    drawBlackOverScreen(fadeAlpha);
    // Starting from 1, the black cover is gone after about 50 frames.
    fadeAlpha -= 0.02f;

    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    platform::setBlend(platform::kAlphaBlend);
    platform::setRotation(0);
    if (keyHitThisFrame(platform::key::kEscape) != 0) {
        fadeScreenToBlack();
        return false;
    }
    if (keyHitThisFrame(platform::key::kF12) != 0) takeScreenshot("screenshots/cutscene");
    platform::hideMouse();
    platform::flip(-1);
    platform::sleepMillisecs(1);
    return true;
}

// Undoes what begin and init set up: game channels, the running flag, timers and notifications,
// and the shared lists, so that no figure or line outlives the scene.
void cutScene::end() {
    forGameChannels(false, false);
    targetZoom = 0.7;
    zoom = 0.7;
    cutSceneRunning = 0;
    shadow = nullptr;
    cutSceneTalkList.clear();
    cutSceneCharacterList.clear();
    // The scene's channels are stopped, not only paused: nothing could resume them once the list is dropped.
    for (const auto channel : channels) platform::soundMixer().stop(channel);
    channels.clear();
    sounds.clear();
    backgroundImage = nullptr;
    gameTimer::unPauseAllTimers();
    notification::unPauseAllNotifications();
}

}  // namespace game

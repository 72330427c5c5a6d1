// The start-up loaders, in the game's fixed order.
#include "game/app/startup.h"

#include <memory>

#include "game/base/save_game_file.h"
#include "game/frontend/hud.h"
#include "game/frontend/info_pages.h"
#include "game/base/hud_sounds.h"
#include "game/ships/galaxy_generation.h"
#include "game/ui_kit/lamp_switches.h"
#include "game/base/diagnostics.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/resources.h"
#include "game/base/session.h"
#include "game/base/settings.h"
#include "game/base/name_helpers.h"
#include "game/ships/background_ships.h"
#include "game/ships/ship_load_queue.h"
#include "game/base/goods_table.h"
#include "game/ships/station.h"
#include "game/stations/walker_base.h"
#include "game/stations/story_director.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/drifting_debris.h"
#include "game/universe/junk.h"
#include "game/universe/nebula_positions.h"
#include "game/universe/nebulae.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/program.h"
#include "platform/random.h"

namespace game {

namespace {

// The galaxy's seed is followed by this one, so that what start-up draws after the galaxy (dust clouds, the
// systems' background frames) is the same in every run.
constexpr int32_t kAfterGalaxySeed = 1234567678;

// Paths of the pictures and sounds that failed to load, gathered by placeHandle, picture and sound
// over both loaders. A failed load leaves its variable null and start-up goes on, so this list is
// the record of what is absent. loadResources empties it; releaseResources leaves it as it is.
std::vector<std::string> missing;

// Where a picture's handle goes: Centre moves it to the middle, TopLeft leaves it where the image
// loader put it.
enum class Handle { Centre, TopLeft };

// Finishes a strip's load: a null image is noted under its path and handed back as null, so the
// caller's variable simply stays empty. The null test has to come before midHandle, which is
// called through the pointer.
platform::ImagePtr placeHandle(platform::ImagePtr image, Handle handle, const std::string& path) {
    if (!image) {
        missing.push_back(path);
        return nullptr;
    }
    if (handle == Handle::Centre) image->midHandle();
    return image;
}

// A picture under "data/images/".
platform::ImagePtr picture(const std::string& name, Handle handle = Handle::Centre,
                           int flags = platform::kDefaultImageFlags) {
    const std::string path = "data/images/" + name;
    // The centred case goes through loadCentredImage, so the handle needs no further step here;
    // the top-left case is a plain load.
    auto image = handle == Handle::Centre ? loadCentredImage(path, flags) : platform::loadImage(path, flags);
    if (!image) missing.push_back(path);
    return image;
}

// An animation strip under "data/images/", cut into `count` cells from the first.
platform::ImagePtr strip(const std::string& name, int cellWidth, int cellHeight, int count,
                         int flags = platform::kDefaultImageFlags, Handle handle = Handle::Centre) {
    const std::string path = "data/images/" + name;
    // The 0 is the first cell: "hud/roids.png" with 64, 64, 4 gives cells 0 to 3 of 64 by 64
    // pixels each.
    return placeHandle(platform::loadAnimImage(path, cellWidth, cellHeight, 0, count, flags), handle, path);
}

// A sound under "data/sounds/".
platform::SoundPtr sound(const std::string& name, bool loop = false) {
    const std::string path = "data/sounds/" + name;
    auto loaded = platform::loadSound(path, loop);
    // Noted like a missing picture. The null pointer then goes back to the caller, and cue turns
    // it into channel 0, so a missing sound needs no special case further on.
    if (!loaded) missing.push_back(path);
    return loaded;
}

// A paused channel ready to be resumed.
platform::ChannelId cue(const platform::SoundPtr& s) { return s ? platform::soundMixer().cue(s) : 0; }

// The HUD's buttons and panels, loaded in this order.
struct PictureRow {
    // Points at the shared variable to fill, so loadPictures can store the loaded picture straight
    // through the row.
    platform::ImagePtr* image;
    const char* name;
    Handle handle;
};
// The order of the rows is the load order. A new row here also needs its variable in the list of
// releaseResources, which is kept by hand.
const PictureRow kHudPictures[] = {
    {&buttonBackImage, "hud/buttonback.png", Handle::TopLeft},
    {&buttonBackOverlayImage, "hud/buttonbackoverlay.png", Handle::TopLeft},
    {&buoyImage, "hud/buoy.png", Handle::Centre},
    {&distressImage, "hud/distress.png", Handle::Centre},
    {&makeItSoImage, "hud/make_it_so.png", Handle::Centre},
    {&youInfoImage, "hud/youinfo.png", Handle::Centre},
    {&missionInfoImage, "hud/missioninfo.png", Handle::Centre},
    {&shipInfoImage, "hud/shipinfo.png", Handle::Centre},
    {&radioImage, "hud/radio.png", Handle::Centre},
    {&mapButtonImage, "hud/mapButton.png", Handle::Centre},
    {&cameraImage, "hud/camera.png", Handle::Centre},
    {&questionImage, "hud/question.png", Handle::Centre},
    {&hudImage, "hud/hud.png", Handle::Centre},
    {&expertImage, "hud/expert.png", Handle::Centre},
    {&hudSystemImage, "hud/hud_system.png", Handle::Centre},
    {&hudAutopilotImage, "hud/hudautopilot.png", Handle::Centre},
    {&passengersImage, "hud/passengers.png", Handle::Centre},
};

// Fills the shared picture variables one after another. Nothing here stops at a failure: a picture
// that can't be loaded stays null and its path joins the missing list.
void loadPictures() {
    alienGlyphImage = strip("hud/alien.png", 10, 10, 10, platform::kDefaultImageFlags, Handle::TopLeft);
    blobImages[0] = picture("particles/blob.png");
    blobImages[1] = picture("particles/blob2.png");
    roidsImage = strip("hud/roids.png", 64, 64, 4);
    helpBackImage = picture("hud/helpback.png", Handle::TopLeft);
    paperHeadersImage = strip("hud/paperHeaders_450x50_4.png", 450, 50, 4, platform::kMipmappedImage, Handle::TopLeft);
    trailImage = picture("hud/trail.png");
    buttonOverlayImage = picture("hud/buttonoverlay.png", Handle::TopLeft);
    // The position in this list is the lamp's index in warningLampImages: index 2 loads
    // "hud/warning_scramble.png". The loop runs to the size of that array, so the array must not
    // grow past these six names.
    const char* const lamps[6] = {"sun", "heat", "scramble", "autofly", "nebula", "scoop"};
    for (std::size_t i = 0; i < warningLampImages.size(); ++i)
        warningLampImages[i] = picture(std::string("hud/warning_") + lamps[i] + ".png");
    positiveImage = picture("hud/positive.png");
    negativeImage = picture("hud/negative.png");
    containersImage = strip("particles/containers.png", 50, 50, 5, platform::kMipmappedImage);
    selectedHudImage = picture("hud/selectedHud.png");
    missilesImage = picture("hud/missiles.png");
    // The files are numbered from 1 and the array from 0: element 0 is
    // "particles/roid_debris_1.png".
    for (std::size_t i = 0; i < roidDebrisImages.size(); ++i)
        roidDebrisImages[i] = picture("particles/roid_debris_" + std::to_string(i + 1) + ".png");
    mediumPanelImage = picture("hud/mediumPanel.png", Handle::TopLeft);
    bigPanelImage = picture("hud/bigPanel.png", Handle::TopLeft);
    titleImage = picture("hud/title.png");
    wormholeImages[0] = picture("hole/outside.png");
    loadJunkImages();
    cursorImage = picture("hud/cursor.png", Handle::TopLeft);
    thrusterSparkImage = strip("particles/thruster_spark.png", 20, 16, 4, 0);
    splitImage = picture("hud/split.png");
    flashyLightImage = picture("particles/flashylight.png", Handle::TopLeft);
    // Replaces the top-left handle with the point 0, 64. The test is needed because picture
    // returns null when the file can't be loaded.
    if (flashyLightImage) flashyLightImage->setHandle(0, 64);
    tractorButtonImage = picture("hud/tractorbutton.png");
    flotsamImage = picture("particles/flotsam.png");
    for (const PictureRow& row : kHudPictures) *row.image = picture(row.name, row.handle);
    hudImages[5] = picture("hud/corner.png", Handle::TopLeft);
    // A second pointer to the picture in slot 5, not a second load. Both have to be reset before
    // the picture can be freed, and releaseResources resets both.
    screenFrameImage = hudImages[5];
    hudImages[6] = picture("particles/particle.png");
}

enum class Loop { No, Yes };

// The sounds loaded after the split drive's, in this order; a row with a channel has the sound cued there,
// paused.
struct SoundRow {
    // The shared variable the loaded sound is stored in, written through the pointer as in
    // PictureRow.
    platform::SoundPtr* sound;
    const char* name;
    Loop loop;
    // Null when no channel is cued with the row. A looping sound may have none here: the beacon
    // and the warning are cued by loadResources after the table is done.
    platform::ChannelId* channel;
};
const SoundRow kSounds[] = {
    {&stationHumSound, "station/station.ogg", Loop::Yes, &stationHumChannel},
    {&thunderRumbleSound, "thunderRumble.ogg", Loop::No, nullptr},
    {&chatterSounds[0], "chatter/longchatter.ogg", Loop::Yes, &chatterChannels[0]},
    {&chatterSounds[1], "chatter/longchatter2.ogg", Loop::Yes, &chatterChannels[1]},
    {&backgroundSound, "background.ogg", Loop::Yes, &backgroundSoundChannel},
    {&ecmSound, "ecm.ogg", Loop::No, nullptr},
    {&jettisonSound, "jettison.ogg", Loop::No, nullptr},
    {&distressSounds[1], "distress_send.ogg", Loop::No, nullptr},
    {&distressSounds[2], "distress_rec.ogg", Loop::No, nullptr},
    {&beaconSound, "beacon.ogg", Loop::Yes, nullptr},
    {&warningSound, "warning.ogg", Loop::Yes, nullptr},
    {&selectMissileSound, "selectMissile.ogg", Loop::No, nullptr},
    {&tractorBeamSound, "tractorbeam.ogg", Loop::Yes, &tractorBeamChannel},
    {&collectSound, "collect.ogg", Loop::No, nullptr},
};

void loadSounds() {
    // Indexed alongside impactSounds, so the last element takes "damage/rico.ogg". The array must
    // not be larger than this list.
    const char* const impacts[4] = {"impact1", "impact2", "impact3", "rico"};
    for (std::size_t i = 0; i < impactSounds.size(); ++i)
        impactSounds[i] = sound(std::string("damage/") + impacts[i] + ".ogg");
    listingSound = sound("listing.ogg");
    notifySound = sound("notify.ogg");
    for (std::size_t i = 0; i < intercomSounds.size(); ++i)
        intercomSounds[i] = sound("intercom/burst" + std::to_string(i + 1) + ".ogg");
    afterburnerSound = sound("afterburner.ogg", true);
    afterburnerChannel = cue(afterburnerSound);
    warpSounds[0] = sound("warp/buildup.ogg");
    warpSounds[1] = sound("warp/go.ogg");
    warpLoopSounds[0] = sound("warp/inprogress.ogg", true);
    warpLoopSounds[1] = sound("warp/inprogress_over.ogg", true);
    // Cues the two warp sounds and their two loops in pairs: the same index in the sound array and
    // the channel array belongs together.
    for (std::size_t i = 0; i < 2; ++i) {
        warpChannels[i] = cue(warpSounds[i]);
        warpLoopChannels[i] = cue(warpLoopSounds[i]);
    }
    for (const SoundRow& row : kSounds) {
        *row.sound = sound(row.name, row.loop == Loop::Yes);
        // The sound must be stored before it is cued, as cue reads it back through the row. If it
        // failed to load, the channel becomes 0.
        if (row.channel) *row.channel = cue(*row.sound);
    }
}

// Runs a step that reads a data file of the galaxy; a missing or broken file ends the program with its text.
template <class Step>
void galaxyStep(Step step) {
    // Only GalaxyError is turned into a message for the player; other exceptions pass through to
    // the caller.
    try {
        step();
    } catch (const GalaxyError& error) {
        platform::runtimeError(error.what());
    }
}

// Stops a cued channel and forgets it.
void release(platform::ChannelId& channel) {
    // Channel 0 stands for no channel, which is what cue gives for a sound that did not load.
    // Setting it back to 0 afterwards makes a second release do nothing.
    if (channel != 0) platform::soundMixer().stop(channel);
    channel = 0;
}

}  // namespace

// Hands out the list itself, not a copy: a reference taken after the first loader also shows what
// the second one adds, and is emptied when loadResources runs again.
const std::vector<std::string>& missingResources() { return missing; }

// Order matters here: the mask colour is set before the pictures load, the sounds exist before
// their channels are cued, and the galaxy is built before the generator is reseeded.
// loadResources2 depends on the universe made here.
void loadResources() {
    // Starts the list afresh, so a second run doesn't repeat the paths of the first.
    missing.clear();
    platform::setMaskColor(255, 0, 255);
    destroyedShipNames.clear();
    tinyBackgroundShipImage::setupBackgroundShipImages();
    purgeTempFiles("data");
    // Saves interrupted by a killed game leave their temporary files; nothing else in the save folder is touched.
    if (const int32_t removed = platform::removeAtomicWriteLeftovers(kSaveGameFolder))
        debugLog("removed " + platform::intToText(removed) + " unfinished save files");
    loadPictures();
    loadPersonNameLists();
    mainHud = std::make_shared<hud>();
    mainHud->setHudAlpha(0.8f);
    mainHud->setHudColour(255, 255, 255);
    secondaryHud = std::make_shared<hud>();

    debugLog("loading sounds...");
    loadHudSounds();
    loadSounds();
    onlineChatEnabled = 0;  // the online chat stays off: nothing in play binds the chat client
    ringImage = picture("planets/ring.png");
    // These two sounds were loaded by the table in loadSounds without a channel; they get theirs
    // here.
    beaconChannel = cue(beaconSound);
    warningChannel = cue(warningSound);

    debugLog("loading universe... giz a sec...");
    universe = std::make_shared<Tuniverse>();
    if (platform::graphicsOpen()) universe->screenHeight = platform::graphicsHeight();
    // The three calls share one step, so a GalaxyError from any of them ends the program. The seed
    // is set before the systems are created from it.
    galaxyStep([] {
        universe->initUniverse("data");
        universe->setSeed(kGalaxySeed);
        createSystemsInGalaxy(*universe);
    });
    // From here to the end of loadResources2 the draws follow one fixed sequence. Adding, removing
    // or moving a draw in that stretch shifts the results of those after it.
    platform::seedRandom(kAfterGalaxySeed);

    debugLog("Loading Hud pieces...");
    nebulaCloudEffect::setupNebulaClouds();
    hudPieceImage = picture("hud/hud_piece1.png", Handle::TopLeft);
    hudPieceExtImage = picture("hud/hud_piece1ext.png", Handle::TopLeft);

    // Nothing reads these clouds; they are made for the draws they take from the fixed sequence.
    debugLog("dust caching");
    platform::ObjectList<spaceDust> dustCache;
    for (int i = 0; i < 16; ++i) {
        // Each draw has its own statement because C++ doesn't fix the order in which call
        // arguments are evaluated. Written inside the call below, the four values could be drawn
        // in a different order by another compiler.
        const auto d = static_cast<float>(platform::Rnd(0.7, 1.0));
        const auto s = static_cast<float>(platform::Rand(30, 50));
        // Drawn before a, though it is passed after it; swapping the two lines would exchange
        // their values.
        const int32_t b = platform::Rand(-5000, 5000);
        const int32_t a = platform::Rand(-5000, 5000);
        auto cloud = spaceDust::createSpaceDust2(a, b, 0, s, 1, d);
        cloud->captureToScreen();
        dustCache.add(cloud);
    }

    debugLog("loading hud items...");
    hudItemsImage = strip("hud/huditems.png", 10, 10, 11);
    debugLog("preparing goods.");
    initGoods();
    nebulaGridImage = picture("hud/nebulagrid.png", Handle::TopLeft);
    nebulaGrid = std::make_shared<nebulaGrid1>();
    nebulaGrid->setImage(nebulaGridImage);
    // Loaded through loadImageOrQuit rather than picture, so a failure here is not entered in the
    // missing list.
    nebulaMapImage = loadImageOrQuit("data/images/hud/nebula_map.png");
    // Half the difference between 800 and the screen width: 0 at a width of 800, and -112 at 1024,
    // since (800 - 1024) / 2 is negative on wider screens.
    nebulaMapX = (800 - platform::graphicsWidth()) / 2;
    nebulaMapY = 0;
    galaxyStep([] { nebulaPosition::loadNebulaPositions("data/text/n0_pos.ovl"); });
    stationPrototype::loadAllStationPrototypes();
}

// Needs loadResources to have run, as it goes through the universe's systems at once. It carries
// on the fixed random sequence and leaves it only in its last line.
void loadResources2() {
    // Takes one draw per system in list order, so the frame a system gets depends on its place in
    // the list as well as on the draws before it.
    for (const auto& s : universe->systems) s->backgroundFrame = platform::Rand(0, 5);
    debugLog("loading smoke");
    smokeImage = picture("clouds/cloud1.tga");
    particleJpgImage = picture("particles/particle.jpg");
    platform::setMaskColor(255, 0, 255);
    asteroidParticleImages[0] = strip("particles/asteroid1.png", 150, 100, 21, 5);
    asteroidParticleImages[1] = strip("particles/asteroid2.png", 160, 120, 31, 5);
    warpImage = strip("animations/warp.png", 32, 32, 64);
    explosionImages[0] = strip("animations/explosion3.png", 50, 50, 9);
    debugLog("economy generating...");
    overlord->generateEconomy();
    debugLog("filling asteroid cache.");
    createAsteroidPool(50);
    debugLog("loading sentry images");
    // Matched to sentryImages by index, like the lamp names: element 2 is "sentry/gun1.png".
    const char* const sentries[4] = {"base1", "base2", "gun1", "gun2"};
    for (std::size_t i = 0; i < sentryImages.size(); ++i)
        sentryImages[i] = picture(std::string("sentry/") + sentries[i] + ".png", Handle::Centre, 6);
    debugLog("setup warning lights.");
    setupWarningLights();
    createSpaceShit();
    createWalkerBase();
    // Ends the fixed sequence by seeding from the clock, so play differs from run to run. It has
    // to stay last: any draw made after it is no longer repeatable.
    platform::seedRandom(platform::millisecs());
}

// Undoes the loaders in turn: channels are stopped first, while their sounds are still held, then
// sounds and pictures are dropped, and the HUD layers, grid and galaxy go last. The lists are
// written out by hand, so a new shared resource has to be added here too.
void releaseResources() {
    for (platform::ChannelId* channel :
         {&afterburnerChannel, &warpChannels[0], &warpChannels[1], &warpLoopChannels[0], &warpLoopChannels[1],
          &stationHumChannel, &chatterChannels[0], &chatterChannels[1], &backgroundSoundChannel, &beaconChannel,
          &warningChannel, &tractorBeamChannel})
        release(*channel);
    for (platform::SoundPtr* s :
         {&listingSound, &notifySound, &afterburnerSound, &stationHumSound, &thunderRumbleSound, &backgroundSound,
          &ecmSound, &jettisonSound, &beaconSound, &warningSound, &selectMissileSound, &tractorBeamSound,
          &collectSound})
        s->reset();
    // Assigning an empty value resets every element of the array, so these need no loop.
    impactSounds = {};
    intercomSounds = {};
    warpSounds = {};
    warpLoopSounds = {};
    chatterSounds = {};
    distressSounds = {};
    for (platform::ImagePtr* image :
         {&alienGlyphImage, &roidsImage, &helpBackImage, &paperHeadersImage, &trailImage, &buttonOverlayImage,
          &positiveImage, &negativeImage, &containersImage, &selectedHudImage, &missilesImage, &mediumPanelImage,
          &bigPanelImage, &titleImage, &cursorImage, &thrusterSparkImage, &splitImage, &flashyLightImage,
          &tractorButtonImage, &flotsamImage, &buttonBackImage, &buttonBackOverlayImage, &buoyImage, &distressImage,
          &makeItSoImage, &youInfoImage, &missionInfoImage, &shipInfoImage, &radioImage, &mapButtonImage,
          &cameraImage, &questionImage, &hudImage, &expertImage, &hudSystemImage, &hudAutopilotImage,
          &passengersImage, &screenFrameImage, &ringImage, &hudPieceImage, &hudPieceExtImage, &hudItemsImage,
          &nebulaGridImage, &nebulaMapImage, &smokeImage, &particleJpgImage, &warpImage})
        image->reset();
    blobImages = {};
    warningLampImages = {};
    roidDebrisImages = {};
    wormholeImages = {};
    // Only slots 5 and 6 are reset, the two that loadPictures fills; the rest of the array is left
    // alone.
    hudImages[5].reset();
    hudImages[6].reset();
    asteroidParticleImages = {};
    explosionImages = {};
    sentryImages = {};
    nebulaMapX = nebulaMapY = 0;
    mainHud.reset();
    secondaryHud.reset();
    nebulaGrid.reset();
    universe.reset();
}

}  // namespace game

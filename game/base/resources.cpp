// The game's shared pictures and sounds, and the picture loaders with their fallbacks.
#include "game/base/resources.h"

#include <set>

#include "game/base/diagnostics.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/program.h"

namespace game {

// Image and sound handles start out null, so code that runs before the start-up loaders have
// filled them must not use them.
platform::ImagePtr cursorImage;
platform::ImagePtr roidsImage, helpBackImage, paperHeadersImage, trailImage, buttonOverlayImage;
// Here and below, an array's length is part of its type, so changing it means changing the extern
// declaration in the header as well, or the file will not compile.
std::array<platform::ImagePtr, 6> warningLampImages;
platform::ImagePtr positiveImage, negativeImage, containersImage, selectedHudImage, missilesImage;
std::array<platform::ImagePtr, 3> roidDebrisImages;
platform::ImagePtr mediumPanelImage, bigPanelImage;
std::array<platform::ImagePtr, 1> wormholeImages;
platform::ImagePtr thrusterSparkImage, splitImage, flashyLightImage, tractorButtonImage, flotsamImage;
platform::ImagePtr buttonBackImage, buttonBackOverlayImage, buoyImage, distressImage, makeItSoImage;
platform::ImagePtr youInfoImage, missionInfoImage, shipInfoImage, radioImage, mapButtonImage, cameraImage;
platform::ImagePtr questionImage, hudImage, expertImage, hudSystemImage, hudAutopilotImage, passengersImage;
std::array<platform::ImagePtr, 7> hudImages;
platform::ImagePtr ringImage, hudPieceImage, hudPieceExtImage, hudItemsImage, nebulaGridImage;
platform::ImagePtr nebulaMapImage;
int nebulaMapX = 0, nebulaMapY = 0;
platform::ImagePtr smokeImage, particleJpgImage, warpImage;
std::array<platform::ImagePtr, 1> explosionImages;
std::array<platform::ImagePtr, 4> sentryImages;
std::array<platform::ImagePtr, 2> blobImages;

std::array<platform::SoundPtr, 4> impactSounds;
platform::SoundPtr listingSound, notifySound;
std::array<platform::SoundPtr, 3> intercomSounds;
platform::SoundPtr afterburnerSound;
platform::ChannelId afterburnerChannel = 0;
std::array<platform::SoundPtr, 2> warpSounds, warpLoopSounds;
std::array<platform::ChannelId, 2> warpChannels{}, warpLoopChannels{};
platform::SoundPtr stationHumSound;
platform::ChannelId stationHumChannel = 0;
platform::SoundPtr thunderRumbleSound;
std::array<platform::SoundPtr, 2> chatterSounds;
std::array<platform::ChannelId, 2> chatterChannels{};
platform::SoundPtr backgroundSound, ecmSound, jettisonSound;
std::array<platform::SoundPtr, 3> distressSounds;
platform::SoundPtr beaconSound, warningSound, selectMissileSound, tractorBeamSound, collectSound;
platform::ChannelId beaconChannel = 0, warningChannel = 0, tractorBeamChannel = 0;

platform::ImagePtr loadCentredImage(const std::string& path, int flags) {
    auto image = platform::loadImage(path, flags);
    // A failed load gives null, which is passed on to the caller untouched. Only a real picture
    // has its handle moved.
    if (image) image->midHandle();
    return image;
}

// The file is examined only after a load has failed, so a good picture costs one load and nothing
// more. No return follows the last message: the function relies on runtimeError ending the
// program.
platform::ImagePtr loadImageOrQuit(const std::string& path) {
    auto image = platform::loadImage(path);
    if (image) return image;
    // An empty file counts as missing. Existence is tested first, so the size is asked only of a
    // file that is there.
    if (!platform::fileExists(path) || platform::fileSize(path) == 0)
        platform::runtimeError("Could not find image\r" + path + "\rplease reinstall.");
    // The file is there but damaged: say what is wrong with it.
    platform::runtimeError("Could not read image\r" + path + "\r" + platform::imageError() + "\rplease reinstall.");
}

platform::ImagePtr loadImageOrBroken(const std::string& path, int flags) {
    platform::ImagePtr image = platform::fileExists(path) ? loadCentredImage(path, flags) : nullptr;
    return image ? image : loadCentredImage("data/images/brokenImage.png", flags);
}

// Works through a list of folders still to visit instead of calling itself, so deep nesting does
// not use up the call stack.
void purgeTempFiles(const std::string& folder) {
    // Linked folders are followed only while they stay inside `folder`, and no folder is visited twice, so that
    // links can neither lead the purge out of the folder nor around in a circle.
    const std::string root = platform::canonicalPath(folder);
    // Without a canonical root there is nothing to measure links against, so nothing is deleted.
    if (root.empty()) return;
    // This set holds canonical paths, while the pending list holds paths as they were reached. Two
    // links to one folder differ in the second but agree in the first.
    std::set<std::string> visited = {root};
    std::vector<std::string> pending = {folder};
    while (!pending.empty()) {
        // The name is moved out before pop_back destroys the element, and the pushes below may
        // reallocate the vector, so a reference would not do.
        const std::string current = std::move(pending.back());
        pending.pop_back();
        for (const auto& name : platform::listFolder(current)) {
            const std::string path = current + "/" + name;
            switch (platform::fileType(path)) {
                case platform::FileType::File:
                    if (platform::extension(name) == "tmp" && platform::deleteFile(path)) debugLog("deleted " + path);
                    break;
                case platform::FileType::Folder: {
                    const std::string real = platform::canonicalPath(path);
                    // The size test comes first so that the index after it is in range. The slash
                    // test stops a mere name prefix: with root "/a/save", "/a/save2" matches the
                    // first seven characters but has "2" where the slash must be.
                    const bool inside = real.size() > root.size() && real.compare(0, root.size(), root) == 0 &&
                                        real[root.size()] == '/';
                    // The insert yields false for a folder already seen. It runs only for folders
                    // inside the root, so outside ones are neither recorded nor queued.
                    if (inside && visited.insert(real).second) pending.push_back(path);
                    break;
                }
                case platform::FileType::None:
                case platform::FileType::Other:
                    break;
            }
        }
    }
}

}  // namespace game

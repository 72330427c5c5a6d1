// Station arcade games: small games written as scripts for the command set "2961" and shipped as compiled modules
// under a folder (the default data set has them under data/games/). Each module is loaded into its own script
// context and asked for its name, author, price and picture; the station games list shows them with a play button
// each, charges the player and runs the chosen game in the game area of the screen until Escape or the game ends
// itself. A game module provides getInfo (a text "name,author,price,picture"), init, update (draws one frame;
// -1 ends the game) and deinit, none of them taking arguments; its main program runs once when it is loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"

namespace platform {
class Stream;
}

namespace game {

class station;

class KRLGame {
public:
    using Ref = std::shared_ptr<KRLGame>;

    KRLGame() = default;
    // A game lets go of its module and context in the engine when the last reference to it goes, so that the
    // module's name can be loaded again.
    ~KRLGame();
    KRLGame(const KRLGame&) = delete;
    KRLGame& operator=(const KRLGame&) = delete;

    std::string gameImageFile;  // relative to gameDir
    platform::ImagePtr gameImage;
    std::string gameDir;   // the module's folder
    std::string filename;  // the module's path as found
    int32_t playable = 0;  // whether the player could afford it when it was loaded
    std::string name, author;
    int32_t credits = 0;
    int32_t hModule = 0;
    int32_t hContext = 0;
    int32_t hGetInfo = -1, hUpdate = -1, hInit = -1, hDeInit = -1;

    // The loaded games, in loading order.
    static inline std::vector<Ref> availableGames;

    // Releases every listed game's module, context and picture, and empties the list.
    static void clearAvailableGames();
    // Rebuilds the list from the modules under `folder` (subfolders included), writing what it loads to
    // "debugfiles/load games.txt".
    static void refresh(const std::string& folder, int32_t credits);
    static void loadAllAvailableGames(const std::string& folder, int32_t credits, platform::Stream* log);
    // The game of the module at `path`; null when nothing is there. A module that cannot be loaded, mapped or
    // run, or that lacks one of the four functions, ends the program with the engine's last error message.
    static Ref loadGame(const std::string& path, int32_t credits);

    int32_t canPlay(int32_t money) const { return money >= credits ? 1 : 0; }
    // Asks the game's script for its name, author, price and picture file, and loads the picture.
    void getInfo();

    // Plays the game: beginRun, runFrame until it answers false, endRun.
    void run();
    // Sets up the game area (viewport, origin, alpha blending, no mouse pointer) and calls init.
    void beginRun();
    // One frame: samples input, then calls update unless Escape was hit. False once Escape was hit or update
    // answered -1.
    bool runFrame();
    // Calls deinit and gives the screen back: the mouse pointer, the whole screen as viewport and no origin.
    void endRun();

    // Draws the list at (x, y) and handles its buttons: REFRESH rebuilds the list from "data/games/"; PLAY
    // charges the player the game's price and runs it when the player can pay.
    static void drawStationGames(const station* st, int32_t x, int32_t y);
};

}  // namespace game

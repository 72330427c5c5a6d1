// The station games list: finding and loading the game modules, asking each for its details, the list with its
// buttons, and playing a game in the game area of the screen.
#include "game/scripthost/station_games.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "game/ui_kit/widgets.h"
#include "game/scripthost/engine_binding.h"
#include "game/scripthost/host_contexts.h"
#include "game/scripthost/run_helpers.h"
#include "game/base/draw_helpers.h"
#include "game/base/input_sampling.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

namespace {

constexpr const char* kGamesFolder = "data/games/";
constexpr const char* kLoadLogPath = "debugfiles/load games.txt";
// The game area of the station screen.
constexpr int32_t kAreaX = 86, kAreaY = 54, kAreaWidth = 639, kAreaHeight = 479;
// How long one call into a game's module may run before it is stopped: its main program, getInfo, init and deinit,
// and one update a frame.
constexpr int32_t kLoadTimeLimit = 2000;
constexpr int32_t kFrameTimeLimit = 1000;

// The drawing settings found when a game starts, put back when it ends. A slot of its own: what the game draws may
// use the shared one.
platform::DrawState drawingBeforeGame;

void writeLog(platform::Stream* log, const std::string& line) {
    if (log) log->writeLine(line);
}

std::string joinPath(const std::string& folder, const std::string& entry) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + entry;
    return folder + "/" + entry;
}

bool listed(const std::string& path) {
    for (const KRLGame::Ref& game : KRLGame::availableGames)
        if (game->filename == path) return true;
    return false;
}

// Lets go of what a game holds in the engine.
void releaseGame(KRLGame& game) {
    if (game.hModule != 0) KRL_ReleaseModule(game.hModule);
    game.closeContext();
    game.hModule = 0;
    game.gameImage = nullptr;
}

}  // namespace

KRLGame::~KRLGame() { releaseGame(*this); }

void KRLGame::clearAvailableGames() {
    for (const Ref& game : availableGames) releaseGame(*game);
    availableGames.clear();
}

void KRLGame::refresh(const std::string& folder, int32_t credits) {
    clearAvailableGames();
    platform::createFolder(platform::folderPart(kLoadLogPath));
    std::unique_ptr<platform::Stream> log = platform::Stream::open(kLoadLogPath, platform::OpenMode::Write);
    loadAllAvailableGames(folder, credits, log.get());
}

void KRLGame::loadAllAvailableGames(const std::string& folder, int32_t credits, platform::Stream* log) {
    for (const std::string& entry : platform::listFolder(folder)) {
        const std::string path = joinPath(folder, entry);
        const platform::FileType type = platform::fileType(path);
        if (type == platform::FileType::Folder) {
            // A link to a folder may lead back up the tree: only real subfolders are searched.
            std::error_code ignored;
            if (!std::filesystem::is_symlink(path, ignored)) loadAllAvailableGames(path, credits, log);
        } else if (type == platform::FileType::File && platform::lower(platform::extension(path)) == "bbm") {
            if (listed(path)) continue;
            std::string error;
            if (Ref game = loadGame(path, credits, error)) {
                availableGames.push_back(std::move(game));
                writeLog(log, "Adding '" + entry + "' to games list.");
            } else {
                // A broken module leaves the list without it; the rest of the station goes on.
                writeLog(log, "Skipping '" + entry + "': " + error);
            }
        }
    }
}

KRLGame::Ref KRLGame::loadGame(const std::string& path, int32_t credits, std::string& error) {
    if (!platform::fileExists(path)) {
        error = "no file";
        return nullptr;
    }
    auto game = std::make_shared<KRLGame>();
    game->filename = path;
    game->gameDir = platform::folderPart(path);
    KRL_ClearLastError_();
    game->hModule = KRL_LoadModule(path);
    if (game->hModule == 0 || !game->openContext() || !game->getInfo()) {
        error = KRL_GetLastErrorMsg();
        if (error.empty()) error = "no answer in time";
        releaseGame(*game);
        return nullptr;
    }
    game->playable = game->canPlay(credits);
    return game;
}

bool KRLGame::openContext() {
    hContext = KRL_CreateContext(1);
    if (hContext == 0 || KRL_MapModule(hContext, hModule, 0, kLoadTimeLimit) == 0) return false;
    int32_t* entryPoints[] = {&hGetInfo, &hUpdate, &hInit, &hDeInit};
    const char* names[] = {"getInfo", "update", "init", "deinit"};
    for (size_t i = 0; i < std::size(names); ++i) {
        *entryPoints[i] = KRL_FindEntryPoint(hContext, hModule, names[i]);
        if (*entryPoints[i] == -1) return false;
    }
    return true;
}

void KRLGame::closeContext() {
    if (hContext != 0) KRL_DeleteContext(hContext);
    hContext = 0;
}

int32_t KRLGame::callWithin(int32_t entryPoint, int32_t milliseconds) {
    if (hContext == 0) return 0;
    KRL_SelectContext(hContext);
    const int32_t ran = KRL_RunEntryPointWithin_(entryPoint, milliseconds);
    // The stopped call stays on the context's stacks and every later call would stack on it: the context goes,
    // and the next run of the game opens a new one.
    if (ran == -1) closeContext();
    return ran;
}

bool KRLGame::getInfo() {
    if (callWithin(hGetInfo, kLoadTimeLimit) != 1) return false;
    const std::vector<std::string> fields = KRL_SplitText_(KRL_PopString(), ",").value_or(std::vector<std::string>{});
    const auto field = [&](size_t index) { return index < fields.size() ? fields[index] : std::string(); };
    name = field(0);
    author = field(1);
    // A negative price would pay the player for playing.
    credits = std::max(0, platform::textToInt(field(2)));
    gameImageFile = field(3);
    gameImage = gameImageFile.empty() ? nullptr : platform::loadImage(joinPath(gameDir, gameImageFile));
    return true;
}

// ---- Playing ----

bool KRLGame::beginRun() {
    drawingBeforeGame = platform::currentDrawState();
    platform::setViewport(kAreaX, kAreaY, kAreaWidth, kAreaHeight);
    platform::setOrigin(kAreaX, kAreaY);
    platform::setBlend(platform::kAlphaBlend);
    platform::hideMouse();
    if (hContext == 0 && !openContext()) {
        closeContext();
        return false;
    }
    const int32_t ran = callWithin(hInit, kLoadTimeLimit);
    if (ran == 1) KRL_PopInt();
    return ran != -1;
}

bool KRLGame::runFrame() {
    platform::endProgramIfAsked();
    platform::sampleInput();
    updateFrameInput();
    if (keyHitThisFrame(platform::key::kEscape) > 0) return false;
    // A module whose update does not return in time ends its game rather than freezing the station.
    const int32_t ran = callWithin(hUpdate, kFrameTimeLimit);
    if (ran == -1 || (ran == 1 && KRL_PopInt() == -1)) return false;
    platform::sleepMillisecs(1);
    return true;
}

void KRLGame::endRun() {
    // After a stopped call the game's state went with its context: there is nothing left to end.
    if (callWithin(hDeInit, kLoadTimeLimit) == 1) KRL_PopInt();
    platform::showMouse();
    // The drawing state comes back as the game found it, but for the whole screen as viewport, no origin and the
    // clear colour the game left.
    platform::DrawState back = drawingBeforeGame;
    back.viewport = platform::Viewport{0, 0, platform::graphicsWidth(), platform::graphicsHeight()};
    back.originX = back.originY = 0;
    const platform::DrawState& left = platform::currentDrawState();
    std::tie(back.clsRed, back.clsGreen, back.clsBlue) = std::tie(left.clsRed, left.clsGreen, left.clsBlue);
    platform::setDrawState(back);
}

void KRLGame::run() {
    if (beginRun()) {
        while (runFrame()) {
        }
    }
    endRun();
}

// ---- The list ----

void KRLGame::drawStationGames(const station*, int32_t x, int32_t y) {
    const int32_t left = x + 40;
    const auto money = [] { return yourShip ? yourShip->money : 0; };
    const auto cell = [](int32_t cx, int32_t cy, int32_t w, const std::string& caption) {
        drawTextBox(cx, cy, w, 16, caption, 1, 0, 0, 0);
    };

    platform::setColor(120, 120, 120);
    cell(left, y, 224, "NAME");
    cell(left + 226, y, 64, "CREDITS");
    cell(left + 292, y, 168, "AUTHOR");
    platform::setColor(255, 0, 0);
    if (takeClickOn(qButton(left + 462, y, 64, 16, "REFRESH", 1, 0, 0, 0))) {
        refresh(kGamesFolder, money());
    }

    int32_t rowY = y + 20;
    if (availableGames.empty()) {
        platform::setColor(100, 100, 100);
        drawTextBox(left, rowY, 500, 16, "THERE DON'T SEEM TO BE ANY GAMES AVAILABLE", 1, 0, -1, 0);
    }
    for (const Ref& game : availableGames) {
        platform::setColor(120, 120, 120);
        cell(left, rowY, 224, platform::upper(game->name));
        cell(left + 226, rowY, 64, formatMoney(game->credits));
        cell(left + 292, rowY, 168, platform::upper(game->author));
        const bool affordable = yourShip && game->canPlay(money()) != 0;
        platform::setColor(255, 0, 0);
        platform::setAlpha(affordable ? 1.0f : 0.3f);
        if (qButton(left + 462, rowY, 64, 16, "PLAY", 1, 0, 0, 0) != 0 && affordable && takeClick()) {
            yourShip->changeMoney(-game->credits, "GAME");
            game->run();
        }
        platform::setColor(120, 120, 120);
        platform::setAlpha(1.0f);
        rowY += 20;
    }
}

}  // namespace game

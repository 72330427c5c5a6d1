// The station games list: finding and loading the game modules, asking each for its details, the list with its
// buttons, and playing a game in the game area of the screen.
#include "game/scripthost/station_games.h"

#include <algorithm>
#include <filesystem>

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
    if (game.hContext != 0) KRL_DeleteContext(game.hContext);
    game.hModule = game.hContext = 0;
    game.gameImage = nullptr;
}

// A failed step of loading a game ends the program with the engine's reason.
void requireLoaded(bool done) {
    if (!done) platform::runtimeError(KRL_GetLastErrorMsg());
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
            if (Ref game = loadGame(path, credits)) {
                availableGames.push_back(std::move(game));
                writeLog(log, "Adding '" + entry + "' to games list.");
            }
        }
    }
}

KRLGame::Ref KRLGame::loadGame(const std::string& path, int32_t credits) {
    if (!platform::fileExists(path)) return nullptr;
    auto game = std::make_shared<KRLGame>();
    game->filename = path;
    game->gameDir = platform::folderPart(path);
    game->hModule = KRL_LoadModule(path);
    requireLoaded(game->hModule != 0);
    game->hContext = KRL_CreateContext(1);
    requireLoaded(game->hContext != 0);
    requireLoaded(KRL_MapModule(game->hContext, game->hModule, 0) != 0);
    KRL_SelectContext(game->hContext);
    int32_t* entryPoints[] = {&game->hGetInfo, &game->hUpdate, &game->hInit, &game->hDeInit};
    const char* names[] = {"getInfo", "update", "init", "deinit"};
    for (size_t i = 0; i < std::size(names); ++i) {
        *entryPoints[i] = KRL_FindEntryPoint(game->hContext, game->hModule, names[i]);
        requireLoaded(*entryPoints[i] != -1);
    }
    game->getInfo();
    game->playable = game->canPlay(credits);
    return game;
}

void KRLGame::getInfo() {
    KRL_SelectContext(hContext);
    const std::vector<std::string> fields =
        KRL_SplitText_(KRL_Call_getInfo(hGetInfo), ",").value_or(std::vector<std::string>{});
    const auto field = [&](size_t index) { return index < fields.size() ? fields[index] : std::string(); };
    name = field(0);
    author = field(1);
    // Blanks, then decimal digits: a sign is no digit, so a negative price reads as no number, 0.
    credits = std::max(0, platform::textToInt(field(2)));
    gameImageFile = field(3);
    gameImage = gameImageFile.empty() ? nullptr : platform::loadImage(joinPath(gameDir, gameImageFile));
}

// ---- Playing ----

void KRLGame::beginRun() {
    platform::setViewport(kAreaX, kAreaY, kAreaWidth, kAreaHeight);
    platform::setOrigin(kAreaX, kAreaY);
    platform::setBlend(platform::kAlphaBlend);
    platform::hideMouse();
    KRL_SelectContext(hContext);
    KRL_Call_init(hInit);
}

bool KRLGame::runFrame() {
    platform::endProgramIfAsked();
    platform::sampleInput();
    updateFrameInput();
    if (keyHitThisFrame(platform::key::kEscape) > 0) return false;
    // The game's script clears and presents the frame itself.
    if (KRL_Call_update(hUpdate) == -1) return false;
    platform::sleepMillisecs(1);
    return true;
}

void KRLGame::endRun() {
    KRL_SelectContext(hContext);
    KRL_Call_deinit(hDeInit);
    platform::showMouse();
    platform::setViewport(0, 0, platform::graphicsWidth(), platform::graphicsHeight());
    platform::setOrigin(0, 0);
}

void KRLGame::run() {
    beginRun();
    while (runFrame()) {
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

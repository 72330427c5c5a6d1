// The online chat page (play never opens it: nothing sets onlineChatEnabled): it asks once a run for the
// player's handle, then fetches the posts every 500 frames while no line is being typed, edits the typed line
// and sends it with a short description of the player. A fetch the chat client could not make (on this
// platform, every one: there is no chat service) is shown as the chat being offline.
#include "game/frontend/chat_screen.h"

#include <cctype>

#include "game/ui_kit/dialogs.h"
#include "game/frontend/info_pages.h"
#include "game/frontend/pages.h"
#include "game/base/draw_text.h"
#include "game/ships/player_ship.h"
#include "game/ships/person.h"
#include "game/universe/star_system.h"
#include "platform/chat_client.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {
namespace {

constexpr const char* kFetchRequest = "OLKA_Chat.php?option=getchat";
constexpr int32_t kFramesBetweenFetches = 500;

// The text as a query value: letters, digits and "-_.~" kept, every other byte as %XX.
std::string percentEncoded(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    return encoded;
}

void fetchPosts() { platform::OLKA__Send(kChatFetch, kFetchRequest, 0, 0); }

void sendLine() {
    const auto here = yourShip ? yourShip->sys.lock() : nullptr;
    fetchPosts();
    platform::OLKA__Send(kChatSend,
                         chatSendRequest(chatPage.line, chatPage.handle, here ? here->name : "", you ? you->kills : 0,
                                         yourShip ? yourShip->getExperience() : 0),
                         0, 0);
    chatPage.line.clear();
    chatPage.cursor = 0;
}

void runChat(int32_t top) {
    platform::OLKA_Update();
    // A successful fetch's reply lines become the message posts, which are not built yet.
    if (platform::OLKA_Receive(kChatFetch) != 0) chatPage.fetchState = platform::OLKA_GetState();
    platform::OLKA_Receive(kChatSend);
    if (--chatPage.pollCountdown <= 0 && chatPage.line.empty()) {
        fetchPosts();
        chatPage.pollCountdown = kFramesBetweenFetches;
    }
    platform::setColor(255, 255, 255);
    const int32_t typed = platform::getChar();
    if (editTextLine(chatPage.line, chatPage.cursor, kMaxChatLine, typed, readRepeatingKey())) sendLine();
    drawShadowText("> " + chatPage.line, 11, 462);
    if (chatPage.fetchState != 0 && chatPage.fetchState != platform::kChatSuccess) {
        drawShadowText("THE CHAT IS OFFLINE.", 11, static_cast<float>(top + 40));
        drawShadowText("THE CHAT SERVICE CANNOT BE REACHED.", 11, static_cast<float>(top + 52));
    }
}

}  // namespace

std::string chatSendRequest(const std::string& message, const std::string& handle, const std::string& systemName,
                            int32_t kills, int32_t experience) {
    const std::string author = handle + " | Sys: " + systemName + " | K: " + platform::intToText(kills) +
                               " | XP: " + platform::intToText(experience);
    return "OLKA_Chat.php?option=setchat&msg=" + percentEncoded(message) + "&author=" + percentEncoded(author);
}

void drawChatScreen() {
    if (activeScreen != kChatPage) return;
    const int32_t top = drawMediumPanel();
    platform::setColor(120, 120, 120);
    if (pageButton(269, top + 7, 17, 17, "X")) {
        activeScreen = kNoPage;
        chatPage.state = "begin";
        return;
    }
    if (chatPage.state == "begin") {
        if (chatPage.handle.empty()) {
            chatPage.line.clear();
            chatPage.handle = askForText("What is your handle?", {"OK", "Cancel"},
                                         "anon_" + platform::intToText(platform::Rand(1, 9999)), 10, 1);
        }
        chatPage.state = "chat";
        chatPage.line.clear();
        chatPage.cursor = 0;
        return;
    }
    if (chatPage.state == "chat") runChat(top);
}

}  // namespace game

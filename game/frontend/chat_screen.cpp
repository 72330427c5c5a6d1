// The online chat: the session shared by the chat page and the station computer's chat mode, and the page
// (switched off in play: nothing sets onlineChatEnabled). The page asks once a run for the player's
// handle, then fetches the posts every 500 frames while no line is being typed, edits the typed line and sends
// it with a short description of the player. The page shows nothing for a failed fetch or send (the posts stay as
// they are); only the station computer's chat mode words it.
#include "game/frontend/chat_screen.h"

#include <cctype>

#include "game/ui_kit/dialogs.h"
#include "game/frontend/info_pages.h"
#include "game/frontend/pages.h"
#include "game/base/draw_text.h"
#include "game/stations/message_posts.h"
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

void fetchPosts() { platform::chatLibrary.OLKA__Send(kChatFetch, kFetchRequest, 0, 0); }

void runChat() {
    pumpChat(chatPage);
    platform::setColor(255, 255, 255);
    const int32_t typed = platform::getChar();
    typeIntoChat(chatPage, chatHandle, typed, readRepeatingKey());
    drawShadowText("> " + chatPage.line, 11, 462);
    drawMessagePosts(chatHandle, 9, 135);
}

}  // namespace

std::string chatSendRequest(const std::string& message, const std::string& handle, const std::string& systemName,
                            int32_t kills, int32_t experience) {
    const std::string author = handle + " | Sys: " + systemName + " | K: " + platform::intToText(kills) +
                               " | XP: " + platform::intToText(experience);
    return "OLKA_Chat.php?option=setchat&msg=" + percentEncoded(message) + "&author=" + percentEncoded(author);
}

void pumpChat(ChatSession& session) {
    const platform::ChatLibrary& chat = platform::chatLibrary;
    chat.OLKA_Update();
    if (chat.OLKA_Receive(kChatFetch) != 0) {
        const int32_t state = chat.OLKA_GetState();
        if (state == platform::kChatSuccess) {
            session.status.clear();
            replaceMessagePosts(chat.OLKA_GetNbOfLines(), chat.OLKA__GetResult);
        } else {
            session.status = "Unable to update the Chat! Error = " + platform::intToText(state);
        }
    }
    if (chat.OLKA_Receive(kChatSend) != 0) {
        const int32_t state = chat.OLKA_GetState();
        if (state != platform::kChatSuccess)
            session.status = "Unable to send the chat text! Error = " + platform::intToText(state);
        else
            session.status.clear();
    }
    if (--session.pollCountdown <= 0 && session.line.empty()) {
        fetchPosts();
        session.pollCountdown = kFramesBetweenFetches;
    }
}

void typeIntoChat(ChatSession& session, const std::string& handle, int32_t typed, int32_t key) {
    // The chat's caret moves only to the start (Home) or the end (End) of the line.
    if (key == platform::key::kLeft || key == platform::key::kRight) key = 0;
    if (!editTextLine(session.line, session.cursor, kMaxChatLine, typed, key)) return;
    const auto here = yourShip ? yourShip->sys.lock() : nullptr;
    fetchPosts();
    platform::chatLibrary.OLKA__Send(kChatSend,
                                     chatSendRequest(session.line, handle, here ? here->name : "",
                                                     you ? you->kills : 0, yourShip ? yourShip->getExperience() : 0),
                                     0, 0);
    session.line.clear();
    session.cursor = 0;
}

bool askChatHandleOnce(ChatSession& session, std::string& handle) {
    if (!handle.empty()) return false;
    session.line.clear();
    handle = askForText("What is your handle?", {"OK", "Cancel"},
                        "anon_" + platform::intToText(platform::Rand(1, 9999)), 10, 1);
    return true;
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
        askChatHandleOnce(chatPage, chatHandle);
        chatPage.state = "chat";
        chatPage.line.clear();
        chatPage.cursor = 0;
        return;
    }
    if (chatPage.state == "chat") runChat();
}

}  // namespace game

// The player's record: the money history kept newest first and written into saved games.
#include "game/ships/player_record.h"

#include "platform/stream.h"

namespace game {

namespace {

constexpr size_t kMoneyHistoryLength = 19;

}  // namespace

void PlayerRecord::noteMoneyChange(const std::string& reason, int32_t amount) {
    moneyHistory.insert(moneyHistory.begin(), reason + "," + platform::intToText(amount));
    if (moneyHistory.size() > kMoneyHistoryLength) moneyHistory.resize(kMoneyHistoryLength);
}

void PlayerRecord::saveMoneyHistoryToStream(platform::Stream& stream) const { stream.writeTextList(moneyHistory); }

void PlayerRecord::loadMoneyHistoryFromStream(platform::Stream& stream) {
    moneyHistory.clear();
    stream.readTextList(moneyHistory);
}

}  // namespace game

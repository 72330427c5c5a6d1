// Conversations written at run time for station people: a dealer who expunges the criminal record, a dealer
// who changes the ship's registration, a crew member looking for a job, a person who talks about an upgrade and
// an informer who sells a trade-route tip. Each writes a dialogue script to a temporary file and starts it as
// the conversation with the station person of the given name; the money, the record, the registration and the
// crew change only when the player picks the agreeing reply and the conversation runs its commands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class TLuaScriptEngine;
class goodTradeRoute;
class upgrade;

// The scripts, for the player's fines or money as given. The criminal-record and registration dealers use the
// generator as they find it; the others seed it from the person's name, so the same person says the same.
// Every script generator reseeds the generator from the clock before it returns a script.
std::string crimRecordScript(int32_t fines, int32_t money);
std::string changeRegScript(int32_t money);
// The job seeker `name`, asking for `wage`, best at `bestAt` (a skill) and `bestAt2` (a trade).
std::string jobScript(const std::string& name, int32_t wage, const std::string& bestAt, const std::string& bestAt2,
                      int32_t money);
// `onSale`: 1 when the nearest station sells the upgrade, 0 when it does not, -1 when that is not known.
std::string upgradeScript(const std::string& name, const upgrade& u, int32_t onSale);
// `question` is the player's opening question; "" when there is no profitable route to tell of (the generator is
// then left seeded from the name).
std::string tradeRouteScript(const std::string& name, const std::string& question, int32_t money);

// Write the script for the player now and start it with the station person `name`. An unknown person is the
// fatal error "Cannot find person " + name, raised after the file was written. The upgrade talk does nothing
// when every released upgrade is fitted; the trade-route tip starts nothing when no route is profitable.
void startCrimRecordConversation(const std::string& name);
void startChangeRegConversation(const std::string& name);
void createAndStartJobConversation(const std::string& name);
void startUpgradeConversation(const std::string& name);
void startTradeRouteConversation(const std::string& name);

// Registers the five starters as the script functions createAndStart...Conversation (one text argument, the
// person's name; no result).
void registerGeneratedConversationFunctions(TLuaScriptEngine& engine);

}  // namespace game

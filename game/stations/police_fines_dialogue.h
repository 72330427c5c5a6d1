// The conversation in which a station's police officer stops a player with unpaid fines: a dialogue script,
// written to a temporary file, that lets the player ask why, hear the fines, pay them, try a bribe or give up.
// The money and the record change when the conversation runs the script's "takemoney" and "clearrecord".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class station_person;
class topic;

// The officer's script for these fines, the player's money and the first entry of the record, which he quotes
// (quotedSpeechLine): whatever an entry holds, it is said whole and never read as a header or a command. The
// officer's name seeds the greeting, the bribe and its outcome; the generator is reseeded from the clock
// afterwards.
std::string policeFinesScript(const std::string& officerName, int32_t fines, int32_t money,
                              const std::string& firstCrime);

// Writes the officer's script for the player's fines and money now into a new temporary file and returns its
// path (registered for deletion at exit). Empty when no file can be created.
std::string writePoliceFinesScript(const std::string& officerName);

// Writes the script of the officer of that name and starts it as the conversation with him (which also closes
// any open station terminal). Null when the script could not be written.
std::shared_ptr<topic> startPoliceFinesTopic(const std::string& officerName,
                                             const std::shared_ptr<station_person>& officer);

// The interior's officer, faced by a player with a criminal record: starts his fines conversation.
void startPoliceFinesConversation(const std::shared_ptr<station_person>& officer);

}  // namespace game

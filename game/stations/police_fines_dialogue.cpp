// The police officer's fines conversation: its script, written for the player's fines and money.
#include "game/stations/police_fines_dialogue.h"

#include <sstream>

#include "game/base/name_helpers.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/stations/conversations.h"
#include "game/base/dialogue_script.h"
#include "game/stations/interior_figures.h"
#include "game/ships/person.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// The replies the player may pick, and whether each is listed from the start.
struct Reply {
    // Ties the reply to the "@" section of the same number and to the option-on and option-off
    // commands that show or hide it.
    int id;
    bool listed;
    const char* text;
};
// A reply added here also needs its own "@" section in policeFinesScript and an option-on that
// offers it.
constexpr Reply kReplies[] = {
    {1, true, "How are you, Officer?"},
    {2, true, "Nevermind, I made a mistake when I talked to you."},
    {3, false, "Why can't I get past you?"},
    {4, false, "Can I pay my fines, please?"},
    {5, false, "Nice helmet. See you around."},
    {6, false, "I don't have that kind of money."},
    {7, false, "Fine, here's your damn money."},
    {8, false, "Say, what if I were just to hand you this credit note?"},
};

// The replies that become available once the fines are named: pay or bribe with enough money, only bribe with
// at least half of it, else only the admission.
void writePayOptions(std::ostringstream& out, int32_t money, int32_t fines) {
    // With fines of 300, money of 300 opens 7 and 8, 150 opens only 8, and 149 only 6. Half the
    // fines is compared as a fraction: for 301 the limit is 150.5, so 150 is not enough.
    if (money >= fines) out << "option-on 7\noption-on 8\n";
    else if (static_cast<double>(money) >= fines * 0.5) out << "option-on 8\n";
    else out << "option-on 6\n";
}

// Expects a roll of 1 to 4; the default serves 4 and would also catch a value outside the range.
const char* finesGreeting(int32_t roll) {
    switch (roll) {
        case 1: return "other:Hello there.";
        case 2: return "other:Hello, sir.";
        case 3: return "other:Good after noon. Or is it morning. I'm not sure.";
        default: return "other:Well, hello.";
    }
}

}  // namespace

// Builds the script as text: a list of the replies, the opening section, then one section for each
// reply. Amounts and the outcome of a bribe are settled while it is written, so the script holds
// for the money and fines passed in and must be written again when they change.
std::string policeFinesScript(const std::string& officerName, int32_t fines, int32_t money,
                              const std::string& firstCrime) {
    std::ostringstream out;
    // Three draws follow in a fixed order: greeting, bribe, outcome. A draw added between them
    // would change what each officer says and accepts.
    platform::seedRandom(seedFromString(officerName));
    out << "//begin\n";
    // These lines look like comments, but they are the only place where the script holds the
    // wording of the replies; the commands below refer to them by number alone.
    for (const Reply& r : kReplies)
        out << (r.listed ? "// [x] " : "// [ ] ") << r.id << " - \"" << r.text << "\"\n";
    out << "//end\n\n";
    out << "// dialog script file\n";

    out << "@S // dialog startup entry point\n" << finesGreeting(platform::Rand(1, 4)) << "\n";
    out << "option-on 1\noption-on 2\nreturn\n\n";
    // Between 30 and 60 per cent of the fines, with the fraction cut off: fines of 500 give a
    // bribe from 150 to 300.
    const auto bribe = static_cast<int32_t>(fines * platform::Rnd(0.3, 0.6));
    const int32_t chance = platform::Rand(1, 10);

    // Swaps the two opening replies for the three about the fines. Reply 2, the way out without a
    // question, is gone from here on, and reply 5 ends the talk instead.
    out << "@1 // how are you?\nother:I'm fine. Thank you for asking.\nother:What can I do for you?\n"
           "option-on 3\noption-on 4\noption-on 5\noption-off 1\noption-off 2\nreturn\n\n";
    out << "@2 // oops.\nother:Nevermind. See you later.\nstop\n\n";

    // Asking why and asking to pay both name the sum and then call writePayOptions, so the player
    // gets the same choices by either way.
    out << "@3 // why can't I get past you?.\nother:You can't pass because you have outstanding fines.\n"
           "ego:You mean I have to pay before I can pass you?\nother:Yeah, that's the general idea.\n"
           "ego:I don't remember, what have I done?\n"
        << quotedSpeechLine("other", "Amongst other things, " + firstCrime) << "\n"
        << "other:That refresh your memory?\nego:Hey, I didn't do that.\n"
           "other:The galactic police don't make mistakes.\nego:I see. How much is it?\n"
        << "Other:You fines? all together they come up to " << formatMoney(fines) << ".\n"
        << "Other:you can pay them now if you want.\noption-off 3\noption-off 4\noption-off 5\n";
    writePayOptions(out, money, fines);
    out << "return\n\n";

    out << "@4 // can I pay them?\nother:Sure. your total is " << formatMoney(fines) << ".\nego:Right...\n";
    writePayOptions(out, money, fines);
    out << "option-off 4\noption-off 1\noption-off 3\noption-off 5\nreturn\n\n";

    out << "@5 // nice helmet.\nother:Do you like it? I like your hat.\nego:I think. I think I was being sarcastic.\n"
           "other:Oh.\nother:Well, I can't say I'm not hurt.\nother:because I am.\nego:See you later.\n"
           "ego:you'll get over it.\nother:Bye.\nstop\n\n";

    out << "@6 // I don't have it.\nother:Well, you won't be paying any fines today.\n"
           "ego:Come on, let me in. I won't do it again.\nother:Can't. Sorry.\n"
           "ego:Fine. How am I supposed to sell stuff to pay this stupid fine?\n"
           "other:Try another station, sir. This inconveinience is of your own making.\nstop\n\n";

    // Takes the full fines without testing the money again, because writePayOptions offers this
    // reply only when the money covers them. The limit of 500 looks at the money before paying and
    // changes nothing but the player's remark.
    out << "@7 // fine here's your money\nother:Excellent.\n"
        << (money < 500 ? "ego:Great. You've nearly cleared me out.\n"
                        : "ego:Well, that didn't make a dent. Get out of my way.\n")
        << "other:Thank you sir, you may now use the station trade computers freely.\nego:Marvellous.\n"
           "clearrecord\n"
        << "takemoney," << fines << ",Paying off fines\nstop\n\n";

    out << "@8 // how about a bribe?\nother:You mean you're going to bribe me with " << formatMoney(bribe) << "?\n"
        << "ego:Well, let's not say bribe. More of a gift.\nego:From me to you. How about it?\n";
    // Draws of 1 to 5 refuse and 6 to 10 accept, an even chance. As the seed is the officer's
    // name, asking the same officer again gives the same answer. An accepted bribe clears the
    // whole record for a part of the fines.
    if (chance <= 5) {
        out << "other:You make me sick. Trying to bribe an officer of the law?\n"
               "other:You've just got yourself a further $500 on top of your old fines.\n"
               "ego:What? I wasn't bribing you.\nego:That money fell out of my hand. You saw it.\n"
               "other:Don't make me slap another fine on your ass.\nego:Fine. See you around. thanks for nothing.\n";
    } else {
        out << "other:Well, they're not especially naughty crimes.\n"
            << "ego:So if I offer you this " << formatMoney(bribe) << ", it's be cool with you.\n"
            << "other:I don't see why not.\nother:Just don't do it again, ok?\nego:yes, fine.\n"
               "other:You may go past.\nego:thanks.\nclearrecord\n"
            << "takemoney," << bribe << ",Bribing an officer\n";
    }
    out << "stop\n\n";

    // Without this, later draws anywhere in the game would follow from the officer's name and
    // repeat after each such talk. It has to stay behind the last draw above.
    platform::seedRandom(platform::millisecs());
    return out.str();
}

std::string writePoliceFinesScript(const std::string& officerName) {
    // Fines, money and record are read inside the callback, when the text is made. Without a
    // player character the fines count as 0 and the crime is empty; without a ship the money is 0.
    return writeTempScript("data/scripts/temp/tsf_p", "", [&] {
        const int32_t fines = you ? you->getTotalFines() : 0;
        const int32_t money = yourShip ? yourShip->money : 0;
        // New entries are added at the end of the record, so the front one is the oldest crime
        // still listed.
        const std::string firstCrime =
            you && !you->crim_record.empty() ? platform::trim(you->crim_record.front()) : "";
        return policeFinesScript(officerName, fines, money, firstCrime);
    });
}

std::shared_ptr<topic> startPoliceFinesTopic(const std::string& officerName,
                                             const std::shared_ptr<station_person>& officer) {
    const std::string path = writePoliceFinesScript(officerName);
    // No script file means no conversation, and the caller gets null.
    if (path.empty()) return nullptr;
    return topic::Create(path, nullptr, officer, "none", 0, -1, 0);
}

void startPoliceFinesConversation(const std::shared_ptr<station_person>& officer) {
    if (officer) startPoliceFinesTopic(officer->name, officer);
}

}  // namespace game

// The five generated conversations: their scripts, the temporary files they are written to and the script
// functions that start them.
#include "game/ships/registrations.h"
#include "game/stations/generated_conversations.h"

#include <initializer_list>
#include <sstream>

#include "game/base/name_helpers.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "game/stations/conversations.h"
#include "game/base/dialogue_script.h"
#include "game/base/goods_table.h"
#include "game/stations/interior_figures.h"
#include "game/stations/lua_host_args.h"
#include "game/stations/lua_script_engine.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/stations/trade_routes.h"
#include "game/universe/random_pick.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// Where the scripts are written: the dealers' and the job seeker's, and the upgrade and trade-route talks'.
constexpr const char* kDealerScriptPrefix = "data/scripts/tsf_j";
constexpr const char* kTalkScriptPrefix = "data/scripts/tsf_";

// A script being written: one line per call and a blank line after each entry (the file gets CR LF line ends).
class Script {
public:
    // Each string passed in becomes a line of its own, unlike with an ordinary stream. Text that
    // belongs on one line has to be joined with + before it gets here.
    Script& operator<<(const std::string& line) {
        out_ << line << "\n";
        return *this;
    }
    void endEntry() { out_ << "\n"; }
    std::string text() const { return out_.str(); }

    // The reply block: one line per reply, listed from the start or hidden.
    struct Reply {
        // The number ties the reply to the entry that answers it: reply 3 leads to the entry
        // headed @3, and option-on 3 and option-off 3 refer to the same number.
        int id;
        // A reply that starts hidden has to be switched on by an option-on line in some entry
        // before the player can pick it.
        bool listed;
        std::string text;
    };
    void replies(std::initializer_list<Reply> list) {
        *this << "//begin";
        // The block is written as comment lines. A listed reply 1 becomes // [x] 1 - "Giz a job."
        // and a hidden one has a space between the brackets instead of the x.
        for (const Reply& r : list)
            *this << std::string(r.listed ? "// [x] " : "// [ ] ") + platform::intToText(r.id) + " - \"" + r.text + "\"";
        *this << "//end";
        endEntry();
    }

private:
    std::ostringstream out_;
};

// One of the texts, by one draw.
std::string oneOf(std::initializer_list<const char*> texts) {
    // The upper bound is the last index because the draw includes both ends; three texts give 0, 1
    // or 2. The list must not be empty. Exactly one number is drawn however long the list is, so
    // adding a text does not shift the count of draws that follow.
    return *(texts.begin() + platform::Rand(0, static_cast<int32_t>(texts.size()) - 1));
}

std::string agreementReply() {
    return oneOf({"Fine, let's do this.", "Ok if you're sure this will work.", "Yeah, do it."});
}

std::string greeting() { return oneOf({"other:Hey. How you doing?", "other:How can I help you?", "other:What?"}); }

// The replies offered once a dealer names the price: the refusals, and the agreement when the player can pay.
void priceOptions(Script& s, int32_t price, int32_t money) {
    // Having exactly the price is enough. At a price of 700, a player with 500 sees replies 3 and
    // 4, and one with 700 sees 4 and 5. Reply 4, the refusal, is open either way.
    if (price > money) s << "option-on 3" << "option-on 4";
    else s << "option-on 4" << "option-on 5";
}

// A dealer's entries for a player who cannot pay (3) or will not (4).
void refusalEntries(Script& s, int32_t price) {
    // Both entries are written whatever the player owns; priceOptions decides whether entry 3 can
    // be reached. The calling script must therefore give replies 3 and 4 these same meanings.
    s << "@3 // can't afford it";
    if (platform::Rand(1, 3) == 1) s << "other:Right.";
    s << "other:We're in a bit of a pickle then." << "ego:How do you mean?"
      << "other:Well, I can't provide the service if you can't provide the cash." << "other:I don't work for free you know."
      << "ego:I see. Thanks for nothing. I'll look elsewhere then." << "stop";
    s.endEntry();

    s << "@4 // no thanks anyway";
    // The price is passed in so that the second answer can repeat the sum quoted earlier. It has
    // to be the same value the caller gave in its offer.
    switch (platform::Rand(1, 5)) {
        case 1: s << "other:Just stop wasting my time then."; break;
        case 2: s << "other:I don't think " + formatMoney(price) + " is too much to ask for."; break;
        case 3: s << "other:Get out of my face if you're going to waste my time."; break;
        case 4: s << "other:I'm a very busy man."; break;
        default:
            s << "other:Leave me alone. I'm a wanted man in " + platform::intToText(platform::Rand(2, 5)) + " systems.";
    }
    s << "ego:Yeah. Right. See you around." << "other:I hope not." << "stop";
    s.endEntry();
}

std::string dealOpener() {
    return oneOf({"other:Ok, just give me a minute to setup the link....",
                  "other:I'll just take your money and it'll be done asap.",
                  "other:Good, good. You know you're doing the right thing.", "other:The wife will be pleased.",
                  "other:Excellent choice. Let's get this done."});
}

// Scripts seeded from a name leave the generator on a fixed sequence. Without this step, random
// draws made elsewhere after the talk would repeat in the same way each time that name is used.
void reseedFromClock() { platform::seedRandom(platform::millisecs()); }

// A player without a ship counts as having no money, so any price above zero leads to the replies
// for someone who cannot pay.
int32_t playerMoney() { return yourShip ? yourShip->money : 0; }

// Starts the written script with the station person of that name; an unknown person ends the game.
void startWith(const std::string& path, const std::string& name) {
    // The person is looked up before the path is tested, so an unknown name ends the game even
    // when there is no script to start. An empty path with a known person just starts nothing.
    const auto person = findStationPerson(name);
    if (!person) platform::runtimeError("Cannot find person " + name);
    if (!path.empty()) topic::Create(path, nullptr, person, "none", 0, -1, 0);
}

// The good, route and profit lines that tell of one route.
void tellRoute(Script& s, const goodTradeRoute& route) {
    // A good index out of range or a system that no longer exists becomes an empty name, so the
    // sentence is still written, only with a gap in it.
    const std::string good = isGood(route.carryingIndex) ? goodName[static_cast<std::size_t>(route.carryingIndex)] : "";
    const auto fromSystem = route.fromStation.lock(), toSystem = route.toStation.lock();
    const std::string from = fromSystem ? fromSystem->name : "", to = toSystem ? toSystem->name : "";
    switch (platform::Rand(1, 3)) {
        case 1: s << "other:If you're into " + good + " you're in for a treat."; break;
        case 2: s << "other:" + good + " are selling well at the moment."; break;
        default: s << "other:You'll want to check out " + good + ".";
    }
    switch (platform::Rand(1, 4)) {
        case 1: s << "other:The route between " + from + " and " + to + " is running hot."; break;
        case 2: s << "other:And that route is between " + from + " and " + to + ". Check it out."; break;
        case 3: s << "other:Pick some up at " + from + " and drop those bad boys off at " + to + "."; break;
        default: s << "other:Good Price- " + from + ", bad price- " + to + ".";
    }
    // The profit is mentioned about one time in three; otherwise the player learns only the good
    // and the two systems.
    if (platform::Rand(1, 3) == 1)
        s << "other:I heard the profit margin's around " + formatMoney(route.profit) + " which isn't bad.";
}

}  // namespace

// Reply 1 meets suspicion and ends the talk, while reply 2 leads to the price and, through reply
// 5, to payment and the wiped record. Nothing here is seeded from a name, so the wording can
// change from one talk to the next.
std::string crimRecordScript(int32_t fines, int32_t money) {
    Script s;
    s.replies({{1, true, "Can I get my criminal record expunged?"},
               {2, true, "Do you provide special assistance?"},
               {3, false, "No way, I can't afford that"},
               {4, false, "Pffft, I'm not paying that kind of money. I'll go elsewhere."},
               {5, false, agreementReply()}});
    s << "@S // dialog startup entry point" << greeting() << "option-on 1" << "option-on 2" << "return";
    s.endEntry();

    s << "@1 // Can I get my criminal record expunged?" << "other:What? Who the hell are you? Are you a cop?"
      << "ego:Do I look like one?" << "other:Well now that you ask, yes. Yes you do."
      << "other:I don't think we should be following this course." << "ego:Right, I see." << "stop";
    s.endEntry();

    s << "@2 // Do you provide special assistance?" << "other:Depends what you mean."
      << "ego:I'm looking to get my criminal record deleted." << "other:Well, you've come to the right place, my friend."
      << "ego:Really? Excellent. How much does it cost?"
      << "other:Depends on your circumstances. Let's have a look at your record." << "other:...";
    // The price is 20 to 40 percent of the fines, with the fraction dropped: fines of 10000 cost
    // from 2000 to 4000. It is drawn once, before the bands, because the offer, the refusal and
    // the payment must all name the same sum.
    const auto price = static_cast<int32_t>(platform::Rnd(0.2, 0.4) * fines);
    // The bands are tested from the top. Fines over 2400000 are turned away, those over 2000 are
    // called serious, zero means there is nothing to delete, and the rest, such as 1500, count as
    // mild. The two bands that turn the player away write their own stop.
    if (fines > 2400000) {
        s << "other:sweet jesus, man. There's no helping you." << "other:You'll have to go it alone."
          << "ego:thanks for nothing." << "stop";
    } else if (fines > 2000) {
        s << "other:Well, well. You seem to be in some bother."
          << "other:It's going to cost quite a bit, say " + formatMoney(price) + "."
          << "other:What do you think of that? You want me to go ahead?";
    } else if (fines == 0) {
        s << "other:you don't have a criminal record. Why are you wasting my time?" << "ego:Sorry." << "stop";
    } else {
        s << "other:It's not so bad. It'll cost you " + formatMoney(price) + "." << "other:Do you want me to do that?";
    }
    // These option lines are written for every band, also after the stop of the bands that turn
    // the player away. The opening questions are closed so that the price is not asked for again.
    s << "option-off 1" << "option-off 2";
    priceOptions(s, price, money);
    s << "return";
    s.endEntry();

    refusalEntries(s, price);

    s << "@5 // ok, let's do it." << dealOpener();
    if (platform::Rand(1, 4) == 1) s << "other:What did you do anyway?" << "ego:None of your bloody business.";
    // The spoken lines show the price through formatMoney, but the takeMoney command carries the
    // plain number, followed by a comma and the reason for the payment. The payment comes before
    // the record is wiped, and both come before the stop.
    s << "other:And... one second..." << "other:Ok, it's done." << "ego:Good. Thanks." << "other:no problem. See you around."
      << "takeMoney," + platform::intToText(price) + ",Expunging your criminal record" << "wipecrimrecord" << "stop";
    s.endEntry();
    reseedFromClock();
    return s.text();
}

// Both opening questions lead to the same offer in different words, and then share the refusals
// and the agreement. As in the criminal record talk, replies 3 and 4 are the refusals and 5 is the
// deal.
std::string changeRegScript(int32_t money) {
    Script s;
    s.replies({{1, true, "Hey, can you help me change my ship's reg?"},
               {2, true, "I have money. Can you change my ship's reg?"},
               {3, false, "Way too expensive. No thanks!"},
               {4, false, "Pffft, I'm not paying that kind of money. I'll go elsewhere."},
               {5, false, agreementReply()}});
    s << "@S // dialog startup entry point" << greeting() << "option-on 1" << "option-on 2" << "return";
    s.endEntry();
    // The price is drawn once, ahead of the entries, so that entries 1 and 2 quote the same sum
    // and entry 5 takes exactly that.
    const int32_t price = platform::Rand(500, 1000);

    s << "@1 // Hey, can you help me change my ship's reg?" << "other:Sure. You in some trouble, huh?"
      << "ego:Can you do it or not? I don't want a bloody conversation here."
      << "other:Yeah I can do it. It'll cost you though. " + formatMoney(price) + "." << "other:What do you think? Yes or no?";
    priceOptions(s, price, money);
    s << "option-off 1" << "option-off 2" << "return";
    s.endEntry();

    s << "@2 // I have money. Can you change my ship's reg?" << "other:Sure. I like hearing people have money."
      << "ego:How much are you going to charge?" << "other:" + formatMoney(price) + "." << "other:Yes or no?";
    priceOptions(s, price, money);
    s << "option-off 1" << "option-off 2" << "return";
    s.endEntry();

    refusalEntries(s, price);

    s << "@5 // ok, let's do it." << dealOpener();
    // The new registration is fixed while the script is being written, before the player has
    // agreed to anything. Keeping it in one variable makes the spoken line and the changereg
    // command name the same one.
    const std::string registration = generateShipRegistration(-1);
    s << "other:Unfortunately I can't give you a choice of your new reg." << "ego:I don't really care. Anything will do."
      << "other: Ok, let's see. Ok, I've changed it to " + registration + "." << "ego:Ok, good, thanks."
      << "other:no problem. See you around." << "takeMoney," + platform::intToText(price) + ",Changing ship red code"
      << "changereg " + registration << "stop";
    s.endEntry();
    reseedFromClock();
    return s.text();
}

std::string jobScript(const std::string& name, int32_t wage, const std::string& bestAt, const std::string& bestAt2,
                      int32_t money) {
    // Seeding from the name makes a job seeker use the same phrases each time. The result depends
    // on the order of the draws below, so an added or moved draw changes the wording of everything
    // after it.
    platform::seedRandom(seedFromString(name));
    const std::string w = platform::intToText(wage);
    Script s;
    const std::string opener =
        oneOf({"Excuse me, do you have any jobs?", "Do you have any vacancies on your ship?", "Giz a job.",
               "Got any free places on your ship?", "I'm looking for a job. You got any?",
               "I'm interested in a job. You got any?", "I want to be a space trader. You got any jobs?"});
    s.replies({{1, true, "Not really. Why, you want a job?"},
               {2, true, "Yeah, I might. Why should I hire you?"},
               {3, false, "What you best at?"},
               {4, false, "How much you want to charge?"},
               {5, false, "Ok, you're hired."},
               {6, false, "I'm not interested. See you around."},
               {7, false, "Ok, I agree."},
               {8, false, "Sorry, I don't have the money."}});
    s << "@S // dialog startup entry point" << "other:Hey. How you doing?" << "other:" + opener << "option-on 1"
      << "option-on 2" << "return";
    s.endEntry();
    // Entries 1 and 2 both end this way. The two opening replies are closed and replies 3 to 6
    // opened, so either path leads to the same interview. The helper also closes the entry, so
    // nothing more may be added to it after the call.
    const auto interviewOptions = [&s] {
        s << "option-off 1" << "option-off 2" << "option-on 3" << "option-on 4" << "option-on 5" << "option-on 6"
          << "return";
        s.endEntry();
    };

    s << "@1 // not really" << "other:Yeah. I'm looking to get off this stinking station." << "ego:Don't you like it?"
      << "other:How can you tell?";
    interviewOptions();

    s << "@2 // yeah, maybe";
    // Both bestAt and bestAt2 go into the sentences as they are, so each has to fit the grammar of
    // the lines that use it here and in entry 3.
    switch (platform::Rand(1, 5)) {
        case 1: s << "other:I'm dependable and trustful."; break;
        case 2: s << "other:I'm the best " + bestAt2 + " you'll ever see."; break;
        case 3: s << "other:I'm hard working and the a decent " + bestAt2 + "."; break;
        case 4: s << "other:If you hire me you'll see."; break;
        default: s << "other:" + bestAt + " is my life, man. My life!";
    }
    s << "ego:Really?"
      << oneOf({"other:Yep.", "other:You bet.", "other:Oh yeah.", "other:I can assure you.", "other:I'm telling the truth.",
                "other:Definitely."});
    interviewOptions();

    s << "@3 // what you best at?";
    if (platform::Rand(1, 3) == 1) s << "other:me?";
    switch (platform::Rand(1, 4)) {
        case 1: s << "other:I make a mean " + bestAt2 + "."; break;
        case 2: s << "other:" + bestAt + " is my game, baby."; break;
        case 3: s << "other:I studied " + bestAt2 + " at school but I'll do most things."; break;
        default: s << "other:" + bestAt2 + ".";
    }
    // Only the question just answered is closed, so the player can still ask about the wage, hire
    // or decline.
    s << "ego:Ok." << "option-off 3" << "return";
    s.endEntry();

    s << "@4 // how much?";
    // The wage comes in as a parameter and is not drawn here, so only the phrasing depends on the
    // name. The dollar sign is added by hand because the same plain number is reused in the
    // takeMoney command.
    switch (platform::Rand(1, 5)) {
        case 1: s << "other:I'd like no less than $" + w + ", please."; break;
        case 2: s << "other:I don't think asking for $" + w + " is too much to ask with my skills."; break;
        case 3: s << "other:I think you'll find that $" + w + " is a fair wage."; break;
        case 4: s << "other:$" + w + "."; break;
        default: s << "other:What do you say to $" + w + "?";
    }
    s << "ego:Well, sounds fair to me." << "other:It is." << "other:So what do you think?" << "option-off 4" << "return";
    s.endEntry();

    s << "@5 // you're hired."
      << oneOf({"other:Really? Thank you so much.", "other:Alright. Thanks.", "other:Oh, that's great.",
                "other:The wife will be pleased.", "other:I'll finally be able to make some money.",
                "other:I won't let you down. You'll see."})
      << "other:Do you agree to the council regulations?" << "ego:What regulations?"
      << "other:You have to pay any new employee a month's wages in advance." << "ego:And there's no way around this?"
      << "other:no. it's the rules.";
    // A player with exactly the wage can hire. Reply 6 is already open from the interview, so one
    // who is too poor can still decline with it; just 7 or 8 depends on the money. The choice uses
    // the money held when the script was written, not when the reply is picked.
    if (money < wage) s << "option-on 8";
    else s << "option-on 7" << "option-on 6";
    s << "option-off 5" << "return";
    s.endEntry();

    s << "@6 // not interested." << "other:Ok, thanks anyway." << "stop";
    s.endEntry();
    // Hiring is done by the two commands at the end: addCrew with the name after a space, and
    // takeMoney with the wage after a comma. The sum is the one tested in entry 5, so the wage
    // must not be worked out again here.
    s << "@7 // ok, I agree (hire)."
      << oneOf({"Other:thanks. I'll be on board when we undock.", "Other:Ok, I'll see you on board.",
                "Other:Awesome. I'll see you on board."})
      << "addCrew " + name << "takeMoney," + w << "stop";
    s.endEntry();
    s << "@8 // don't have that." << "Other:Ok. not problem. Thanks anyway." << "ego:Sorry about that." << "stop";
    s.endEntry();
    reseedFromClock();
    return s.text();
}

// onSale has three meanings: below zero the stock is unknown, zero means the station does not sell
// the upgrade, and above zero it does. The upgrade supplies the name, description and cost that go
// into the sentences.
std::string upgradeScript(const std::string& name, const upgrade& u, int32_t onSale) {
    platform::seedRandom(seedFromString(name));
    Script s;
    std::string opener;
    switch (platform::Rand(1, 4)) {
        case 1: opener = "You heard about that " + u.name + " upgrade you can get?"; break;
        case 2: opener = "You heard about the " + u.name + "?"; break;
        case 3: opener = "You got a " + u.name + "?"; break;
        default: opener = "I recently got myself a " + u.name + ". You heard about them?";
    }
    // Reply 5 is listed from the start, which leaves the player a way out after the questions.
    // Reply 6, the thanks, opens once entry 3 or 4 has been answered.
    s.replies({{1, true, "No, what is it?"},
               {2, true, "Yeah, I heard about it. See you around."},
               {3, false, "Is it available here?"},
               {4, false, "How much they cost?"},
               {5, true, "See you around."},
               {6, false, "Thanks for your help."}});
    s << "@S" << "other:Hey. How you doing?" << "other:" + opener << "option-on 1" << "option-on 2" << "return";
    s.endEntry();

    s << "@1";
    // The second and third phrasings run straight on into the description, so it has to read as
    // the rest of a sentence that begins with It.
    switch (platform::Rand(1, 3)) {
        case 1: s << "other:It's pretty good: " + u.desc; break;
        case 2: s << "other:It " + u.desc; break;
        default: s << "other:It's not bad at all. Apparently it " + u.desc;
    }
    // The draw is made only for upgrades that are not limited to one. The same name can therefore
    // give different wording in the later entries when the upgrade differs, because the sequence
    // moves on by one draw.
    if (u.once == 0 && platform::Rand(1, 2) == 1) s << "other:You can buy more than one, too.";
    s << "ego:Right, I'll check that out." << "option-on 3" << "option-on 4" << "option-off 1" << "option-off 2"
      << "return";
    s.endEntry();

    s << "@2"
      << oneOf({"other:Ok, man. see you around.", "other:Ok.", "other:Alright. Nice talking to you.",
                "other:Love the hat, man."})
      << "stop";
    s.endEntry();

    // Held in one constant because it ends both the unsure answer and the answer that the upgrade
    // is not sold here.
    constexpr const char* kHigherSecurity = "other:you tend to be able to find more things in higher security systems.";
    s << "@3";
    // An unknown stock gets a fixed answer with no draw, while the other two cases draw one
    // phrase. A station known not to sell the upgrade may still get a vague maybe, but is never
    // said to have it.
    if (onSale < 0) {
        s << "other:I'm not sure, you'll have to take a look." << kHigherSecurity;
    } else if (onSale > 0) {
        switch (platform::Rand(1, 4)) {
            case 1: s << "other:Yeah, you can get it here, man."; break;
            case 2: s << "other:I think I saw it last time I looked."; break;
            case 3: s << "other:Pretty sure you can, yeah."; break;
            default:
                s << "other:Definitely. I saw one before." << "other:Why, you looking to buy, my friend?"
                  << "ego:I might be.";
        }
    } else {
        s << oneOf({"other:No, not seen them here. Try some place else.", "other:Maybe. I'm not sure though.",
                    "other:No, definitely not seen them here.", "other:Nope. Not here, my friend."})
          << kHigherSecurity;
    }
    s << "option-off 3" << "option-on 6" << "return";
    s.endEntry();

    const std::string money = formatMoney(u.cost);
    s << "@4";
    switch (platform::Rand(1, 5)) {
        case 1: s << "other:I think they're somewhere in the region of " + money + "."; break;
        case 2: s << "other:When I last looked they were about " + money + "."; break;
        case 3: s << "other:You'll be looking at spending " + money + " on one."; break;
        case 4: s << "other:About " + money + ", I think."; break;
        default: s << "other:a cool " + money + " per unit.";
    }
    // Closing reply 4 stops the price from being asked twice. Reply 3 stays as it was, so the two
    // questions can be put in either order.
    s << "option-off 4" << "option-on 6" << "return";
    s.endEntry();

    s << "@5" << oneOf({"other:Yeah, see you around.", "other:Check you later."}) << "stop";
    s.endEntry();
    s << "@6"
      << oneOf({"other:No problem.", "other:Think nothing of it.", "other:Just buy me a drink next time, huh.",
                "other:See you around."})
      << "stop";
    s.endEntry();
    reseedFromClock();
    return s.text();
}

// The player's question comes from the caller, drawn before the seeding here, so it can vary while
// the seller's phrases follow the name. An empty result means there is no route to tell of, and
// the caller must not start a talk with it.
std::string tradeRouteScript(const std::string& name, const std::string& question, int32_t money) {
    platform::seedRandom(seedFromString(name));
    const auto first = pickProfitableTradeRoute();
    if (!first) return "";  // the generator stays seeded from the name
    // Draws of 10, 11 and 12 out of 12 ask for a second route, one time in four. It is looked for
    // from the system where the first one ends, so the player can fly both in a row. The result
    // may still be null.
    const auto second = platform::Rand(1, 12) >= 10 ? pickTradeRouteFrom(first->toStation.lock()) : nullptr;

    Script s;
    s.replies({{1, true, question},
               {2, false, "Ok I'll check it out, thanks."},
               {3, false, "Well, thanks for nothing."},
               {4, true, "Doesn't matter."},
               {5, false, "Ok, here's the money."},
               {6, false, "No way. Too expensive."},
               {7, false, "I don't have that."}});
    s << "// dialog script file";
    s << "@S // dialog startup entry point" << "other:hey, what can I do for you?" << "option-on 1" << "option-on 4"
      << "return";
    s.endEntry();

    s << "@1 // got some trade routes?"
      << oneOf({"other:Yeah, I just happen to have a good one for you.", "other:Maybe I got something good for you.",
                "other:I heard a little something you might be interested in.",
                "other:I dunno, man. There's some good stuff out there.",
                "other:Ok, listen up. There's one proviso... "});
    switch (platform::Rand(1, 6)) {
        case 1: s << "ego:Alright, go on."; break;
        case 2: s << "ego:Yeah."; break;
        case 3: s << "ego:It's money isn't it." << "other:It's always money, my friend."; break;
        case 4: s << "ego:Go ahead, I'm listening."; break;
        case 5: s << "ego:I'm listening."; break;
        default: s << "ego:How much do you want?";
    }
    // The tip costs 1.9 to 4.8 times the profit of the first route, plus 2 to 3 times that of a
    // second. A profit of 100 with a draw of 3.0 gives 300; a second of 80 with a draw of 2.5 adds
    // 200, making 500.
    int32_t price = platform::toInt(platform::Rnd(1.9, 4.8) * first->profit);
    if (second) price = platform::toInt(price + platform::Rnd(2.0, 3.0) * second->profit);
    const std::string cost = formatMoney(price);
    switch (platform::Rand(1, 4)) {
        case 1: s << "other:It's gonna cost you " + cost + "."; break;
        case 2: s << "other:This information comes at a price. And that price is " + cost + "."; break;
        case 3: s << "other:Put " + cost + " in my hand and we'll talk."; break;
        default: s << "other:I want " + cost + " for this information.";
    }
    s << "option-off 1" << "option-off 4";
    // Exactly the price is enough to buy. A player who is short gets only reply 7, since both
    // opening replies have just been closed.
    if (money < price) s << "option-on 7";
    else s << "option-on 5" << "option-on 6";
    s << "return";
    s.endEntry();

    s << "@2 // i'll check it" << "other:No problem. I hope it works out nice for you." << "stop";
    s.endEntry();
    s << "@3 // thanks for nothin" << "other:Hey. you paid the money. You check it out." << "stop";
    s.endEntry();
    s << "@4 // doesn't matter" << "other:Ok, come back when you want something." << "stop";
    s.endEntry();

    // This entry can be reached only through reply 5, which opens when the player has the money.
    // The routes are named here and nowhere earlier, so the player cannot learn them without
    // choosing to pay.
    s << "@5 // ok, tell me"
      << oneOf({"ego:This better be good.", "ego:I hope this is worth it.", "ego:Lay it on me. Is it good?",
                "ego:So, is this juicy?", "ego:Is it a credible source?"})
      << oneOf({"other:Oh, I think it is.", "other:It is.", "other:Of course!", "other:I promise.", "other:Yessir."});
    if (second)
        s << oneOf({"other:Bloody good.", "other:Excellent in fact.", "other:Most spectacular.",
                    "other:It'll be well worth it."});
    tellRoute(s, *first);
    // A second pick that turns out to be the first route again is not told twice. The linking
    // sentence relies on the second route starting where the first one ends.
    if (second && second != first) {
        s << "other:Then, I've also got one from there too.";
        tellRoute(s, *second);
    }
    // The payment belongs to the same entry as the tip, and reply 5 is closed with it so that the
    // price cannot be taken twice. The entry returns instead of stopping, which lets the player
    // answer with reply 2 or 3.
    s << "option-off 5" << "option-off 6" << "option-on 2" << "option-on 3"
      << "takeMoney," + platform::intToText(price) + ",trade route tip from " + name << "return";
    s.endEntry();

    s << "@6 // too expensive" << "other:Ok, come back when you got some money." << "stop";
    s.endEntry();
    s << "@7 // I don't have that"
      << oneOf({"other:Ok, come back when you got some money.", "other:You gotta have money to make it, my friend.",
                "other:Then you mustn't want the information.", "other:That's not my problem, homes.",
                "other:Fair enough. Come back when you've got some."})
      << "ego:Can't you cut me some slack?" << "other:I could but I won't." << "ego:thanks. for nothing." << "stop";
    s.endEntry();
    reseedFromClock();
    return s.text();
}

void startCrimRecordConversation(const std::string& name) {
    // Without a player person the fines count as zero, which leads to the answer that there is no
    // criminal record. Fines and money are read while the script is written, so the text holds a
    // snapshot of both.
    const std::string path = writeTempScript(
        kDealerScriptPrefix, ".tmp", [] { return crimRecordScript(you ? you->getTotalFines() : 0, playerMoney()); });
    startWith(path, name);
}

void startChangeRegConversation(const std::string& name) {
    const std::string path =
        writeTempScript(kDealerScriptPrefix, ".tmp", [] { return changeRegScript(playerMoney()); });
    startWith(path, name);
}

void createAndStartJobConversation(const std::string& name) {
    // The job seeker has to exist before the script is written, because the wage and the two skill
    // texts in it are read from that person.
    const auto seeker = createPerson(name, "none", 0, -1, 0);
    const int32_t wage = seeker->getExpectedPay();
    const std::string path = writeTempScript(kDealerScriptPrefix, ".tmp", [&] {
        return jobScript(name, wage, seeker->bestAt, seeker->bestAt2, playerMoney());
    });
    startWith(path, name);
}

void startUpgradeConversation(const std::string& name) {
    const auto u = getRandomUnfittedUpgrade();
    // When there is no unfitted upgrade to talk about, the call ends quietly: no file is written
    // and no talk begins.
    if (!u) return;
    int32_t onSale = -1;
    const auto nearest = yourShip ? yourShip->getNearestStation() : nullptr;
    // A missing ship, no nearest station or an empty upgrade list all leave onSale at -1, so the
    // speaker claims not to know. Only a station that offers something can give a plain yes or no.
    if (nearest && !nearest->upgradesAvailableToBuy.empty()) {
        onSale = 0;
        for (const auto& offered : nearest->upgradesAvailableToBuy)
            if (offered == u) onSale = 1;
    }
    const std::string path =
        writeTempScript(kTalkScriptPrefix, ".tmp", [&] { return upgradeScript(name, *u, onSale); });
    startWith(path, name);
}

void startTradeRouteConversation(const std::string& name) {
    // Set inside the callback and read after writeTempScript returns. It carries the one fact the
    // path alone does not tell: whether a route was found and the script has any text.
    bool told = false;
    const std::string path = writeTempScript(kTalkScriptPrefix, ".tmp", [&] {
        // The question must be drawn before tradeRouteScript seeds the generator. Drawn after the
        // seeding, it would be tied to the name and would also shift the draws that make up the
        // seller's answers.
        const std::string question =
            oneOf({"Know any good trade routes?", "Got anything I can use?", "I need some trade routes. Got any?",
                   "I'm looking for some trade routes. I can't seem to find any.", "Know of any trade lines I can use?",
                   "Thought you might know of a few trade routes.",
                   "Can you point me in the direction of any good routes?",
                   "I'm sorta new to trading. Got any routes I could try?",
                   "You look like the space faring kind. Any trade routes you can share?"});
        std::string text = tradeRouteScript(name, question, playerMoney());
        told = !text.empty();
        return text;
    });
    // Without a route there is nothing to say, so the talk is skipped. The person is then not
    // looked up either, and an unknown name does not end the game on this path.
    if (told) startWith(path, name);
}

namespace {

// The start function is a template argument, so each one gets a plain function of its own with the
// signature that AddFunction is given below. A sixth conversation needs only a function that takes
// a name, and one more registration.
template <void (*Start)(const std::string&)>
int startFromScript(TLuaScriptEngine& engine) {
    // All five share this reading of the arguments: one is expected, and the first is the name of
    // the station person. The function name handed to HostArgs is also the same for all of them,
    // whichever one the script called.
    Start(HostArgs(engine, "createAndStartConversation", 1).text(0));
    return 0;
}

}  // namespace

void registerGeneratedConversationFunctions(TLuaScriptEngine& engine) {
    // The strings are the names by which scripts call these functions, so renaming one here means
    // changing the scripts that use it. The C++ names can change freely.
    engine.AddFunction(startFromScript<startCrimRecordConversation>, "createAndStartCrimRecordConversation");
    engine.AddFunction(startFromScript<startChangeRegConversation>, "createAndStartChangeRegConversation");
    engine.AddFunction(startFromScript<createAndStartJobConversation>, "createAndStartJobConversation");
    engine.AddFunction(startFromScript<startUpgradeConversation>, "createAndStartUpgradeConversation");
    engine.AddFunction(startFromScript<startTradeRouteConversation>, "createAndStartTradeRouteConversation");
}

}  // namespace game

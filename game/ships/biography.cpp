// The biography phrases people are generated with: an opening, a place that completes it, a first and a second
// fact. Some facts carry a number or an aside drawn when they are chosen, and convictions name crimes of the
// crime table.
#include <span>

#include "game/ships/person.h"
#include "game/ships/small_talk.h"
#include "platform/random.h"

namespace game {
namespace {

using platform::Rand;

// A phrase: its text, then a number drawn from [low, high] and `after` when high is above 0, then one of the
// asides when there are any; or, for a conviction, "I was convicted of " + the crime table's row + ". ".
struct BioPhrase {
    const char* text = "";
    // `high` is the switch: at 0 no number is drawn, so a counted phrase needs an upper bound of
    // at least 1.
    int32_t low = 0, high = 0;
    // Joined directly to the number, so it has to bring its own leading space.
    const char* after = "";
    // A view that owns nothing: the array behind it must live as long as the phrase, as the
    // namespace-level arrays below do.
    std::span<const char* const> asides = {};
    // Any value above 0 makes the phrase a conviction, and drawPhrase then ignores the other
    // fields. Row 0 cannot be named this way.
    int32_t crimeRow = 0;
};

// The fields not named keep their defaults, so a plain phrase costs one random draw, the one that
// picks it.
constexpr BioPhrase plain(const char* text) { return {.text = text}; }
constexpr BioPhrase counted(const char* text, int32_t low, int32_t high, const char* after) {
    return {.text = text, .low = low, .high = high, .after = after};
}
// The text should end without a space, since the asides begin with one: "because of" is followed
// by " the pressure."
constexpr BioPhrase withAside(const char* text, std::span<const char* const> asides) {
    return {.text = text, .asides = asides};
}
constexpr BioPhrase conviction(int32_t crimeRow) { return {.crimeRow = crimeRow}; }

constexpr const char* kWantedAsides[] = {
    " You tell anyone or I'll kill you.",
    " Don't tell anyone please.",
    " Ah. not the best practice when trying to get hired is it?",
    " This is just between you and me, right?",
};
constexpr const char* kQuitReasons[] = {
    " the pressure.", " the constant crew irritations.", " high crew wages.", " dwindling trade routes.", " my wife.",
};

// Each opening is an unfinished sentence ending in a space, and any place may follow it. The 17
// openings and 18 places give 306 first sentences, so a new entry has to read well with all of the
// other part.
constexpr BioPhrase kOpenings[] = {
    plain("I was born "),          plain("I just killed a droid "),     plain("I was found in a box "),
    plain("I grew up "),           plain("I learned to fly "),          plain("I got married "),
    plain("I spent my childhood "), plain("I won a bet "),               plain("I lost my first ship "),
    plain("I once slept for a week "), plain("I sold my first cargo "), plain("I was arrested once "),
    plain("I met my best friend "), plain("I built my first engine "),   plain("I had my first drink "),
    plain("I nearly died "),       plain("I found religion "),
};

// These finish the opening's sentence, hence the lower-case start and the full stop.
constexpr BioPhrase kPlaces[] = {
    plain("in the back of a star-freighter."), plain("on a desert moon. "),
    plain("in an asteroid belt."),             plain("on a mining station. "),
    plain("in a docking bay. "),               plain("in a cargo hold full of fish. "),
    plain("on a police cruiser. "),            plain("under the rings of a gas giant. "),
    plain("in a refugee camp. "),              plain("on a farming colony. "),
    plain("at the edge of a nebula. "),        plain("in a station's recycling plant. "),
    plain("aboard a pirate ship. "),           plain("in zero gravity. "),
    plain("on a frozen planet. "),             plain("on a hospital ship. "),
    plain("on a dead comet. "),                plain("in a Taoist temple. "),
};

// Every entry has the same chance whatever it draws afterwards: a counted phrase with many
// possible numbers comes up no more often than a plain one.
constexpr BioPhrase kFirstFacts[] = {
    counted("I have been space trading for the last ", 2, 12, " years."),
    counted("I've been working in space for the last ", 2, 14, " years."),
    withAside("I used to be wanted by the police but changed my ID.", kWantedAsides),
    withAside("I used to be a ship captain but quit because of", kQuitReasons),
    plain("I can fly anything with a split drive. "),
    plain("I don't like talking about my past. "),
    plain("I have three kids on three different stations. "),
    plain("I once hauled ore for the Corporate Union. "),
    plain("My father was a police pilot. "),
    plain("I never learned to read star charts. "),
    plain("I collect old ship registrations. "),
    plain("I have never set foot on a planet. "),
    plain("My best friend is a replicant. "),
    plain("I am saving up for my own ship. "),
    plain("I was a miner until the belt ran dry. "),
    plain("I can fix any engine with a spanner and a swear word. "),
    plain("I owe money to people you do not want to owe money to. "),
    plain("I have been to every system in the galaxy. Twice. "),
    plain("I used to sing in a station bar. "),
    plain("I lost an eye in a docking accident. "),
    plain("I was raised by Taoists. "),
    plain("I am afraid of the dark. Bad thing, out here. "),
    plain("I once won a ship in a card game. "),
    plain("I don't trust anyone who smiles too much. "),
    plain("I have crewed on eleven ships and lost none. "),
    plain("I drink too much zonk cola. "),
};

// The convictions refer to the crime table by row number, so reordering that table changes what
// these people confess to without any error here. The notes beside the rows must then be updated
// too.
constexpr BioPhrase kSecondFacts[] = {
    counted("I have been convicted of ", 15, 101, " counts of junk tipping. "),
    counted("I have been convicted of ", 3, 18, " minor piracy offences. "),
    conviction(10),  // smashing docking lights
    conviction(7),   // littering stations
    conviction(18),  // not liking toast
    conviction(22),  // not paying bar tab
    conviction(13),  // invalid docking procedure
    conviction(17),  // double parking
    plain("My record is clean. Mostly. "),
    plain("I never miss a payday. "),
    plain("I work hard and I don't complain. "),
    plain("I'm the best at what I do. "),
    plain("I'm looking for a steady crew. "),
    plain("I get space sick in nebulae. "),
    plain("I like quiet captains. "),
    plain("I've never lost a cargo. "),
    plain("I don't work for pirates. Anymore. "),
    plain("I can shoot straight when it counts. "),
    plain("I sleep with my boots on. "),
    plain("I'm good with droids. "),
    plain("I've got a bad knee but a good feel for ships. "),
    plain("I'm done with running. "),
};

// Draws one phrase of the part (Rand(1, count)) and whatever the phrase draws itself.
std::string drawPhrase(std::span<const BioPhrase> part) {
    // Rand includes both ends, so 17 openings give 1 to 17 and, less one, the indexes 0 to 16. The
    // size comes from the array itself, so entries can be added freely, but a part must not be
    // empty.
    const BioPhrase& phrase = part[Rand(1, static_cast<int32_t>(part.size())) - 1];
    // The row is lowered because it lands in the middle of a sentence. Returning here means that a
    // conviction draws neither number nor aside.
    if (phrase.crimeRow > 0) return "I was convicted of " + platform::lower(crimeTableRow(phrase.crimeRow)) + ". ";
    std::string text = phrase.text;
    if (phrase.high > 0) text += platform::intToText(Rand(phrase.low, phrase.high)) + phrase.after;
    // A second draw picks the aside. Phrases thus use one or two random numbers, and changing an
    // entry's kind shifts the random values that come after it.
    if (!phrase.asides.empty()) text += phrase.asides[Rand(1, static_cast<int32_t>(phrase.asides.size())) - 1];
    return text;
}

}  // namespace

// Overwrites the four output strings with the parts and returns them joined. Nothing is put
// between the parts, so the spacing comes from the phrases themselves. The facts come from two
// separate tables, which keeps one entry from being drawn twice in a biography.
std::string composeBio(const std::string& /*name*/, std::string& opening, std::string& place, std::string& firstFact,
                       std::string& secondFact) {
    // The parts are drawn in separate statements to fix their order. Calls inside one sum could be
    // evaluated in any order, and the same random sequence could then give another biography.
    opening = drawPhrase(kOpenings);
    place = drawPhrase(kPlaces);
    firstFact = drawPhrase(kFirstFacts);
    secondFact = drawPhrase(kSecondFacts);
    return opening + place + firstFact + secondFact;
}

// Sizes in the order composeBio draws the parts. They count table entries, not the texts possible
// once numbers and asides are added.
std::vector<size_t> biographyPartSizes() {
    return {std::size(kOpenings), std::size(kPlaces), std::size(kFirstFacts), std::size(kSecondFacts)};
}

}  // namespace game

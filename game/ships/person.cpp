// People: generation from the name, skills and pay, the criminal record, contacts and their save form, and the
// crew card. Also the crime table and the six story characters, whose values are fixed.
#include "game/ships/person.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "game/base/pick_random_file.h"
#include "game/base/sprite_file_name.h"
#include "game/ui_kit/notifications.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/graphics_mode.h"
#include "game/base/input_sampling.h"
#include "game/base/name_helpers.h"
#include "game/base/resources.h"
#include "game/base/text_helpers.h"
#include "game/ships/small_talk.h"
#include "game/ships/station.h"
#include "game/ships/station_lookup.h"
#include "game/base/story_state.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/stream.h"

namespace game {
namespace {

using platform::Rand;

// Row n of the table sits at index n - 1. None of these texts holds a "$", so a crime drawn from
// here adds nothing to getTotalFines. The order of the rows decides which crime a seeded name
// draws, so moving or inserting one changes the records of generated people, and a new length must
// be matched by the 25 in crimeTableRow and drawCrime.
constexpr const char* kCrimeTable[25] = {
    "SPITTING AT BABOONS",
    "INSULTING AN ACTURIAN MEGA DONKEY",
    "HUMMING KIKI VORNE SONGS IN A DOCKING QUEUE",
    "MINOR SHOPLIFTING",
    "GBH INVOLVING A GREY",
    "MINOR PIRATE OFFENSES",
    "LITTERING STATIONS",
    "CAUGHT EYEBALLING A VISOR BEAST",
    " COUNTS OF LITTERING",  // row 9: preceded by a count of 2 to 6
    "SMASHING DOCKING LIGHTS",
    "INVALID SPACE TAX",
    "LANDING WITHOUT A PERMIT",
    "INVALID DOCKING PROCEDURE",
    "FAILING TO PAY DOCKING FEE",
    "LOVING CATS TOO MUCH",
    "LOITERING AT STATIONS",
    "DOUBLE PARKING",
    "NOT LIKING TOAST",
    "PREFERRING RIVAL FACTIONS",
    "ADMIRING RIVAL FACTIONS",
    "HANDLING ILLEGAL GOODS",
    "NOT PAYING BAR TAB",
    "STREAKING AT ZERO G GAME",
    "NOT CARRYING INTERGALACTIC ID",
    "ADMIRING FEMALE BODYBUILDERS",
};
// A row number counted from 1, like the argument of crimeTableRow, so it stands for index 8.
constexpr int32_t kCountedLitteringRow = 9;

// Drawn with Rand(0, 4), so the bounds there must follow the length. "space bum" is left out
// because generate gives it by a separate roll.
constexpr const char* kDrawnJobs[5] = {"captain", "engineer", "pilot", "navigator", "tactical"};

// The four crew skills as a noun and as a post, by skill index - 1.
constexpr struct {
    // Copied into bestAt by getExpectedPay.
    const char* noun;
    // Copied into bestAt2 by getExpectedPay.
    const char* post;
    // The row label on the crew card.
    const char* label;
} kCrewSkills[4] = {
    {"PILOTING", "PILOT", "PILOTING:"},
    {"NAVIGATING", "NAVIGATOR", "NAVIGATING:"},
    {"ENGINEERING", "ENGINEER", "ENGINEERING:"},
    {"TACTICAL", "TACTICAL OFFICER", "TACTICAL:"},
};

// The story characters: fixed age, crew skills, biography line and gender in place of the drawn ones.
constexpr struct {
    // Compared with the lowered name of the person, so a capital letter here would keep the entry
    // from ever matching.
    const char* name;  // lower case
    int32_t age;
    // In the order piloting, navigating, engineering, tactical, because generate copies them to
    // skill[1] up to skill[4] by position.
    int32_t skills[4];
    const char* bio;
    int32_t gender;
} kStoryCharacters[6] = {
    {"orsel line", 24, {62, 48, 35, 71}, "I pour the zonk cola here and listen more than I talk.", 0},
    {"kade gerihge", 22, {88, 74, 41, 55},
     "I fly anything with a split drive and owe money to everyone who ever lent me some.", 0},
    {"mira vansk", 25, {45, 91, 60, 38}, "I have charted nine nebulae that nobody asked me to chart.", 1},
    {"tobias quell", 19, {33, 40, 97, 30}, "I rebuilt my first warp coil at twelve. It only exploded a little.", 0},
    {"ilse arrowin", 21, {70, 52, 44, 93},
     "Station security trained me. I left when they asked me to stop enjoying it.", 1},
    {"juno reyk", 23, {58, 66, 72, 64}, "", 1},
};

// The contact separator " ¬ " (the sign is Latin-1 0xAC).
constexpr const char* kContactSeparator = " \xAC ";

// Story characters whose portrait is always their own character file, not one picked by the name.
constexpr struct {
    // Compared with the lowered name, so it has to stay in lower case to match.
    const char* name;  // lower case
    const char* file;
} kFixedPortraits[3] = {
    {"orsel line", "data/stations/special characters/PlotPasswordGuy_50x108_4.person"},
    {"marlo venn", "data/stations/special characters/marlo_50x108_1.person"},
    {"iska dorr", "data/stations/special characters/iska_50x108_1.person"},
};

// A portrait strip whose file name gives its frame size and count; nullptr for no file or a name without them.
platform::ImagePtr loadPortraitStrip(const std::string& file) {
    // Covers the case where the folder pick produced no file.
    if (file.empty()) return nullptr;
    const SpriteFileName strip = parseSpriteFileName(file);
    // The strip is cut into frames by these three numbers, so a name that does not yield all of
    // them positive is refused before loading.
    if (strip.frameWidth <= 0 || strip.frameHeight <= 0 || strip.frameCount <= 0) return nullptr;
    return platform::loadAnimImage(file, strip.frameWidth, strip.frameHeight, 0, strip.frameCount);
}

// The test is by name, ignoring case, and not by object: a second person with the player's name
// counts as the player too. While `you` is null nobody does.
bool isPlayerCharacter(const std::string& name) { return you && equalsIgnoreCase(you->name, name); }

// The index of the first contact containing the name (both lower-cased); -1 when none does.
int32_t findContact(const platform::TextList& contacts, const std::string& contactName) {
    // The match is on any part of the whole entry, info text included, so a short name can hit
    // another person's contact: "ann" is found in "joanna". instr counts positions from 1 and
    // gives 0 for no match, hence the test against 0.
    const std::string part = platform::lower(contactName);
    for (size_t i = 0; i < contacts.size(); ++i)
        if (platform::instr(platform::lower(contacts[i]), part) > 0) return static_cast<int32_t>(i);
    return -1;
}

// The fine of one record line: the whole number after its first "$" (blanks, a sign, digits, as textToInt reads
// it), 0 without one. It is read digit by digit up to kLargestFine, so that no number of digits wraps; a negative
// number is no fine.
int64_t fineOf(std::string_view entry) {
    // Only the first "$" counts, so a line with two amounts is fined by the first: "WANTED
    // DEAD/ALIVE - $1000000" gives 1000000.
    const size_t dollar = entry.find('$');
    if (dollar == std::string_view::npos) return 0;
    std::string_view number = entry.substr(dollar + 1);
    // With nothing but blanks left, find_first_not_of gives npos; the min turns that into the full
    // length, since removing more than the view holds is undefined behaviour.
    number.remove_prefix(std::min(number.find_first_not_of(" \t\n\v\f\r"), number.size()));
    if (!number.empty() && number.front() == '-') return 0;
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    int64_t fine = 0;
    for (const char c : number) {
        // The first character that is not a digit ends the number, so "$1,500" is read as 1 and
        // "$250 DUE" as 250.
        if (c < '0' || c > '9') break;
        // Capping after each digit keeps fine at 1000000 or less before the next multiplication,
        // so the largest value formed here is 10000009. "$2500000" reaches 250000, then 2500000,
        // and is held to 1000000.
        fine = std::min(fine * 10 + (c - '0'), kLargestFine);
    }
    return fine;
}

}  // namespace

std::string crimeTableRow(int32_t row) {
    // An out-of-range row gives an empty text instead of reading past the table.
    if (row < 1 || row > 25) return "";
    // This row takes one more number from the shared generator than the others, so it also shifts
    // what a seeded person draws afterwards. A count of 4 gives "4 COUNTS OF LITTERING"; the space
    // comes from the table text.
    if (row == kCountedLitteringRow) return platform::intToText(Rand(2, 6)) + kCrimeTable[row - 1];
    return kCrimeTable[row - 1];
}

std::string drawCrime() { return crimeTableRow(Rand(1, 25)); }

std::shared_ptr<man> createPerson(const std::string& name, const std::string& job, int32_t age, int32_t gender,
                                  int32_t unused) {
    // The name has to be set before generate runs, because the seed is computed from it.
    auto person = std::make_shared<man>();
    person->name = name;
    person->generate(job, age, gender, unused);
    return person;
}

// Everything drawn here comes from one seeded sequence, so the order and number of the Rand calls
// are part of the result: adding, removing or moving one changes the people generated for existing
// names. The arguments matter as well. A given age or job skips its draws, so the same name can
// then get other money and skills than with 0 and "none".
void man::generate(const std::string& givenJob, int32_t givenAge, int32_t givenGender, int32_t /*unused*/) {
    platform::seedRandom(seedFromString(name));
    age = givenAge == 0 ? Rand(18, 45) : givenAge;
    gender = givenGender == -1 ? 0 : givenGender;
    convFACTS[kTalkSpoke] = 0;
    convFACTS[kTalkSinceSubject] = -999;  // the first subject is a greeting
    money = Rand(500, 2500);
    if (givenJob == "none") {
        // Both draws belong to the "none" case: one of five jobs, then a one in twenty chance that
        // "space bum" replaces it.
        job = kDrawnJobs[Rand(0, 4)];
        if (Rand(1, 20) == 1) job = "space bum";
    } else {
        job = givenJob;
    }

    // One floor shared by most skills, so a person is better or worse overall. With a base of 12,
    // each skill below is drawn from 12 to 95 and lands between 17 and 100.
    const int32_t base = Rand(0, 20);
    // Slots 6 to 10 are not written here and keep their values, which are 0 in a new person.
    for (int i : {1, 2, 3, 4, 5, 11}) skill[i] = Rand(base, 95) + 5;
    skill[12] = Rand(base, 100) + 5;
    // The only skill drawn without the shared floor; it runs from 0 to 20.
    skill[13] = Rand(-10, 10) + 10;
    for (int i = 14; i <= 19; ++i) skill[i] = Rand(base, 95) + 5;

    const bool player = isPlayerCharacter(name);
    if (Rand(1, 5) == 1 && !player) {
        // Emptied first so that generating the same person again does not append to the old
        // record. The same crime may be drawn more than once.
        crim_record.clear();
        const int32_t crimes = Rand(1, 4);
        for (int32_t i = 0; i < crimes; ++i) crim_record.push_back(drawCrime());
    }
    if (!player) {
        // composeBio needs these four strings for its call; only its return value is kept here.
        std::string opening, place, firstFact, secondFact;
        bio = composeBio(name, opening, place, firstFact, secondFact);
    }

    // This comes after all the draws so that the fixed values win. Only age, the four crew skills,
    // biography and gender are replaced; money, job and the other skills stay as drawn from the
    // name.
    const std::string key = platform::lower(name);
    for (const auto& character : kStoryCharacters) {
        if (key != character.name) continue;
        age = character.age;
        for (int i = 0; i < 4; ++i) skill[kPiloting + i] = character.skills[i];
        bio = platform::upper(character.bio);
        gender = character.gender;
    }
    // The generator is shared, so without this the rest of the game would continue the sequence
    // fixed by this person's name and repeat itself after each generation.
    platform::seedRandom(platform::millisecs());
}

int32_t man::getSkill(int32_t withFifth) const {
    return skill[kPiloting] + skill[kNavigating] + skill[kEngineering] + skill[kTactical] +
           (withFifth != 0 ? skill[kFifthSkill] : 0);
}

// Besides returning the pay, this refreshes bestAt and bestAt2, which is why it is not const.
// Skills of 45, 91, 60 and 38 give "NAVIGATING", "NAVIGATOR" and a pay of 364.
int32_t man::getExpectedPay() {
    int best = kPiloting;
    for (int i = kNavigating; i <= kTactical; ++i)
        if (skill[i] > skill[best]) best = i;
    // Skill indexes start at 1 and the table at 0, hence best - 1.
    bestAt = kCrewSkills[best - 1].noun;
    bestAt2 = kCrewSkills[best - 1].post;
    return 4 * skill[best];
}

// The mark in flashyWhich follows from which of the two methods is called, not from the sign of
// amount.
void man::moreReliable(float amount) {
    reliable += amount;
    flashyStart = platform::millisecs();
    flashyWhich = 1;
}

void man::lessReliable(float amount) {
    reliable -= amount;
    flashyStart = platform::millisecs();
    flashyWhich = -1;
}

void man::complainAboutPay(int32_t level) const {
    if (level == 0)
        postInformation(name + ": I have to complain about my pay. I don't think it's fair.", 0, 0);
    else
        postInformation(name + ": I don't like my pay at at captain. If you don't change it, I'll quit.", 0, 0);
}

// Entries without a "$" add 0. The final cap matters only for very long records: 3000 entries at
// the largest fine make 3000000000, which is returned as 2147483647.
int32_t man::getTotalFines() const {
    int64_t total = 0;
    for (const std::string& entry : crim_record) total += fineOf(entry);
    return static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

// Only stores the line, replacing whatever goingToSAy held before.
void man::sayTo(const std::string& topic, const man& /*other*/) { goingToSAy = smallTalkLine(topic); }

int32_t man::ContactExists(const std::string& contactName) const {
    return findContact(contacts, contactName) >= 0 ? 1 : 0;
}

// There is no check for an existing entry, so adding the same name twice gives two entries.
// ContactExists answers that question beforehand.
void man::addContact(const std::string& contactName, const std::string& info) {
    contacts.push_back(contactName + kContactSeparator + info);
    notifyImage(youInfoImage, 2500);
    postInformation("a new contact has become available. " + contactName + " - " + info +
                        " can be viewed from your contact list.",
                    0, 0);
}

// Goes from the name to the story person's record, from its statName to the station, and from
// there to the system, then hands the text to addContact. An unknown person ends it silently.
void man::makeContactAvailable(const std::string& contactName) {
    const auto& people = missionAddPeople;
    const auto record = std::find_if(people.begin(), people.end(), [&](const addPersonProtocol1& person) {
        return equalsIgnoreCase(person.name, contactName);
    });
    if (record == people.end()) return;
    const auto where = findStationByName(record->statName);
    if (!where) return;  // findStationByName has logged the missing station
    // The station holds its system by a weak reference, which may have expired; the info then
    // carries an empty system name.
    const auto starSystem = where->sys.lock();
    addContact(contactName, where->name + " in " + (starSystem ? starSystem->name : std::string()));
}

// One call erases one entry, so a contact added twice is still there afterwards.
void man::removeContact(const std::string& contactName) {
    if (const int32_t i = findContact(contacts, contactName); i >= 0) contacts.erase(contacts.begin() + i);
}

void man::checkContacts(const std::string& contactName) { removeContact(contactName); }

// The three lists are written one after another with nothing here to tell them apart, so
// loadContacts must read them in exactly this order.
void man::saveContacts(platform::Stream& stream) const {
    stream.writeTextList(contacts);
    stream.writeTextList(successfullyCompletedMissions);
    stream.writeTextList(failedMissions);
}

void man::loadContacts(platform::Stream& stream) {
    contacts.clear();
    successfullyCompletedMissions.clear();
    failedMissions.clear();
    stream.readTextList(contacts);
    stream.readTextList(successfullyCompletedMissions);
    stream.readTextList(failedMissions);
    // Contacts saved by older versions name the script folder's file with its letters swapped.
    for (std::string& contact : contacts)
        if (platform::instr(contact, "data/scripts/plot/gerihge/gerighe1.ovl") > 0)
            contact = platform::replace(contact, "gerighe1", "gerihge1");
}

// Contacts are not touched here, nor is anything that generate filled in apart from the criminal
// record.
void man::setupYou() {
    crim_record.clear();
    successfullyCompletedMissions.clear();
    failedMissions.clear();
}

// rowY runs down the card: each part draws at it and then moves it on, so leaving out the title or
// the pay row pulls the rest up without gaps.
void man::drawSmallInfo(int32_t x, int32_t y, int32_t width, int32_t height, int32_t box, int32_t compact) {
    constexpr int32_t kRowGap = 8, kValueOffset = 140, kBarWidth = 40, kBarHeight = 8;
    // Kept so that the caller's alpha can be put back after the box and its colour at the end.
    const platform::DrawState before = platform::currentDrawState();
    const float left = static_cast<float>(x + 5);
    float rowY = static_cast<float>(y);
    if (!compact) {
        if (box) {
            platform::setColor(0, 0, 0);
            platform::setAlpha(0.97f);
            platform::drawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                               static_cast<float>(height));
            platform::setColor(255, 255, 255);
            drawRectOutline(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                            static_cast<float>(height), 1);
            // Put back before any text is drawn, so the box's 0.97 applies to the box and its
            // outline only.
            platform::setAlpha(before.alpha);
        }
        platform::setColor(255, 255, 255);
        platform::setFont(bigFont);
        const std::string title = platform::upper(name);
        drawShadowText(title, left, rowY + 5);
        rowY += 5 + static_cast<float>(platform::textHeight(title) + kRowGap);
    }
    platform::setFont(smallFont);
    platform::setColor(255, 255, 255);
    // Measured after smallFont is set, since the height depends on the current font.
    const float rowStep = static_cast<float>(platform::textHeight("A") + kRowGap);
    // Called for the player character too, although the pay row is then skipped: the call is what
    // fills bestAt for the row below it.
    const int32_t pay = getExpectedPay();
    const auto textRow = [&](const std::string& label, const std::string& value) {
        drawShadowText(label, left, rowY);
        drawShadowText(value, left + kValueOffset, rowY);
        rowY += rowStep;
    };
    if (!isPlayerCharacter(name)) textRow("EXPECTED PAY:", "$" + platform::intToText(pay));
    textRow("BEST AT:", bestAt);

    // -1 means no bar is under the mouse; 0 could not serve, being a possible skill value.
    int32_t hoveredSkill = -1;
    for (int i = 0; i < 4; ++i) {
        const int32_t value = skill[kPiloting + i];
        const float barX = left + kValueOffset, barY = rowY + 1;
        drawShadowText(kCrewSkills[i].label, left, rowY);
        platform::setColor(100, 100, 100);
        drawRoundedBoxTinted(barX, barY, kBarWidth, kBarHeight, static_cast<float>(value));
        platform::setColor(255, 255, 255);
        if (mouseInRect(barX, barY, kBarWidth, kBarHeight)) hoveredSkill = value;
        rowY += rowStep;
    }
    // Drawn after the loop so that later rows do not cover the box.
    if (hoveredSkill >= 0) {
        const std::string percent = platform::left(platform::intToText(hoveredSkill), 4) + "%";
        const auto mx = static_cast<float>(platform::mouseX()) + 10, my = static_cast<float>(platform::mouseY());
        platform::setColor(0, 0, 0);
        // The box is 6 wider and 4 higher than the text, which is drawn 3 in and 2 down, leaving
        // an equal margin on opposite sides.
        platform::drawRect(mx, my, static_cast<float>(platform::textWidth(percent) + 6),
                           static_cast<float>(platform::textHeight(percent) + 4));
        platform::setColor(255, 255, 255);
        platform::drawText(percent, mx + 3, my + 2);
    }
    platform::setColor(before.red, before.green, before.blue);
}

// Fixed portraits return before the generator is touched. For anyone else the lowered name seeds
// it, so the spelling's case does not change the portrait, though changing the files in the folder
// can.
platform::ImagePtr loadPersonPortrait(std::string_view personName) {
    const std::string lowerName = platform::lower(personName);
    for (const auto& fixed : kFixedPortraits)
        if (lowerName == fixed.name) return loadPortraitStrip(fixed.file);
    platform::seedRandom(seedFromString(lowerName));
    // "officer" anywhere in the name selects the police folder.
    const std::string file = pickRandomFile(lowerName.find("officer") != std::string::npos
                                                ? "data/stations/police"
                                                : "data/stations/standing_at_bar");
    // Ends the sequence fixed by the name, so that later draws elsewhere do not follow from whose
    // portrait was loaded.
    platform::seedRandom(platform::millisecs());
    return loadPortraitStrip(file);
}

}  // namespace game

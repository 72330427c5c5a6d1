// People (class `man`): the player character `you`, the crew of the player's ship, station people and mission
// contacts. A person is generated from its name alone: the shared random generator is seeded from the name, so
// the same name always gives the same age, skills, job, money, criminal record, biography and portrait.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/image.h"
#include "platform/text.h"

namespace platform {
class Stream;
}

namespace game {

class station_person;

// Indexes of the skill array: the four crew skills, a fifth counted on request, and the character values that
// steer small talk (see small_talk.h).
inline constexpr int kPiloting = 1, kNavigating = 2, kEngineering = 3, kTactical = 4, kFifthSkill = 5;

// Indexes of convFACTS, the small-talk state.
inline constexpr int kTalkSpoke = 1;         // 2 right after speaking or being addressed; 0 when free
inline constexpr int kTalkSinceSubject = 2;  // frames since the last subject started; -999 for a new person
inline constexpr int kTalkDelay = 3;         // frames before goingToSAy is spoken
inline constexpr int kTalkSubject = 7;       // the current subject code

// The largest fine the game writes into a criminal record: the top of the police's officer-kill ladder,
// "WANTED DEAD/ALIVE - $1000000". Every other line the game writes fines less (the carriers' crimes up to
// $20000, attacking an officer $1500, dumping near a station $500, an unpaid docking fee $250).
inline constexpr int64_t kLargestFine = 1000000;

class man {
public:
    // Fills the person from its name: age (Rand(18, 45) when `age` is 0), gender (0 for -1), money, job ("none"
    // draws one), skills, a criminal record one time in five and a biography (neither for the player character),
    // and the fixed values of the story characters. Reseeds the generator from the clock afterwards.
    void generate(const std::string& givenJob, int32_t givenAge, int32_t givenGender, int32_t unused);

    // Skills 1 to 4, plus skill 5 when `withFifth` is not 0.
    int32_t getSkill(int32_t withFifth) const;
    // 4 x the best of skills 1 to 4 (ties keep the lower index); sets bestAt and bestAt2 to that skill's texts.
    int32_t getExpectedPay();
    void moreReliable(float amount);
    void lessReliable(float amount);
    // Posts the person's complaint about their pay on the ticker: mild at level 0, a threat to quit otherwise.
    void complainAboutPay(int32_t level) const;
    // The sum of the fines of the criminal record: the number after "$" in each entry (0 without one), each
    // held to 0..kLargestFine and summed in 64 bits, the total held to the int32 range of the money it is paid
    // from. A record from a hand-edited save or a script's text may hold any number; none counts as a negative
    // fine (paying would give the player money) or as more than the game ever fines.
    int32_t getTotalFines() const;
    // Prepares the person's next small-talk line on `topic`; the other person is not used.
    void sayTo(const std::string& topic, const man& other);

    // Contacts are texts name + " ¬ " + info; names are matched as lower-case parts of the entries.
    int32_t ContactExists(const std::string& contactName) const;
    // Appends the contact, makes the player-information button pulse and tells the player on the ticker.
    void addContact(const std::string& contactName, const std::string& info);
    // Adds the story person of that name as a contact at its station ("station in system"); nothing when the
    // story director has no such person or its station cannot be found.
    void makeContactAvailable(const std::string& contactName);
    // Removes the first contact that contains the name; checkContacts does the same.
    void removeContact(const std::string& contactName);
    void checkContacts(const std::string& contactName);

    // The player character's lists in the save game: contacts, completed missions, failed missions, each a
    // 32-bit count and that many sized strings. Loading empties the three lists first and stops at the first
    // entry a damaged stream cannot give whole.
    void saveContacts(platform::Stream& stream) const;
    void loadContacts(platform::Stream& stream);

    // New empty criminal record and mission lists (the new-game code calls it for `you`).
    void setupYou();

    // The crew card at (x, y): unless compact, an optional box and the name; then the expected pay (not for the
    // player character), the best skill and a tinted bar per crew skill.
    void drawSmallInfo(int32_t x, int32_t y, int32_t width, int32_t height, int32_t box, int32_t compact);

    std::string name;
    int32_t money = 0;
    std::array<int32_t, 20> shares{};
    std::string bio;
    platform::TextList poss;
    platform::TextList contacts;
    int32_t kills = 0;
    std::array<int32_t, 20> skill{};
    std::array<int32_t, 15> convFACTS{};
    std::string goingToSAy = "silence";
    int32_t age = 0;
    int32_t gender = 0;  // 0 male, otherwise female
    std::string job;
    float reliable = 0.5f;
    float captainLike = 50.0f;
    std::string bestAt;   // "PILOTING", "NAVIGATING", "ENGINEERING" or "TACTICAL"
    std::string bestAt2;  // "PILOT", "NAVIGATOR", "ENGINEER" or "TACTICAL OFFICER"
    platform::ImagePtr image;
    std::string timeOnBoard;
    std::shared_ptr<station_person> lastPersonYouTalkedToWas;
    platform::TextList recentlyAcceptedMissions;
    int32_t lootedDerelicts = 0;
    int32_t flashyStart = 0;  // ms of the last reliability change
    int32_t flashyWhich = 0;  // 1 after a rise, -1 after a fall
    std::string flashyWhom;
    platform::TextList crim_record;
    platform::TextList successfullyCompletedMissions;
    platform::TextList failedMissions;
};

// The player character; null before the first game.
inline std::shared_ptr<man> you;
// The player's name as shown.
inline std::string captainName;

// A new person of that name, generated (the last argument is not used).
std::shared_ptr<man> createPerson(const std::string& name, const std::string& job, int32_t age, int32_t gender,
                                  int32_t unused);

// One crime of the crime table, drawn from the shared generator (Rand(1, 25), and the count of a littering
// row); the bio reader draws its criminal records with it too.
std::string drawCrime();
// Row 1..25 of the crime table; the counted littering row draws its count.
std::string crimeTableRow(int32_t row);

// The animated portrait of a person (the same name always gets the same portrait): a strip of a police folder for
// officers, else of the bar folder; null when the folder holds none.
platform::ImagePtr loadPersonPortrait(std::string_view personName);

}  // namespace game

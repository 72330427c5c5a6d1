// People: generation from the name, the player character, pay and fines, contacts and their save form, and
// the crew card.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <string>

#include "game/ships/ship_lists.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/stations/story_director.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/game_data.h"
#include "tests/game/scripted_input.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

// Everything generation decides.
void expectSamePerson(const man& a, const man& b) {
    // EXPECT rather than ASSERT is used throughout, so one differing field doesn't hide the
    // others. The name itself is not compared, only what is derived from it.
    EXPECT_EQ(a.age, b.age);
    EXPECT_EQ(a.gender, b.gender);
    EXPECT_EQ(a.skill, b.skill);
    EXPECT_EQ(a.job, b.job);
    EXPECT_EQ(a.money, b.money);
    EXPECT_EQ(a.crim_record, b.crim_record);
    EXPECT_EQ(a.bio, b.bio);
}

// These tests work on globals: you, missionAddPeople and the ship lists. TempFolderTest gives each
// test a folder for the files it copies or writes.
class PersonTest : public TempFolderTest {
protected:
    void TearDown() override {
        // A you left behind would change later tests, because createPerson gives no record or
        // biography to a name that matches it. The lists are emptied before the base class cleans
        // up.
        you.reset();
        missionAddPeople.clear();
        currentShips.clear();
        specialShips2.clear();
        TempFolderTest::TearDown();
    }
};

TEST_F(PersonTest, TheSameNameGivesTheSamePerson) {
    for (const char* name : {"Ada Quist", "BO FERRAN", "Cyd Marrow"}) {
        const auto first = createPerson(name, "none", 0, -1, 0);
        platform::seedRandom(12345);  // whatever the generator holds before
        const auto second = createPerson(name, "none", 0, -1, 0);
        expectSamePerson(*first, *second);
        EXPECT_FALSE(first->bio.empty());
    }
    // Afterwards the generator runs from the clock again.
    platform::FakeClock clock(123456789);
    // The state must equal the clock's value exactly, so reseeding has to be the last thing
    // createPerson does with the generator. One draw after it would move the state on and fail the
    // check.
    createPerson("Ada Quist", "none", 0, -1, 0);
    EXPECT_EQ(platform::randomState(), 123456789);
}

// Three story characters always show their own character file; anybody else gets a portrait picked by the
// name from the bar folder, here left out, so only the story characters get one.
TEST_F(PersonTest, StoryCharactersHaveTheirOwnPortraits) {
    testing::copyGameData("data/stations/special characters");
    struct Case {
        const char* name;
        int frames;
    };
    // The names come in mixed, upper and lower case, because the lookup has to ignore case. The
    // frame counts differ per character, so a mix-up between the files shows as well.
    for (const Case& c : {Case{"Orsel Line", 4}, Case{"MARLO VENN", 1}, Case{"iska dorr", 1}}) {
        SCOPED_TRACE(c.name);
        const auto portrait = loadPersonPortrait(c.name);
        // ASSERT stops the test here, since the checks below dereference the portrait.
        ASSERT_TRUE(portrait);
        EXPECT_EQ(portrait->frameCount(), c.frames);
        EXPECT_EQ(portrait->width(), 50);
        EXPECT_EQ(portrait->height(), 108);
    }
    EXPECT_FALSE(loadPersonPortrait("Ada Quist"));
}

// The name fixes the seed, so these 400 people are the same on each run and the shares counted at
// the end don't vary between runs.
TEST_F(PersonTest, GenerationStaysInItsRanges) {
    const std::set<std::string> jobs = {"captain", "engineer", "pilot", "navigator", "tactical", "space bum"};
    int withRecord = 0, bums = 0;
    for (int i = 0; i < 400; ++i) {
        // The job "none", the age 0 and the gender -1 leave these values to generation, and the
        // gender then comes out as 0. Real values are kept as given, as the last block of this
        // test shows.
        const auto p = createPerson("Person " + std::to_string(i), "none", 0, -1, 0);
        EXPECT_TRUE(p->age >= 18 && p->age <= 45) << p->age;
        EXPECT_EQ(p->gender, 0);
        EXPECT_TRUE(p->money >= 500 && p->money <= 2500) << p->money;
        EXPECT_TRUE(jobs.contains(p->job)) << p->job;
        // Together with the lines below this covers the indices 0 to 19: 12 and 13 have ranges of
        // their own, and 0 and 6 to 10 must stay at zero.
        for (int s : {1, 2, 3, 4, 5, 11, 14, 15, 16, 17, 18, 19}) EXPECT_TRUE(p->skill[s] >= 5 && p->skill[s] <= 100);
        EXPECT_TRUE(p->skill[12] >= 5 && p->skill[12] <= 105);
        EXPECT_TRUE(p->skill[13] >= 0 && p->skill[13] <= 20);
        for (int s : {0, 6, 7, 8, 9, 10}) EXPECT_EQ(p->skill[s], 0);
        EXPECT_EQ(p->convFACTS[kTalkSinceSubject], -999);
        EXPECT_EQ(p->goingToSAy, "silence");
        EXPECT_LE(p->crim_record.size(), 4u);
        withRecord += !p->crim_record.empty();
        bums += p->job == "space bum";
    }
    // One person in five should have a record. The tolerance of 0.06 allows between 56 and 104 of
    // the 400.
    EXPECT_NEAR(withRecord / 400.0, 0.2, 0.06);
    EXPECT_GT(bums, 0);

    const auto given = createPerson("Given Values", "trader", 33, 1, 0);
    EXPECT_EQ(given->age, 33);
    EXPECT_EQ(given->gender, 1);
    EXPECT_EQ(given->job, "trader");
}

TEST_F(PersonTest, ThePlayerCharacterHasNoRecordOrBiography) {
    // A name that does produce a record has to be found first. Without it, the empty record
    // checked at the end would prove nothing about the player.
    std::string convict;
    for (int i = 0; convict.empty() && i < 200; ++i)
        if (const auto p = createPerson("Suspect " + std::to_string(i), "none", 0, -1, 0); !p->crim_record.empty())
            convict = p->name;
    ASSERT_FALSE(convict.empty());

    you = std::make_shared<man>();
    // The player must be in place before createPerson runs, because the name is compared with you
    // during generation.
    you->name = platform::upper(convict);
    const auto player = createPerson(convict, "none", 0, -1, 0);
    EXPECT_TRUE(player->crim_record.empty());
    EXPECT_EQ(player->bio, "");
}

TEST_F(PersonTest, StoryCharactersHaveFixedValues) {
    // These arguments leave everything to generation, so the fixed age, gender and skills can come
    // only from the name.
    const auto orsel = createPerson("Orsel Line", "none", 0, -1, 0);
    EXPECT_EQ(orsel->age, 24);
    EXPECT_EQ(orsel->gender, 0);
    EXPECT_EQ(orsel->skill[kPiloting], 62);
    EXPECT_EQ(orsel->skill[kTactical], 71);
    EXPECT_EQ(orsel->bio, "I POUR THE ZONK COLA HERE AND LISTEN MORE THAN I TALK.");
    // A story character may have no biography at all, while the ordinary names in the first test
    // must each have one.
    EXPECT_EQ(createPerson("JUNO REYK", "none", 0, -1, 0)->bio, "");
}

TEST_F(PersonTest, ExpectedPayFollowsTheBestSkill) {
    // The pay is four times the best of the four skills: 95 in engineering gives 380. On a tie the
    // earlier skill in the order piloting, navigating, engineering, tactical wins, so four 50s
    // give PILOTING and 80 in both navigating and engineering gives NAVIGATING.
    const struct {
        std::array<int32_t, 4> skills;
        const char* bestAt;
        const char* bestAt2;
        int32_t pay;
    } cases[] = {
        {{50, 50, 50, 50}, "PILOTING", "PILOT", 200},
        {{10, 80, 80, 20}, "NAVIGATING", "NAVIGATOR", 320},
        {{10, 20, 95, 20}, "ENGINEERING", "ENGINEER", 380},
        {{1, 2, 3, 90}, "TACTICAL", "TACTICAL OFFICER", 360},
    };
    for (const auto& c : cases) {
        man person;
        // The four skills lie side by side from kPiloting on, in the order used in the table, so
        // one copy fills them.
        std::copy(c.skills.begin(), c.skills.end(), person.skill.begin() + kPiloting);
        person.skill[kFifthSkill] = 7;
        // This call also fills in bestAt and bestAt2, so it has to come before they are read.
        EXPECT_EQ(person.getExpectedPay(), c.pay);
        EXPECT_EQ(person.bestAt, c.bestAt);
        EXPECT_EQ(person.bestAt2, c.bestAt2);
        const int32_t sum = c.skills[0] + c.skills[1] + c.skills[2] + c.skills[3];
        // getSkill(0) adds up the four main skills, and getSkill(1) adds the fifth as well. The
        // second case gives 190 and 197.
        EXPECT_EQ(person.getSkill(0), sum);
        EXPECT_EQ(person.getSkill(1), sum + 7);
    }
}

// Each line's fine counts from 0 to the largest the game writes, whatever a hand-edited save or a script put
// there; the lines the game writes count whole.
TEST_F(PersonTest, FinesAreTheNumbersAfterDollarSigns) {
    // The limit applies to each line before adding: two lines of 2000000000 count 1000000 each and
    // make 2000000. A negative amount counts as 0 and a line without a dollar sign adds nothing.
    // Identical lines each count, so 250 + 500 + 500 makes 1250.
    const struct {
        platform::TextList record;
        int32_t fines;
    } cases[] = {
        {{}, 0},
        {{"X - $250", "LITTERING STATIONS"}, 250},
        {{"X - $250", "LITTERING STATIONS", "DESTROYING PRIVATE VESSEL - $2500"}, 2750},
        {{"FAILURE TO PAY DOCKING FEE. FINE: $250", "ILLEGAL DUMPING NEAR A STARPORT - $500",
          "ILLEGAL DUMPING NEAR A STARPORT - $500"},
         1250},
        {{"WANTED DEAD/ALIVE - $1000000", "MULTIPLE M.D.K - $20000"}, 1020000},
        {{"SPEEDING - $2000000000", "SPEEDING AGAIN - $2000000000"}, 2000000},
        {{"SPEEDING - $4294967546"}, 1000000},  // read in 32 bits it would wrap to 250
        {{"SPEEDING - $99999999999999999999999"}, 1000000},
        {{"A GIFT - $-500", "LITTERING - $200"}, 200},
    };
    for (const auto& c : cases) {
        man person;
        person.crim_record = c.record;
        EXPECT_EQ(person.getTotalFines(), c.fines) << ::testing::PrintToString(c.record);
    }

    man wanted;  // more of the largest fines than a 32-bit total holds
    // The lines add up to 3000000000, above the 2147483647 that int32_t holds. The total has to
    // stop at that maximum and not wrap to a negative number.
    for (int i = 0; i < 3000; ++i) wanted.crim_record.push_back("CRIME " + std::to_string(i) + " - $1000000");
    EXPECT_EQ(wanted.getTotalFines(), std::numeric_limits<int32_t>::max());
}

TEST_F(PersonTest, ContactsAreFoundAndRemovedByPartOfTheName) {
    man player;
    // A contact is one string: the name, the byte 0xAC between spaces, then the place. The same
    // name may be entered twice, which the removals below depend on.
    player.addContact("Mira Vansk", "Frija Station in Chej");
    player.addContact("Kade Gerihge", "Wma Station 1 in Rub Ba");
    player.addContact("MIRA VANSK", "second entry");
    EXPECT_EQ(player.contacts[0], "Mira Vansk \xAC Frija Station in Chej");
    EXPECT_EQ(player.ContactExists("mira vansk"), 1);
    EXPECT_EQ(player.ContactExists("Tobias"), 0);

    // Only the first match goes. Mira Vansk at index 0 is removed, Kade Gerihge moves up, and the
    // second entry in capitals stays at index 1.
    player.removeContact("mira vansk");
    ASSERT_EQ(player.contacts.size(), 2u);
    EXPECT_EQ(player.contacts[0], "Kade Gerihge \xAC Wma Station 1 in Rub Ba");
    player.checkContacts("nobody");
    EXPECT_EQ(player.contacts.size(), 2u);
    // Part of the name is enough here too, in either case, and the remaining Mira entry goes. The
    // call before it shows that a name without a match changes nothing.
    player.checkContacts("MIRA");
    EXPECT_EQ(player.contacts, (platform::TextList{"Kade Gerihge \xAC Wma Station 1 in Rub Ba"}));
}

TEST_F(PersonTest, StoryPeopleBecomeContactsAtTheirStation) {
    auto chej = std::make_shared<system>();
    chej->name = "Chej";
    // The person's statName "frija" has to match this station although the case differs. The
    // contact's place is then built from the station's and the system's own names, giving "Frija
    // in Chej".
    station::Create("station1.png", "Frija", 0, 0, chej);
    for (const auto& [name, stationName] : {std::pair{"Mira Vansk", "frija"}, {"Lost Soul", "no such station"}}) {
        addPersonProtocol1& person = missionAddPeople.emplace_back();
        person.name = name;
        person.statName = stationName;
    }

    man player;
    // The contact keeps the spelling passed in here, not the one in missionAddPeople. If the
    // person or the station is not found, no contact is added.
    player.makeContactAvailable("mira VANSK");
    player.makeContactAvailable("Lost Soul");   // its station cannot be found
    player.makeContactAvailable("Nobody Known");
    EXPECT_EQ(player.contacts, (platform::TextList{"mira VANSK \xAC Frija in Chej"}));
}

TEST_F(PersonTest, ContactsTravelInTheSaveGame) {
    man player;
    // The second entry holds the file name gerighe1.ovl, which loading turns into gerihge1.ovl.
    // Saving writes it unchanged, so the expected list differs from the player's in that one
    // place.
    player.contacts = {"A \xAC here", "Gerihge \xAC data/scripts/plot/gerihge/gerighe1.ovl"};
    player.successfullyCompletedMissions = {"data/missions/cargo1_ABCDEF"};
    player.failedMissions = {"data/missions/bounty_XYZXYZ", "data/missions/junk1_QQQQQQ"};
    {
        // The inner block ends the stream's life, so that writing is finished before the same file
        // is opened for reading.
        auto out = platform::Stream::open("contacts.bin", platform::OpenMode::Write);
        player.saveContacts(*out);
    }
    man loaded;
    // Loading must replace the lists and not append to them, so these entries have to disappear.
    loaded.contacts = {"stale"};
    loaded.failedMissions = {"stale"};
    auto in = platform::Stream::open("contacts.bin", platform::OpenMode::Read);
    loaded.loadContacts(*in);
    EXPECT_EQ(loaded.contacts,
              (platform::TextList{"A \xAC here", "Gerihge \xAC data/scripts/plot/gerihge/gerihge1.ovl"}));
    EXPECT_EQ(loaded.successfullyCompletedMissions, player.successfullyCompletedMissions);
    EXPECT_EQ(loaded.failedMissions, player.failedMissions);

    // A file cut short gives the whole entries before the cut and nothing invented.
    const std::string bytes = get("contacts.bin");
    // The last entry, a failed mission of 26 characters, loses its end when 5 bytes are cut. It
    // has to be dropped whole, while the one before it stays.
    put("cut.bin", bytes.substr(0, bytes.size() - 5));
    in = platform::Stream::open("cut.bin", platform::OpenMode::Read);
    loaded.loadContacts(*in);
    EXPECT_EQ(loaded.contacts.size(), 2u);
    EXPECT_EQ(loaded.failedMissions, (platform::TextList{"data/missions/bounty_XYZXYZ"}));
}

class CrewCardTest : public testing::DrawingTest {
protected:
    void TearDown() override {
        // The player and the input source are global, so both are reset. Otherwise a later test
        // would still read the scripted mouse or see a player who asks no pay.
        you.reset();
        platform::setInputSource(nullptr);
        DrawingTest::TearDown();
    }
    static man crewMember() {
        man person;
        person.name = "Tobias Quell";
        person.skill[kPiloting] = 33, person.skill[kNavigating] = 40;
        // Engineering is clearly the best skill, so the pay is 4 x 97 = 388, and 97 is also the
        // value shown when its bar is hovered.
        person.skill[kEngineering] = 97, person.skill[kTactical] = 30;
        return person;
    }
};

TEST_F(CrewCardTest, ShowsPayBestSkillAndBars) {
    man person = crewMember();
    person.drawSmallInfo(100, 50, 300, 200, 1, 0);
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "TOBIAS QUELL", "TOBIAS QUELL",  // shadow, then text
                           "EXPECTED PAY:", "EXPECTED PAY:", "$388", "$388", "BEST AT:", "BEST AT:", "ENGINEERING",
                           "ENGINEERING", "PILOTING:", "PILOTING:", "NAVIGATING:", "NAVIGATING:", "ENGINEERING:",
                           "ENGINEERING:", "TACTICAL:", "TACTICAL:"}));
    const auto drawn = callsOf(platform::DrawKind::Text);
    // Each text is recorded twice, shadow first, so the odd indices are the texts themselves: 1 is
    // the name, 3 the label EXPECTED PAY: and 5 the value $388.
    EXPECT_EQ(drawn[1].font, bigFont);
    EXPECT_EQ(drawn[3].font, smallFont);
    EXPECT_EQ(drawn[5].x - drawn[3].x, 140);  // values stand 140 pixels right of the labels
    EXPECT_EQ(drawn[5].y, drawn[3].y);

    // The player character asks no pay; a compact card has no box and no name.
    you = std::make_shared<man>();
    // The name differs in case from the crew member's, and the card must still recognise the
    // player.
    you->name = "tobias quell";
    // The earlier card's calls are dropped, so that the first text and the count below belong to
    // the compact card alone.
    platform::recordingBackend()->clearCalls();
    person.drawSmallInfo(100, 50, 300, 200, 1, 1);
    EXPECT_EQ(texts().front(), "BEST AT:");
    EXPECT_EQ(texts().size(), 12u);  // best at with its value, four skill labels, each with a shadow
}

TEST_F(CrewCardTest, HoveringABarShowsItsValue) {
    man person = crewMember();
    // Compact rows from y 50, 16 + 8 pixels apart: pay, best at, piloting, navigating, then engineering at
    // y 146, whose bar covers (245, 147) to (285, 155).
    auto source = std::make_shared<platform::ScriptedInputSource>();
    platform::setInputSource(source);
    source->addFrame(testing::mouseAtFrame(265, 151));
    // The scripted frame takes effect only once it is sampled, so this has to come before drawing.
    platform::sampleInput();
    platform::recordingBackend()->clearCalls();
    // No player is set here, so the pay row is drawn and engineering is the fifth row: 50 + 4 x 24
    // = 146.
    person.drawSmallInfo(100, 50, 300, 200, 0, 1);
    EXPECT_EQ(texts().back(), "97%");
}

}  // namespace
}  // namespace game

// The save-game file's layout: one writer and one reader walking the sections in file order.
#include "game/base/save_game_file.h"

#include <algorithm>
#include <cmath>

#include "platform/stream.h"

namespace game {

namespace {

// Reads values and remembers the first failure. A count is accepted only when that many records of at least
// `minBytes` each could still follow, so no damaged count makes a huge allocation or a long loop. A text longer
// than its field's bound is refused from its length alone, before a byte of it is read; a reader for the save
// list instead keeps the first kLongestListedText characters of any text and passes over the rest unread.
class SaveReader {
public:
    enum class Texts { Bounded, Listed };
    // The full load uses the default, where an overlong text is damage. The header, captain and
    // version readers ask for Listed, where it is merely cut.
    explicit SaveReader(platform::Stream& stream, Texts texts = Texts::Bounded) : stream_(stream), texts_(texts) {}

    // The section now being read, named in the error.
    void section(const char* name) {
        // The name freezes at the first failure. Callers go on through the later sections after
        // one, and without this test the error would always name the last section instead of the
        // broken one.
        if (ok()) section_ = name;
    }
    // A tag is never compared, so it is passed over unread.
    void tag() { skipText(); }
    // A tagged section: its tag is read and names the section from now on.
    void enter(const char* tagText) {
        // The name is set before the tag is passed over, so damage in the tag itself is reported
        // under the new section.
        section(tagText);
        tag();
    }
    // Reads a 32-bit length and then that many bytes. After a failure it returns an empty text and
    // leaves the stream alone.
    std::string text(size_t longest) {
        if (!ok()) return {};
        const int32_t length = stream_.readInt();
        const bool listed = texts_ == Texts::Listed;
        // The negative test must come first, because a negative length cast to size_t would turn
        // into a huge number. The bound on the field applies only outside Listed mode.
        if (length < 0 || length > remaining() || (!listed && static_cast<size_t>(length) > longest)) {
            broken_ = true;
            return {};
        }
        // In Listed mode a text of 1000 bytes gives 256 here, and the remaining 744 are skipped
        // below. In Bounded mode the whole length is kept and the skip is 0.
        const size_t kept = listed ? std::min(static_cast<size_t>(length), kLongestListedText) : length;
        std::string read = stream_.readString(kept);
        skipBytes(length - static_cast<int64_t>(read.size()));
        return read;
    }
    // Once something has failed, the number readers return 0 without touching the stream. This
    // lets callers read a long run of fields in a row and ask ok() once at the end.
    int32_t i32() { return ok() ? stream_.readInt() : 0; }
    int64_t i64() { return ok() ? stream_.readLong() : 0; }
    uint8_t byte() { return ok() ? stream_.readByte() : 0; }
    // A value that is not a finite number is no value the game writes.
    float f32() {
        const float value = ok() ? stream_.readFloat() : 0.0f;
        if (!std::isfinite(value)) broken_ = true;
        // ok() is asked again because the read itself may have failed or the value may just have
        // been refused. Either way the caller gets 0 and never a NaN or infinity.
        return ok() ? value : 0.0f;
    }

    // A list's count: also at most kMaxSavedListLength entries, unless `anyLength` (a picture's pixels).
    size_t count(int64_t declared, int64_t minBytes, bool anyLength = false) {
        if (!ok()) return 0;
        // Dividing the remaining bytes avoids the overflow that declared * minBytes could cause.
        // With 100 bytes left and records of at least 16, 100 / 16 is 6, so a count of 7 is
        // refused. The minBytes > 0 test guards the division.
        if (declared < 0 || (!anyLength && declared > kMaxSavedListLength) ||
            (minBytes > 0 && declared > remaining() / minBytes)) {
            broken_ = true;
            return 0;
        }
        return static_cast<size_t>(declared);
    }
    void texts(platform::TextList& list, int64_t declared, size_t longest) {
        // The smallest text is an empty one, which still takes the 4 bytes of its length.
        const size_t n = count(declared, 4);
        list.clear();
        // The loop stops after the first text that fails, but that text has by then been added as
        // an empty string. The list's contents therefore mean something only while ok() holds.
        for (size_t i = 0; i < n && ok(); ++i) list.push_back(text(longest));
    }
    void textList(platform::TextList& list, size_t longest) { texts(list, i32(), longest); }
    // Reads past a counted list of records of `minBytes` or more, each read by `skipOne`.
    template <class Skip>
    void skip(int64_t declared, int64_t minBytes, Skip skipOne) {
        const size_t n = count(declared, minBytes);
        for (size_t i = 0; i < n && ok(); ++i) skipOne();
    }
    void skipBytes(int64_t bytes) {
        if (!ok()) return;
        // A negative step would move backwards and one beyond the end would leave the file, so
        // both count as damage and the position stays put.
        if (bytes < 0 || bytes > remaining()) broken_ = true;
        else stream_.seek(stream_.position() + bytes);
    }
    // Only the end of the file limits the length here. No field bound is applied, since no memory
    // is taken for the text.
    void skipText() { skipBytes(i32()); }

    int64_t remaining() const { return stream_.size() - stream_.position(); }
    // Joins two kinds of failure: values this reader refused and errors of the stream itself.
    // broken_ is never cleared, so a refusal lasts for the life of the reader.
    bool ok() const { return !broken_ && !stream_.failed(); }
    std::string error() const { return std::string(section_) + " is damaged or cut short"; }

private:
    platform::Stream& stream_;
    Texts texts_;
    // Names failures that come before the first section call, such as in the money. Only the
    // pointer is kept, so names passed to section() must outlive the reader; the callers pass
    // string literals.
    const char* section_ = "the header";
    bool broken_ = false;
};

// One byte counts up to 255. A list of 256 would be cast to 0, and a reader would then take its
// texts for the fields that follow.
bool byteCountFits(const platform::TextList& list) { return list.size() <= kMaxSavedByteListLength; }

// Every list written with a 32-bit count.
bool countsFit(const SaveGameData& d) {
    const size_t counts[] = {d.upgrades.size(),        d.tradeRoutes.size(),     d.possessions.size(),
                             d.contacts.size(),        d.contactsCompleted.size(), d.contactsFailed.size(),
                             d.storyPeople.size(),     d.readNews.size(),        d.buoys.size(),
                             d.missionsAccepted.size(), d.missionsSucceeded.size(), d.missionsFailed.size(),
                             d.upgradesOnSale.size(),  d.upgradeGrants.size(),   d.wanted.size(),
                             d.battles.size(),         d.moneyHistory.size()};
    for (const size_t n : counts)
        if (n > static_cast<size_t>(kMaxSavedListLength)) return false;
    // Each photograph carries its own 32-bit counted list, so these are checked one photograph at
    // a time.
    for (const auto& p : d.photographs)
        if (p.objectsIn.size() > static_cast<size_t>(kMaxSavedListLength)) return false;
    return true;
}

// Shared by the full load, the save list and the captain reader, each of which has already
// consumed the version tag. The order of the reads must match the start of writeSaveGameData.
bool readHeaderAfterTag(SaveReader& in, SaveGameHeader& h) {
    h.money = in.i32();
    h.kindAndExperience = in.text(kLongestSavedKindAndExperience);
    in.enter("[TIME/DATE]");
    h.date = in.text(kLongestSavedDate);
    h.time = in.text(kLongestSavedClock);
    h.realDate = in.text(kLongestSavedRealClock);
    h.realTime = in.text(kLongestSavedRealClock);
    h.plotPoint = in.text(kLongestSavedName);
    in.enter("[POSITION]");
    h.globalX = in.i64();
    h.globalY = in.i64();
    h.dockedAt = in.text(kLongestSavedName);
    in.enter("[SHIP]");
    h.shipName = in.text(kLongestSavedName);
    h.shipKind = in.text(kLongestSavedName);
    h.fuel = in.i32();
    h.shield = in.byte();
    h.hull = in.byte();
    return in.ok();
}

bool versionTagMatches(SaveReader& in) {
    // With the tag's own length as the bound, a strict reader refuses a longer text unread. A
    // Listed reader ignores the bound, and the comparison then rejects the text.
    return in.text(std::char_traits<char>::length(kSaveGameVersionTag)) == kSaveGameVersionTag && in.ok();
}

}  // namespace

bool writeSaveGameData(platform::Stream& out, const SaveGameData& d) {
    // All limits are checked before the first byte goes out, so a refusal leaves the stream
    // unwritten.
    if (!byteCountFits(d.missiles) || !byteCountFits(d.criminalRecord) || !byteCountFits(d.dataDiscs) ||
        d.photographs.size() > 255 || !countsFit(d))
        return false;
    const SaveGameHeader& h = d.header;
    out.writeSizedString(kSaveGameVersionTag);
    out.writeInt(h.money);
    out.writeSizedString(h.kindAndExperience);

    out.writeSizedString("[TIME/DATE]");
    for (const std::string* t : {&h.date, &h.time, &h.realDate, &h.realTime, &h.plotPoint}) out.writeSizedString(*t);

    out.writeSizedString("[POSITION]");
    out.writeLong(h.globalX);
    out.writeLong(h.globalY);
    out.writeSizedString(h.dockedAt);

    out.writeSizedString("[SHIP]");
    out.writeSizedString(h.shipName);
    out.writeSizedString(h.shipKind);
    out.writeInt(h.fuel);
    out.writeByte(h.shield);
    out.writeByte(h.hull);
    out.writeTextList(d.upgrades);
    out.writeSizedString(d.frontWeapon);
    out.writeSizedString(d.turretWeapon);
    // These lists have a one-byte count, so they are written by hand instead of with
    // writeTextList, whose count takes 32 bits. The check at the top keeps the cast from losing
    // anything.
    out.writeByte(static_cast<uint8_t>(d.missiles.size()));
    for (const auto& m : d.missiles) out.writeSizedString(m);
    // Cargo and departments carry no count: their array sizes are part of the layout. Resizing
    // either also changes the byte skip in readSaveGameCaptain.
    for (const int32_t amount : d.cargo) out.writeInt(amount);
    for (const float condition : d.departments) out.writeFloat(condition);
    for (size_t post = 0; post < d.crew.size(); ++post) {
        out.writeSizedString(d.crew[post]);
        // Post 0, the captain, has a name but no value in the file. Both readers make the same
        // exception, and without it every later field would be read 4 bytes off.
        if (post > 0) out.writeInt(d.crewValues[post]);
    }

    out.writeSizedString("[GOODS]");
    // No count is written, so a reader must know the number of systems. Each one takes 32 pairs of
    // 8 bytes, 256 bytes in all.
    for (const auto& system : d.stock)
        for (const auto& [avail, cost] : system) {
            out.writeInt(avail);
            out.writeInt(cost);
        }

    out.writeSizedString("[TRADE_ROUTES]");
    out.writeInt(static_cast<int32_t>(d.tradeRoutes.size()));
    for (const auto& r : d.tradeRoutes) {
        out.writeSizedString(r.fromSystem);
        out.writeSizedString(r.toSystem);
        out.writeInt(r.good);
        out.writeInt(r.life);
        out.writeInt(r.profit);
    }

    out.writeSizedString("[YOU]");
    out.writeSizedString(d.captainName);
    out.writeByte(d.gender);
    out.writeByte(d.age);
    out.writeInt(d.kills);
    out.writeInt(d.lootedDerelicts);
    out.writeFloat(d.reliable);
    out.writeTextList(d.possessions);
    out.writeByte(static_cast<uint8_t>(d.criminalRecord.size()));
    for (const auto& entry : d.criminalRecord) out.writeSizedString(entry);
    out.writeTextList(d.contacts);
    out.writeTextList(d.contactsCompleted);
    out.writeTextList(d.contactsFailed);

    out.writeSizedString("[SPECIALPEOPLE]");
    out.writeInt(static_cast<int32_t>(d.storyPeople.size()));
    for (const auto& p : d.storyPeople)
        for (const std::string* t : {&p.name, &p.station, &p.script, &p.preImage}) out.writeSizedString(*t);

    out.writeSizedString("[STORYVARS]");
    out.writeInt(d.plotMain);
    for (const int32_t v : d.storyVars) out.writeInt(v);
    out.writeInt(d.cluesFound);

    out.writeSizedString("[NEWS]");
    out.writeTextList(d.readNews);
    out.writeInt(static_cast<int32_t>(d.articles.size()));
    for (const auto& a : d.articles)
        for (const std::string* t : {&a.subject, &a.date, &a.writtenBy, &a.body}) out.writeSizedString(*t);
    // These 31 zero bytes hold a place in the layout. The reader takes exactly as many and drops
    // them.
    for (int i = 0; i < 31; ++i) out.writeByte(0);

    out.writeSizedString("[BUOYS]");
    out.writeInt(static_cast<int32_t>(d.buoys.size()));
    for (const auto& b : d.buoys) {
        out.writeSizedString(b.name);
        out.writeByte(b.droppedByPlayer);
        out.writeSizedString(b.start);
        out.writeInt(b.maxLife);
        out.writeInt(b.x);
        out.writeInt(b.y);
    }

    out.writeSizedString("[RECON_PHOTOS]");
    out.writeByte(static_cast<uint8_t>(d.photographs.size()));
    for (const auto& p : d.photographs) {
        out.writeInt(p.width);
        out.writeInt(p.height);
        // The number of pixels is not stored; the reader works it out as width times height. A 2
        // by 3 picture must therefore hold exactly 6 pixels, or everything after it shifts.
        for (const int32_t pixel : p.pixels) out.writeInt(pixel);
        out.writeTextList(p.objectsIn);
        out.writeSizedString(p.dateTaken);
        out.writeSizedString(p.timeTaken);
        for (const uint8_t v : {p.ofGoods, p.ofShips, p.ofPolice, p.ofUpgrades}) out.writeByte(v);
    }

    out.writeSizedString("[PLAYER_DATA]");
    for (const int32_t v : d.playerCounters) out.writeInt(v);
    out.writeSizedString("[PLAYER_DATA_2]");
    out.writeInt(d.dockedYet);
    // A fixed zero that the reader reads and discards. It has to stay for the fields after it to
    // line up.
    out.writeInt(0);
    out.writeByte(d.timesEverDocked);
    out.writeSizedString("[DATA_DISCS]");
    out.writeByte(static_cast<uint8_t>(d.dataDiscs.size()));
    for (const auto& disc : d.dataDiscs) out.writeSizedString(disc);
    out.writeSizedString("[MISSION_DATA_1]");
    for (const int32_t v : d.missionCounters) out.writeInt(v);
    out.writeSizedString("[MISSIONS_ACCEPTED]");
    out.writeTextList(d.missionsAccepted);
    out.writeSizedString("[MISSIONS_SUCCESS]");
    out.writeTextList(d.missionsSucceeded);
    out.writeSizedString("[MISSIONS_FAIL]");
    out.writeTextList(d.missionsFailed);

    out.writeSizedString("[UPGRADES]");
    out.writeInt(static_cast<int32_t>(d.upgradesOnSale.size()));
    for (const auto& [name, avail] : d.upgradesOnSale) {
        out.writeSizedString(name);
        out.writeByte(avail);
    }

    out.writeSizedString("[NEBULA_GRID]");
    for (const int32_t cell : d.nebulaGrid) out.writeInt(cell);

    // This block has neither a tag nor a count. The reader gives it a name with section() instead
    // of enter(), which would swallow the first system's name as a tag.
    for (const auto& s : d.systems) {
        out.writeSizedString(s.name);
        out.writeByte(s.visible);
        out.writeByte(s.destroyed);
    }

    out.writeSizedString("[AVAIL UPGRADES]");
    out.writeInt(static_cast<int32_t>(d.upgradeGrants.size()));
    for (const auto& [upgrade, system] : d.upgradeGrants) {
        out.writeSizedString(upgrade);
        out.writeSizedString(system);
    }

    out.writeSizedString("[STATION DESTROYED]");
    // Only the name and the destroyed flag are written for a station, so its record is one byte
    // shorter than a system's.
    for (const auto& s : d.stations) {
        out.writeSizedString(s.name);
        out.writeByte(s.destroyed);
    }

    out.writeSizedString("[PIRATE WANTED LIST]");
    out.writeTextList(d.wanted);

    out.writeSizedString("[SPACE BATTLES]");
    out.writeInt(static_cast<int32_t>(d.battles.size()));
    for (const auto& b : d.battles) {
        out.writeSizedString(b.system);
        for (const int32_t v : {b.police, b.pirates, b.life, b.x, b.y}) out.writeInt(v);
    }

    out.writeSizedString("[MONEY HISTORY]");
    out.writeTextList(d.moneyHistory);
    // The writes above go unchecked one by one; the stream is asked once, here, whether it failed.
    return !out.failed();
}

bool readSaveGameHeader(platform::Stream& stream, SaveGameHeader& header) {
    SaveReader in(stream, SaveReader::Texts::Listed);
    return versionTagMatches(in) && readHeaderAfterTag(in, header);
}

bool readSaveGameCaptain(platform::Stream& stream, size_t systemCount, std::string& captain) {
    SaveReader in(stream, SaveReader::Texts::Listed);
    // The header is read only to get past it. Its texts vary in length and the file stores no
    // offsets, so the captain's name can be reached only by walking everything before it.
    SaveGameHeader header;
    if (!versionTagMatches(in) || !readHeaderAfterTag(in, header)) return false;
    const auto skipText = [&] { in.skipText(); };
    in.skip(in.i32(), 4, skipText);  // upgrades
    skipText();                      // the two weapons
    skipText();
    in.skip(in.byte(), 4, skipText);  // missiles
    // That is 128 bytes of cargo and 16 of departments, 144 in one step.
    in.skipBytes(32 * 4 + 4 * 4);     // cargo, departments
    for (size_t post = 0; post < kSavedCrewPosts.size(); ++post) {
        skipText();
        if (post > 0) in.i32();
    }
    in.enter("[GOODS]");
    // With 10 systems this passes over 2560 bytes. A wrong systemCount would land in the middle of
    // other data and could yield a nonsense name.
    in.skipBytes(static_cast<int64_t>(systemCount) * 32 * 8);
    in.enter("[TRADE_ROUTES]");
    in.skip(in.i32(), 20, [&] {
        skipText();
        skipText();
        in.skipBytes(3 * 4);
    });
    in.enter("[YOU]");
    captain = in.text(kLongestSavedName);
    // The captain text has been assigned by now even if the read failed, so callers must go by the
    // result and not by the text.
    return in.ok();
}

bool isOtherVersionSave(platform::Stream& stream) {
    SaveReader in(stream, SaveReader::Texts::Listed);
    // In Listed mode a long tag is cut instead of refused, so an unusual one can still be
    // compared.
    const std::string tag = in.text(kLongestListedText);
    // Searching backwards from position 0 can match only at the start, so this is a "begins with"
    // test. A tag ending in "_26" passes, while the current "_27" is excluded by the comparison
    // before it.
    return in.ok() && tag != kSaveGameVersionTag && tag.rfind(kSaveGameTagStem, 0) == 0;
}

bool readSaveGameData(platform::Stream& stream, size_t systemCount, size_t stationCount, SaveGameData& d,
                      std::string& error) {
    SaveReader in(stream);
    if (!versionTagMatches(in)) {
        error = "not a save game";
        return false;
    }
    // The result can be ignored, because the reader remembers a failure and the check at the end
    // reports it.
    readHeaderAfterTag(in, d.header);
    in.textList(d.upgrades, kLongestSavedName);
    d.frontWeapon = in.text(kLongestSavedName);
    d.turretWeapon = in.text(kLongestSavedName);
    in.texts(d.missiles, in.byte(), kLongestSavedName);
    for (int32_t& amount : d.cargo) amount = in.i32();
    for (float& condition : d.departments) condition = in.f32();
    for (size_t post = 0; post < d.crew.size(); ++post) {
        d.crew[post] = in.text(kLongestSavedName);
        // The captain's value is not in the file, so it is set to -1, the same as the default in
        // SaveGameData.
        d.crewValues[post] = post > 0 ? in.i32() : -1;
    }

    in.enter("[GOODS]");
    // The count is tested against the bytes left before any memory is taken, even though it comes
    // from the caller. On failure it is 0 and the list ends up empty; the other lists filled with
    // assign work the same way.
    d.stock.assign(in.count(static_cast<int64_t>(systemCount), 32 * 8), {});
    for (auto& system : d.stock)
        for (auto& [avail, cost] : system) {
            avail = in.i32();
            cost = in.i32();
        }

    in.enter("[TRADE_ROUTES]");
    // The least size of a record is its fixed fields plus 4 bytes for each text's length: here two
    // texts and three integers, 8 + 12 = 20.
    d.tradeRoutes.assign(in.count(in.i32(), 20), {});
    for (auto& r : d.tradeRoutes) {
        r.fromSystem = in.text(kLongestSavedName);
        r.toSystem = in.text(kLongestSavedName);
        r.good = in.i32();
        r.life = in.i32();
        r.profit = in.i32();
    }

    in.enter("[YOU]");
    d.captainName = in.text(kLongestSavedName);
    d.gender = in.byte();
    d.age = in.byte();
    d.kills = in.i32();
    d.lootedDerelicts = in.i32();
    d.reliable = in.f32();
    in.textList(d.possessions, kLongestSavedName);
    in.texts(d.criminalRecord, in.byte(), kLongestSavedName);
    in.textList(d.contacts, kLongestSavedContact);
    in.textList(d.contactsCompleted, kLongestSavedMissionRecord);
    in.textList(d.contactsFailed, kLongestSavedMissionRecord);

    in.enter("[SPECIALPEOPLE]");
    d.storyPeople.assign(in.count(in.i32(), 16), {});
    for (auto& p : d.storyPeople)
        for (std::string* t : {&p.name, &p.station, &p.script, &p.preImage}) *t = in.text(kLongestSavedName);

    in.enter("[STORYVARS]");
    d.plotMain = in.i32();
    for (int32_t& v : d.storyVars) v = in.i32();
    d.cluesFound = in.i32();

    in.enter("[NEWS]");
    in.textList(d.readNews, kLongestSavedName);
    const int32_t articles = in.i32();
    // Only 0 or 1 article is accepted. For any other number, count(-1, 0) is called because a
    // negative count is always refused, which marks the file as damaged in this section.
    d.articles.assign(articles == 0 || articles == 1 ? in.count(articles, 16) : in.count(-1, 0), {});
    for (auto& a : d.articles) {
        a.subject = in.text(kLongestSavedArticleLine);
        a.date = in.text(kLongestSavedCalendarDate);
        a.writtenBy = in.text(kLongestSavedArticleLine);
        a.body = in.text(kLongestSavedArticleBody);
    }
    for (int i = 0; i < 31; ++i) in.byte();

    in.enter("[BUOYS]");
    // Two text lengths, one byte and three integers: 8 + 1 + 12 = 21.
    d.buoys.assign(in.count(in.i32(), 21), {});
    for (auto& b : d.buoys) {
        b.name = in.text(kLongestSavedName);
        b.droppedByPlayer = in.byte();
        b.start = in.text(kLongestSavedClock);
        b.maxLife = in.i32();
        b.x = in.i32();
        b.y = in.i32();
    }

    in.enter("[RECON_PHOTOS]");
    // Width, height, the object count and two text lengths take 20 bytes, and the four flags make
    // 24. The pixels are left out, as a picture may have none.
    d.photographs.assign(in.count(in.byte(), 24), {});
    for (auto& p : d.photographs) {
        p.width = in.i32();
        p.height = in.i32();
        // Both signs are tested because two negative sides would give a believable product: -2
        // times -3 is 6.
        const bool sane = p.width >= 0 && p.height >= 0;
        // The product is taken in 64 bits, since 65536 by 65536 does not fit in 32. The last
        // argument lifts the list limit, which a 300 by 300 picture with its 90000 pixels would
        // exceed; the bytes left in the file still bound it.
        p.pixels.assign(in.count(sane ? int64_t{p.width} * p.height : -1, 4, true), 0);
        for (int32_t& pixel : p.pixels) pixel = in.i32();
        in.textList(p.objectsIn, kLongestSavedName);
        p.dateTaken = in.text(kLongestSavedCalendarDate);
        p.timeTaken = in.text(kLongestSavedClock);
        for (uint8_t* v : {&p.ofGoods, &p.ofShips, &p.ofPolice, &p.ofUpgrades}) *v = in.byte();
    }

    in.enter("[PLAYER_DATA]");
    for (int32_t& v : d.playerCounters) v = in.i32();
    in.enter("[PLAYER_DATA_2]");
    d.dockedYet = in.i32();
    in.i32();
    d.timesEverDocked = in.byte();
    in.enter("[DATA_DISCS]");
    in.texts(d.dataDiscs, in.byte(), kLongestSavedName);
    in.enter("[MISSION_DATA_1]");
    for (int32_t& v : d.missionCounters) v = in.i32();
    in.enter("[MISSIONS_ACCEPTED]");
    in.textList(d.missionsAccepted, kLongestSavedMissionRecord);
    in.enter("[MISSIONS_SUCCESS]");
    in.textList(d.missionsSucceeded, kLongestSavedMissionRecord);
    in.enter("[MISSIONS_FAIL]");
    in.textList(d.missionsFailed, kLongestSavedMissionRecord);

    in.enter("[UPGRADES]");
    d.upgradesOnSale.assign(in.count(in.i32(), 5), {});
    for (auto& [name, avail] : d.upgradesOnSale) {
        name = in.text(kLongestSavedName);
        avail = in.byte();
    }

    in.enter("[NEBULA_GRID]");
    for (int32_t& cell : d.nebulaGrid) cell = in.i32();

    in.section("the systems' flags");
    // A text length and two flag bytes make 6. The file does not say how many records there are,
    // so systemCount must match the galaxy it was saved from.
    d.systems.assign(in.count(static_cast<int64_t>(systemCount), 6), {});
    for (auto& s : d.systems) {
        s.name = in.text(kLongestSavedName);
        s.visible = in.byte();
        s.destroyed = in.byte();
    }

    in.enter("[AVAIL UPGRADES]");
    d.upgradeGrants.assign(in.count(in.i32(), 8), {});
    for (auto& [upgrade, system] : d.upgradeGrants) {
        upgrade = in.text(kLongestSavedName);
        system = in.text(kLongestSavedName);
    }

    in.enter("[STATION DESTROYED]");
    // A text length and one flag byte make 5. The visible field is not in the file and keeps its
    // default of 0.
    d.stations.assign(in.count(static_cast<int64_t>(stationCount), 5), {});
    for (auto& s : d.stations) {
        s.name = in.text(kLongestSavedName);
        s.destroyed = in.byte();
    }

    in.enter("[PIRATE WANTED LIST]");
    in.textList(d.wanted, kLongestSavedWantedLine);

    in.enter("[SPACE BATTLES]");
    // One text length and five integers: 4 + 20 = 24.
    d.battles.assign(in.count(in.i32(), 24), {});
    for (auto& b : d.battles) {
        b.system = in.text(kLongestSavedName);
        for (int32_t* v : {&b.police, &b.pirates, &b.life, &b.x, &b.y}) *v = in.i32();
    }

    in.enter("[MONEY HISTORY]");
    in.textList(d.moneyHistory, kLongestSavedMoneyLine);

    // The one check for everything since the version tag. By now the data may be partly filled,
    // with zeros and empty texts after the point of failure, so a caller must drop it when this
    // returns false.
    if (!in.ok()) {
        error = in.error();
        return false;
    }
    return true;
}

}  // namespace game

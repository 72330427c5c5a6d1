// Upgrade definitions: reading the coded upgrade files, part numbers, lookups, loot and release, and the writer
// the data tool uses.
#include "game/ships/upgrades.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <optional>
#include <set>

#include "game/ui_kit/timed_texts.h"
#include "game/base/diagnostics.h"
#include "game/base/encoded_data.h"
#include "game/base/resources.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/station.h"
#include "game/universe/random_pick.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

platform::ObjectList<upgrade> upgradeList;

namespace {

// Both opens and closes the department list. The reader compares whole lines with it untrimmed, so
// the writer must put out exactly this text.
constexpr const char* kIncompatMarker = "[incompat]";
constexpr int32_t kLoadedPartNumberLength = 12;
constexpr int kUpgradeImageFlags = platform::kFilteredImage | platform::kMipmappedImage;

// "R" stands here twice, which gives it 2 chances in 11 where each other prefix has 1.
constexpr std::array<const char*, 11> kPartPrefixes = {"A", "B", "R", "C", "DFFD", "I-DD3", "DH", "BS", "P", "W", "R"};
// The digits 1, 2, 5, 7, 8 and 9 occur twice, so each comes up twice as often as 3, 4, 6 or 0.
constexpr std::string_view kPartDigits = "1234567890572198";  // 16 entries, some twice

// A value line: the text after the first "=", up to a second "=".
std::string lineValue(const std::string& line) { return getStringField(line, "=", 1); }

// Reads a decoded upgrade text into `u`, in the format's fixed order. A text that ends early leaves the rest of
// the definition as it was and gives false.
bool readDefinition(platform::Stream& in, upgrade& u) {
    // Once cleared by next() this stays false, so a single test at the end covers a text that
    // stopped at any earlier line.
    bool complete = true;
    auto next = [&]() -> std::optional<std::string> {
        if (in.eof()) {
            complete = false;
            return std::nullopt;
        }
        return in.readLine();
    };
    // Gives an empty string once the text has ended, so the assignments below need no test of
    // their own.
    auto value = [&] {
        const auto line = next();
        return line ? lineValue(*line) : std::string();
    };
    u.name = platform::upper(value());
    u.cost = platform::textToInt(value());
    value();  // a number that is not used
    // Derived from the cost, whatever the skipped line said: a cost of 500 gives 20.
    u.availableAfter = static_cast<float>(u.cost) / 25.0f;
    u.avail = platform::textToInt(value());
    u.desc = platform::upper(value());
    u.once = platform::textToInt(value());
    u.cargoSpaceTaken = platform::textToInt(value());
    u.department = platform::upper(value());
    u.value = static_cast<float>(platform::textToFloat(value()));
    next();  // the opening marker
    // Ends at the closing marker or at the end of the text. In the second case next() has cleared
    // `complete`, and the picture line is not looked for.
    while (const auto line = next()) {
        if (*line == kIncompatMarker) break;
        u.incompat.push_back(platform::upper(platform::trim(*line)));
    }
    // This read can itself clear `complete` when the picture line is missing, so the result is
    // returned only after it.
    if (complete) u.upgradeImageFile = value();
    return complete;
}

void loadUpgradeFile(const std::string& path) {
    const std::string decoded = resolveDataFile(path);
    auto in = platform::Stream::open(decoded, platform::OpenMode::Read);
    if (!in) {
        debugLog("warning: upgrade file " + path + " cannot be read; skipped");
        return;
    }
    auto u = std::make_shared<upgrade>();
    // A text that is cut short is only reported; its definition still joins the list, unlike a
    // file that cannot be opened.
    if (!readDefinition(*in, *u))
        debugLog("warning: upgrade file " + path + " ends before its picture line; what it holds is kept");
    // Drawn at random on each load and not read from the file, so the same upgrade gets a new
    // number each time, with no check for duplicates.
    u->partNumber = upgrade::getPartNumber(kLoadedPartNumberLength);
    upgradeList.add(u);
    // The folder is stripped first, so the tag counts only in the file's own name, in upper or
    // lower case.
    u->everAvailable = platform::lower(platform::stripFolder(path)).find("[never]") == std::string::npos ? 1 : 0;
}

// Loads the folder's upgrade files and those of its folders; a folder reached twice (through a link) is read
// once, so linked folders cannot make the walk endless.
void loadUpgradeFolder(const std::string& folder, std::set<std::filesystem::path>& visited) {
    std::error_code ec;
    const auto canonical = std::filesystem::canonical(platform::resolvePath(folder), ec);
    // A folder that cannot be resolved, such as a missing one, is passed over without a message.
    if (ec || !visited.insert(canonical).second) return;
    for (const std::string& entry : platform::listFolder(folder)) {
        if (entry.front() == '.') continue;
        const std::string path = folder + "/" + entry;
        switch (platform::fileType(path)) {
            case platform::FileType::Folder:
                loadUpgradeFolder(path, visited);
                break;
            case platform::FileType::File:
                if (platform::extension(entry) == "ovl" && platform::upper(entry).find("_DS_STORE") == std::string::npos)
                    loadUpgradeFile(path);
                break;
            case platform::FileType::None:
            case platform::FileType::Other:
                break;
        }
    }
}

// Says nothing about `avail`; the callers test that beside it, because they look for both released
// and unreleased upgrades.
bool offerable(const upgrade& u) { return u.everAvailable != 0 && u.cost > 0; }

// The shortest text without an exponent that reads back as the same float.
std::string numberText(float value) {
    char text[128];  // room for the longest float written out in full
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the end pointer it returns marks where the text
    // stops.
    return std::string(text, result.ptr);
}

}  // namespace

// A count of 4 can give "DH-K7QA". A count of 0, or a negative one other than -1, gives just the
// prefix and the dash.
std::string upgrade::getPartNumber(int32_t count) {
    if (count == -1) count = platform::Rand(3, 5);
    std::string number = kPartPrefixes[platform::Rand(0, static_cast<int32_t>(kPartPrefixes.size()) - 1)];
    number += '-';
    for (int32_t i = 0; i < count; ++i) {
        if (platform::Rand(0, 3) != 0) number += static_cast<char>('A' + platform::Rand(0, 25));
        else number += kPartDigits[platform::Rand(0, static_cast<int32_t>(kPartDigits.size()) - 1)];
    }
    return number;
}

void upgrade::loadUpgradeImage() { image = loadImageOrBroken(upgradeImageFile, kUpgradeImageFlags); }

// The sign favours the cheaper upgrade: one costing 500 has 20 in availableAfter, one costing 1000
// has 40, and the first compared with the second gives 1.
int32_t upgrade::compare(const upgrade* other) const {
    if (!other || other->availableAfter == availableAfter) return 0;
    return other->availableAfter > availableAfter ? 1 : -1;
}

// The old list is dropped first, so loading again replaces the definitions instead of doubling
// them.
void loadUpgradeDefinitions(const std::string& folder, const void* /*unused*/) {
    upgradeList.clear();
    std::set<std::filesystem::path> visited;
    loadUpgradeFolder(folder, visited);
}

void sortUpgradeList() {
    // The lambda holds when `a` is the dearer one. By that order the cheaper upgrade ranks higher,
    // so the descending sort puts it first.
    upgradeList.sort([](const upgrade& a, const upgrade& b) { return a.compare(&b) < 0; }, false);
}

// Only the wanted name is changed to upper case; the match relies on the loader having stored the
// names that way.
std::shared_ptr<upgrade> findUpgradeDefinition(const std::string& name) {
    const std::string wanted = platform::upper(name);
    for (const auto& u : upgradeList)
        if (u->name == wanted) return u;
    return nullptr;
}

// Ignores case on both sides, so unlike findUpgradeDefinition it does not depend on how the stored
// name is written.
std::shared_ptr<upgrade> getUpgradeByName(const std::string& name) {
    for (const auto& u : upgradeList)
        if (equalsIgnoreCase(u->name, name)) return u;
    return nullptr;
}

std::string pickLootUpgradeName() {
    const int32_t wantedAvail = platform::Rand(1, 142) == 1 ? 0 : 1;
    auto pick = pickRandomWhere(upgradeList, [&](const upgrade& u) { return u.avail == wantedAvail && offerable(u); });
    // Falls back to the released ones when the rare draw found no unreleased upgrade. After an
    // ordinary draw it repeats the same search and finds nothing again.
    if (!pick) pick = pickRandomWhere(upgradeList, [](const upgrade& u) { return u.avail == 1 && offerable(u); });
    if (!pick) return "";
    // Changes the definition itself, so a picked upgrade counts as released in every later choice
    // that tests `avail`.
    pick->avail = 1;
    return pick->name;
}

void releaseRandomUpgrade() {
    const auto pick = pickRandomWhere(upgradeList, [](const upgrade& u) { return u.avail == 0 && offerable(u); });
    if (!pick) return;
    pick->avail = 1;
    postInformation("A new upgrade has become available. " + pick->name + " will cost around " +
                        formatMoney(pick->cost) + " and may be available at a station near you.               ",
                    1, 0);
    // Without a ship or a nearest station the upgrade is still released and announced; it is just
    // not put on sale here.
    if (const auto near = yourShip ? yourShip->nearestStation.lock() : nullptr) near->upgradesAvailableToBuy.add(pick);
}

// The whole text is built and checked in memory first, so a value that is turned down leaves the
// disk untouched.
bool writeUpgradeFile(const std::string& path, const upgrade& definition, bool coded, std::string& error) {
    std::vector<std::string> lines;
    // The reader keeps only what stands between the first and second "=": "name=A=B" would come
    // back as "A". Such a value is refused, not shortened.
    auto text = [&](const char* key, const std::string& value) {
        if (value.find_first_of("=\r\n") != std::string::npos) {
            error = std::string("the ") + key + " \"" + value + "\" holds \"=\" or a line break, which do not read back";
            return false;
        }
        lines.push_back(std::string(key) + "=" + value);
        return true;
    };
    auto number = [&](const char* key, const std::string& value) { lines.push_back(std::string(key) + "=" + value); };
    if (!text("name", definition.name)) return false;
    number("cost", platform::intToText(definition.cost));
    // A whole-number division, so a cost of 120 writes 4. The reader skips this line and works out
    // 4.8 from the cost, so the lost fraction does no harm.
    number("availableAfter", platform::intToText(definition.cost / 25));
    number("avail", platform::intToText(definition.avail));
    if (!text("desc", definition.desc)) return false;
    number("once", platform::intToText(definition.once));
    number("cargoSpaceTaken", platform::intToText(definition.cargoSpaceTaken));
    if (!text("department", definition.department)) return false;
    number("value", numberText(definition.value));
    lines.push_back(kIncompatMarker);
    for (const auto& department : definition.incompat) {
        // A department equal to the marker would end the list early on reading. An "=" is allowed
        // here, because these lines are read whole and not split.
        if (department == kIncompatMarker || department.find_first_of("\r\n") != std::string::npos) {
            error = "the incompatible department \"" + department + "\" does not read back";
            return false;
        }
        lines.push_back(department);
    }
    lines.push_back(kIncompatMarker);
    if (!text("image", definition.upgradeImageFile)) return false;

    std::string plain;
    for (const auto& line : lines) plain += line + "\r\n";
    Bytes bytes(plain.begin(), plain.end());
    if (coded) {
        Bytes encoded;
        // Encoding happens before the file is opened, so a failure here also leaves an existing
        // file alone.
        if (!encodeData(bytes, encoded, error)) return false;
        bytes = std::move(encoded);
    }
    const bool written = platform::writeFileAtomically(path, [&](platform::Stream& out) {
        out.writeBytes(bytes.data(), bytes.size());
        return true;
    });
    if (!written) error = "cannot write " + path;
    return written;
}

}  // namespace game

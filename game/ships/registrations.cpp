// Ship registrations drawn from their tables and checked against the ships of this star system.
#include "game/ships/registrations.h"

#include "game/base/name_helpers.h"
#include "game/ships/ship_lists.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// Builds a registration from a random prefix, a dash and random characters, and tries again while
// registrationTaken() finds the result among the ships present or destroyed. The draws index this
// table and the next by fixed bounds (0 to 16 and 0 to 15), so a changed table needs its bound
// changed too.
const char* const kRegistrationPrefixes[] = {"6#", "GR", "R",  "PV",  "CT", "HL", "DH", "BS", "PC",
                                             "OW", "MR", "JN", "AT2", "ND", "OA", "MN", "MG"};
// 1, 2, 5, 7, 8 and 9 stand here twice, so they come up twice as often as 3, 4, 6 and 0.
const char kRegistrationDigits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '5', '7', '2', '1', '9', '8'};

}  // namespace

int32_t registrationTaken(const std::string& name) {
    if (getShipByName(name)) return 1;
    return platform::contains(destroyedShipNames, platform::lower(name)) ? 1 : 0;
}

std::string generateShipRegistration(int32_t length) {
    for (int attempt = 0; attempt < 6; ++attempt) {
        std::string registration = std::string(kRegistrationPrefixes[platform::Rand(0, 16)]) + "-";
        // Drawn once: a retry after a taken registration keeps the length of the first attempt.
        if (length == -1) length = platform::Rand(3, 5);
        for (int32_t i = 0; i < length; ++i) {
            // Three characters in four are letters.
            if (platform::Rand(0, 3) != 0) {
                registration += static_cast<char>('A' + platform::Rand(0, 25));
            } else {
                registration += kRegistrationDigits[platform::Rand(0, 15)];
            }
        }
        if (registrationTaken(registration) == 0) return registration;
    }
    // Six taken registrations end the search, so the loop cannot run on; this form has no dash,
    // for example "GRAB17".
    const int32_t number = platform::Rand(12, 23);
    return std::string(kRegistrationPrefixes[platform::Rand(0, 16)]) + "AB" + std::to_string(number);
}

}  // namespace game

// The shipyard dealer's comments on used ships.
#include "game/stations/used_ship_talk.h"

#include <array>

#include "platform/random.h"
#include "platform/text.h"

namespace game {

// Draws one phrase at random from a fixed table and returns it in capitals. The ship passed in has
// no influence, so the same ship can get a different comment on each call; a caller that wants a
// lasting comment has to store the text.
std::string describeUsedShip(const loadedShip& /*kind*/) {
    // The size is fixed by hand: with fewer phrases the last entries would be null pointers, with
    // more the table would not compile.
    static constexpr std::array<const char*, 28> kPhrases{
        "ONE PREVIOUS OWNER. ",
        "TWO PREVIOUS OWNERS. ",
        "previously used as a milk float. ",
        "was war battered but lovingly restored. ",
        "Could do with some upgrades. ",
        "Needs a new coat of paint. ",
        "previous owner loved cats. you may find cat hairs on the dash. ",
        "excellent condition. ",
        "well looked after. ",
        "needs no work done on it. ",
        "could do with a brush around the hull. ",
        "doesn't need much work doing to it. ",
        "In perfect working order. apart from the rabbit droppings. ",
        "unknown smell eminating from the cargo bay. ",
        "was once the home of a senator. ",
        "needs some TLC. And Tender loving care too. ",
        "You may find the yoke pulls to the right a bit. ",
        "throttle is a bit touchy. ",
        "I'd recommend giving her a look over before flying. ",
        "Her last captain died an old man. ",
        "Some wear and tear on the power couplings. ",
        "Could use some new power converters. ",
        "Space worthy. ",
        "Recently CTd. ",
        "Was recently council tested. ",
        "Six previous owners but still in good nick. ",
        "A decent ship. ",
        "Has furry dice as standard. ",
    };
    // The draw runs from 1 to 28 and is shifted to the indices 0 to 27; its upper bound has to
    // change together with the table's size.
    return platform::upper(kPhrases[static_cast<size_t>(platform::Rand(1, 28) - 1)]);
}

}  // namespace game

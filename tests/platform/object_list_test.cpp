// Object lists: sweeping a list while its objects join and leave it, the stamps that tell a change, and the count
// a list keeps in its objects of the places they hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/object_list.h"

namespace platform {
namespace {

struct Thing {
    int id;
    int places = 0;  // kept by a counting list
};

ObjectList<Thing> listOf(std::initializer_list<int> ids) {
    ObjectList<Thing> list;
    for (int id : ids) list.add(std::make_shared<Thing>(Thing{id}));
    return list;
}

std::vector<int> idsOf(const ObjectList<Thing>& list) {
    std::vector<int> ids;
    for (const auto& t : list) ids.push_back(t->id);
    return ids;
}

// Every change of members or order gives a stamp no list had before; reading and a failed removal do not. The
// order stamp changes the same way, but not for an addition at the end.
TEST(ObjectListStamp, ChangesWithEveryChangeOfMembersOrOrder) {
    auto list = listOf({1, 2, 3});
    std::vector<uint64_t> seen{list.stamp()}, seenOrders{list.orderStamp()};
    auto changes = [&](const char* what, auto change, bool reorders = true) {
        const uint64_t order = list.orderStamp();
        change();
        EXPECT_TRUE(std::find(seen.begin(), seen.end(), list.stamp()) == seen.end()) << what;
        seen.push_back(list.stamp());
        if (!reorders) {
            EXPECT_EQ(list.orderStamp(), order) << what;
            return;
        }
        EXPECT_TRUE(std::find(seenOrders.begin(), seenOrders.end(), list.orderStamp()) == seenOrders.end()) << what;
        seenOrders.push_back(list.orderStamp());
    };
    const auto four = std::make_shared<Thing>(Thing{4});
    changes("add", [&] { list.add(four); }, false);
    changes("addFirst", [&] { list.addFirst(std::make_shared<Thing>(Thing{0})); });
    changes("remove", [&] { list.remove(four); });
    changes("sort", [&] { list.sort([](const Thing& a, const Thing& b) { return a.id > b.id; }); });
    changes("sweep dropping one", [&] { list.sweep([](Thing& t) { return t.id != 2; }); });
    changes("sweep adding one", [&] {
        list.sweep([&](Thing& t) {
            if (t.id == 3) list.add(std::make_shared<Thing>(Thing{5}));
            return true;
        });
    }, false);
    ObjectList<Thing> copy = list;
    EXPECT_NE(copy.stamp(), list.stamp());
    EXPECT_NE(copy.orderStamp(), list.orderStamp());
    changes("clear", [&] { list.clear(); });
    const uint64_t before = list.stamp(), orderBefore = list.orderStamp();
    EXPECT_FALSE(list.remove(four));
    for (const auto& t : list) (void)t;
    list.sweep([](Thing&) { return true; });
    EXPECT_EQ(list.stamp(), before);
    EXPECT_EQ(list.orderStamp(), orderBefore);
}

TEST(ObjectListSweep, VisitsObjectsAddedDuringTheSweepAndDropsThoseItRejects) {
    auto list = listOf({1, 2, 3});
    std::vector<int> visited;
    list.sweep([&](Thing& t) {
        visited.push_back(t.id);
        if (t.id == 1) list.add(std::make_shared<Thing>(Thing{4}));  // may reallocate the storage
        return t.id % 2 == 1;
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(idsOf(list), (std::vector<int>{1, 3}));
}

TEST(ObjectListSweep, RemovingAndClearingDuringASweepNeitherSkipsNorRepeats) {
    auto list = listOf({1, 2, 3, 4});
    const auto third = list[2];
    std::vector<int> visited;
    list.sweep([&](Thing& t) {
        visited.push_back(t.id);
        if (t.id == 1) list.remove(&t);       // the object being visited
        if (t.id == 2) list.remove(third);    // one not visited yet
        return true;
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(idsOf(list), (std::vector<int>{2, 4}));

    std::weak_ptr<Thing> cleared;
    visited.clear();
    list.sweep([&](Thing& t) {
        visited.push_back(t.id);
        if (t.id != 2) return true;
        cleared = list[0];
        list.clear();
        EXPECT_EQ(t.id, 2);  // still alive while it is visited
        list.add(std::make_shared<Thing>(Thing{5}));
        return true;
    });
    EXPECT_EQ(visited, (std::vector<int>{2, 5}));
    EXPECT_EQ(idsOf(list), (std::vector<int>{5}));
    EXPECT_TRUE(cleared.expired());

    // A copy made during a sweep is not being swept: removing from it closes the gap at once.
    list.sweep([&](Thing&) {
        ObjectList<Thing> copy = list;
        copy.remove(copy[0]);
        EXPECT_TRUE(copy.empty());
        return true;
    });
}

// A counting list tells each object as it takes or leaves a place, through every way in and out, so that the
// object's own count says whether (and how often) the list holds it.
TEST(ObjectListPlaces, EachObjectCountsThePlacesItHoldsThroughEveryChange) {
    ObjectList<Thing> list{[](Thing& t, int change) { t.places += change; }};
    const auto a = std::make_shared<Thing>(Thing{1}), b = std::make_shared<Thing>(Thing{2}),
               c = std::make_shared<Thing>(Thing{3}), d = std::make_shared<Thing>(Thing{4});
    auto places = [&] { return std::vector<int>{a->places, b->places, c->places, d->places}; };
    list.add(a);
    list.add(b);
    list.addFirst(c);
    list.add(a);  // twice
    EXPECT_EQ(places(), (std::vector<int>{2, 1, 1, 0}));
    list.sort([](const Thing& x, const Thing& y) { return x.id > y.id; });
    EXPECT_FALSE(list.remove(d));
    EXPECT_EQ(places(), (std::vector<int>{2, 1, 1, 0})) << "reordering and a failed removal change no count";
    list.remove(a);
    EXPECT_EQ(places(), (std::vector<int>{1, 1, 1, 0})) << "one of its two places";
    list.remove(a);
    list.add(a);
    EXPECT_EQ(places(), (std::vector<int>{1, 1, 1, 0})) << "removed and added again";

    list.sweep([&](Thing& t) {
        if (t.id == 3) {
            list.remove(b);  // its place closes only when the sweep ends
            EXPECT_EQ(b->places, 0);
        }
        if (t.id == 1) list.add(d);
        return t.id != 3;
    });
    EXPECT_EQ(places(), (std::vector<int>{1, 0, 0, 1})) << "rejected by the sweep, removed and added during it";
    list.sweep([&](Thing& t) {
        if (t.id == 1) list.clear();
        return true;
    });
    EXPECT_EQ(places(), (std::vector<int>{0, 0, 0, 0})) << "cleared during a sweep";
    list.add(b);
    list.add(c);
    list.clear();
    EXPECT_EQ(places(), (std::vector<int>{0, 0, 0, 0})) << "cleared";

    list.add(a);
    ObjectList<Thing> copy = list;
    copy.add(b);
    copy.remove(a);
    EXPECT_EQ(places(), (std::vector<int>{1, 0, 0, 0})) << "a copy is another list and counts nothing";
    list = copy;
    EXPECT_EQ(places(), (std::vector<int>{0, 1, 0, 0})) << "assigned to, the list drops its objects and takes the others";
    const ObjectList<Thing>& same = list;
    list = same;
    EXPECT_EQ(places(), (std::vector<int>{0, 1, 0, 0}));
}

}  // namespace
}  // namespace platform

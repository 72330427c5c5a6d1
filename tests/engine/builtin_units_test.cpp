// The built-in units as the engine registers them: every command under its fixed id and unit, the handle texts,
// and the quiet answers to bad ids, which leave exactly the result on the stacks. Their behaviour in scripts is in
// scripts/builtins.
#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "bytecode_fixture.h"
#include "engine/runtime/builtin_containers.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/object_handles.h"

namespace kestrel_test {
namespace {

TEST(BuiltinUnits, EveryCommandIsRegisteredUnderItsIdInItsUnit) {
    struct Expected {
        const char* name;
        int32_t unit;
        CallShape shape;
    };
    const auto takes = [](int ints, int texts, int objects) {
        SlotCounts counts{};
        counts[VALUE_INT] = ints;
        counts[VALUE_STRING] = texts;
        counts[VALUE_OBJECT] = objects;
        return counts;
    };
    const Expected expected[] = {
        {"CreateDictionary", 0, {takes(0, 0, 0), VALUE_INT}},  {"DeleteDictionary", 0, {takes(1, 0, 0), -1}},
        {"EraseDictionary", 0, {takes(1, 0, 0), -1}},          {"GetDicElement", 0, {takes(1, 1, 0), VALUE_OBJECT}},
        {"RemoveDicElement", 0, {takes(1, 1, 0), -1}},         {"AddDicElement", 0, {takes(1, 1, 1), -1}},
        {"CreateList", 1, {takes(0, 0, 0), VALUE_INT}},        {"DeleteList", 1, {takes(1, 0, 0), -1}},
        {"EraseList", 1, {takes(1, 0, 0), -1}},                {"GetListElement", 1, {takes(2, 0, 0), VALUE_OBJECT}},
        {"RemoveListElement", 1, {takes(2, 0, 0), -1}},        {"InsertListElement", 1, {takes(2, 0, 1), -1}},
        {"GetListSize", 1, {takes(1, 0, 0), VALUE_INT}},       {"CreateBag", 2, {takes(0, 0, 0), VALUE_INT}},
        {"DeleteBag", 2, {takes(1, 0, 0), -1}},                {"EraseBag", 2, {takes(1, 0, 0), -1}},
        {"BagContains", 2, {takes(1, 0, 1), VALUE_INT}},       {"RemoveBagElement", 2, {takes(1, 0, 1), -1}},
        {"AddBagElement", 2, {takes(1, 0, 1), -1}},            {"GetDictionarySize", 0, {takes(1, 0, 0), VALUE_INT}},
        {"GetBagSize", 2, {takes(1, 0, 0), VALUE_INT}},        {"ObjectToHandle", 3, {takes(1, 0, 1), VALUE_STRING}},
        {"ObjectFromHandle", 3, {takes(0, 1, 0), VALUE_OBJECT}}, {"ReleaseHandle", 3, {takes(0, 1, 0), VALUE_INT}},
    };
    const auto& table = engine().builtinCommands;
    ASSERT_GE(table.size(), std::size(expected));
    for (std::size_t id = 0; id < std::size(expected); ++id) {
        const BuiltinCommand& command = table[id];
        ASSERT_NE(command.declaration.name, nullptr) << id;
        EXPECT_STREQ(command.declaration.name, expected[id].name);
        EXPECT_NE(command.callback, nullptr) << id;
        EXPECT_EQ(command.extensionIndex, expected[id].unit) << id;
        EXPECT_TRUE(command.shape == expected[id].shape) << expected[id].name;
    }
    EXPECT_EQ(table[19].declaration.parameters[0].name, std::string("id"));
}

// A dictionary against an ordered map of the same keys, through growth and removals in an order unlike the
// insertions: every key is found or missing as it should be, and the entries stay in key order. The keys are of
// every length class the hash reads differently (empty, 1-3, 4-8 and longer bytes, with zero bytes inside).
TEST(BuiltinUnits, ADictionaryFindsEveryKeyItHoldsThroughGrowthAndRemovals) {
    Dictionary dictionary;
    std::map<std::string, ObjectHeader*> expected;
    const auto object = [](std::size_t k) { return reinterpret_cast<ObjectHeader*>((k + 1) * 16); };
    const auto key = [](std::size_t k) {
        std::string text = std::to_string(k * 7919 % 2003);
        if (k % 5 == 1) text = "a much longer key of its own, number " + text;
        if (k % 7 == 2) text += std::string(1, '\0') + "z";
        return k == 0 ? std::string() : text.substr(0, k % 11 == 3 ? 2 : text.size());
    };
    const auto check = [&](const char* when) {
        ASSERT_EQ(dictionary.size(), expected.size()) << when;
        auto entry = dictionary.begin();
        for (const auto& [text, value] : expected) {
            EXPECT_EQ(std::string_view(entry->first), text) << when;
            ++entry;
            ObjectHeader** found = dictionary.find(text);
            ASSERT_NE(found, nullptr) << when << " " << text;
            EXPECT_EQ(*found, value) << when << " " << text;
        }
        for (std::size_t k = 0; k < 2500; ++k) {
            EXPECT_EQ(dictionary.find(key(k)) != nullptr, expected.count(key(k)) == 1) << when << " " << key(k);
        }
    };
    for (std::size_t k = 0; k < 2000; ++k) {
        dictionary.set(key(k), object(k));
        expected[key(k)] = object(k);
    }
    check("filled");
    for (std::size_t k = 0; k < 2000; k += 3) {
        dictionary.erase(key(k * 13 % 2000));
        expected.erase(key(k * 13 % 2000));
    }
    dictionary.erase("not there");
    check("after removals");
    for (std::size_t k = 1000; k < 2500; ++k) {
        dictionary.set(key(k), object(k + 1));
        expected[key(k)] = object(k + 1);
    }
    check("refilled");
    dictionary.clear();
    expected.clear();
    check("cleared");
    dictionary.set("again", object(1));
    expected["again"] = object(1);
    check("after clearing");
}

// A list held in a ring: insertions and removals at the front, the back and either side of the middle, through
// growth, wrap-around and shrinking, keep the elements in order, and so does moving the list (as its store does)
// with its ring in it or on the heap; its storage is charged while held and given back.
TEST(BuiltinUnits, AListKeepsItsOrderThroughInsertionsAndRemovalsAnywhere) {
    const std::size_t heapBefore = kestrel::engine().scriptHeapBytes;
    ObjectList list;
    std::vector<ObjectHeader*> expected;
    const auto object = [](std::size_t k) { return reinterpret_cast<ObjectHeader*>((k + 1) * 16); };
    const auto checkList = [&](ObjectList& held, const char* when) {
        ASSERT_EQ(held.size(), expected.size()) << when;
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(held[i], expected[i]) << when << " " << i;
    };
    const auto check = [&](const char* when) { checkList(list, when); };
    // Into a new list, then over one that holds an element, and back.
    const auto moveAndBack = [&](const char* when) {
        ObjectList taken(std::move(list));
        EXPECT_EQ(list.size(), 0u) << when;
        checkList(taken, when);
        ObjectList other;
        other.insert(0, object(9999));
        other = std::move(taken);
        checkList(other, when);
        list = std::move(other);
    };
    // Where each step inserts or removes, from the list's size: front, back, a third in, two thirds in.
    std::size_t (*const places[])(std::size_t) = {
        [](std::size_t) -> std::size_t { return 0; },
        [](std::size_t n) { return n; },
        [](std::size_t n) { return n / 3; },
        [](std::size_t n) { return 2 * n / 3; },
    };
    for (std::size_t k = 0; k < 300; ++k) {
        const std::size_t at = places[k % 4](expected.size());
        list.insert(at, object(k));
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), object(k));
    }
    check("filled");
    moveAndBack("moved on the heap");
    EXPECT_GT(kestrel::engine().scriptHeapBytes, heapBefore);
    // As a queue: taken at the front, added at the back, so that the ring's start goes round it several times.
    for (std::size_t k = 300; k < 1500; ++k) {
        list.erase(0);
        expected.erase(expected.begin());
        list.insert(expected.size(), object(k));
        expected.push_back(object(k));
    }
    check("queued through");
    for (std::size_t k = 0; expected.size() > 1; ++k) {
        const std::size_t at = std::min(places[k % 4](expected.size()), expected.size() - 1);
        list.erase(at);
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
        if (k % 50 == 0) check("emptying");
    }
    check("emptied to one");
    // Back to four, the ring's start going round it: the ring now lies in the list.
    for (std::size_t k = 2000; k < 2003; ++k) {
        list.insert(0, object(k));
        expected.insert(expected.begin(), object(k));
    }
    moveAndBack("moved in place");
    check("moved back");
    list.clear();
    expected.clear();
    check("cleared");
    EXPECT_EQ(kestrel::engine().scriptHeapBytes, heapBefore);
}

// Container ids are never reused: once the largest int32 id has been given out, a create gives 0, which names no
// container, even after containers were deleted.
TEST(BuiltinUnits, AStoreWhoseIdsAreUsedUpCreatesNothing) {
    struct NearTheEnd : ContainerStore<Bag> {
        using ContainerStore::ContainerStore;
        void visit(Context*, MarkFunction) override {}
    } store(std::numeric_limits<int32_t>::max() - 1);
    const int32_t last = store.create();
    EXPECT_EQ(last, std::numeric_limits<int32_t>::max());
    EXPECT_NE(store.find(last), nullptr);
    EXPECT_EQ(store.create(), 0);
    store.remove(last);
    EXPECT_EQ(store.create(), 0);
    EXPECT_EQ(store.find(0), nullptr);
    EXPECT_EQ(store.find(std::numeric_limits<int32_t>::min()), nullptr);
}

TEST(BuiltinUnits, HandleTextsXorTheCounterWithTheContextsCreationTime) {
    EXPECT_EQ(handleText(1, 0x5F3A0010), "#5F3A00115F3A0010");
    EXPECT_EQ(handleText(0x200000003ull, 0x10), "#0000001300000012");
    EXPECT_EQ(handleText(0xFFFFFFFFull, 0), "#FFFFFFFF00000000");
}

class BuiltinStackTest : public BytecodeTest {
protected:
    // Calls built-in command `id` on the fixture's context as CALL_NATIVE does.
    void callBuiltin(int32_t id) {
        Context& context = *engine().findContext(context_);
        const BuiltinCommand& command = engine().builtinCommands[static_cast<std::size_t>(id)];
        command.callback(&context, context.extensions[static_cast<std::size_t>(command.extensionIndex)].get());
    }
    Context& context() { return *engine().findContext(context_); }
};

TEST_F(BuiltinStackTest, BadIdsAndHandlesLeaveOnlyTheirQuietResult) {
    // GetDicElement 99, "k"; GetListElement 99, 0; ObjectFromHandle "#0"
    context().ints.push(99);
    context().strings.push(newText("k"));
    callBuiltin(3);
    context().ints.push(99);
    context().ints.push(0);
    callBuiltin(9);
    context().strings.push(newText("#0"));
    callBuiltin(22);
    context().ints.push(99);
    callBuiltin(20);  // GetBagSize
    EXPECT_EQ(context().ints.used(), 1);
    EXPECT_EQ(*context().ints.top, 0);
    EXPECT_EQ(context().strings.used(), 0);
    ASSERT_EQ(context().objects.used(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(context().objects.top[-i], nullptr);
}

}  // namespace
}  // namespace kestrel_test

// Host contexts and object handles: registration by handle, stale handles, the walks over a class and its
// descendants, moving links, and what ending a context frees.
#include "game/scripthost/host_contexts.h"

#include <gtest/gtest.h>

#include "tests/game/script_host_fixture.h"

namespace game {
namespace {

// A plain object for scripts to hold, registered in contexts to check how handles, links and
// lifetimes behave. Registering an object under a class index gives a link handle, and the later
// calls find, walk, move or drop the object by that number. A context keeps its objects alive
// through shared pointers, so the tests use weak pointers to see when the last owner has gone.
// Some calls act on the selected context and others on a given one, so the order of creating and
// selecting contexts matters.
struct Thing {
    int id = 0;
};

class HostContexts : public testing::ScriptHostTest {
protected:
    // Gives the context itself and not its handle, so a test can call it directly and use plain
    // class indexes from 0 to typeCount - 1.
    KRL_TContext::Ref context(int32_t typeCount) {
        return contextOfHandle(KRL_CreateUninitializedContext_(0, "test", 0, typeCount));
    }
};

TEST_F(HostContexts, NoContextIsSelectedBeforeTheFirstOneExists) { EXPECT_EQ(KRL_GetSelectedContext(), 0); }

TEST_F(HostContexts, AnObjectRoundTripsThroughItsHandleAndAStaleHandleGivesNull) {
    const int32_t handle = KRL_CreateContext(0);
    ASSERT_EQ(KRL_GetSelectedContext(), handle);  // the first context becomes current
    auto thing = std::make_shared<Thing>();
    const int32_t link = KRL_RealObj2Hnd_(thing, kSystemClass);
    ASSERT_NE(link, 0);
    EXPECT_EQ(KRL_Hnd2RealObj_<Thing>(link), thing);
    EXPECT_EQ(KRL_RealObj2Hnd_(thing, kSystemClass), link);  // registered once
    // First and last being the same link shows that the second registration added nothing to the
    // class's list.
    EXPECT_EQ(KRL_TContext::gCurrent_->Last_(kSystemClass), KRL_TContext::gCurrent_->First_(kSystemClass));
    EXPECT_EQ(KRL_Hnd2RealObj_<platform::Image>(link), nullptr);  // the handle names a Thing

    // The local pointer still owns the Thing, so the nulls below come from the removed link and
    // not from the object's end.
    KRL_TContext::gCurrent_->UnregisterObject_(link);
    EXPECT_EQ(KRL_Hnd2RealObj_<Thing>(link), nullptr);
    EXPECT_EQ(KRL_TContext::HostAppObj2String_Hnd_(link), "[Null]");
    EXPECT_EQ(KRL_TContext::gCurrent_->First_(kSystemClass), nullptr);
    KRL_TContext::gCurrent_->UnregisterObject_(link);  // twice, and handles never given, change nothing
    KRL_TContext::gCurrent_->UnregisterObject_(987654);
    EXPECT_EQ(KRL_Hnd2RealObj_<Thing>(0), nullptr);
}

TEST_F(HostContexts, PushedObjectsTravelTheValueStackAsLinkHandles) {
    KRL_SelectContext(KRL_CreateContext(0));
    const KRL_TContext::Ref current = KRL_TContext::gCurrent_;
    auto thing = std::make_shared<Thing>();
    current->PushObject(thing, kSystemClass);
    // Popping the bare number shows what travels on the stack; it is pushed back below so that the
    // typed pop can turn it into the object.
    const int32_t link = KRL_TContext::PopObject_Internal_();
    EXPECT_NE(link, 0);
    EXPECT_EQ(link, current->First_Hnd_(kSystemClass)) << "pushing registers the object";
    KRL_TContext::PushObject_Internal_(link);
    EXPECT_EQ(KRL_TContext::PopObject<Thing>(), thing);
    current->PushObject(std::shared_ptr<Thing>(), kSystemClass);
    EXPECT_EQ(KRL_TContext::PopObject_Internal_(), 0) << "no object pushes 0";
    KRL_TContext::PushObject_Internal_(987654);
    EXPECT_EQ(KRL_TContext::PopObject<Thing>(), nullptr) << "a handle naming no link pops no object";
}

TEST_F(HostContexts, WalksOverAClassAndItsDescendantsInIndexOrder) {
    const KRL_TContext::Ref c = context(3);
    // The descendants of a class are the indexes right after it, so a count of 2 puts classes 1
    // and 2 under class 0.
    c->SetClassDescendantCount(0, 2);
    const auto a = std::make_shared<Thing>(), b = std::make_shared<Thing>(), d = std::make_shared<Thing>();
    const int32_t la = c->RegisterObject(a, 1), lb = c->RegisterObject(b, 1), ld = c->RegisterObject(d, 2);

    EXPECT_EQ(c->FirstRec_Hnd_(0), la);
    // The second argument is the class the walk began at, not the class of the link. It lets the
    // walk go on from b in class 1 to d in class 2 and end after that.
    EXPECT_EQ(c->AfterRec_Hnd_(la, 0), lb);
    EXPECT_EQ(c->AfterRec_Hnd_(lb, 0), ld);
    EXPECT_EQ(c->AfterRec_Hnd_(ld, 0), 0);
    EXPECT_EQ(c->LastRec_Hnd_(0), ld);
    EXPECT_EQ(c->BeforeRec_Hnd_(ld, 0), lb);
    EXPECT_EQ(c->BeforeRec_Hnd_(la, 0), 0);
    EXPECT_EQ(c->First_Hnd_(0), 0);  // class 0 alone holds nothing
    EXPECT_TRUE(c->IsA_(2, 0));
    EXPECT_FALSE(c->IsA_(0, 2));
}

// A class index outside the command set's classes (a script or module may name any) registers nothing and finds
// nothing; a descendant count reaching past the last class walks only the classes there are.
TEST_F(HostContexts, ClassIndexesOutsideTheSetReachNothing) {
    const KRL_TContext::Ref c = context(2);
    const auto thing = std::make_shared<Thing>();
    const int32_t inside = c->RegisterObject(thing, 1);
    // With two classes the valid indexes are 0 and 1, so 2 is the first one past the end.
    for (const int32_t i : {-1, 2, 1000000}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c->RegisterObject(std::make_shared<Thing>(), i), 0);
        c->SetClassDescendantCount(i, 5);
        EXPECT_EQ(c->First_Hnd_(i), 0);
        EXPECT_EQ(c->Last_Hnd_(i), 0);
        EXPECT_EQ(c->FirstRec_Hnd_(i), 0);
        EXPECT_EQ(c->LastRec_Hnd_(i), 0);
        EXPECT_EQ(c->AfterRec_Hnd_(inside, i), 0);
        EXPECT_EQ(c->BeforeRec_Hnd_(inside, i), 0);
        EXPECT_FALSE(c->IsA_(1, i));
        // Releasing a class that does not exist must leave the others alone; the last check of
        // this test confirms that the object in class 1 is still reachable.
        c->ReleaseAllHostAppObjectsOfType_(i);
    }
    // Only class 1 follows class 0 here, so a walk told of 1000 descendants has to stop after it.
    c->SetClassDescendantCount(0, 1000);
    EXPECT_EQ(c->FirstRec_Hnd_(0), inside);
    EXPECT_EQ(c->LastRec_Hnd_(0), inside);
    EXPECT_EQ(c->AfterRec_Hnd_(inside, 0), 0);
    EXPECT_EQ(KRL_Hnd2RealObj_<Thing>(inside), thing);
}

TEST_F(HostContexts, LinksMoveOnlyWithinTheirOwnClass) {
    const KRL_TContext::Ref c = context(2);
    const int32_t first = c->RegisterObject(std::make_shared<Thing>(), 0);
    const int32_t second = c->RegisterObject(std::make_shared<Thing>(), 0);
    const int32_t other = c->RegisterObject(std::make_shared<Thing>(), 1);

    // The links belong to different classes, so the call returns 0 and the order stays as it was.
    EXPECT_EQ(KRL_TContext::InsertAfter_Hnd_(first, other), 0);
    EXPECT_EQ(c->First_Hnd_(0), first);
    // The first argument is the link that moves: first goes behind second, and the
    // InsertBefore_Hnd_ call below brings it back.
    EXPECT_EQ(KRL_TContext::InsertAfter_Hnd_(first, second), 1);
    EXPECT_EQ(c->First_Hnd_(0), second);
    EXPECT_EQ(c->After_Hnd_(second, 0), first);
    EXPECT_EQ(KRL_TContext::InsertBefore_Hnd_(first, second), 1);
    EXPECT_EQ(c->First_Hnd_(0), first);
    EXPECT_EQ(c->Last_Hnd_(0), second);
}

TEST_F(HostContexts, EndingAContextFreesTheObjectsOnlyScriptsHeld) {
    const int32_t handles = hostHandleCount();
    const int32_t handle = KRL_CreateContext(0);
    std::weak_ptr<Thing> onlyScripts;
    {
        auto thing = std::make_shared<Thing>();
        // The weak pointer does not own the object. Once the block ends, the context's reference
        // is the only one that keeps the Thing alive.
        onlyScripts = thing;
        KRL_RealObj2Hnd_(thing, kSystemClass);
    }
    auto kept = std::make_shared<Thing>();
    KRL_RealObj2Hnd_(kept, kImageClass);
    const int32_t second = KRL_CreateContext(0);
    // Registration goes to the selected context, so without this the second registration of kept
    // would land in the first context again.
    KRL_SelectContext(second);
    KRL_RealObj2Hnd_(kept, kImageClass);  // one object known in two contexts
    ASSERT_FALSE(onlyScripts.expired());

    // The context deleted here is not the selected one, so the second stays current and moves up
    // to index 0.
    KRL_DeleteContext(handle);
    EXPECT_TRUE(onlyScripts.expired());
    EXPECT_EQ(KRL_CountContexts(), 1);
    EXPECT_EQ(KRL_GetContext(0), second);
    // The other context still reaches the object it shares.
    EXPECT_EQ(KRL_Hnd2RealObj_<Thing>(KRL_TContext::gCurrent_->First_Hnd_(kImageClass)), kept);
    KRL_DeleteContext(second);
    EXPECT_EQ(KRL_GetSelectedContext(), 0);
    // The count is back at its starting value, so the handles of contexts and links have all been
    // given back.
    EXPECT_EQ(hostHandleCount(), handles);
}

TEST_F(HostContexts, DeletingAllContextsLeavesNoneCurrentAndGivesTheirHandlesBack) {
    const int32_t handles = hostHandleCount();
    KRL_CreateContext(0);
    // Only a weak pointer is kept, since a strong one would hold the context alive and the
    // expired() check below could not succeed.
    const std::weak_ptr<KRL_TContext> selected = contextOfHandle(KRL_CreateContext(0));
    KRL_SelectContext(selected.lock()->Handle());
    KRL_DeleteAllContexts();
    EXPECT_EQ(KRL_GetSelectedContext(), 0);
    EXPECT_EQ(KRL_CountContexts(), 0);
    EXPECT_TRUE(selected.expired());
    EXPECT_EQ(hostHandleCount(), handles);
}

}  // namespace
}  // namespace game

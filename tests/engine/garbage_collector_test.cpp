// The garbage collector through the exports: what it keeps (every root), what it frees, the Delete methods it runs
// through the host's KRL_Run, the refused resurrections, and memory that stays bounded while a script churns
// through a million objects. The scripts' classes are made collectable after compiling, as if they derived from
// "Collectable".
#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime/class_record.h"
#include "engine/runtime/context.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mapped_module.h"
#include "engine/runtime/module.h"
#include "engine/runtime/module_manager.h"
#include "engine_host.h"

namespace kestrel_test {
namespace {

using namespace kestrel;

// A host whose Get command (256) collects garbage, running every Delete method it sets up, and answers the number of
// objects that stay.
class CollectingHost : public ScriptHost {
public:
    CollectingHost() : ScriptHost(EngineApi::linked()) {}

    // Compiles the script, makes the named classes collectable and maps it.
    KRL_Module loadCollectable(const std::string& script, std::initializer_list<const char*> collectable) {
        const KRL_Module handle = compile(script);
        EXPECT_NE(handle, 0u) << lastError();
        if (!handle) return 0;
        Module* module = engine().modules.moduleOfHandle(handle);
        for (const char* name : collectable) {
            bool found = false;
            for (const auto& cls : module->classes) {
                if (sameName(cls->name, name)) {
                    cls->flags |= CLASS_COLLECTABLE;
                    found = true;
                }
            }
            EXPECT_TRUE(found) << name;
        }
        EXPECT_EQ(api().KRL_MapModule_(context(), handle), 1) << lastError();
        return handle;
    }

    Context& ctx() const { return *engine().findContext(context()); }

    // Objects on the live lists and on the collected lists of every class, and objects awaiting Delete methods.
    int objectsOn(auto&& countClass) const {
        int count = 0;
        for (const auto& mapped : ctx().mappedModules) {
            for (const MappedClass& cls : mapped->classes) count += countClass(cls);
        }
        return count;
    }
    int liveObjects() const {
        return objectsOn([](const MappedClass& cls) {
            int count = 0;
            for (ObjectHeader* object = cls.first; object; object = object->next) ++count;
            return count;
        });
    }
    int collectedObjects() const {
        return objectsOn([](const MappedClass& cls) { return static_cast<int>(cls.collected.size()); });
    }
    // The live and the collected objects of the named class.
    int liveOf(const char* name) const {
        const MappedClass& cls = classNamed(name);
        int count = 0;
        for (ObjectHeader* object = cls.first; object; object = object->next) ++count;
        return count;
    }
    int collectedOf(const char* name) const { return static_cast<int>(classNamed(name).collected.size()); }
    const MappedClass& classNamed(const char* name) const {
        for (const MappedClass& cls : ctx().mappedModules.back()->classes) {
            if (sameName(cls.record->name, name)) return cls;
        }
        ADD_FAILURE() << "no class " << name;
        return ctx().mappedModules.back()->classes.front();
    }
    int heldObjects() const {
        int pending = 0;
        for (ObjectHeader* object = ctx().pendingDelete; object; object = object->next) ++pending;
        return liveObjects() + collectedObjects() + pending;
    }

    // Collections until nothing is left to do, each Delete method run by KRL_Run; false after an unexpected result.
    bool collect() {
        for (;;) {
            const int collected = api().KRL_GarbageCollect_(context());
            if (collected == 0) return true;
            if (collected != 1) return false;
            int result;
            while ((result = api().KRL_Run()) >= kGetCommand) serveCollecting(result);
            if (result != 0) return false;
        }
    }

    // Answers the pending Get and runs on to the end, serving the commands (Get answers 42); the run's result.
    int answerAndRun(int answer) {
        api().KRL_PushInt(answer);
        int result;
        while ((result = api().KRL_Run()) >= kGetCommand) serve(result);
        return result;
    }

    // Runs the function to its end, collecting at each Get; the run's result.
    int runCollecting(KRL_Module module, const char* function) {
        if (api().KRL_SelectEntryPoint(api().KRL_FindEntryPoint(context(), module, function)) != 1) return -2;
        int result;
        while ((result = api().KRL_Run()) >= kGetCommand) serveCollecting(result);
        return result;
    }

    // Runs the main program, then "Work" up to its Get, where the host has the collector set up a Delete method;
    // false when any step answers otherwise.
    bool startDeleteRunInWork(KRL_Module module) {
        return run(module) == 0 &&
               api().KRL_SelectEntryPoint(api().KRL_FindEntryPoint(context(), module, "Work")) == 1 &&
               api().KRL_Run() == kGetCommand && api().KRL_GarbageCollect_(context()) == 1;
    }

    void serveCollecting(int command) {
        if (command != kGetCommand) {
            serve(command);
            return;
        }
        ++collections;
        largestBefore = std::max(largestBefore, heldObjects());
        EXPECT_TRUE(collect()) << lastError();
        largestAfter = std::max(largestAfter, heldObjects());
        api().KRL_PushInt(heldObjects());
    }

    // The printed lines from the index on, sorted (the order of Delete methods is the collector's).
    std::vector<std::string> sortedFrom(std::size_t first) const {
        std::vector<std::string> lines(printed.begin() + static_cast<std::ptrdiff_t>(first), printed.end());
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    int collections = 0;
    int largestBefore = 0;
    int largestAfter = 0;
};

constexpr const char* kThingScript = R"(
Type Thing
    Field name$
    Field other.Thing
    Method Delete()
        Print "deleted " + name
    End Method
End Type

Function Make.Thing(name$)
    Local t.Thing = New Thing
    t\name = name
    Return t
End Function
)";

TEST(GarbageCollector, RunsADueDeleteMethodThroughTheHostAndThenHasNothingToDo) {
    CollectingHost host;
    const KRL_Module module = host.loadCollectable(std::string(kThingScript) + R"(
Function Work()
    Local t.Thing = Make("one")
    t = Null
    Print "got " + Get()
End Function
)", {"Thing"});
    ASSERT_EQ(host.run(module), 0) << host.lastError();
    EXPECT_EQ(host.api().KRL_GarbageCollect_(host.context()), 0) << "idle: nothing is current";

    ASSERT_EQ(host.api().KRL_SelectEntryPoint(host.api().KRL_FindEntryPoint(host.context(), module, "Work")), 1);
    ASSERT_EQ(host.api().KRL_Run(), kGetCommand);
    EXPECT_EQ(host.api().KRL_GarbageCollect_(host.context()), 1);
    EXPECT_EQ(host.collectedObjects(), 0);
    int result;
    while ((result = host.api().KRL_Run()) >= kGetCommand) host.serve(result);  // the Delete method prints
    EXPECT_EQ(result, 0) << host.lastError();
    EXPECT_EQ(host.printed, std::vector<std::string>{"deleted one"});
    EXPECT_EQ(host.liveObjects(), 0);
    EXPECT_EQ(host.collectedObjects(), 1);
    EXPECT_EQ(host.api().KRL_GarbageCollect_(host.context()), 0);
    // The command is still pending and resumes as if nothing had happened.
    host.api().KRL_PushInt(7);
    while ((result = host.api().KRL_Run()) >= kGetCommand) host.serve(result);
    EXPECT_EQ(result, 0) << host.lastError();
    EXPECT_EQ(host.printed.back(), "got 7");
}

TEST(GarbageCollector, ADeleteMethodThatTheHostRunsDuringTheCollectorsDeleteRunFailsWithCode1000) {
    CollectingHost host;
    const KRL_Module module = host.loadCollectable(std::string(kThingScript) + R"(
Function Work()
    Make("one")
    Print "got " + Get()
End Function
)", {"Thing"});
    ASSERT_TRUE(host.startDeleteRunInWork(module)) << host.lastError();
    // The collector's Delete method waits in its Print; the host runs the class's Delete method itself, on an
    // object a function it called returned (the waiting method's own Self is not the host's to pass).
    ASSERT_EQ(host.api().KRL_Run(), kPrintCommand);
    EXPECT_STREQ(host.api().KRL_PopString(), "deleted one");
    const int destructor = host.api().KRL_FindEntryPoint(host.context(), module, "Thing.Delete");
    EXPECT_EQ(host.api().KRL_SelectEntryPoint(destructor), 0);
    EXPECT_EQ(host.lastError(), "The entry point 'Thing.delete()' takes more arguments than the host pushed");
    host.api().KRL_PushString("two");
    ASSERT_EQ(host.api().KRL_SelectEntryPoint(host.api().KRL_FindEntryPoint(host.context(), module, "Make")), 1);
    ASSERT_EQ(host.api().KRL_Run(), 0) << host.lastError();
    ASSERT_EQ(host.api().KRL_SelectEntryPoint(destructor), 1) << host.lastError();
    int result;
    while ((result = host.api().KRL_Run()) >= kGetCommand) host.serve(result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(host.lastCode(), 1000);
    EXPECT_EQ(host.lastError(), "Internal error while processing a \"Delete\" method in the garbage collecting.");
    EXPECT_EQ(host.printed, std::vector<std::string>{"deleted two"});
    // The Delete run is over, its object deleted; the context runs other entry points.
    EXPECT_FALSE(host.ctx().collecting);
    EXPECT_EQ(host.collectedObjects(), 1);
    EXPECT_EQ(host.api().KRL_Run(), -1) << "the waiting Print cannot resume";
    ASSERT_EQ(host.run(module, "Work"), 0) << host.lastError();
    EXPECT_EQ(host.printed.back(), "got 42");
}

TEST(GarbageCollector, ACollectionAskedForDuringTheDeleteRunAnswersZeroAndChangesNothing) {
    // The Delete method makes an object and asks the host for a value; the host collects while serving it. Another
    // collection now would set the running method up a second time on its own object, and could free what the
    // method still reads.
    CollectingHost host;
    const KRL_Module module = host.loadCollectable(R"(
Type Spare
    Field name$
End Type

Type Thing
    Field name$
    Method Delete()
        Local spare.Spare = New Spare
        spare\name = "spare"
        Print "deleted " + name + " " + Get() + " " + spare\name
    End Method
End Type

Function Work()
    Local t.Thing = New Thing
    t\name = "one"
    t = Null
    Print "got " + Get()
End Function
)", {"Thing", "Spare"});
    ASSERT_TRUE(host.startDeleteRunInWork(module)) << host.lastError();
    ASSERT_EQ(host.api().KRL_Run(), kGetCommand) << host.lastError();
    Context& ctx = host.ctx();
    ASSERT_TRUE(ctx.garbagePossible) << "the Delete method made an object";
    const ObjectHeader* running = ctx.pendingDelete;
    const int frames = ctx.frames.used();
    EXPECT_EQ(host.api().KRL_GarbageCollect_(host.context()), 0);
    EXPECT_TRUE(ctx.collecting);
    EXPECT_EQ(ctx.pendingDelete, running);
    EXPECT_EQ(ctx.frames.used(), frames);
    EXPECT_EQ(host.liveObjects(), 1) << "the spare stays";

    // The Delete run ends once, then the pending Get of Work resumes; the spare is garbage for the next collection.
    host.api().KRL_PushInt(5);
    int result;
    while ((result = host.api().KRL_Run()) >= kGetCommand) host.serve(result);
    ASSERT_EQ(result, 0) << host.lastError();
    EXPECT_EQ(host.printed, std::vector<std::string>{"deleted one 5 spare"});
    EXPECT_FALSE(ctx.collecting);
    host.api().KRL_PushInt(7);
    while ((result = host.api().KRL_Run()) >= kGetCommand) host.serve(result);
    ASSERT_EQ(result, 0) << host.lastError();
    EXPECT_EQ(host.printed.back(), "got 7");
    EXPECT_EQ(host.collectedObjects(), 1);
    EXPECT_EQ(host.liveObjects(), 1);
}

TEST(GarbageCollector, AnswersZeroAndCodeSevenForAnInvalidContext) {
    CollectingHost host;
    EXPECT_EQ(host.api().KRL_GarbageCollect_(0), 0);
    EXPECT_EQ(host.lastCode(), 7);
    EXPECT_EQ(host.lastError(), "Invalid context handle");
}

TEST(GarbageCollector, ThePendingDeleteMethodsOfAMainProgramRunBeforeItReturns) {
    CollectingHost host;
    const KRL_Module module = host.loadCollectable(std::string(kThingScript) + R"(
Make("a")
Make("b")
Print "main ends"
)", {"Thing"});
    ASSERT_EQ(host.run(module), 0) << host.lastError();
    EXPECT_EQ(host.printed.front(), "main ends");
    EXPECT_EQ(host.sortedFrom(1), (std::vector<std::string>{"deleted a", "deleted b"}));
    EXPECT_EQ(host.liveObjects(), 0);
    EXPECT_EQ(host.ctx().ints.used(), 0) << "the main program's result was popped";
}

// Objects a collection found unreachable wait for their Delete methods off every instance list; a context deleted
// before it runs them frees them with it, and the texts they hold.
TEST(GarbageCollector, ObjectsWaitingForTheirDeleteMethodsGoWithTheirContext) {
    CollectingHost host;
    const std::size_t heapBefore = engine().scriptHeapBytes;
    const KRL_Module module = host.loadCollectable(R"(
Type Heavy
    Field text$
    Method Delete()
        Print "deleted"
    End Method
End Type

Function Work()
    Local s$ = "x"
    For i = 1 To 17
        s = s + s
    Next
    Local h.Heavy = New Heavy
    h\text = s
    h = New Heavy
    h\text = s
    h = Null
    s = ""
    Print "got " + Get()
End Function
)", {"Heavy"});
    constexpr std::size_t kText = std::size_t{1} << 17;
    ASSERT_TRUE(host.startDeleteRunInWork(module)) << host.lastError();
    ASSERT_NE(host.ctx().pendingDelete, nullptr);
    EXPECT_GT(engine().scriptHeapBytes, heapBefore + kText);  // one text, which both objects share
    host.renewContext();
    EXPECT_LT(engine().scriptHeapBytes, heapBefore + kText) << "the waiting objects and their texts are freed";
    EXPECT_TRUE(host.printed.empty()) << "their Delete methods never ran";
}

TEST(GarbageCollector, KeepsWhatEveryRootReachesAndFreesTheRest) {
    CollectingHost host;
    const KRL_Module module = host.loadCollectable(std::string(kThingScript) + R"(
Type Holder
    Field thing.Thing
End Type

Global inGlobal.Thing, bag%, list%, dic%, kept$, weak$, holder.Holder
Dim cells.Thing(2)

Function Work()
    inGlobal = Make("global")
    holder = New Holder
    holder\thing = Make("field")
    bag = CreateBag()
    AddBagElement bag, Make("bag")
    list = CreateList()
    InsertListElement list, 0, Make("list")
    dic = CreateDictionary()
    AddDicElement dic, "k", Make("dictionary")
    cells(1) = Make("array")
    kept = ObjectToHandle(Make("kept handle"), 1)
    weak = ObjectToHandle(Make("weak handle"), 0)
    Local onStack.Thing = Make("local")
    Local cycle.Thing = Make("cycle a")
    cycle\other = Make("cycle b")
    cycle\other\other = cycle
    cycle = Null
    Make("dropped")
    Get()
    Print "after " + onStack\name + " " + (ObjectFromHandle(weak) = Null) + " " + (ObjectFromHandle(kept) <> Null)
End Function

Function Release()
    EraseBag bag
    DeleteList list
    RemoveDicElement dic, "k"
    ReleaseHandle kept
    inGlobal = Null
    cells(1) = Null
    holder = Null
    Delete First Holder
    ; a collection runs only when an object was made since the last one
    Make("made")
    Get()
End Function
)", {"Thing"});
    ASSERT_EQ(host.run(module), 0) << host.lastError();
    ASSERT_EQ(host.runCollecting(module, "Work"), 0) << host.lastError();
    EXPECT_EQ(host.sortedFrom(0), (std::vector<std::string>{"after local 1 1", "deleted cycle a", "deleted cycle b",
                                                             "deleted dropped", "deleted weak handle"}));
    host.printed.clear();
    ASSERT_EQ(host.runCollecting(module, "Release"), 0) << host.lastError();
    EXPECT_EQ(host.sortedFrom(0),
              (std::vector<std::string>{"deleted array", "deleted bag", "deleted dictionary", "deleted field",
                                        "deleted global", "deleted kept handle", "deleted list", "deleted local", "deleted made"}));
}

TEST(GarbageCollector, ADeleteMethodReadsWhatOnlyItsObjectReaches) {
    CollectingHost host;
    const KRL_Module module = host.loadCollectable(R"(
Type Leaf
    Field name$
    Field vein.Leaf
End Type

Type Tree
    Field leaf.Leaf
    Method Delete()
        Print "tree of " + leaf\name + " " + leaf\vein\name
    End Method
End Type

Function Work()
    Local tree.Tree = New Tree
    tree\leaf = New Leaf
    tree\leaf\name = "oak"
    tree\leaf\vein = New Leaf
    tree\leaf\vein\name = "vein"
    tree = Null
    Get()
End Function
)", {"Tree", "Leaf"});
    ASSERT_EQ(host.run(module), 0) << host.lastError();
    ASSERT_EQ(host.runCollecting(module, "Work"), 0) << host.lastError();
    EXPECT_EQ(host.printed, std::vector<std::string>{"tree of oak vein"});
    // The leaves stayed for the Delete method; the next collection frees them with the tree.
    EXPECT_EQ(host.liveObjects(), 2);
    ASSERT_EQ(host.runCollecting(module, "Work"), 0) << host.lastError();
    EXPECT_EQ(host.liveObjects(), 2) << "only the second tree's leaves";
}

TEST(GarbageCollector, ADeleteMethodCannotBringItsGarbageBack) {
    struct Case {
        const char* store;
        const char* message;
    };
    const Case cases[] = {
        {"saved = Self", "Attempt to store a garbage object in a global variable (forbidden resurrection)"},
        {"keeper\\thing = Self", "Attempt to store a garbage object in a live object (forbidden potential resurrection)"},
        {"cells(0) = Self", "Attempt to store a garbage object in a live array (forbidden potential resurrection)"},
        {"keeper\\thing = other", "Attempt to store a garbage object in a live object (forbidden potential resurrection)"},
    };
    for (const Case& c : cases) {
        CollectingHost host;
        const KRL_Module module = host.loadCollectable(std::string(R"(
Global saved.Thing, keeper.Keeper
Dim cells.Thing(1)
Type Thing
    Field other.Thing
    Method Delete()
        If other <> Null
            other\other = Self
            Local fresh.Thing = New Thing
            Local held.Thing = other
            keeper\thing = fresh
            )") + c.store + R"(
        End If
    End Method
End Type

Type Keeper
    Field thing.Thing
End Type

keeper = New Keeper

Function Work()
    Local older.Thing = New Thing, t.Thing = New Thing
    t\other = older
    t = Null
    older = Null
    Get()
End Function
)", {"Thing"});
        ASSERT_TRUE(host.startDeleteRunInWork(module)) << host.lastError();
        EXPECT_EQ(host.api().KRL_Run(), -1) << c.store;
        EXPECT_EQ(host.lastCode(), 1);
        const std::string error = host.lastError();
        EXPECT_TRUE(error.starts_with("Line 12 of file '") && error.ends_with(std::string("': ") + c.message)) << error;
        // The failed Delete run is over: the context collects again.
        EXPECT_FALSE(host.ctx().collecting);
    }
}

// Objects of ordinary classes that refer to nothing are neither marked nor swept while they live; once deleted they
// are traced like every other object. A deleted one stays while a local of a suspended run holds it, and goes when
// it no longer does; the fields, globals, array cells, containers and handles that held the others read as Null and
// let them go. A collectable class that refers to nothing is collected as every collectable class is, and an
// ordinary object that refers to others (here through array fields) keeps them however unreferenced it is itself.
TEST(GarbageCollector, DeletedObjectsThatReferToNothingStayWhileALocalHoldsThem) {
    CollectingHost host;
    const KRL_Module module = host.loadCollectable(R"(
Type Plain
    Field n%
End Type

Type Holder
    Field plain.Plain
End Type

Type Dust
    Field n%
End Type

Type Shelf
    Field dusts.Dust[1]
    Field counts%[1]
End Type

Global inGlobal.Plain, holder.Holder, list%, dic%, bag%, handle$
Dim cells.Plain(1)

Function Hold()
    Local onStack.Plain = New Plain, p.Plain, d.Dust, shelf.Shelf = New Shelf
    shelf\dusts[1] = New Dust
    shelf\counts[1] = 7
    shelf = Null
    list = CreateList()
    dic = CreateDictionary()
    bag = CreateBag()
    holder = New Holder
    inGlobal = New Plain
    holder\plain = New Plain
    cells(0) = New Plain
    p = New Plain
    InsertListElement list, 0, p
    p = New Plain
    AddDicElement dic, "k", p
    p = New Plain
    AddBagElement bag, p
    p = New Plain
    handle = ObjectToHandle(p, 1)
    p = Null
    d = New Dust
    InsertListElement list, 1, d
    d = New Dust
    d = Null
    Delete Each Plain
    Get()
    Print "" + (onStack = Null) + (inGlobal = Null) + (holder\plain = Null) + (cells(0) = Null) + (GetListElement(list, 0) = Null) + (ObjectFromHandle(handle) = Null)
End Function

Function Release()
    DeleteList list
    DeleteDictionary dic
    EraseBag bag
    Local d.Dust = New Dust, shelf.Shelf = First Shelf
    Get()
    Print shelf\counts[1] + " " + (shelf\dusts[1] <> Null)
End Function
)", {"Dust"});
    ASSERT_EQ(host.run(module), 0) << host.lastError();
    const EngineApi& api = host.api();
    ASSERT_EQ(api.KRL_SelectEntryPoint(api.KRL_FindEntryPoint(host.context(), module, "Hold")), 1);
    ASSERT_EQ(api.KRL_Run(), kGetCommand) << host.lastError();
    ASSERT_EQ(host.collectedOf("Plain"), 8);
    ASSERT_EQ(host.liveOf("Dust"), 3);
    // No Delete method is due: the collection answers 0 having freed the garbage, the next one 0 at once.
    EXPECT_EQ(api.KRL_GarbageCollect_(host.context()), 0) << host.lastError();
    EXPECT_EQ(host.collectedOf("Plain"), 1) << "the local's";
    EXPECT_EQ(host.liveOf("Dust"), 2) << "the listed one and the one on the shelf that nothing refers to";
    EXPECT_TRUE(host.ctx().handles.byText.empty()) << "a handle of a deleted object goes";
    EXPECT_EQ(host.liveOf("Holder"), 1);
    EXPECT_EQ(api.KRL_GarbageCollect_(host.context()), 0);
    EXPECT_EQ(host.collectedOf("Plain"), 1);
    ASSERT_EQ(host.answerAndRun(0), 0) << host.lastError();
    EXPECT_EQ(host.printed, std::vector<std::string>{"111111"});

    ASSERT_EQ(host.runCollecting(module, "Release"), 0) << host.lastError();
    EXPECT_EQ(host.collectedOf("Plain"), 0);
    EXPECT_EQ(host.liveOf("Dust"), 2) << "the shelf's and Release's own";
    EXPECT_EQ(host.printed.back(), "7 1");
}

// Live objects of an ordinary class that refers to nothing are never garbage, however they are reached: the
// collector runs no Delete method of theirs, a weak handle keeps leading to them, and a Delete method that the
// collector runs may store them anywhere, even the one that only its garbage object reached. A collection asked for
// during the Delete run answers 0 and changes nothing.
TEST(GarbageCollector, LiveOrdinaryObjectsThatReferToNothingAreNeverGarbage) {
    CollectingHost host;
    const KRL_Module module = host.loadCollectable(R"(
Global saved.Plain, keeper.Keeper, weak$
Dim cells.Plain(1)

Type Plain
    Field n%
    Method Delete()
        Print "plain " + n + " deleted"
    End Method
End Type

Type Keeper
    Field plain.Plain
End Type

Type Thing
    Field plain.Plain
    Method Delete()
        saved = plain
        keeper\plain = First Plain
        cells(0) = Last Plain
        Local back.Plain = ObjectFromHandle(weak) As Plain
        Print "thing of " + plain\n + ", weak " + back\n + ", got " + Get()
    End Method
End Type

Function Work()
    Local p.Plain, i%, t.Thing
    keeper = New Keeper
    For i = 1 To 3
        p = New Plain
        p\n = i
    Next
    weak = ObjectToHandle(First Plain, 0)
    t = New Thing
    t\plain = p
    t = Null
    p = Null
    Get()
    Print "after " + saved\n + " " + keeper\plain\n + " " + cells(0)\n
End Function
)", {"Thing"});
    ASSERT_TRUE(host.startDeleteRunInWork(module)) << host.lastError();
    const EngineApi& api = host.api();
    // The Delete method of the thing asks for a value; the host collects while serving it.
    ASSERT_EQ(api.KRL_Run(), kGetCommand) << host.lastError();
    EXPECT_EQ(api.KRL_GarbageCollect_(host.context()), 0);
    EXPECT_EQ(host.liveOf("Plain"), 3);
    ASSERT_EQ(host.answerAndRun(7), 0) << host.lastError();
    EXPECT_EQ(host.printed, std::vector<std::string>{"thing of 3, weak 1, got 7"});
    EXPECT_EQ(api.KRL_GarbageCollect_(host.context()), 0) << "no object was made since";
    ASSERT_EQ(host.answerAndRun(0), 0) << host.lastError();
    EXPECT_EQ(host.printed.back(), "after 3 1 3");
    EXPECT_EQ(host.liveOf("Plain"), 3);
    EXPECT_EQ(host.collectedOf("Thing"), 1);
    EXPECT_EQ(host.ctx().handles.byText.size(), 1u);
}

TEST(GarbageCollector, MemoryStaysBoundedWhileAMillionObjectsComeAndGo) {
    CollectingHost host;
    const KRL_Module module = host.loadCollectable(R"(
Type Node
    Field link.Node
    Field label$
    Field value%
End Type

Global deletions%

Type Tracked
    Field id%
    Method Delete()
        deletions = deletions + 1
    End Method
End Type

Function Churn%()
    Local list% = CreateList(), dic% = CreateDictionary(), bag% = CreateBag()
    Local i%, chain.Node, node.Node
    ; one long chain first, dropped at once
    For i = 1 To 200000
        node = New Node
        node\link = chain
        chain = node
    Next
    chain = Null
    node = Null
    For i = 1 To 330000
        Local a.Node = New Node, b.Node = New Node
        a\link = b
        b\link = a
        a\label = "n" + i
        InsertListElement list, -1, a
        If GetListSize(list) > 50 Then RemoveListElement list, 0
        AddDicElement dic, "k" + (i Mod 64), b
        If i Mod 10 = 0 Then
            Local t.Tracked = New Tracked
            t\id = i
            AddBagElement bag, t
            If i Mod 20 = 0 Then RemoveBagElement bag, t
            If GetBagSize(bag) > 20 Then EraseBag bag
        End If
        If i Mod 1000 = 0 Then Get()
    Next
    EraseBag bag
    Return deletions
End Function
)", {"Node", "Tracked"});
    ASSERT_EQ(host.run(module), 0) << host.lastError();
    ASSERT_EQ(host.runCollecting(module, "Churn"), 0) << host.lastError();
    const int deletions = host.api().KRL_PopInt();
    EXPECT_EQ(host.collections, 330);
    // 1,000,000 objects were made; between two collections at most 2,100, the list and the dictionary hold 178.
    EXPECT_LE(host.largestBefore, 200000 + 2100 + 400);
    EXPECT_LE(host.largestAfter, 400);
    EXPECT_GE(deletions, 16000);
    // The classes gave back most of what the chain of 200,000 objects (11 MB) took: each keeps about its bound of
    // free blocks for its next objects, plus the rest of the chunks that hold its last objects.
    for (const auto& mapped : host.ctx().mappedModules) {
        for (const MappedClass& cls : mapped->classes) {
            const std::size_t held = cls.blocks.usedBlocks() + cls.blocks.freeBlocks();
            EXPECT_LE(held * cls.objectBytes(), ObjectBlocks::kKeptBytes + (std::size_t{1} << 20));
        }
    }
}

// Freed objects leave their blocks to the class's next objects, which start from the class's initial fields as new
// blocks do: no text, number or reference of the object that had the block before.
TEST(GarbageCollector, ObjectsInTheBlocksOfFreedOnesStartFromTheInitialFields) {
    CollectingHost host;
    const KRL_Module module = host.loadCollectable(R"(
Type Node
    Field label$
    Field value%
    Field other.Node
End Type

Function Fill%()
    Local i%, n.Node
    For i = 1 To 1000
        n = New Node
        n\label = "node " + i
        n\value = i
        n\other = n
    Next
    n = Null
    Get()
    Return 0
End Function

Function Remake%()
    Local i%, n.Node, stale%
    For i = 1 To 1000
        n = New Node
        If n\label <> "" Or n\value <> 0 Or n\other <> Null Then stale = stale + 1
    Next
    Return stale
End Function
)", {"Node"});
    ASSERT_EQ(host.run(module), 0) << host.lastError();
    ASSERT_EQ(host.runCollecting(module, "Fill"), 0) << host.lastError();
    host.api().KRL_PopInt();
    const MappedClass& node = host.ctx().mappedModules.back()->classes.front();
    ASSERT_EQ(host.liveObjects(), 0);
    EXPECT_EQ(node.blocks.usedBlocks(), 0u);
    const std::size_t chunks = node.blocks.chunkCount();
    EXPECT_GE(node.blocks.freeBlocks(), 1000u);

    ASSERT_EQ(host.runCollecting(module, "Remake"), 0) << host.lastError();
    EXPECT_EQ(host.api().KRL_PopInt(), 0);
    // The new objects took the freed blocks.
    EXPECT_EQ(node.blocks.chunkCount(), chunks);
    EXPECT_EQ(node.blocks.usedBlocks(), 1000u);
    EXPECT_EQ(host.liveObjects(), 1000);
}

}  // namespace
}  // namespace kestrel_test
